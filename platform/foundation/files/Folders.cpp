#include "foundation/files/Folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <pwd.h>

#include "foundation/files/Path.h"

namespace pf::folders {

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// XDG variables count only when they hold an absolute path.
std::string xdg(const char* name, const char* fallbackUnderHome) {
    std::string v = env(name);
    if (!v.empty() && v.front() == '/') return v;
    return path::appendComponent(homeDir(), fallbackUnderHome);
}

// A folder in the app's own place under the XDG data home.
std::string appDataDir(const char* name) {
    return path::appendComponent(path::appendComponent(xdg("XDG_DATA_HOME", ".local/share"), "lunvex"), name);
}

std::string lunvexHome() {
    std::string h = env("LUNVEX_HOME");
    return h.empty() ? h : path::expandTilde(h);
}

// A folder only we can use: a real directory (not a link), owned by us, 0700.
bool ensurePrivateDir(const std::string& dir) {
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    if ((st.st_mode & 0777) != 0700 && ::chmod(dir.c_str(), 0700) != 0) return false;
    return true;
}

}  // namespace

std::string homeDir() {
    std::string h = env("HOME");
    if (!h.empty()) return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

std::string libraryDir() {
    std::string h = lunvexHome();
    if (!h.empty()) return path::appendComponent(h, "Library");
    return appDataDir("Library");
}

std::string documentsDir() {
    std::string h = lunvexHome();
    if (!h.empty()) return path::appendComponent(h, "Documents");
    return appDataDir("Documents");
}

std::string cachesDir() {
    std::string h = lunvexHome();
    if (!h.empty()) return path::appendComponent(h, "Caches");
    return path::appendComponent(xdg("XDG_CACHE_HOME", ".cache"), "lunvex");
}

std::string applicationSupportDir() { return path::appendComponent(libraryDir(), "Application Support"); }

std::string groupContainerDir() {
    std::string h = lunvexHome();
    if (!h.empty()) return path::appendComponent(h, "group");
    return appDataDir("group");
}

std::string configDir() {
    std::string h = lunvexHome();
    if (!h.empty()) return path::appendComponent(h, "config");
    return path::appendComponent(xdg("XDG_CONFIG_HOME", ".config"), "lunvex");
}

std::string tmpDir() {
    std::string h = lunvexHome();
    if (!h.empty()) {
        std::string dir = path::appendComponent(h, "tmp");
        std::error_code ec;
        std::filesystem::create_directories(h, ec);
        if (ensurePrivateDir(dir)) return dir;
    } else {
        std::string runtime = env("XDG_RUNTIME_DIR");
        if (!runtime.empty() && runtime.front() == '/') {
            std::string dir = path::appendComponent(runtime, "lunvex");
            if (ensurePrivateDir(dir)) return dir;
        }
        std::string dir = "/tmp/lunvex-" + std::to_string(::getuid());
        if (ensurePrivateDir(dir)) return dir;
    }
    // The usual place is taken by someone else: a fresh folder, once per process.
    static std::mutex mutex;
    static std::string fallback;
    std::lock_guard lock(mutex);
    if (fallback.empty() || !ensurePrivateDir(fallback)) {
        std::string templ = "/tmp/lunvex-" + std::to_string(::getuid()) + "-XXXXXX";
        if (::mkdtemp(templ.data())) fallback = templ;
    }
    return fallback.empty() ? std::string("/tmp") : fallback;
}

}  // namespace pf::folders
