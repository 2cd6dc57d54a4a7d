// RBReadModel's page: which text the page shows and the template filled in
// its fixed order. Body and extracted text are sanitised; links reach the
// page only as http or https addresses.
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/reader/RBHtmlSanitizer.h"
#include "app/ui/reader/RBPageTemplate.h"
#include "app/ui/reader/RBReadModel.h"
#include "foundation/log/Log.h"
#include "app/ui/reader/fonts/FontsManager.h"
#include "app/ui/reader/viewers/RBDocumentViewers.h"
#include "app/offline/ops/QXEPageRequest.h"
#include <filesystem>

namespace lunvex::reader {

namespace rb_read_model_page_detail {

// "//host/..." gets "http:" in front; anything but http and https is no link.
OptText webLink(const OptText& link) {
    if (!filled(link)) return std::nullopt;
    std::string a = *link;
    if (a.rfind("//", 0) == 0) a = "http:" + a;
    return RBHtmlSanitizer::isWebAddress(a) ? OptText(a) : std::nullopt;
}

// A Markdown document on the web, as text; nothing when it cannot be had.
OptText fetchMarkdown(const std::string& address) {
    auto url = pf::URL::parse(address);
    if (!url || !RBHtmlSanitizer::isWebAddress(address)) return std::nullopt;
    auto page = QXEPageRequest::make(*url, std::nullopt, {});
    page.request->startSynchronous();
    const auto status = page.request->responseStatusCode();
    if (page.tooLarge->load() || status < 200 || status > 299) return std::nullopt;
    return page.request->responseUTF8String(false);
}

}  // namespace rb_read_model_page_detail

using namespace rb_read_model_page_detail;

OptText RBReadModel::markdownPage() {
    const std::string url = webURL();
    OptText text;
    {
        std::lock_guard lock(contentMutex_);
        if (content_) text = content_->htmlPage(nullptr);
    }
    auto parsed = pf::URL::parse(url);
    if (parsed && parsed->isFileURL()) return convertToMDViewerFromFile(text.value_or(""), url);
    // Reader pages run under the local resource scheme, which a page on the
    // web may not load: the document is fetched here and goes into the page
    // as text. The stored text stands in when the fetch fails.
    if (auto fetched = fetchMarkdown(url); filled(fetched)) text = fetched;
    if (!filled(text)) return std::nullopt;
    return convertToMDViewerFromFile(*text, url);
}

OptText RBReadModel::pageHtml() {
    if (!mode_) return std::nullopt;
    auto c = contentSnapshot();
    if (!c) return std::nullopt;
    if (isMarkdownDocument()) return markdownPage();
    if (showAllDesc_ && c->allDescLength() > 0) {
        if (!filled(c->excontent()) && !queryContent(0)) pf::log::write("get desc failed!");
        auto now = contentSnapshot();
        if (now && filled(now->excontent())) {
            auto page = _pageHtmlForNormal(now->excontent(), 2);
            lastHtmPageFillTyle_.store(2);
            if (page) return page;
        }
        c = now;
    }
    if (c->contentLength() > 0 || c->extractLength() > 0 || c->oContentLength() > 0) {
        bool extracted = false;
        OptText text;
        {
            std::lock_guard lock(contentMutex_);
            text = content_->htmlPage(&extracted);
        }
        const std::int64_t type = extracted ? 1 : 0;
        auto page = _pageHtmlForNormal(text, type);
        lastHtmPageFillTyle_.store(type);
        return page;
    }
    return std::nullopt;
}

namespace {
// The current reader font; a file of the fonts folder is served by name.
std::string readerFontFilled(const std::string& page) {
    auto font = FontsManager::sharedFontsManager()->current();
    if (!font) return wcj_addReaderFont(page, std::nullopt, std::nullopt);
    OptText file;
    if (font->shouldHaveFile())
        if (auto path = font->filePath()) {
            const std::filesystem::path at(*path);
            std::error_code ec;
            if (std::filesystem::equivalent(at.parent_path(), RFont::FontsPath(), ec)) file = at.filename().string();
        }
    return wcj_addReaderFont(page, font->type == RFont::SystemDefault ? OptText() : OptText(font->name()), file);
}
}  // namespace

OptText RBReadModel::_pageHtmlForNormal(const OptText& text, std::int64_t fillType) {
    auto templ = WebPageHtmlTemplate();
    if (!templ) return std::nullopt;
    const OptText link = htmlLink();
    const OptText address = webLink(link);
    const auto url = address ? pf::URL::parse(*address) : std::nullopt;
    auto c = contentSnapshot();

    std::string p = *templ;
    p = wcj_addReadOrginal(p, yw::localized("Original"));
    p = wcj_removeMarkdownJS(p);
    p = wcj_removeMarddownHTML(p);
    p = wcj_removeHeadCustomJS(p);
    p = wcj_removeBodyCustomJS(p);
    p = wcj_removeHeadCustomCSS(p);
    p = wcj_removeBodyCustomCSS(p);
    p = wcj_removeBase64js(p);
    p = wcj_makeSystemCSSStyle(p);
    p = readerFontFilled(p);
    p = wcj_setUseMarkdownFlag(p, false);
    p = wcj_setShowContentBeforeLine(p, fillType == 1);
    if (fillType == 0 && c && c->extractLength() > 90) {
        p = wcj_addExtractHtml(p, filled(c->oExtract()) ? OptText(RBHtmlSanitizer::sanitize(*c->oExtract(), address))
                                                         : std::nullopt);
        p = wcj_addExpandOrginal(p, yw::localized("展开原文"), yw::localized("隐藏原文"));
        p = wcj_setShowExpandButton(p, true);
    } else {
        p = wcj_setShowExpandButton(p, false);
        p = wcj_removeExtractHTML(p);
        // The expand and hide texts stay for the page's own buttons.
        p = wcj_addExpandOrginal(p, yw::localized("展开原文"), yw::localized("隐藏原文"));
    }
    p = wcj_setShowExtractContent(p, false);
    auto shownTitle = title();
    p = wcj_addTitle(p, filled(shownTitle) ? shownTitle : OptText(yw::localized("无标题")));
    p = wcj_addHtml(p, text ? OptText(RBHtmlSanitizer::sanitize(*text, address)) : OptText(htmlEscaped(yw::localized("无内容"))));
    p = wcj_hasPreAndIsMd(p, false) ? wcj_addHighlight(p) : wcj_removeHighlight(p);

    std::vector<std::string> parts;
    if (auto f = from(); filled(f)) parts.push_back(*f);
    if (auto s = subfrom(); filled(s)) parts.push_back(*s);
    if (parts.empty()) parts.push_back(yw::localized("No Feed"));
    if (auto d = date(); filled(d)) parts.push_back(*d);
    std::string subtitle;
    for (const auto& part : parts) subtitle += (subtitle.empty() ? "" : " · ") + part;
    p = wcj_addSubTitle(p, subtitle);

    if (!address) {
        p = wcj_addURL(p, std::string("safarifeedlunvex://"));
        p = wcj_addBrowserURL(p, std::string("safarifeedlunvex://"));
    } else {
        p = wcj_addURL(p, "safari" + *address);
        p = wcj_addBrowserURL(p, "safarib" + *address);
    }
    p = wcj_hasLatex(p) ? wcj_addLatex(p) : wcj_removeLatex(p);
    p = wcj_removeJQueryJS(p);
    p = wcj_addBodyAudioPlayList(p, getAudioList());
    p = wcj_addBodyVideoPlayList(p, getVideoList());
    // Sources written "//host/..." take the article's scheme.
    const std::string scheme = url && url->scheme() ? *url->scheme() + ":" : "http:";
    p = replacingMarker(p, "src=\"//", "src=\"" + scheme + "//");
    p = wcj_addHost(p, url && url->host() ? OptText(*url->scheme() + "://" + *url->host())
                                          : OptText(std::string(kReaderScheme) + "://app"));
    p = wcj_addFootHtml(p, std::nullopt);
    if (auto comment = webLink(adj_commentsUrl()))
        p = wcj_addCommentUrl(p, "readercomment" + *comment);
    else
        p = wcj_removeCommentUrl(p);
    p = wcj_removeRunLatex(p);
    p = wcj_addDocOnload(p, std::nullopt);
    p = wcj_addAxiosReady(p, std::nullopt);
    return p;
}

}  // namespace lunvex::reader
