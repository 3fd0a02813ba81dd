// Tests dispose of files for real: the trash and the journal they use would be the user's own.
// Every test process gets a home of its own for them, made when it starts and removed when it
// ends; a test that needs another one sets the variables itself.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

class SandboxedHome {
  public:
    SandboxedHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "murvane-home-XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr) return;
        root_ = pattern;
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        setenv("XDG_STATE_HOME", (root_ / "state").c_str(), 1);
    }
    ~SandboxedHome() {
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }
    SandboxedHome(const SandboxedHome&) = delete;
    SandboxedHome& operator=(const SandboxedHome&) = delete;

  private:
    std::filesystem::path root_;
};

const SandboxedHome kHome;

}  // namespace
