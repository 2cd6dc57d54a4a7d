#pragma once
// Offline scripts: a user's XPath rules for where an article's content lies.
// QXEItOfflineScript holds parsers (QXEIOSItem: a link pattern and wraps),
// each wrap (QXEIOSWrap) an XPath, an index and exclusions. Each script is a
// JSON file in Documents/"OfflineScript"; its name is the path below that
// folder without ".json". Names that could leave the folder ("..", absolute
// paths, NUL or control characters) are refused. Values: copies are deep.
// Not synchronised; every user loads its own copy from the file.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/error/Error.h"
#include "foundation/value/Dictionary.h"
#include "foundation/value/Value.h"

namespace lunvex {

// Script files larger than this are neither loaded nor saved from a link.
inline constexpr std::size_t kOfflineScriptMaxBytes = 256 * 1024;

class QXEIOSWrap {
public:
    QXEIOSWrap() = default;
    explicit QXEIOSWrap(const pf::Dictionary& d) { updateDictionary(d); }
    // A non-empty dictionary sets every field; a missing key clears it.
    void updateDictionary(const pf::Dictionary& d);
    pf::Dictionary dict() const;
    bool valid() const { return !xpath.empty(); }

    std::string xpath;
    std::optional<std::int64_t> index;
    std::vector<std::string> excludeXPaths;
    std::vector<std::string> excludeTexts;
};

class QXEIOSItem {
public:
    QXEIOSItem() = default;
    explicit QXEIOSItem(const pf::Dictionary& d) { updateDictionary(d); }
    void updateDictionary(const pf::Dictionary& d);
    pf::Dictionary dict() const;
    bool valid() const;
    bool wrapXPathExist(std::string_view xpath) const;

    std::string match;
    std::vector<QXEIOSWrap> wraps;
};

class QXEItOfflineScript {
public:
    QXEItOfflineScript() = default;
    explicit QXEItOfflineScript(const pf::Dictionary& d) { updateDictionary(d); }
    // Loads the named script; a missing or unreadable file gives an empty
    // script with the name set and the read error; broken JSON gives an empty
    // script without error.
    static QXEItOfflineScript initWithScriptName(const std::string& name, pf::ErrorOut error = nullptr);
    static QXEItOfflineScript initWithPath(const std::string& path, pf::ErrorOut error = nullptr);

    void updateDictionary(const pf::Dictionary& d);
    // The in-memory form (with "name"); jsonDict() is the file form (without).
    pf::Dictionary dict() const;
    pf::Dictionary jsonDict() const;
    // Compact JSON of jsonDict(); "" when it has no keys.
    std::string jsonString() const;
    bool valid() const { return !name.empty(); }
    bool canRun() const;
    bool parserNameExist(std::string_view match) const;
    bool save() const;
    bool exist() const;

    std::string name;
    std::string desc;
    std::vector<QXEIOSItem> parsers;

    // --- the folder ---
    static std::string UserOfflineScriptRootPath();
    // Whether a name stays inside the folder: not empty, no "..", not
    // absolute, no NUL or control characters.
    static bool isSafeScriptName(std::string_view name);
    static std::optional<std::string> UserOfflineScriptAllName(const std::optional<std::string>& name);
    static std::optional<std::string> UserOfflineScriptPath(const std::string& name);
    static std::vector<std::string> UserOfflineScriptNames();
    static std::vector<pf::Dictionary> UserOfflineScript();
    static bool UserOfflineScriptExist(const std::string& name);
    static bool UserOfflineScriptValid(const std::string& name);
    static bool RemoveUserOfflineScriptName(const std::string& name);
    static bool SaveUserOfflineScriptData(const std::string& data, const std::string& name);
    static bool SaveUserOfflineScriptString(const std::string& text, const std::string& name) {
        return SaveUserOfflineScriptData(text, name);
    }
    // An import keeps only the last path component of the picked file's name.
    static std::string importName(std::string_view pickedPath);
    // A script from an "olscript" link: saved only when it is a JSON object
    // of the script shape under kOfflineScriptMaxBytes.
    static bool SaveDownloadedScript(const std::string& body, const std::string& name);
};

// Whether the HTML document layer accepts the expression.
bool isLegalXPath(const std::string& xpath);

}  // namespace lunvex
