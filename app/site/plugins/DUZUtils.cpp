#include "app/site/plugins/DUZUtils.h"

#include <glib.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/site/plugins/QXWebStation.h"
#include "YWKit/Category/NS_Category/DataExtensions.h"
#include "YWKit/QXUtils/QXFileUtil.h"
#include "YWKit/Text/QXCharsetConvert.h"
#include "foundation/crypto/Digest.h"
#include "foundation/log/Log.h"
#include "foundation/text/Utf16.h"
#include "foundation/value/JSON.h"
#include "foundation/value/UUID.h"
#include "foundation/xml/XMLNode.h"

namespace fs = std::filesystem;

namespace lunvex {

namespace {
namespace duz_utils_detail {

std::string typeText(std::int64_t type) { return std::to_string(type); }

bool emptyName(const OptString& name) { return !name || name->empty(); }

std::string md5Hex(const std::string& text) {
    return pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, std::string_view(text)));
}

std::optional<pf::Data> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return pf::Data(out.str());
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string trimmed(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    return text.substr(b, e - b);
}

std::string lowered(std::string text) {
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A path segment of a server URL: anything outside the unreserved set is escaped,
// so a plug-in name can never add path levels or a query.
std::string pathSegment(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Follows links one hop at a time, dangling ones included, so that a link to a
// file that does not exist yet is judged by where a write would land.
fs::path resolvedPath(fs::path path) {
    std::error_code ec;
    for (int hops = 0; hops < 40; ++hops) {
        if (!fs::is_symlink(fs::symlink_status(path, ec))) break;
        fs::path target = fs::read_symlink(path, ec);
        if (ec) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return fs::weakly_canonical(path, ec);
}

bool insideFolder(const fs::path& candidate, const fs::path& folder) {
    std::error_code ec;
    fs::path real = resolvedPath(candidate);
    if (real.empty()) return false;
    if (ec) return false;
    fs::path base = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    auto rel = real.lexically_relative(base);
    return !rel.empty() && *rel.begin() != ".." && rel != ".";
}

}  // namespace duz_utils_detail
}  // namespace

using namespace duz_utils_detail;

std::string DUZUtils::FolderForQXSiteType(std::int64_t type) {
    switch (type) {
    case 0: return "duz";
    case 1: return "new";
    case 2: return "book";
    case 3: return "web";
    case 4: return "comic";
    case 8: return "english";
    case 10: return "app";
    case 20: return "patch";
    case 21: return kDUZUserPatchFolder;
    default: return "other";
    }
}

// ---- files and folders

std::string DUZUtils::AppDocFolder() { return yw::QXFileUtil::appDocumentsDir(); }

std::string DUZUtils::AppDocLocalPatchFolder() {
    fs::path folder = fs::path(AppDocFolder()) / kDUZUserPatchFolder;
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder.string();
}

bool DUZUtils::IsSafeUserPatchName(const std::string& name) {
    if (name.empty() || name.front() == '.') return false;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
    if (name.find("..") != std::string::npos || name.find('\0') != std::string::npos) return false;
    return true;
}

OptString DUZUtils::AppDocLocalPatchParserFilePath(const OptString& name) {
    if (!name || !IsSafeUserPatchName(*name)) return std::nullopt;
    fs::path folder = AppDocLocalPatchFolder();
    fs::path file = folder / (*name + ".xml");
    if (!insideFolder(file, folder)) return std::nullopt;
    return file.string();
}

OptString DUZUtils::AppDocLocalPatchParserFilePathURL(const OptString& name) {
    auto path = AppDocLocalPatchParserFilePath(name);
    if (!path || path->size() <= 4) return std::nullopt;
    gchar* uri = g_filename_to_uri(path->c_str(), nullptr, nullptr);
    if (!uri) return std::nullopt;
    std::string out = uri;
    g_free(uri);
    return out;
}

bool DUZUtils::saveAppDocLocalPatchParser(const std::optional<pf::Data>& data, const OptString& name) {
    if (!data) return false;
    auto path = AppDocLocalPatchParserFilePath(name);
    if (!path) return false;
    std::string temp = *path + ".tmp-" + UUID();
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(data->data()), static_cast<std::streamsize>(data->size()));
        out.close();
        if (!out) {
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, *path, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

bool DUZUtils::isExistAppDocLocalPatchParser(const OptString& name) {
    auto path = AppDocLocalPatchParserFilePath(name);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

std::vector<pf::Dictionary> DUZUtils::UserPatchList() {
    std::vector<pf::Dictionary> out;
    fs::path folder = AppDocLocalPatchFolder();
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const auto& entry = *it;
        std::string file = entry.path().filename().string();
        if (file.size() <= 4 || file.compare(file.size() - 4, 4, ".xml") != 0) continue;
        std::error_code fe;
        if (!fs::exists(entry.path(), fe)) continue;
        std::string rel = entry.path().lexically_relative(folder).generic_string();
        rel.resize(rel.size() - 4);
        out.push_back(pf::Dictionary{{"name", pf::Value(rel)}, {"path", pf::Value(entry.path().string())}});
    }
    return out;
}

OptString DUZUtils::AppBundleEncsiteSiteFolderPathWithType(std::int64_t type) {
    if (type == kQXSiteTypeUserPatch) return std::nullopt;
    return (fs::path(yw::QXFileUtil::appResourceDir()) / kDUZBundleRoot / FolderForQXSiteType(type)).string();
}

OptString DUZUtils::AppBundleEncsiteSiteFilePath(const OptString& name, std::int64_t type, bool parser) {
    std::string file = parser ? kDUZRuleFileName : kDUZVersionFileName;
    std::string root = (fs::path(yw::QXFileUtil::appResourceDir()) / file).string();
    std::error_code ec;
    if (fs::exists(root, ec)) return root;
    if (!emptyName(name)) {
        auto folder = AppBundleEncsiteSiteFolderPathWithType(type);
        if (!folder) return std::nullopt;
        return (fs::path(*folder) / *name / file).string();
    }
    return root;
}

OptString DUZUtils::AppBundlePatchFolder(const OptString& name, bool parser) {
    if (emptyName(name)) return std::nullopt;
    auto folder = AppBundleEncsiteSiteFolderPathWithType(kQXSiteTypeSitePatch);
    return (fs::path(*folder) / *name / (parser ? kDUZRuleFileName : kDUZVersionFileName)).string();
}

std::vector<pf::Dictionary> DUZUtils::AppBundlePatchList() {
    std::vector<pf::Dictionary> out;
    fs::path folder = *AppBundleEncsiteSiteFolderPathWithType(kQXSiteTypeSitePatch);
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::error_code fe;
        if (!it->is_directory(fe)) continue;
        fs::path rule = it->path() / kDUZRuleFileName;
        if (!fs::is_regular_file(rule, fe)) continue;
        out.push_back(pf::Dictionary{{"name", pf::Value(it->path().lexically_relative(folder).generic_string())},
                                     {"path", pf::Value(rule.string())}});
    }
    return out;
}

std::string DUZUtils::AppServerURLString() { return QXWebStation::Center().qxEnginRootFolderURL() + "/sites/browser"; }

OptString DUZUtils::AppServerSiteParserURLString(const OptString& name, std::int64_t type, const OptString& file) {
    if (type == kQXSiteTypeUserPatch || emptyName(name) || emptyName(file)) return std::nullopt;
    return AppServerURLString() + "/" + FolderForQXSiteType(type) + "/" + pathSegment(*name) + "/" + pathSegment(*file);
}

OptString DUZUtils::ServerEncsiteSiteURLString(const OptString& name, std::int64_t type, bool parser) {
    return AppServerSiteParserURLString(name, type, parser);
}

// ---- reading and versions

OptString DUZUtils::ParserXMLContentFromData(const std::optional<pf::Data>& data) {
    if (!data) return std::nullopt;
    std::string_view plain(reinterpret_cast<const char*>(data->data()), data->size());
    auto deciphered = yw::QXAESDecodeData(*data);
    if (deciphered && !deciphered->empty()) {
        std::string_view text(reinterpret_cast<const char*>(deciphered->data()), deciphered->size());
        // The cipher works in 8-byte blocks and pads the last one with NULs.
        while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
        if (pf::text::isValidUtf8(text)) return std::string(text);
    }
    if (!pf::text::isValidUtf8(plain)) return std::nullopt;
    return std::string(plain);
}

float DUZUtils::leadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i < text.size() && text[i] == '+') ++i;
    float value = 0;
    auto res = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
    if (res.ec != std::errc()) return 0;
    return value;
}

float DUZUtils::VersionFromParserVersionContent(const OptString& text) {
    if (!text) return kDUZVersionMissing;
    if (text->find_first_not_of(".0123456789") == std::string::npos) return leadingNumber(*text);
    std::optional<pf::Error> error;
    pf::xml::ParseOptions options;
    auto doc = pf::xml::Document::parse(*text, options, &error);
    if (error) pf::log::write("11111:" + error->localizedDescription() + "," + *text);
    if (!doc) return kDUZVersionMissing;
    auto nodes = doc->nodesForXPath("/plist/dict/string[1]");
    if (!nodes || nodes->empty()) return kDUZVersionMissing;
    std::string contents = nodes->front()->stringValue();
    if (contents.empty()) return kDUZVersionMissing;
    return leadingNumber(contents);
}

float DUZUtils::VersionFromParserVersionData(const std::optional<pf::Data>& data) {
    if (!data) return kDUZVersionMissing;
    auto text = ParserXMLContentFromData(data);
    if (!text) return kDUZVersionMissing;
    std::string t = trimmed(*text);
    if (t.empty()) return kDUZVersionMissing;
    float v = VersionFromParserVersionContent(t);
    return v > 99999 ? kDUZVersionTooLarge : v;
}

float DUZUtils::VersionFromParserVersionFile(const OptString& path) {
    if (!path) return kDUZVersionMissing;
    auto data = readFile(*path);
    if (!data) return kDUZVersionMissing;
    return VersionFromParserVersionData(data);
}

float DUZUtils::VersionFromParserContent(const OptString& text) {
    if (!text) return kDUZVersionMissing;
    std::optional<pf::Error> error;
    pf::xml::ParseOptions options;
    auto doc = pf::xml::Document::parse(*text, options, &error);
    if (error) pf::log::write("22222:" + error->localizedDescription() + "," + text->substr(0, 200));
    if (!doc) return kDUZVersionMissing;
    auto root = doc->rootElement();
    if (!root) return kDUZVersionMissing;
    auto version = root->attributeValue("version");
    if (!version) return kDUZVersionMissing;
    return leadingNumber(*version);
}

float DUZUtils::VersionFromParserData(const std::optional<pf::Data>& data) {
    if (!data) return kDUZVersionMissing;
    auto text = ParserXMLContentFromData(data);
    if (!text) return kDUZVersionMissing;
    float v = VersionFromParserContent(text);
    return v > 99999 ? kDUZVersionTooLarge : v;
}

float DUZUtils::VersionFromParserFile(const OptString& path) {
    if (!path) return kDUZVersionMissing;
    auto data = readFile(*path);
    if (!data) return kDUZVersionMissing;
    return VersionFromParserData(data);
}

int DUZUtils::compareVersion(float a, float b) {
    auto ia = static_cast<std::int64_t>(a * 10000.0F);
    auto ib = static_cast<std::int64_t>(b * 10000.0F);
    if (ia > ib) return 1;
    if (ia < ib) return -1;
    return 0;
}

// ---- identifiers and names

OptString DUZUtils::IdentifierForParser(const OptString& name, std::int64_t type) {
    if (emptyName(name)) return std::nullopt;
    return "plug_identifier_" + *name + "_type_" + typeText(type);
}

OptString DUZUtils::SiteIdentifierForParser(const OptString& name, std::int64_t type, const OptString& sid) {
    if (emptyName(name)) return std::nullopt;
    return "site_identifier_" + *name + "_type_" + typeText(type) + "_id_" + sid.value_or("");
}

OptString DUZUtils::CacheKeyForParser(const OptString& name, std::int64_t type) {
    if (emptyName(name)) return std::nullopt;
    return md5Hex("object_" + *name + "_type_" + typeText(type));
}

OptString DUZUtils::CacheDataKeyForParser(const OptString& name, std::int64_t type) {
    if (emptyName(name) || type == 999) return std::nullopt;
    return md5Hex("data_" + *name + "_type_" + typeText(type));
}

OptString DUZUtils::SiteAdRuleIdForPlugName(const OptString& name, std::int64_t type) {
    if (emptyName(name)) return std::nullopt;
    return "adr_" + *name + "_type_" + typeText(type) + "_id";
}

OptString DUZUtils::SiteContentRuleIdForPlugName(const OptString& name, std::int64_t type) {
    if (emptyName(name)) return std::nullopt;
    return "cdr_" + *name + "_type_" + typeText(type) + "_id";
}

OptString DUZUtils::SiteRuleMessageForPlugName(const OptString& name, std::int64_t type) {
    if (emptyName(name)) return std::nullopt;
    return "message_" + *name + "_type_" + typeText(type) + "_id";
}

OptString DUZUtils::SiteIconMessageForId(const OptString& sid) {
    if (emptyName(sid)) return std::nullopt;
    return "message_icon_" + *sid;
}

std::string DUZUtils::UUID() { return pf::uuidString(); }

std::vector<pf::Dictionary> DUZUtils::RulesFromJSONString(const OptString& json) {
    std::vector<pf::Dictionary> out;
    if (!json) return out;
    auto value = pf::jsonParse(*json);
    if (!value || !value->isArray()) return out;
    for (const auto& element : value->asArray())
        if (element.isDictionary()) out.push_back(element.asDictionary());
    return out;
}

std::string DUZUtils::PARSERTypeString(std::int64_t type) {
    switch (type) {
    case 0: return "html";
    case 1: return "json";
    case 2: return "xml";
    case 3: return "text";
    default: return "undefine";
    }
}

std::string DUZUtils::PARSERTypeDefaultString(std::int64_t type) {
    switch (type) {
    case 1: return "json";
    case 2: return "xml";
    case 3: return "text";
    default: return "html";
    }
}

std::int64_t DUZUtils::PARSERTypeFromString(const OptString& text) {
    if (!text) return 0;
    std::string t = lowered(trimmed(*text));
    if (t == "json") return 1;
    if (t == "xml") return 2;
    if (t == "text") return 3;
    return 0;
}

bool DUZUtils::ValidPARSERTypeString(const OptString& text) {
    if (!text) return false;
    std::string t = lowered(trimmed(*text));
    return t == "html" || t == "json" || t == "xml" || t == "text";
}

OptString DUZUtils::EGSTypeStringFor(std::int64_t type) {
    switch (type) {
    case 1: return "item";
    case 2: return "topic";
    case 3: return "section";
    case 4: return "index";
    default: return std::nullopt;
    }
}

std::int64_t DUZUtils::EGSTypeForString(const OptString& text) {
    if (!text) return 0;
    if (*text == "item") return 1;
    if (*text == "topic") return 2;
    if (*text == "section") return 3;
    if (*text == "index") return 4;
    return 0;
}

pf::CFStringEncoding DUZUtils::QXCFEncodingValueFromName(const OptString& name) {
    if (!name) return yw::QXCharsetConvert::QXCFEncodingValueFromName(std::nullopt);
    return yw::QXCharsetConvert::QXCFEncodingValueFromName(std::string_view(*name));
}

pf::StringEncoding DUZUtils::QXNSEncodingValueFromName(const OptString& name) {
    if (!name) return 4294967295ULL;
    auto value = yw::QXCharsetConvert::QXNSEncodingValueFromName(std::string_view(*name));
    return value == pf::kStringEncodingInvalid ? 4294967295ULL : value;
}

std::int64_t DUZUtils::autofitIndexFrom(const std::vector<std::int64_t>& numbers, std::int64_t start) {
    std::int64_t result = start;
    std::optional<std::int64_t> last;
    for (std::int64_t n : numbers) {
        if (n < 0) {
            pf::log::write("页码错误！");
            continue;
        }
        if (!last) {
            last = n;
            if (n != start) break;
            continue;
        }
        if (n == *last + 1) {
            last = n;
            result = n + 1;
        } else {
            result = *last + 1;
            break;
        }
    }
    return result;
}

}  // namespace lunvex
