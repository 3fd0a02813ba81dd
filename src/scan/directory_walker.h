// The depth-first walk of a search directory: each directory is listed once and gone through
// twice, first to hand its music files to the matcher, then to descend into its subdirectories.
#pragma once

#include <absl/container/flat_hash_map.h>
#include <absl/container/flat_hash_set.h>

#include <optional>
#include <vector>

#include "platform/directory_search.h"
#include "platform/file_id_set.h"
#include "platform/open_directory.h"
#include "platform/regular_file.h"
#include "tags/music_kind.h"
#include "text/text.h"

namespace murvane {

// What the walk needs from the program around it.
class WalkHost {
  public:
    virtual ~WalkHost() = default;
    virtual void ProcessPendingEvents() = 0;  // may run reactions, a stop request among them
    virtual bool StopRequested() const = 0;
    // Whether files of this kind are handed over; the walk asks only about kinds, never None.
    virtual bool WantsKind(MusicKind kind) const = 0;
    // `stamp` is what the path led to when it was handed over; none when it vanished meanwhile.
    // `opened` is that file, open, when the host reads files at their turn and it could be
    // opened.
    virtual void MatchFile(const Text& path, const std::optional<FileStamp>& stamp,
                           OpenedFile opened) = 0;
    // Whether the next file handed over is read on the walk's thread: the walk then takes its
    // stamp by opening it, and the host reads it through that open.
    virtual bool ReadsAtTurn() const { return false; }
    // The paths that the walk of one directory may hand over next, in the order it would. Some
    // may never come: a stop, a file reached before by another path, one that is not a file.
    virtual void ExpectFiles(std::vector<Text> /*paths*/) {}
    // Whether the files ahead are worth announcing now. A host that reads ahead only once the
    // disk proves slow says so from then on, and is told the rest of the directory at hand.
    virtual bool WantsFilesAhead() const { return true; }
    // The subdirectories (each ending in the separator) that the walk may enter next, in order,
    // each with everything below it before the next and before those announced earlier.
    virtual void ExpectDirectories(const std::vector<Text>& /*dirs*/) {}
    virtual void EnteringDirectory(const Text& /*dir*/) {}
};

// One walker serves one scan: it remembers the directories it entered and the files it handed
// over, so that no physical directory is entered twice (links that loop end) and no file
// reached by two paths becomes its own duplicate. A file's identity comes from a stat of its
// path, never from the listing: a file bind-mounted over another name lists the inode it covers.
class DirectoryWalker {
  public:
    explicit DirectoryWalker(WalkHost& host) : host_(host) {}

    // Appends the separator to `dir` itself when it lacks one, as callers may rely on.
    void WalkDirectory(Text& dir);

  private:
    bool OnPseudoFileSystem(const Text& dir, const std::optional<FileId>& id);
    std::vector<Text> MatchMusicFiles(const Text& dir, std::optional<dev_t> device);
    bool IsWantedMusic(const Text& name) const;
    void AnnounceMusicFiles(const Text& dir, const DirectoryEntry& first,
                            std::span<const ListedName> rest);
    void HandOver(const OpenDirectory& directory, const Text& name, const Text& path);
    void EnterSubdirectories(const Text& dir, const std::vector<Text>& names);
    void AnnounceSubdirectories(const Text& dir, const std::vector<Text>& names);

    WalkHost& host_;
    FileIdSet enteredDirectories_;
    FileIdSet handedOver_;
    absl::flat_hash_map<dev_t, bool> pseudoByDevice_;
};

}  // namespace murvane
