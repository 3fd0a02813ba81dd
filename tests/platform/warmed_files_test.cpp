#include "platform/warmed_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "support/open_file_limit.h"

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

// The warming may keep half of what the process may open beyond 256 spare descriptors, and at
// most 4,096.
TEST(WarmedFiles, TheBudgetIsAShareOfTheOpenFileLimit) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    const struct {
        rlim_t soft;
        std::size_t budget;
    } cases[] = {{256, 0}, {512, 0}, {513, 128}, {600, 172}, {1024, 384}, {8704, 4096}};
    for (const auto& c : cases) {
        if (limit.rlim_max != RLIM_INFINITY && c.soft > limit.rlim_max) continue;
        const testing::SoftOpenFileLimit lowered(c.soft);
        EXPECT_EQ(WarmedFilesCapacity(), c.budget) << "soft limit " << c.soft;
    }
}

// Raised towards the hard limit at start, as far as the warming can use: 2 * (4096 + 256). The
// hard limit cannot be raised again once lowered, so each case runs in a child process.
TEST(WarmedFiles, TheProgramsRaiseTheSoftLimitAsFarAsTheHardOneAllows) {
    rlimit now{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &now), 0);
    const rlim_t hard = now.rlim_max;  // a limit may be lowered, never raised without privilege
    if (hard < 9000) GTEST_SKIP() << "the hard limit " << hard << " is too low to tell";
    const struct {
        rlim_t soft, hard, raised;
    } cases[] = {
        {1024, 4096, 4096}, {1024, hard, std::min<rlim_t>(hard, 8704)}, {9000, hard, 9000}};
    for (const auto& c : cases) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            rlimit limit{c.soft, c.hard};
            if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(2);
            RaiseOpenFileLimit();
            getrlimit(RLIMIT_NOFILE, &limit);
            _exit(limit.rlim_cur == c.raised && limit.rlim_max == c.hard ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "this process may not set such limits";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "soft " << c.soft << ", hard " << c.hard;
    }
}

}  // namespace
}  // namespace murvane
