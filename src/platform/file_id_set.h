// A set of file identities that a scan of a million files can afford: a scan meets few devices,
// so each device keeps its inode numbers in a table of its own, eight bytes an entry instead of
// sixteen.
#pragma once

#include <absl/container/flat_hash_set.h>
#include <sys/types.h>

#include <cstddef>
#include <vector>

#include "platform/file_identity.h"

namespace murvane {

class FileIdSet {
  public:
    // True when the identity was not in the set, and is now.
    bool Insert(const FileId& id) { return InodesOf(id.device).insert(id.inode).second; }
    void Clear() { devices_.clear(); }

  private:
    struct Device {
        dev_t device = 0;
        absl::flat_hash_set<ino_t> inodes;
    };

    absl::flat_hash_set<ino_t>& InodesOf(dev_t device) {
        for (Device& known : devices_) {
            if (known.device == device) return known.inodes;
        }
        return devices_.emplace_back(Device{device, {}}).inodes;
    }

    std::vector<Device> devices_;
};

}  // namespace murvane
