#include "platform/warmed_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace murvane {
namespace {

bool IsOpen(int fd) {
    return fcntl(fd, F_GETFD) != -1;
}

int OpenNull() {
    return open("/dev/null", O_RDONLY | O_CLOEXEC);
}

TEST(WarmedFiles, EachKeptFileIsTakenOnceAndTheRestCloseWithTheStore) {
    int taken = -1;
    int refused = -1;
    int left = -1;
    {
        WarmedFiles files(2);
        const int first = OpenNull();
        left = OpenNull();
        ASSERT_TRUE(files.Keep("/music/", "a.mp3", first));
        ASSERT_TRUE(files.Keep("/music/", "b.mp3", left));

        refused = OpenNull();
        EXPECT_FALSE(files.Keep("/music/", "c.mp3", refused)) << "full";
        EXPECT_FALSE(files.Keep("/music/", "a.mp3", refused)) << "kept already";

        taken = files.Take("/music/a.mp3");
        EXPECT_EQ(taken, first);
        EXPECT_EQ(files.Take("/music/a.mp3"), -1);
        EXPECT_EQ(files.Take("/music/c.mp3"), -1);
    }
    EXPECT_FALSE(IsOpen(left)) << "a file no one took is closed with the store";
    EXPECT_TRUE(IsOpen(taken)) << "a file taken is its taker's";
    EXPECT_TRUE(IsOpen(refused)) << "a file refused stays its owner's";
    close(taken);
    close(refused);
}

// A directory the walk is done with: what it left is closed at once, and what the warming offers
// later (it was overtaken) is refused; other directories keep theirs.
TEST(WarmedFiles, ADirectoryDoneGivesUpItsFilesAndTakesNoMore) {
    WarmedFiles files(8);
    const int passed = OpenNull();
    const int ahead = OpenNull();
    ASSERT_TRUE(files.Keep("/music/a/", "1.mp3", passed));
    ASSERT_TRUE(files.Keep("/music/b/", "1.mp3", ahead));
    files.Done("/music/a/");
    EXPECT_FALSE(IsOpen(passed));
    EXPECT_EQ(files.Take("/music/a/1.mp3"), -1);

    const int late = OpenNull();
    EXPECT_FALSE(files.Keep("/music/a/", "2.mp3", late));
    EXPECT_TRUE(IsOpen(late));
    close(late);
    EXPECT_EQ(files.Take("/music/b/1.mp3"), ahead);
    close(ahead);
}

TEST(WarmedFiles, ANoRoomStoreKeepsNothing) {
    WarmedFiles files(0);
    const int fd = OpenNull();
    EXPECT_FALSE(files.Keep("/music/", "a.mp3", fd));
    EXPECT_TRUE(IsOpen(fd));
    close(fd);
}

}  // namespace
}  // namespace murvane
