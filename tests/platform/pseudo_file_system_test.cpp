#include "platform/pseudo_file_system.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace murvane {
namespace {

TEST(PseudoFileSystem, KnowsTheKernelsTreesFromOrdinaryOnes) {
    EXPECT_TRUE(IsPseudoFileSystem("/proc/"));
    EXPECT_TRUE(IsPseudoFileSystem("/proc/self/"));
    testing::TempDir tree;
    EXPECT_FALSE(IsPseudoFileSystem(tree.Dir()));
    EXPECT_FALSE(IsPseudoFileSystem(tree.Dir() + "missing/"));
}

}  // namespace
}  // namespace murvane
