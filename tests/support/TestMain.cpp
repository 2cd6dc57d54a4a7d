// GoogleTest main for every test program: a fresh private LUNVEX_HOME,
// removed again when all tests passed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TestSupport.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const auto& home = lunvex::test::homeDir();
    setenv("LUNVEX_HOME", home.c_str(), 1);
    int rc = RUN_ALL_TESTS();
    if (rc == 0 && !std::getenv("LUNVEX_KEEP_HOME")) {
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
    return rc;
}
