#include "TestSupport.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <future>
#include <memory>
#include <random>
#include <stdexcept>
#include <thread>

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

std::string callOutcomeWithin(const std::function<void()>& call, double timeoutSeconds) {
    auto promise = std::make_shared<std::promise<std::string>>();
    auto future = promise->get_future();
    std::thread([call, promise] {
        try {
            call();
            promise->set_value("returned");
        } catch (const std::exception& e) {
            promise->set_value(e.what());
        } catch (...) {
            promise->set_value("?");
        }
    }).detach();
    if (future.wait_for(std::chrono::duration<double>(timeoutSeconds)) != std::future_status::ready) return "hung";
    return future.get();
}

fs::path sourceDir() {
    const char* s = std::getenv("LUNVEX_SOURCE_DIR");
    return s ? fs::path(s) : fs::current_path();
}

}  // namespace lunvex::test
