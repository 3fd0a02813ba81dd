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
        ASSERT_TRUE(files.Keep("/music/a.mp3", first));
        ASSERT_TRUE(files.Keep("/music/b.mp3", left));

        refused = OpenNull();
        EXPECT_FALSE(files.Keep("/music/c.mp3", refused)) << "full";
        EXPECT_FALSE(files.Keep("/music/a.mp3", refused)) << "kept already";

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

TEST(WarmedFiles, ANoRoomStoreKeepsNothing) {
    WarmedFiles files(0);
    const int fd = OpenNull();
    EXPECT_FALSE(files.Keep("/music/a.mp3", fd));
    EXPECT_TRUE(IsOpen(fd));
    close(fd);
}

}  // namespace
}  // namespace murvane
