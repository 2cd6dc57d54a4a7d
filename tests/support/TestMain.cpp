// GoogleTest main for every test program: a fresh private LUNVEX_HOME,
// removed again when all tests passed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TestSupport.h"
#include "foundation/defaults/UserDefaults.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const auto& home = lunvex::test::homeDir();
    setenv("LUNVEX_HOME", home.c_str(), 1);
    // The update engine checks its site plug-in with the engine server as
    // soon as it is made. Unless a test serves one, that server is a closed
    // loopback port: no test looks a name up or leaves the machine.
    pf::UserDefaults::standard()->registerDefaults(
        pf::Dictionary{{"QXWebStationBaseServerURL", pf::Value(std::string("http://127.0.0.1:1/"))}});
    int rc = RUN_ALL_TESTS();
    if (rc == 0 && !std::getenv("LUNVEX_KEEP_HOME")) {
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
    return rc;
}
