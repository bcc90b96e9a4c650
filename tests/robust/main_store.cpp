// Store-level robustness tests run without an application object: several
// of them fork, which is simplest in a process with a single thread.
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
