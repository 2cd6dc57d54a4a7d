#include "app/ui/reader/RBPageTemplate.h"

#include <cctype>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "YWKit/Category/NS_Category/NSString+QXHTML.h"
#include "app/ui/common/theme/CKUtils.h"
#include "foundation/files/Bundle.h"
#include "foundation/text/Regex.h"

namespace lunvex::reader {

namespace rb_page_template_detail {

std::mutex& cacheMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, OptText>& cache() {
    static std::map<std::string, OptText> c;
    return c;
}

bool matches(const char* pattern, const std::string& text) {
    static std::mutex m;
    static std::map<std::string, pf::RegexPtr> compiled;
    pf::RegexPtr re;
    {
        std::lock_guard lock(m);
        auto& slot = compiled[pattern];
        if (!slot) slot = pf::Regex::compile(pattern);
        re = slot;
    }
    return re && re->find(text).has_value();
}

std::string flag(bool on) { return on ? "1" : "0"; }

std::string playItems(const pf::Array& list, bool audio) {
    std::string items;
    for (const auto& entry : list) {
        if (!entry.isDictionary()) continue;
        const auto& d = entry.asDictionary();
        auto text = [&](const char* key) -> std::string {
            const pf::Value* v = d.find(key);
            return v && v->isString() ? v->asString() : std::string();
        };
        const std::string url = text("url");
        if (url.size() <= 10) continue;
        std::string item = "{ url:\"" + jsStringEscaped(url) + "\"";
        if (audio && text("name").size() > 10) item += ",name:\"" + jsStringEscaped(text("name")) + "\"";
        if (text("image").size() > 10)
            item += std::string(audio ? ",cover:\"" : ",pic:\"") + jsStringEscaped(text("image")) + "\"";
        item += "}";
        if (!items.empty()) items += ", ";
        items += item;
    }
    return items.empty() ? std::string() : "[" + items + "]";
}

}  // namespace rb_page_template_detail

OptText readerResource(const std::string& folder, const std::string& file) {
    using namespace rb_page_template_detail;
    if (file.find("..") != std::string::npos || folder.find("..") != std::string::npos) return std::nullopt;
    const std::string key = pf::Bundle::mainResourceFolder() + "|" + folder + "/" + file;
    {
        std::lock_guard lock(cacheMutex());
        if (auto it = cache().find(key); it != cache().end()) return it->second;
    }
    OptText text;
    if (auto path = pf::Bundle::main().pathForResource(file, "", "reader/" + folder)) {
        std::ifstream in(*path, std::ios::binary);
        if (in) {
            std::ostringstream s;
            s << in.rdbuf();
            text = s.str();
        }
    }
    std::lock_guard lock(cacheMutex());
    cache()[key] = text;
    return text;
}

OptText WebPageHtmlTemplate() { return readerResource("templete", "wctemplete.html"); }
OptText APlayerJSContent() { return readerResource("js", "APlayer.min.js"); }
OptText APlayerCSSContent() { return readerResource("css", "APlayer.min.css"); }
OptText DPlayerJSContent() { return readerResource("js", "DPlayer.min.js"); }
OptText DPlayerCSSContent() { return readerResource("css", "DPlayer.min.css"); }
OptText WebPageMdViewerTemplate() { return readerResource("templete", "mdtemplate.html"); }
OptText WebPageXMLViewerTemplate() { return readerResource("templete", "xmlviewer.html"); }
OptText WebPageLangViewerTemplate() { return readerResource("templete", "langviewer.html"); }
OptText HighlightDefaultCSSFContent() {
    return std::string("<link rel='stylesheet' href='readerlunvex://app/lib/highlight_default.css'>");
}
OptText AxiosJSContent() { return std::string("<script src='readerlunvex://app/js/axios.js'></script>"); }
OptText BASE64JSContent() { return std::string("<script src='readerlunvex://app/js/base64.js'></script>"); }

std::string base64Text(const std::string& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string htmlEscaped(const std::string& text) { return yw::HTMLTextEscaped(text); }

std::string jsStringEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '<': out += "\\u003c"; break;
        default: out += c;
        }
    }
    return out;
}

std::string replacingMarker(const std::string& page, const std::string& marker, const std::string& value) {
    if (marker.empty()) return page;
    std::string out;
    std::size_t from = 0;
    for (auto at = page.find(marker); at != std::string::npos; at = page.find(marker, from)) {
        out.append(page, from, at - from);
        out += value;
        from = at + marker.size();
    }
    out.append(page, from, std::string::npos);
    return out;
}

namespace {
std::string fill(const std::string& page, const char* marker, const OptText& value) {
    return replacingMarker(page, marker, value.value_or(""));
}
std::string fillEscaped(const std::string& page, const char* marker, const OptText& value) {
    return replacingMarker(page, marker, value ? htmlEscaped(*value) : "");
}
}  // namespace

std::string wcj_addTitle(const std::string& p, const OptText& t) { return fillEscaped(p, "<#title#>", t); }
std::string wcj_addSubTitle(const std::string& p, const OptText& t) { return fillEscaped(p, "<#subtitle#>", t); }
std::string wcj_addHtml(const std::string& p, const OptText& h) { return fill(p, "<#html#>", h); }
std::string wcj_addExtractHtml(const std::string& p, const OptText& h) { return fill(p, "<#extracthtml#>", h); }
std::string wcj_removeExtractHTML(const std::string& p) { return fill(p, "<#extracthtml#>", std::nullopt); }
std::string wcj_addFootHtml(const std::string& p, const OptText& h) { return fill(p, "<#foothtml#>", h); }
std::string wcj_addURL(const std::string& p, const OptText& l) { return fillEscaped(p, "<#url#>", l); }
std::string wcj_addBrowserURL(const std::string& p, const OptText& l) { return fillEscaped(p, "<#bUrl#>", l); }
std::string wcj_addHost(const std::string& p, const OptText& t) { return fillEscaped(p, "<#host#>", t); }
std::string wcj_addCommentUrl(const std::string& p, const OptText& l) { return fillEscaped(p, "<#commenturl#>", l); }
std::string wcj_removeCommentUrl(const std::string& p) { return fill(p, "<#commenturl#>", std::nullopt); }
std::string wcj_addReadOrginal(const std::string& p, const OptText& t) { return fillEscaped(p, "<#阅读原文#>", t); }
std::string wcj_addExpandOrginal(const std::string& p, const OptText& expand, const OptText& hide) {
    if (!expand) return wcj_removeExpandOrginal(p);
    return fillEscaped(fillEscaped(p, "<#展开原文#>", expand), "<#隐藏原文#>", hide);
}
std::string wcj_removeExpandOrginal(const std::string& p) {
    return fill(fill(p, "<#展开原文#>", std::nullopt), "<#隐藏原文#>", std::nullopt);
}
std::string wcj_removeHeadCustomJS(const std::string& p) { return fill(p, "<#customheadjs#>", std::nullopt); }
std::string wcj_removeBodyCustomJS(const std::string& p) { return fill(p, "<#custombodyjs#>", std::nullopt); }
std::string wcj_removeHeadCustomCSS(const std::string& p) { return fill(p, "<#customheadcss#>", std::nullopt); }
std::string wcj_removeBodyCustomCSS(const std::string& p) { return fill(p, "<#custombodycss#>", std::nullopt); }
std::string wcj_removeBase64js(const std::string& p) { return fill(p, "<#base64js#>", std::nullopt); }
std::string wcj_removeJQueryJS(const std::string& p) { return fill(p, "<#jqueryjs#>", std::nullopt); }
std::string wcj_removeMarkdownJS(const std::string& p) { return fill(p, "<#mardownjs#>", std::nullopt); }
std::string wcj_removeMarddownHTML(const std::string& p) { return fill(p, "<#markdownhtml#>", std::nullopt); }

// Scripts come from the resource scheme only: the page's policy refuses inline ones.
std::string wcj_addHighlight(const std::string& p) {
    return replacingMarker(p, "<#highlight#>",
                           "<link rel='stylesheet' href='readerlunvex://app/lib/highlight_default.css'>"
                           "<script id='highlight-script' src='readerlunvex://app/lib/highlight.js'></script>"
                           "<script src='readerlunvex://app/js/runhighlight.js'></script>");
}
std::string wcj_removeHighlight(const std::string& p) { return fill(p, "<#highlight#>", std::nullopt); }
std::string wcj_addLatex(const std::string& p) {
    return replacingMarker(p, "<#latex#>",
                           "<script src='readerlunvex://app/js/mathjaxconfig.js'></script>"
                           "<script id='MathJax-script' async "
                           "src='readerlunvex://app/lib/mathjax/MathJax.js?config=TeX-AMS_CHTML'></script>");
}
std::string wcj_removeLatex(const std::string& p) { return fill(p, "<#latex#>", std::nullopt); }
std::string wcj_removeRunLatex(const std::string& p) { return fill(p, "<#runlatex#>", std::nullopt); }
std::string wcj_addMarkdownJS(const std::string& p) {
    return replacingMarker(p, "<#mardownjs#>",
                           "<script src='readerlunvex://app/lib/marked.js'></script>"
                           "<script src='readerlunvex://app/lib/purify.js'></script>"
                           "<script src='readerlunvex://app/js/mdrender.js'></script>");
}
// The viewer template's slot for marked itself (its renderer is in the template).
std::string wcj_addMarkdownJSContent(const std::string& p) { return wcj_addMarkdownJS(p); }
// Base64 text cannot close the element around it nor run.
std::string wcj_addMarddownHTML(const std::string& p, const OptText& markdown) {
    if (!markdown) return wcj_removeMarddownHTML(p);
    const std::string data = base64Text(*markdown);
    return replacingMarker(
        replacingMarker(p, "<#markdownhtml#>", "<script type='text/plain' id='yw-markdown'>" + data + "</script>"),
        "<#markdown#>", data);
}
std::string wcj_addMarddownCustomJS(const std::string& p) {
    return replacingMarker(p, "<#custombodyjs#>", "<script src='readerlunvex://app/js/mdfetch.js'></script>");
}
std::string wcj_addHeadCustomJS(const std::string& p, const OptText& e) { return fill(p, "<#customheadjs#>", e); }
std::string wcj_addHeadCustomCSS(const std::string& p, const OptText& e) { return fill(p, "<#customheadcss#>", e); }
std::string wcj_addBase64js(const std::string& p) {
    return replacingMarker(p, "<#base64js#>", "<script src='readerlunvex://app/js/base64.js'></script>");
}
std::string wcj_addRunLatex(const std::string& p) {
    return replacingMarker(p, "<#runlatex#>",
                           "<script src='readerlunvex://app/js/mathjaxconfig.js'></script>"
                           "<script src='readerlunvex://app/js/runlatex.js'></script>");
}
std::string wcj_addRunHighlight(const std::string& p) {
    return replacingMarker(p, "<#highlight#>",
                           "<link rel='stylesheet' href='readerlunvex://app/lib/highlight_default.css'>"
                           "<script src='readerlunvex://app/js/runhighlight.js'></script>");
}
std::string wcj_addReaderFont(const std::string& p, const OptText& family, const OptText& fontFile) {
    // Both go into a style sheet: only plain name characters pass.
    auto plain = [](const OptText& text, bool file) {
        std::string out;
        if (!text) return out;
        for (char c : *text) {
            const auto u = static_cast<unsigned char>(c);
            if (std::isalnum(u) || c == ' ' || c == '-' || c == '_' || (file && c == '.') || u >= 0x80) out += c;
        }
        return out;
    };
    const std::string name = plain(family, false), file = plain(fontFile, true);
    std::string css;
    if (!file.empty() && file == *fontFile && file[0] != '.') {
        css = "@font-face { font-family: \"LunvexReaderFont\"; src: url(\"readerlunvex://app/fonts/" + file +
              "\"); }\nbody { font-family: \"LunvexReaderFont\", \"Noto Sans CJK SC\", \"DejaVu Sans\", sans-serif; }";
    } else if (!name.empty()) {
        css = "body { font-family: \"" + name + "\", \"Noto Sans CJK SC\", \"DejaVu Sans\", sans-serif; }";
    }
    return replacingMarker(p, "<#readerfont#>", css);
}
std::string wcj_addDocOnload(const std::string& p, const OptText& s) { return fill(p, "<#docOnload#>", s); }
std::string wcj_addAxiosReady(const std::string& p, const OptText& s) { return fill(p, "<#axiosReady#>", s); }
std::string wcj_setUseMarkdownFlag(const std::string& p, bool on) {
    return replacingMarker(p, "<#useMarkdown#>", rb_page_template_detail::flag(on));
}
std::string wcj_setShowExpandButton(const std::string& p, bool on) {
    return replacingMarker(p, "<#showExpandButton#>", rb_page_template_detail::flag(on));
}
std::string wcj_setShowExtractContent(const std::string& p, bool on) {
    return replacingMarker(p, "<#showExtractDiv#>", rb_page_template_detail::flag(on));
}
std::string wcj_setShowContentBeforeLine(const std::string& p, bool on) {
    return replacingMarker(p, "<#showContentBeforeLine#>", rb_page_template_detail::flag(on));
}

bool isCSSColourText(const std::string& text) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '#' && c != '(' && c != ')' && c != ',' &&
            c != '.' && c != '%' && c != ' ')
            return false;
    return true;
}

std::string wcj_makeSystemCSSStyle(const std::string& page) { return wcj_makeSystemCSSStyle(page, CKUtils::AA_CSAVariables()); }

std::string wcj_makeSystemCSSStyle(const std::string& page, const pf::Dictionary& variables) {
    static const std::pair<const char*, const char*> table[] = {
        {"<#main-tint-color#>", "$main-tint-color"}, {"<#bgColor#>", "$main-bg-color"},
        {"<#main-color#>", "$main-text-color"},       {"<#sub-color#>", "$sub-text-color"},
        {"<#sub-bg-color#>", "$sub-bg-color"},        {"<#grandson-bg-color#>", "$grandson-bg-color"},
        {"<#tw-divisionline-color#>", "$tw-divisionline-color"}};
    std::string out = page;
    for (const auto& [marker, name] : table) {
        const pf::Value* v = variables.find(name);
        std::string value = v && v->isString() ? v->asString() : "";
        // A missing or odd colour leaves the style sheet's own fallback ("initial").
        if (!isCSSColourText(value)) value = "initial";
        out = replacingMarker(out, marker, value);
    }
    return out;
}

std::string wcj_removeBodyAplay(const std::string& p) {
    return replacingMarker(fill(fill(p, "<#AplayerJs#>", std::nullopt), "<#AplayerCss#>", std::nullopt),
                           "<#AplayerLoadJs#>", "''");
}
std::string wcj_removeBodyDplay(const std::string& p) {
    return replacingMarker(fill(fill(p, "<#DplayerJs#>", std::nullopt), "<#DplayerCss#>", std::nullopt),
                           "<#DplayerLoadJs#>", "''");
}
std::string wcj_addBodyAplayerJS(const std::string& p, const OptText& js, const OptText& css,
                                 const std::optional<pf::Array>& list) {
    if (!js || !list) return wcj_removeBodyAplay(p);
    std::string out = fill(fill(p, "<#AplayerJs#>", js), "<#AplayerCss#>", css);
    return replacingMarker(out, "<#AplayerLoadJs#>", rb_page_template_detail::playItems(*list, true));
}
std::string wcj_addBodyDplayerJS(const std::string& p, const OptText& js, const OptText& css,
                                 const std::optional<pf::Array>& list) {
    if (!js || !list) return wcj_removeBodyDplay(p);
    std::string out = fill(fill(p, "<#DplayerJs#>", js), "<#DplayerCss#>", css);
    return replacingMarker(out, "<#DplayerLoadJs#>", rb_page_template_detail::playItems(*list, false));
}
std::string wcj_addBodyAudioPlayList(const std::string& p, const std::optional<pf::Array>& list) {
    if (list && !list->empty()) return wcj_addBodyAplayerJS(p, APlayerJSContent(), APlayerCSSContent(), list);
    return wcj_removeBodyAplay(p);
}
std::string wcj_addBodyVideoPlayList(const std::string& p, const std::optional<pf::Array>& list) {
    if (list && !list->empty()) return wcj_addBodyDplayerJS(p, DPlayerJSContent(), DPlayerCSSContent(), list);
    return wcj_removeBodyDplay(p);
}

bool wcj_hasPreAndIsMd(const std::string& text, bool markdown) {
    using rb_page_template_detail::matches;
    if (matches("```[^`]+```", text)) return true;
    if (matches("```.*?```", text)) return true;
    return markdown && text.find("<pre>") != std::string::npos;
}

bool wcj_hasLatex(const std::string& text) {
    using rb_page_template_detail::matches;
    return matches("\\$\\$.*?\\$\\$", text) || matches("\\\\\\(.*?\\\\\\)", text) || matches("\\\\\\[.*?\\\\\\]", text);
}

}  // namespace lunvex::reader
