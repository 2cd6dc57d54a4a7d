#include "TestSupport.h"

#include <cstdlib>
#include <random>

#include "foundation/dispatch/RunLoop.h"

namespace lunvex::test {

namespace fs = std::filesystem;

const fs::path& homeDir() {
    static fs::path home = [] {
        std::random_device rd;
        fs::path base = fs::temp_directory_path() / ("lunvex-test-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(base);
        return base;
    }();
    return home;
}

fs::path makeTempDir(const std::string& prefix) {
    static int n = 0;
    fs::path p = homeDir() / "tmpdirs" / (prefix + std::to_string(++n));
    fs::create_directories(p);
    return p;
}

bool waitFor(const std::function<bool()>& pred, double timeoutSeconds) {
    return pf::RunLoop::runUntil(pred, timeoutSeconds);
}

fs::path sourceDir() {
    const char* s = std::getenv("LUNVEX_SOURCE_DIR");
    return s ? fs::path(s) : fs::current_path();
}

}  // namespace lunvex::test
