// A directory held open while its entries are looked at one by one: looking up a bare name in it
// costs less than walking the whole path from the root again for every file.
#pragma once

#include <optional>

#include "platform/file_identity.h"
#include "platform/regular_file.h"
#include "text/text.h"

namespace murvane {

class OpenDirectory {
  public:
    // `path` ends in the separator. A directory that cannot be opened is looked at through whole
    // paths instead.
    explicit OpenDirectory(const Text& path);
    ~OpenDirectory();
    OpenDirectory(const OpenDirectory&) = delete;
    OpenDirectory& operator=(const OpenDirectory&) = delete;

    // The stamp of what the entry `name` leads to, links followed; none when it cannot be
    // examined.
    std::optional<FileStamp> StampOf(const Text& name) const;
    // The entry `name` opened as OpenRegularFile opens a path.
    OpenedFile OpenFile(const Text& name) const;

  private:
    Text path_;
    int fd_;
};

}  // namespace murvane
