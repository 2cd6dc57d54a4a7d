#include "app/ui/reader/viewers/RBDocumentViewers.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "YWKit/Utils/UCSD/NSData+UCD.h"
#include "app/ui/common/url/URLForms.h"
#include "app/ui/reader/RBPageTemplate.h"
#include "foundation/log/Log.h"
#include "foundation/text/Regex.h"
#include "foundation/url/URL.h"

namespace lunvex::reader {

namespace rb_document_viewers_detail {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string lastComponent(const std::string& address) {
    if (auto url = pf::URL::parse(address)) return url->lastPathComponent();
    const auto slash = address.find_last_of('/');
    return slash == std::string::npos ? address : address.substr(slash + 1);
}

std::string extensionOf(const std::string& address) {
    const std::string name = lastComponent(address);
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : lower(name.substr(dot + 1));
}

std::string titleOf(const std::string& address) {
    const std::string name = lastComponent(address);
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool isFileAddress(const std::string& address) {
    auto url = pf::URL::parse(address);
    return url && url->isFileURL();
}

std::optional<pf::Data> fileData(const std::string& address) {
    auto url = pf::URL::parse(address);
    if (!url || !url->isFileURL()) return std::nullopt;
    std::ifstream in(url->path(), std::ios::binary);
    if (!in) return std::nullopt;
    return pf::Data(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

std::optional<std::string> fileText(const std::string& address) {
    auto data = fileData(address);
    if (!data) return std::nullopt;
    if (data->empty()) return std::string();
    return yw::YWUSDUTF8String(*data);
}

// A language name goes into an attribute: only the characters of a name pass.
std::string safeLanguage(const std::string& language) {
    std::string out;
    for (char c : language)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '+') out += c;
    return out;
}

}  // namespace rb_document_viewers_detail

std::string viewerLanguageForPath(const std::string& address) {
    const std::string ext = rb_document_viewers_detail::extensionOf(address);
    if (ext == "xml" || ext == "opml") return "xml";
    if (ext == "json") return "json";
    return "html";
}

std::optional<std::string> convertToMDViewerFromFile(const std::string& markdown, const std::string& fileURL) {
    using namespace rb_document_viewers_detail;
    auto page = WebPageHtmlTemplate();
    if (!page) {
        pf::log::write("template is nil");
        return std::nullopt;
    }
    std::string m = markdown;
    if (!fileURL.empty() && m.empty()) m = fileText(fileURL).value_or("");
    if (m.empty()) {
        pf::log::write("md file is nil");
        return std::nullopt;
    }
    std::string p = *page;
    p = wcj_addBrowserURL(p, std::nullopt);
    p = wcj_addURL(p, std::nullopt);
    p = wcj_addHost(p, std::nullopt);
    p = wcj_removeHeadCustomJS(p);
    p = wcj_removeHeadCustomCSS(p);
    p = wcj_removeBodyAplay(p);
    p = wcj_removeBodyDplay(p);
    p = wcj_removeBodyCustomJS(p);
    p = wcj_removeBodyCustomCSS(p);
    p = wcj_addSubTitle(p, std::nullopt);
    p = wcj_removeJQueryJS(p);
    p = wcj_removeExtractHTML(p);
    p = wcj_addHtml(p, std::nullopt);
    p = wcj_addReadOrginal(p, std::nullopt);
    p = wcj_addFootHtml(p, std::nullopt);
    p = wcj_setShowExpandButton(p, false);
    p = wcj_setShowExtractContent(p, false);
    p = wcj_setShowContentBeforeLine(p, false);
    p = wcj_removeExpandOrginal(p);
    p = wcj_removeCommentUrl(p);
    p = wcj_removeRunLatex(p);
    p = wcj_hasPreAndIsMd(m, true) ? wcj_addHighlight(p) : wcj_removeHighlight(p);
    p = wcj_hasLatex(m) ? wcj_addLatex(p) : wcj_removeLatex(p);
    p = wcj_addTitle(p, titleOf(fileURL));
    p = wcj_addMarkdownJS(p);
    p = wcj_setUseMarkdownFlag(p, true);
    p = wcj_makeSystemCSSStyle(p);
    p = wcj_addReaderFont(p, std::nullopt, std::nullopt);
    p = wcj_addBase64js(p);
    p = wcj_addMarddownHTML(p, m);
    p = wcj_addDocOnload(p, std::nullopt);
    p = wcj_addAxiosReady(p, std::nullopt);
    return p;
}

std::optional<std::string> convertToMDViewerFromWeb(const std::string& url) {
    using namespace rb_document_viewers_detail;
    auto page = WebPageHtmlTemplate();
    if (!page) {
        pf::log::write("template is nil");
        return std::nullopt;
    }
    std::string p = *page;
    p = wcj_addBrowserURL(p, std::nullopt);
    p = wcj_addURL(p, std::nullopt);
    p = wcj_addHost(p, std::nullopt);
    p = wcj_removeHeadCustomCSS(p);
    p = wcj_removeBodyAplay(p);
    p = wcj_removeBodyDplay(p);
    // The fetching renderer goes in the body's script slot, so it is filled before that slot is cleared.
    p = wcj_addMarddownCustomJS(p);
    p = wcj_removeBodyCustomCSS(p);
    p = wcj_addSubTitle(p, std::nullopt);
    p = wcj_removeJQueryJS(p);
    p = wcj_removeExtractHTML(p);
    p = wcj_addHtml(p, std::nullopt);
    p = wcj_addReadOrginal(p, std::nullopt);
    p = wcj_addFootHtml(p, std::nullopt);
    p = wcj_setShowExpandButton(p, false);
    p = wcj_setShowExtractContent(p, false);
    p = wcj_setShowContentBeforeLine(p, false);
    p = wcj_removeExpandOrginal(p);
    p = wcj_removeCommentUrl(p);
    p = wcj_addMarkdownJS(p);
    p = wcj_addHighlight(p);
    p = wcj_addTitle(p, titleOf(url));
    p = wcj_setUseMarkdownFlag(p, true);
    p = wcj_makeSystemCSSStyle(p);
    p = wcj_addReaderFont(p, std::nullopt, std::nullopt);
    p = wcj_addHeadCustomJS(p, AxiosJSContent());
    p = wcj_removeMarddownHTML(p);
    p = wcj_removeBase64js(p);
    p = wcj_removeLatex(p);
    p = wcj_addRunLatex(p);
    p = wcj_addDocOnload(p, std::string("setupLatex();"));
    p = wcj_addAxiosReady(p, std::string("setupLatex();"));
    return p;
}

std::optional<std::string> convertToMdViewer(const std::string& url) {
    using namespace rb_document_viewers_detail;
    auto page = WebPageMdViewerTemplate();
    if (!page) {
        pf::log::write("template is nil");
        return std::nullopt;
    }
    std::string p = wcj_addHeadCustomCSS(*page, HighlightDefaultCSSFContent());
    p = wcj_addTitle(p, titleOf(url));
    if (isFileAddress(url)) {
        auto m = fileText(url);
        if (!m) return std::nullopt;
        p = wcj_hasPreAndIsMd(*m, true) ? wcj_addHighlight(p) : wcj_removeHighlight(p);
        p = wcj_hasLatex(*m) ? wcj_addLatex(p) : wcj_removeLatex(p);
        p = wcj_removeRunLatex(p);
        p = wcj_addHeadCustomJS(p, BASE64JSContent());
        p = wcj_addMarddownHTML(p, *m);
        p = wcj_addDocOnload(p, std::nullopt);
        p = wcj_addAxiosReady(p, std::nullopt);
    } else {
        p = wcj_removeLatex(p);
        p = wcj_addHeadCustomJS(p, AxiosJSContent());
        p = wcj_addMarddownCustomJS(p);
        p = wcj_addRunLatex(p);
        p = wcj_addRunHighlight(p);
        p = wcj_removeMarddownHTML(p);
        p = wcj_addDocOnload(p, std::string("  setupHighlight(); setupLatex(); "));
        p = wcj_addAxiosReady(p, std::string("  setupHighlight(); setupLatex(); "));
    }
    return wcj_addMarkdownJSContent(p);
}

std::optional<std::string> convertXMLViewerHtmlContent(const std::string& /*receiver*/, const std::string& fileURL) {
    using namespace rb_document_viewers_detail;
    auto page = WebPageXMLViewerTemplate();
    if (!page) {
        pf::log::write("XMLViewer template is nil");
        return std::nullopt;
    }
    auto x = fileText(fileURL);
    static const pf::RegexPtr tag = pf::Regex::compile("<[^>]*>");
    if (!x || !tag || !tag->find(*x)) return std::nullopt;
    return replacingMarker(*page, "{{XMLTEMPLATE}}", base64Text(*x));
}

std::optional<std::string> convertToHTMLViewerFromData(const std::string& /*receiver*/,
                                                       const std::optional<pf::Data>& data,
                                                       const std::string& fileURL,
                                                       const std::optional<std::string>& language) {
    using namespace rb_document_viewers_detail;
    const std::string standard = visibleToStandFileUrl(fileURL);
    auto bytes = data ? data : fileData(standard);
    if (!bytes) return std::nullopt;
    auto text = bytes->empty() ? std::optional<std::string>(std::string()) : yw::YWUSDUTF8String(*bytes);
    if (!text) return std::nullopt;
    auto page = WebPageLangViewerTemplate();
    if (!page) return std::nullopt;
    const std::string lang = safeLanguage(language && !language->empty() ? *language : viewerLanguageForPath(standard));
    std::string p = replacingMarker(*page, "{{language}}", lang);
    p = replacingMarker(p, "{{HTMLTEMPLATE}}", base64Text(*text));
    p = wcj_addHighlight(p);
    return wcj_addHeadCustomCSS(p, HighlightDefaultCSSFContent());
}

std::optional<std::string> convertToHTMLViewerFromString(const std::string& receiver,
                                                         const std::optional<std::string>& text,
                                                         const std::optional<std::string>& language,
                                                         const std::string& fileURL) {
    if (!text) return std::nullopt;
    return convertToHTMLViewerFromData(receiver, pf::Data(*text), fileURL, language);
}

std::optional<std::string> convertToHTMLViewerFromFile(const std::string& receiver, const std::string& fileURL) {
    return convertToHTMLViewerFromData(receiver, std::nullopt, fileURL, std::nullopt);
}

std::optional<std::string> documentViewerPage(const std::string& url) {
    using namespace rb_document_viewers_detail;
    // Only local documents: a page on the web may not load the resource scheme.
    if (!isFileAddress(url)) return std::nullopt;
    const std::string ext = extensionOf(url);
    if (ext == "md" || ext == "markdown") return convertToMdViewer(url);
    if (ext == "xml" || ext == "opml" || ext == "rss" || ext == "atom") return convertXMLViewerHtmlContent("", url);
    if (ext == "json") return convertToHTMLViewerFromFile("", url);
    return std::nullopt;
}

}  // namespace lunvex::reader
