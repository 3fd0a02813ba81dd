// A file system of its own (tmpfs, or an image on a loop device), mounted on a temporary directory
// for one test and taken away after it: a tmpfs, or an ext4 or FAT image on a loop device. Mounting
// needs root; where it fails the test is skipped with the reason.
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "support/temp_dir.h"

namespace murvane::testing {

enum class LoopMountKind { Tmpfs, Ext4, Vfat };

inline const char* LoopMountKindName(LoopMountKind kind) {
    switch (kind) {
        case LoopMountKind::Tmpfs:
            return "tmpfs";
        case LoopMountKind::Ext4:
            return "ext4";
        case LoopMountKind::Vfat:
            return "vfat";
    }
    return "?";
}

class LoopMount {
  public:
    // Mounts a fresh file system of `kind` with the mount `options` (as `mount -o` takes them);
    // nothing, with `why` set, where this machine does not allow it.
    static std::unique_ptr<LoopMount> Make(LoopMountKind kind, const std::string& options,
                                           std::string& why) {
        if (geteuid() != 0) {
            why = "mounting needs root";
            return nullptr;
        }
        auto made = std::unique_ptr<LoopMount>(new LoopMount);
        const std::string top = made->Top().string();
        if (kind == LoopMountKind::Tmpfs) {
            if (mount("scratch", top.c_str(), "tmpfs", 0, options.c_str()) != 0) {
                why = "cannot mount a tmpfs";
                return nullptr;
            }
        } else {
            const std::string image = made->work_.Path("image").string();
            const std::string format = kind == LoopMountKind::Ext4
                                           ? "mkfs.ext4 -q -F '" + image + "'"
                                           : "mkfs.vfat '" + image + "'";
            const std::string mountLine = "mount -o loop" + (options.empty() ? "" : "," + options) +
                                          " '" + image + "' '" + top + "'";
            made->work_.Write("image");
            std::filesystem::resize_file(image, 16 << 20);
            if (std::system((format + " >/dev/null 2>&1").c_str()) != 0) {
                why = std::string("cannot make a file system: ") + format;
                return nullptr;
            }
            if (std::system((mountLine + " >/dev/null 2>&1").c_str()) != 0) {
                why = "cannot mount an image: " + mountLine;
                return nullptr;
            }
        }
        made->mounted_ = true;
        return made;
    }

    ~LoopMount() {
        if (mounted_) umount2(Top().c_str(), MNT_DETACH);
    }
    LoopMount(const LoopMount&) = delete;
    LoopMount& operator=(const LoopMount&) = delete;

    std::filesystem::path Top() const { return work_.Path("top"); }

    // Makes the mount read-only, as a locked USB stick or a damaged disk is.
    bool RemountReadOnly() const {
        return mount(nullptr, Top().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

  private:
    LoopMount() { std::filesystem::create_directory(work_.Path("top")); }

    TempDir work_;
    bool mounted_ = false;
};

}  // namespace murvane::testing
