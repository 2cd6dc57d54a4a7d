#include "app/settings/ThemeLoader.h"

#include <mutex>

#include "foundation/files/Bundle.h"
#include "foundation/files/FileManager.h"
#include "foundation/value/PropertyList.h"

namespace lunvex {

namespace {
std::mutex g_themeMutex;
pf::Dictionary g_variables;
}  // namespace

void ThemeLoader::InstallCasTheme(const std::string& name, const ResourceBlock& resource,
                                  const VariablesBlock& configVariables, const FinishedBlock& finished) {
    std::optional<pf::Error> error;
    auto& bundle = pf::Bundle::main();
    auto path = bundle.pathForResource(name, "plist", "themes");
    if (!path) path = bundle.pathForResource(name, "plist");
    std::optional<pf::Value> parsed;
    if (path) {
        auto bytes = pf::FileManager::defaultManager().contentsAtPath(*path);
        if (bytes) parsed = pf::plistParse(*bytes);
    }
    if (parsed && parsed->isDictionary()) {
        pf::Dictionary vars = parsed->asDictionary();
        vars.set("$sys-font-size", pf::Value(17.0));
        vars.set("$sys-font-size-small", pf::Value(12.0));
        vars.set("$sys-font-size-button", pf::Value(15.0));
        vars.set("$sys-font-size-label", pf::Value(17.0));
        if (resource) resource(name, std::string(), nullptr);
        pf::Dictionary use = configVariables ? configVariables(name, vars) : vars;
        if (use.size() > 0) setVariables(std::move(use));
    } else {
        error = pf::Error("ThemeLoader", -1, pf::Dictionary{{"info", pf::Value("plist not exist!")}});
    }
    if (finished) finished(name, error ? &*error : nullptr);
}

pf::Dictionary ThemeLoader::variables() {
    std::lock_guard g(g_themeMutex);
    return g_variables;
}

void ThemeLoader::setVariables(pf::Dictionary variables) {
    std::lock_guard g(g_themeMutex);
    g_variables = std::move(variables);
}

}  // namespace lunvex
