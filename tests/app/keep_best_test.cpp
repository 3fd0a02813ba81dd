// Which copy of a song stays when the program chooses, through the window's reactions on real
// files: one song as FLAC, MP3 of 320 and 128 kbps and WMA of 64 kbps, and a live take of the
// same title that lasts 40 seconds longer.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/event_bindings.h"
#include "support/bounded_wait.h"
#include "support/temp_dir.h"
#include "ui/headless/headless_form.h"

namespace murvane {
namespace {

namespace fs = std::filesystem;
using enum Control;
using testing::TempDir;

const fs::path kKeep = fs::path(MURVANE_TEST_DATA) / "keep";

class KeepBestTest : public ::testing::Test {
  protected:
    KeepBestTest() : bindings_(state_, form_, files_, DisposalPacing{{}, {}, {}}) {
        form_.RaiseCreated();
        // The walk meets the poorest copy first.
        Copy("yesterday_128k.mp3", "a/yesterday.mp3");
        Copy("yesterday_320k.mp3", "b/yesterday.mp3");
        Copy("yesterday.flac", "c/yesterday.flac");
        Copy("yesterday_64k.wma", "d/yesterday.wma");
        Copy("yesterday_live.mp3", "e/yesterday live.mp3");
    }

    void Copy(const char* from, const std::string& to) {
        fs::create_directories(tree_.Path(to).parent_path());
        fs::copy_file(kKeep / from, tree_.Path(to));
    }
    void ScanAndProcessAll() {
        form_.Click(选择框_WMA);
        form_.TypeText(编辑框1, tree_.Path().string());
        form_.Click(按钮2);
        form_.QueueAnswer(MessageAnswer::Yes);  // choose everything
        form_.QueueAnswer(MessageAnswer::Yes);  // and delete
        form_.Click(按钮_处理全部);
        testing::ExpectEventually([&] { return state_.DisposalBusy == 0; },
                                  "the disposal worker to end");
    }
    std::set<std::string> Left() const {
        std::set<std::string> left;
        for (const auto& entry : fs::recursive_directory_iterator(tree_.Path())) {
            if (entry.is_regular_file()) left.insert(entry.path().lexically_relative(tree_.Path()));
        }
        return left;
    }

    TempDir tree_;
    PosixFileOperations files_;
    AppState state_;
    HeadlessForm form_;
    EventBindings bindings_;
};

TEST_F(KeepBestTest, TheLosslessCopyAndTheLiveTakeStay) {
    ASSERT_EQ(form_.Tick(选择框_保留最好), 1) << "ticked at start";
    ScanAndProcessAll();
    EXPECT_EQ(Left(), (std::set<std::string>{"c/yesterday.flac", "e/yesterday live.mp3"}));
    EXPECT_EQ(form_.Pane(14), "3");
}

TEST_F(KeepBestTest, UntickedTheFirstMetStays) {
    form_.Click(选择框_保留最好);
    ScanAndProcessAll();
    EXPECT_EQ(Left(), (std::set<std::string>{"a/yesterday.mp3", "e/yesterday live.mp3"}));
}

}  // namespace
}  // namespace murvane
