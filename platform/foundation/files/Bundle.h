#pragma once
// pf::Bundle: a folder of shipped resources with an information dictionary.
//
// The main bundle is the resources folder the program ships with: the one
// named by LUNVEX_RESOURCES, else <source tree>/resources when
// LUNVEX_SOURCE_DIR is set (tests), else "resources" beside the program, else
// ../share/lunvex beside it. Its bundle path and resource path are that
// folder (a flat bundle). Info values come from the defaults below, overlaid
// by an "Info.json" object in the folder when there is one.
#include <memory>
#include <optional>
#include <string>

#include "foundation/value/Value.h"

namespace pf {

class Bundle {
public:
    static Bundle& main();
    // A bundle at a folder; nullptr when no folder is there.
    static std::shared_ptr<Bundle> bundleWithPath(const std::string& path);

    explicit Bundle(std::string path);

    const std::string& bundlePath() const { return path_; }
    const std::string& resourcePath() const { return path_; }
    std::string executablePath() const;
    std::string bundleIdentifier() const;
    // An information value ("CFBundleIdentifier", "CFBundleName", ...); null when missing.
    Value objectForInfoDictionaryKey(const std::string& key) const;
    const Dictionary& infoDictionary() const { return info_; }

    // The path of name.type (type may be empty or already in name), inside the
    // sub-folder when given; nothing when no such file exists.
    std::optional<std::string> pathForResource(const std::string& name, const std::string& type,
                                               const std::string& directory = {}) const;

    // The main bundle's folder as the environment names it now.
    static std::string mainResourceFolder();

private:
    std::string path_;
    Dictionary info_;
};

}  // namespace pf
