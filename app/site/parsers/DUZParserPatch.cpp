#include "app/site/parsers/DUZParserPatch.h"

#include "app/site/parsers/BBSHTMLParser.h"
#include "app/site/rules/DUZRequest.h"
#include "foundation/defaults/UserDefaults.h"

namespace lunvex {

namespace {
namespace duz_parser_patch_detail {
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    if (from.empty()) return s;
    for (auto pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size())) s.replace(pos, from.size(), to);
    return s;
}
bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }
std::string requestURL(const BBSHTMLParser& parser) { return parser.source ? parser.source->url().value_or("") : std::string(); }
}  // namespace duz_parser_patch_detail
}  // namespace

DUZParserPatch::Settings DUZParserPatch::settings() {
    auto d = pf::UserDefaults::standard();
    Settings s;
    s.domain = d->stringForKey("DUZParserPatchDomain").value_or("");
    s.imageHost = d->stringForKey("DUZParserPatchImageHost").value_or("");
    s.pictureLabel = d->stringForKey("DUZParserPatchPictureLabel").value_or("");
    return s;
}

std::optional<std::string> DUZParserPatch::Patch_AddURLPath(const std::string& path, const std::optional<std::string>&,
                                                            const BBSHTMLParser& parser, bool* handled) {
    return Patch_AddURLPath(path, duz_parser_patch_detail::requestURL(parser), settings(), handled);
}

std::optional<std::string> DUZParserPatch::Patch_AddURLPath(const std::string& path, const std::string& requestURL, const Settings& s,
                                                            bool* handled) {
    using namespace duz_parser_patch_detail;
    if (handled) *handled = false;
    if (!s.valid() || !contains(requestURL, s.domain + "/") || path.rfind("//", 0) != 0) return std::nullopt;
    auto done = [&](std::string v) {
        if (handled) *handled = true;
        return std::optional<std::string>(std::move(v));
    };
    if (contains(path, "/http")) {
        if (contains(path, "/http:images/")) return done("http:" + replaceAll(path, "/http:images/", "/images/"));
        for (const char* marker : {"/https://", "/http://"}) {
            auto at = path.find(marker);
            if (at != std::string::npos) return done(path.substr(at + 1));
        }
        return std::nullopt;
    }
    std::string doubled = "//" + s.imageHost + "/";
    if (path.rfind(doubled + "//", 0) == 0) return done(replaceAll(path, doubled + "//", "https://"));
    if (path == "//" + s.imageHost + "/logo.gif") return done("https:" + path);
    return std::nullopt;
}

std::optional<std::string> DUZParserPatch::Patch_HandleText(const std::optional<std::string>& text, const BBSHTMLParser& parser,
                                                            bool* handled) {
    if (handled) *handled = false;
    if (!text) return text;
    Settings s = settings();
    if (!s.valid() || !duz_parser_patch_detail::contains(duz_parser_patch_detail::requestURL(parser), s.domain + "/collect/feed"))
        return text;
    return Patch_musicSiteStr(*text, s);
}

std::string DUZParserPatch::Patch_musicSiteStr(const std::string& text, bool*) { return Patch_musicSiteStr(text, settings()); }

std::string DUZParserPatch::Patch_musicSiteStr(const std::string& text, const Settings& s) {
    using namespace duz_parser_patch_detail;
    if (!s.valid()) return text;
    std::string doubled = "//" + s.imageHost + "/";
    std::string t = text;
    if (contains(t, doubled + "http:images/")) t = replaceAll(t, doubled + "http:images/", "http://" + s.imageHost + "/images/");
    if (!s.pictureLabel.empty()) {
        for (const char* scheme : {"https://", "http://"}) {
            std::string from = doubled + scheme + s.pictureLabel;
            if (contains(t, from)) t = replaceAll(t, from, std::string(scheme) + s.pictureLabel);
        }
    }
    if (contains(t, doubled + "//")) t = replaceAll(t, doubled + "//", "https://");
    return t;
}

}  // namespace lunvex
