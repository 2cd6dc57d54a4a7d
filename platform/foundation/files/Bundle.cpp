#include "foundation/files/Bundle.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>

#include "foundation/files/FileManager.h"
#include "foundation/files/Path.h"

namespace pf {

namespace fs = std::filesystem;

namespace {

std::string programPath() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

bool isDir(const std::string& p) {
    bool d = false;
    return !p.empty() && FileManager::defaultManager().fileExistsAtPath(p, &d) && d;
}

Value fromJson(const nlohmann::json& j) {
    if (j.is_string()) return Value(j.get<std::string>());
    if (j.is_boolean()) return Value(j.get<bool>());
    if (j.is_number_integer()) return Value(j.get<long long>());
    if (j.is_number()) return Value(j.get<double>());
    if (j.is_array()) {
        Array a;
        for (const auto& e : j) a.push_back(fromJson(e));
        return Value(std::move(a));
    }
    if (j.is_object()) {
        Dictionary d;
        for (auto it = j.begin(); it != j.end(); ++it) d.set(it.key(), fromJson(it.value()));
        return Value(std::move(d));
    }
    return Value();
}

}  // namespace

std::string Bundle::mainResourceFolder() {
    if (const char* r = std::getenv("LUNVEX_RESOURCES"); r && *r) return r;
    if (const char* s = std::getenv("LUNVEX_SOURCE_DIR"); s && *s) return path::appendComponent(s, "resources");
    std::string dir = path::deletingLastComponent(programPath());
    std::string beside = path::appendComponent(dir, "resources");
    if (isDir(beside)) return beside;
    std::string shared = path::normalize(path::appendComponent(dir, "../share/lunvex"));
    if (isDir(shared)) return shared;
    return beside;
}

Bundle& Bundle::main() {
    // Rebuilt when the environment points elsewhere (tests change it). Never
    // destroyed: worker threads may still ask for it while the process exits.
    struct State {
        std::mutex mutex;
        std::unique_ptr<Bundle> bundle;
        // Old ones stay alive: callers may hold references to them.
        std::vector<std::unique_ptr<Bundle>> retired;
    };
    static auto* state = new State;
    std::lock_guard lock(state->mutex);
    std::string folder = mainResourceFolder();
    if (!state->bundle || state->bundle->path_ != folder) {
        if (state->bundle) state->retired.push_back(std::move(state->bundle));
        state->bundle = std::make_unique<Bundle>(folder);
    }
    return *state->bundle;
}

std::shared_ptr<Bundle> Bundle::bundleWithPath(const std::string& path) {
    if (!isDir(path)) return nullptr;
    return std::make_shared<Bundle>(path);
}

Bundle::Bundle(std::string path) : path_(std::move(path)) {
    info_ = Dictionary{{"CFBundleIdentifier", Value("app.lunvex")},
                       {"CFBundleName", Value("Lunvex")},
                       {"CFBundleDisplayName", Value("Lunvex")},
                       {"CFBundleExecutable", Value("lunvex")},
                       {"CFBundleShortVersionString", Value("0.1")},
                       {"CFBundleVersion", Value("1")}};
    if (auto bytes = FileManager::defaultManager().contentsAtPath(path::appendComponent(path_, "Info.json"))) {
        nlohmann::json j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
        if (j.is_object())
            for (auto it = j.begin(); it != j.end(); ++it) info_.set(it.key(), fromJson(it.value()));
    }
}

std::string Bundle::executablePath() const { return programPath(); }

std::string Bundle::bundleIdentifier() const { return objectForInfoDictionaryKey("CFBundleIdentifier").asString(); }

Value Bundle::objectForInfoDictionaryKey(const std::string& key) const { return info_.get(key); }

std::optional<std::string> Bundle::pathForResource(const std::string& name, const std::string& type,
                                                   const std::string& directory) const {
    if (name.empty()) return std::nullopt;
    std::string file = type.empty() ? name : path::appendingExtension(name, type);
    std::string folder = directory.empty() ? path_ : path::joinInside(path_, directory).value_or("");
    if (folder.empty()) return std::nullopt;
    auto p = path::joinInside(folder, file);
    if (!p || !FileManager::defaultManager().fileExistsAtPath(*p)) return std::nullopt;
    return p;
}

}  // namespace pf
