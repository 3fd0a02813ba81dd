// A file system made and mounted for one test in a temporary directory, and unmounted when the
// test ends, however it ends. Needs root and the tools; `Mounted()` says whether it worked and
// `Why()` why not, for the skip message.
#pragma once

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace murvane::testing {

enum class MountKind { FatByFuse, FatByKernel, ExfatByFuse, NtfsByFuse, Overlay };

inline const char* NameOf(MountKind kind) {
    switch (kind) {
        case MountKind::FatByFuse:
            return "FatByFuse";
        case MountKind::FatByKernel:
            return "FatByKernel";
        case MountKind::ExfatByFuse:
            return "ExfatByFuse";
        case MountKind::NtfsByFuse:
            return "NtfsByFuse";
        case MountKind::Overlay:
            return "Overlay";
    }
    return "?";
}

class ScratchMount {
  public:
    explicit ScratchMount(MountKind kind) : point_(scratch_.MakeDir("mount")) {
        if (geteuid() != 0) {
            why_ = "mounting needs root";
            return;
        }
        const bool fuse = kind != MountKind::FatByKernel && kind != MountKind::Overlay;
        if (fuse && access("/dev/fuse", R_OK | W_OK) != 0) {
            why_ = "no /dev/fuse";
            return;
        }
        mounted_ = Mount(kind);
        if (!mounted_) why_ = std::string("cannot mount ") + NameOf(kind) + " here";
    }
    ~ScratchMount() {
        if (mounted_ && !Run("umount " + point_ + " 2>/dev/null")) Run("umount -l " + point_);
        if (!loop_.empty()) Run("losetup -d " + loop_);
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    // The mount point, ending in the separator.
    Text Dir() const { return point_ + "/"; }
    std::filesystem::path Path() const { return point_; }
    // For an overlay: the directory below, whose files the mount shows.
    Text LowerDir() const { return scratch_.Dir() + "lower/"; }

  private:
    static bool Run(const std::string& command) {
        return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
    }

    // The loop device the image is attached to, for drivers that want a block device.
    bool AttachLoop(const std::string& image) {
        FILE* out = popen(("losetup -f --show " + image + " 2>/dev/null").c_str(), "r");
        if (out == nullptr) return false;
        char line[256] = {};
        const bool read = fgets(line, sizeof line, out) != nullptr;
        pclose(out);
        loop_ = read ? std::string(line, std::string(line).find_first_of("\n")) : "";
        return !loop_.empty();
    }

    bool Image(const std::string& image, const std::string& make) {
        std::error_code error;
        std::filesystem::resize_file(scratch_.Write("image"), 16 << 20, error);
        return !error && Run(make + " " + image);
    }

    bool Mount(MountKind kind) {
        const std::string image = scratch_.Dir() + "image";
        switch (kind) {
            case MountKind::FatByFuse:
                return Image(image, "mkfs.vfat") && Run("fusefat -o rw+ " + image + " " + point_);
            case MountKind::FatByKernel:
                return Image(image, "mkfs.vfat") && Run("mount -o loop " + image + " " + point_);
            case MountKind::ExfatByFuse:
                return Image(image, "mkfs.exfat") && AttachLoop(image) &&
                       Run("mount.exfat-fuse " + loop_ + " " + point_);
            case MountKind::NtfsByFuse:
                return Image(image, "mkntfs -F -Q") && Run("ntfs-3g " + image + " " + point_);
            case MountKind::Overlay:
                return Run("mount -t overlay overlay -o lowerdir=" + scratch_.MakeDir("lower") +
                           ",upperdir=" + scratch_.MakeDir("upper") +
                           ",workdir=" + scratch_.MakeDir("work") + " " + point_);
        }
        return false;
    }

    TempDir scratch_;  // first made, last gone: unmounted before it is removed
    std::string point_;
    std::string loop_;
    std::string why_;
    bool mounted_ = false;
};

}  // namespace murvane::testing
