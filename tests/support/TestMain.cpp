// GoogleTest main for every test program: a fresh private LUNVEX_HOME,
// removed again when all tests passed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TestSupport.h"

// GLib, GIO, libsoup, zlib and the TLS and proxy libraries are not built with
// ThreadSanitizer, so it cannot see their own synchronisation; our code is
// still checked.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libglib-2.0.so\n"
           "race:libgio-2.0.so\n"
           "race:libgobject-2.0.so\n"
           "race:libsoup-3.0.so\n"
           "race:libproxy.so\n"
           "race:libgiognutls.so\n"
           "race:libgnutls.so\n"
           "race:libz.so\n";
}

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
