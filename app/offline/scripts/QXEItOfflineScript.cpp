#include "app/offline/scripts/QXEItOfflineScript.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "YWKit/HTML/YWHTMLDocument.h"
#include "foundation/files/Folders.h"
#include "foundation/files/Path.h"
#include "foundation/log/Log.h"
#include "foundation/text/Utf16.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> stringOf(const pf::Dictionary& d, const std::string& key) {
    const pf::Value* v = d.find(key);
    if (!v || !v->isString()) return std::nullopt;
    return v->asString();
}

std::vector<std::string> stringsOf(const pf::Dictionary& d, const std::string& key) {
    std::vector<std::string> out;
    const pf::Value* v = d.find(key);
    if (!v || !v->isArray()) return out;
    for (const auto& e : v->asArray())
        if (e.isString()) out.push_back(e.asString());
    return out;
}

pf::Array toArray(const std::vector<std::string>& list) {
    pf::Array a;
    for (const auto& s : list) a.push_back(pf::Value(s));
    return a;
}

// Writes through a temporary file in the same folder and a rename, so a
// reader never sees half a file.
bool writeAtomically(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::random_device rd;
    const std::string temp = path + ".tmp" + std::to_string(rd());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace

// --- wrap ---

void QXEIOSWrap::updateDictionary(const pf::Dictionary& d) {
    if (d.empty()) return;
    xpath = stringOf(d, "xpath").value_or("");
    const pf::Value* i = d.find("index");
    index = i && (i->isInteger() || i->isReal()) ? std::optional<std::int64_t>(i->integerValue()) : std::nullopt;
    excludeXPaths = stringsOf(d, "excludeXPath");
    excludeTexts = stringsOf(d, "excludeText");
}

pf::Dictionary QXEIOSWrap::dict() const {
    pf::Dictionary d;
    if (!xpath.empty()) d.set("xpath", xpath);
    if (index) d.set("index", *index);
    if (!excludeXPaths.empty()) d.set("excludeXPath", toArray(excludeXPaths));
    if (!excludeTexts.empty()) d.set("excludeText", toArray(excludeTexts));
    return d;
}

// --- parser ---

void QXEIOSItem::updateDictionary(const pf::Dictionary& d) {
    if (d.empty()) return;
    match = stringOf(d, "match").value_or("");
    wraps.clear();
    const pf::Value* w = d.find("wrap");
    if (w && w->isArray())
        for (const auto& e : w->asArray())
            if (e.isDictionary() && !e.asDictionary().empty()) wraps.emplace_back(e.asDictionary());
}

pf::Dictionary QXEIOSItem::dict() const {
    pf::Dictionary d;
    if (!match.empty()) d.set("match", match);
    pf::Array list;
    for (const auto& w : wraps) {
        auto wd = w.dict();
        if (!wd.empty()) list.push_back(pf::Value(std::move(wd)));
    }
    if (!list.empty()) d.set("wrap", std::move(list));
    return d;
}

bool QXEIOSItem::valid() const {
    for (const auto& w : wraps)
        if (w.valid()) return true;
    return false;
}

bool QXEIOSItem::wrapXPathExist(std::string_view path) const {
    for (const auto& w : wraps)
        if (w.xpath == path) return true;
    return false;
}

// --- script ---

void QXEItOfflineScript::updateDictionary(const pf::Dictionary& d) {
    if (d.empty()) return;
    desc = stringOf(d, "description").value_or("");
    parsers.clear();
    const pf::Value* p = d.find("parser");
    if (p && p->isArray())
        for (const auto& e : p->asArray())
            if (e.isDictionary() && !e.asDictionary().empty()) parsers.emplace_back(e.asDictionary());
}

pf::Dictionary QXEItOfflineScript::jsonDict() const {
    pf::Dictionary d;
    d.set("description", desc);
    pf::Array list;
    for (const auto& item : parsers) {
        auto pd = item.dict();
        if (!pd.empty()) list.push_back(pf::Value(std::move(pd)));
    }
    if (!list.empty()) d.set("parser", std::move(list));
    return d;
}

pf::Dictionary QXEItOfflineScript::dict() const {
    pf::Dictionary d = jsonDict();
    if (!name.empty()) d.set("name", name);
    return d;
}

std::string QXEItOfflineScript::jsonString() const {
    const pf::Dictionary d = jsonDict();
    if (d.empty()) return "";
    return pf::jsonSerialize(pf::Value(d)).value_or("");
}

bool QXEItOfflineScript::canRun() const {
    for (const auto& item : parsers)
        if (item.valid()) return true;
    return false;
}

bool QXEItOfflineScript::parserNameExist(std::string_view m) const {
    for (const auto& item : parsers)
        if (item.match == m) return true;
    return false;
}

QXEItOfflineScript QXEItOfflineScript::initWithPath(const std::string& path, pf::ErrorOut error) {
    QXEItOfflineScript script;
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || size > kOfflineScriptMaxBytes) {
        if (error) *error = pf::Error{"NSCocoaErrorDomain", ec ? 260 : 27, {}};
        return script;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = pf::Error{"NSCocoaErrorDomain", 260, {}};
        return script;
    }
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    if (!pf::text::isValidUtf8(text)) {
        if (error) *error = pf::Error{"NSCocoaErrorDomain", 261, {}};
        return script;
    }
    auto value = pf::jsonParse(text);
    if (value && value->isDictionary()) script.updateDictionary(value->asDictionary());
    return script;
}

QXEItOfflineScript QXEItOfflineScript::initWithScriptName(const std::string& name, pf::ErrorOut error) {
    auto path = UserOfflineScriptPath(name);
    QXEItOfflineScript script;
    if (path) {
        script = initWithPath(*path, error);
    } else if (error) {
        *error = pf::Error{"NSCocoaErrorDomain", 4, {}};
    }
    script.name = name;
    return script;
}

bool QXEItOfflineScript::save() const { return SaveUserOfflineScriptString(jsonString(), name); }
bool QXEItOfflineScript::exist() const { return UserOfflineScriptExist(name); }

std::string QXEItOfflineScript::UserOfflineScriptRootPath() {
    return pf::path::appendComponent(pf::folders::documentsDir(), "OfflineScript");
}

bool QXEItOfflineScript::isSafeScriptName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '~') return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part == ".." || part == "." || (part.empty() && end != name.size())) return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> QXEItOfflineScript::UserOfflineScriptAllName(const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    if (name->size() >= 5 && name->compare(name->size() - 5, 5, ".json") == 0) return *name;
    return *name + ".json";
}

std::optional<std::string> QXEItOfflineScript::UserOfflineScriptPath(const std::string& name) {
    if (!isSafeScriptName(name)) return std::nullopt;
    const std::string root = UserOfflineScriptRootPath();
    auto path = pf::path::joinInside(root, *UserOfflineScriptAllName(name));
    if (!path || !pf::path::isInside(*path, root)) return std::nullopt;
    return path;
}

std::vector<pf::Dictionary> QXEItOfflineScript::UserOfflineScript() {
    std::vector<pf::Dictionary> out;
    const fs::path root = UserOfflineScriptRootPath();
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return out;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string relative = it->path().lexically_relative(root).generic_string();
        if (relative.size() <= 5 || relative.compare(relative.size() - 5, 5, ".json") != 0) continue;
        if (!fs::exists(it->path(), ec)) continue;
        out.push_back(pf::Dictionary{{"name", relative.substr(0, relative.size() - 5)},
                                     {"path", it->path().string()}});
    }
    return out;
}

std::vector<std::string> QXEItOfflineScript::UserOfflineScriptNames() {
    std::vector<std::string> names;
    for (const auto& d : UserOfflineScript()) names.push_back(d.get("name").asString());
    return names;
}

bool QXEItOfflineScript::UserOfflineScriptExist(const std::string& name) {
    auto path = UserOfflineScriptPath(name);
    std::error_code ec;
    return path && fs::exists(*path, ec);
}

bool QXEItOfflineScript::UserOfflineScriptValid(const std::string& name) {
    if (name.empty() || !UserOfflineScriptExist(name)) return false;
    std::optional<pf::Error> error;
    auto script = initWithScriptName(name, &error);
    return !error && script.canRun();
}

bool QXEItOfflineScript::RemoveUserOfflineScriptName(const std::string& name) {
    if (name.empty()) return true;
    auto path = UserOfflineScriptPath(name);
    std::error_code ec;
    if (!path || !fs::is_regular_file(*path, ec)) return false;
    return fs::remove(*path, ec) && !ec;
}

bool QXEItOfflineScript::SaveUserOfflineScriptData(const std::string& data, const std::string& name) {
    if (name.empty()) return false;
    auto path = UserOfflineScriptPath(name);
    if (!path) {
        pf::log::write("offline script name refused");
        return false;
    }
    return writeAtomically(*path, data);
}

std::string QXEItOfflineScript::importName(std::string_view pickedPath) {
    return pf::path::lastComponent(pickedPath);
}

bool QXEItOfflineScript::SaveDownloadedScript(const std::string& body, const std::string& name) {
    if (body.size() >= kOfflineScriptMaxBytes || !pf::text::isValidUtf8(body)) return false;
    auto value = pf::jsonParse(body);
    if (!value || !value->isDictionary()) return false;
    const pf::Dictionary& d = value->asDictionary();
    for (const auto& key : d.keys())
        if (key != "description" && key != "parser" && key != "name") return false;
    if (const pf::Value* desc = d.find("description"); desc && !desc->isString()) return false;
    if (const pf::Value* p = d.find("parser"); p && !p->isArray()) return false;
    QXEItOfflineScript script(d);
    script.name = name;
    if (!script.canRun()) return false;
    return script.save();
}

bool isLegalXPath(const std::string& xpath) {
    auto doc = yw::YWHTMLDocument::initWithHTMLString("<html><head><meta charset=\"utf-8\"></head></html>");
    if (!doc) return false;
    std::optional<pf::Error> error;
    doc->nodesForXPath(std::string(xpath), &error);
    if (error) {
        pf::log::write("illegal XPath: " + xpath);
        return false;
    }
    return true;
}

}  // namespace lunvex
