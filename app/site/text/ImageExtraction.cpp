#include "app/site/text/ImageExtraction.h"

#include <chrono>

#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/site/rules/RuleRegex.h"
#include "app/site/rules/RuleSupport.h"
#include "app/site/text/RuleFunctionStrings.h"
#include "foundation/text/Utf16.h"

namespace lunvex::sitetext {

namespace {
namespace image_extraction_detail {
constexpr double kMaxSeconds = 5.0;

const char* kDataSource =
    "src\\s*=[\"'|]\\s*data:([a-z]+/[a-z0-9\\-+.]+(;[a-z\\-]+=[a-z0-9\\-]+)?)?(;base64)?,[^\\s'\"|]+[\"'|]";

std::string tagForm(const char* tag, const char* start, const char* ext) {
    return std::string("<\\s*") + tag + "\\s+[^<>]*[^\\s<>\"]+\\s*=\\s*[\"|']((?:" + start + ")[^\\s<>\"]+." + ext +
           "[^\\s<>\"]*)[\"|']";
}
const std::vector<std::string>& tagForms() {
    static const std::vector<std::string> forms{
        tagForm("img", "https?", "[gpje][inepb]e?[pgf]"), tagForm("img", "/", "[gpje][inepb]e?[pgf]"),
        tagForm("IMG", "https?", "[gpje][inepb]e?[pgf]"), tagForm("IMG", "/", "[gpje][inepb]e?[pgf]"),
        tagForm("IMG", "HTTPS?", "[GPJE][INEPB]e?[PGF]"), tagForm("IMG", "/", "[GPJE][INEPB]E?[PGF]"),
    };
    return forms;
}
const std::vector<std::string>& addressForms() {
    static const std::vector<std::string> forms{
        "url\\s*=\\s*(https?[^\\s<>\"]+.[gpje][inepb]e?[pgf][^\\s<>\"]*)",
        "URL=(HTTPS?[^\\s<>\"]+.[GPJE][INEPB]e?[PGF][^\\s<>\"]*)",
    };
    return forms;
}
const std::vector<std::string>& sizeForms() {
    static const std::vector<std::string> forms{
        "\\swidth\\s*=\\s*\"(\\d+)\"", "\\sWIDTH\\s*=\\s*\"(\\d+)\"", "\\sheight\\s*=\\s*\"(\\d+)\"", "\\sHEIGHT\\s*=\\s*\"(\\d+)\""};
    return forms;
}

pf::Error failure(std::int64_t code, const std::string& what) {
    pf::Error e = pf::Error::make(kRuleErrorDomain, code, what);
    return e;
}

bool runExtraction(std::string_view textIn, const QXEImageExtractBlocks& b, bool cleanData, pf::ErrorOut error) {
    using Clock = std::chrono::steady_clock;
    if (textIn.size() > kRuleMaxInputBytes) {
        pf::Error e = failure(kRuleErrorInputTooLarge, "image extraction refused a text above 4 MB");
        RuleErrorScope::report(e);
        if (error) *error = e;
        return false;
    }
    auto started = Clock::now();
    RuleErrorScope scope;
    std::string text = cleanData ? _extractFilterNoFitSubString(textIn) : std::string(textIn);
    bool useTags = rules::lowered(text).find("img ") != std::string::npos;
    bool useAddresses = !useTags && text.find("url= ") != std::string::npos && v_isHaveImgLinker(text);
    if (!useTags && !useAddresses) return scope.empty();
    const auto& forms = useTags ? tagForms() : addressForms();
    std::u16string u = pf::text::toUtf16(text);
    const std::int64_t length = static_cast<std::int64_t>(u.size());
    bool stop = false;
    bool timedOut = false;
    for (const auto& form : forms) {
        auto matches = ruleMatches(form, u, false);
        if (!matches) break;  // reported by the regex layer
        for (const auto& m : *matches) {
            if (std::chrono::duration<double>(Clock::now() - started).count() > kMaxSeconds) {
                timedOut = true;
                break;
            }
            pf::Range cap = m.range(1);
            if (!cap.found()) continue;
            std::string address = rx_rangeText(u, m, 1);
            if (address.find('%') != std::string::npos) {
                pf::Value decoded = lunvex::RunArgA(pf::Value(address), pf::Value(), std::string("urldecode"), "");
                if (!decoded.isString()) continue;
                address = decoded.asString();
            }
            if (!rules::hasPrefix(address, "http") && b.completion) {
                auto completed = b.completion(address);
                if (!completed) continue;
                address = *completed;
            }
            if (address.empty() || !v_isImgURL(address)) continue;
            if (useTags) {
                std::int64_t room = length + cap.length - cap.location - 1;
                if (room >= 10) {
                    std::int64_t from = cap.end() + 1;
                    std::int64_t take = std::min<std::int64_t>(std::min<std::int64_t>(room, 50), length - from);
                    std::string window = take > 0 ? pf::text::toUtf8(std::u16string_view(u).substr(from, take)) : "";
                    bool small = false;
                    for (const auto& sf : sizeForms()) {
                        auto n = rx_stringByMatching(window, sf, 1);
                        if (n && !n->empty()) {
                            if (rules::ruleInteger(*n) < 80) small = true;
                            break;
                        }
                    }
                    if (small) continue;
                }
            }
            if (b.shouldFilter && b.shouldFilter(address)) continue;
            if (b.thumbnailFilter && b.thumbnailFilter(address)) {
                if (b.filter) b.filter(address);
                continue;
            }
            if (b.result && b.result(address)) {
                stop = true;
                break;
            }
        }
        if (stop || timedOut || !scope.empty()) break;
    }
    if (timedOut) {
        pf::Error e = failure(kRuleErrorImageTimeout, "image extraction stopped after 5 seconds");
        RuleErrorScope::report(e);
    }
    if (!scope.empty()) {
        if (error) *error = scope.errors().front();
        return false;
    }
    return true;
}
}  // namespace image_extraction_detail
}  // namespace

std::string _extractFilterNoFitSubString(std::string_view text) {
    auto cleaned = rx_removeAll(text, image_extraction_detail::kDataSource);
    return cleaned ? *cleaned : std::string(text);
}

bool extractImages(std::string_view text, const QXEImageExtractBlocks& blocks, pf::ErrorOut error) {
    return image_extraction_detail::runExtraction(text, blocks, true, error);
}

bool inner_extractImages(std::string_view text, const QXEImageExtractBlocks& blocks, pf::ErrorOut error) {
    return image_extraction_detail::runExtraction(text, blocks, false, error);
}

bool v_isHaveImgLinker(std::string_view text) {
    std::string l = rules::lowered(text);
    for (const char* e : {".png", ".apng", ".jpg", ".webp", ".gif", ".bmp", ".svg", ".jpeg", ".tiff", ".icon", ".icns", ".jp2", ".heic"})
        if (l.find(e) != std::string::npos) return true;
    return false;
}

bool v_isImgExe(std::string_view text) {
    std::string l = rules::lowered(text);
    if (l.size() != 3 && l.size() != 4) return false;
    for (const char* e : {"gif", "png", "jpeg", "jpg", "webp", "bmp", "icon", "icns", "jp2", "tiff", "apng", "heic"})
        if (l.find(e) != std::string::npos) return true;
    return false;
}

bool v_isImgURL(std::string_view text) {
    if (!rules::hasPrefix(text, "http")) return false;
    std::string l = rules::lowered(text);
    auto url = yw::URLWithCommonString(std::string_view(l));
    if (!url) return false;
    std::string host = url->host().value_or("");
    for (const char* h : {"img", "image", "pic", "photo"})
        if (host.find(h) != std::string::npos) return true;
    if (v_isHaveImgLinker(l)) return true;
    std::string path = url->path();
    for (const char* p : {"[.|_|-]png", "[.|_|-]gif", "[.|_|-]jpeg", "[.|_|-]webp", "[.|_|-]jpg", "[.|_|-]bmp", "[.|_|-]apng",
                          "[.|_|-]tiff", "[.|_|-]icon", "[.|_|-]icns", "[.|_|-]jp2", "[.|_|-]heic", "[.|_|-]svg"})
        if (rx_isMatched(path, p)) return true;
    std::string last = url->lastPathComponent();
    std::string ext;
    if (auto dot = last.rfind('.'); dot != std::string::npos) ext = last.substr(dot + 1);
    if (auto cap = rx_stringByMatching(ext, "([a-z]{3,5})[#|@|-|!|_]", 1)) return v_isImgExe(*cap);
    return false;
}

bool v_isNTYImage(std::string_view text) {
    std::string l = rules::lowered(text);
    for (const char* w : {"banner", "logo.", "icon.", "favicons", "avatar"})
        if (l.find(w) != std::string::npos) return true;
    return rx_isMatched(l, "icon[_]?(\\d+)[.]png") || rx_isMatched(l, "icon[_]?(\\d+)[.]gif") || rx_isMatched(l, "icon[_]?(\\d+)[.]jpg");
}

}  // namespace lunvex::sitetext
