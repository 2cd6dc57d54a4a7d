#pragma once
// The article page's fillers: each takes the page text and answers a new one
// in which one marker ("<#name#>") is replaced everywhere. Text markers
// (title, subtitle, host) are HTML-escaped, link markers attribute-escaped;
// the body and the extracted text go in as given (the read model sanitises
// them first). A filler given nothing, or whose resource is missing, clears
// its marker. The resource readers return the text of the plain files of
// "reader/" in the main bundle (cached), or nothing. Any thread.
#include <optional>
#include <string>

#include "foundation/value/Value.h"

namespace lunvex::reader {

using OptText = std::optional<std::string>;

// Set and not empty.
inline bool filled(const OptText& text) { return text && !text->empty(); }

// The resource scheme the article pages and their scripts load from.
inline constexpr const char* kReaderScheme = "readerlunvex";
// The address the generated article page is loaded at: a page of the web
// view's own bundle scheme (local, so it may load the resource scheme; the
// resource scheme itself is the application's command scheme for navigations).
inline constexpr const char* kReaderPageURL = "lunvex-res://app/article";

// ---- resources
OptText readerResource(const std::string& folder, const std::string& file);
OptText WebPageHtmlTemplate();
OptText APlayerJSContent();
OptText APlayerCSSContent();
OptText DPlayerJSContent();
OptText DPlayerCSSContent();
// The viewer templates.
OptText WebPageMdViewerTemplate();
OptText WebPageXMLViewerTemplate();
OptText WebPageLangViewerTemplate();
// Script and style elements for the head: the page's policy refuses inline
// scripts, so these load their files from the resource scheme.
OptText HighlightDefaultCSSFContent();
OptText AxiosJSContent();
OptText BASE64JSContent();

// ---- escaping
std::string htmlEscaped(const std::string& text);
// The contents of a double-quoted JavaScript string literal; "<" is written
// as \u003c so that the text cannot close an element around it.
std::string jsStringEscaped(const std::string& text);

// The standard Base64 text ("=" padded, one line) of the bytes.
std::string base64Text(const std::string& bytes);

// ---- fillers and removers
std::string replacingMarker(const std::string& page, const std::string& marker, const std::string& value);
std::string wcj_addTitle(const std::string& page, const OptText& text);
std::string wcj_addSubTitle(const std::string& page, const OptText& text);
std::string wcj_addHtml(const std::string& page, const OptText& html);
std::string wcj_addExtractHtml(const std::string& page, const OptText& html);
std::string wcj_removeExtractHTML(const std::string& page);
std::string wcj_addFootHtml(const std::string& page, const OptText& html);
std::string wcj_addURL(const std::string& page, const OptText& link);
std::string wcj_addBrowserURL(const std::string& page, const OptText& link);
std::string wcj_addHost(const std::string& page, const OptText& text);
std::string wcj_addCommentUrl(const std::string& page, const OptText& link);
std::string wcj_removeCommentUrl(const std::string& page);
std::string wcj_addReadOrginal(const std::string& page, const OptText& text);
std::string wcj_addExpandOrginal(const std::string& page, const OptText& expand, const OptText& hide);
std::string wcj_removeExpandOrginal(const std::string& page);
std::string wcj_removeHeadCustomJS(const std::string& page);
std::string wcj_removeBodyCustomJS(const std::string& page);
std::string wcj_removeHeadCustomCSS(const std::string& page);
std::string wcj_removeBodyCustomCSS(const std::string& page);
std::string wcj_removeBase64js(const std::string& page);
std::string wcj_removeJQueryJS(const std::string& page);
std::string wcj_removeMarkdownJS(const std::string& page);
std::string wcj_removeMarddownHTML(const std::string& page);
std::string wcj_addHighlight(const std::string& page);
std::string wcj_removeHighlight(const std::string& page);
std::string wcj_addLatex(const std::string& page);
std::string wcj_removeLatex(const std::string& page);
std::string wcj_removeRunLatex(const std::string& page);
// Markdown: the renderer (marked, then DOMPurify, into "ywmdb"), the text
// as Base64 data, the fetching renderer of a document on the web.
std::string wcj_addMarkdownJS(const std::string& page);
std::string wcj_addMarkdownJSContent(const std::string& page);
std::string wcj_addMarddownHTML(const std::string& page, const OptText& markdown);
std::string wcj_addMarddownCustomJS(const std::string& page);
std::string wcj_addHeadCustomJS(const std::string& page, const OptText& elements);
std::string wcj_addHeadCustomCSS(const std::string& page, const OptText& elements);
std::string wcj_addBase64js(const std::string& page);
std::string wcj_addRunLatex(const std::string& page);
std::string wcj_addRunHighlight(const std::string& page);
// The reader font: a font file of the fonts folder is served to the page by
// the resource scheme as "@font-face"; a system font goes by its family name.
// Nothing clears the marker (the page's own family list stays).
std::string wcj_addReaderFont(const std::string& page, const OptText& family, const OptText& fontFile);
std::string wcj_addDocOnload(const std::string& page, const OptText& script);
std::string wcj_addAxiosReady(const std::string& page, const OptText& script);
std::string wcj_setUseMarkdownFlag(const std::string& page, bool on);
std::string wcj_setShowExpandButton(const std::string& page, bool on);
std::string wcj_setShowExtractContent(const std::string& page, bool on);
std::string wcj_setShowContentBeforeLine(const std::string& page, bool on);
// The seven colour markers from the current theme's variables.
std::string wcj_makeSystemCSSStyle(const std::string& page);
// The same from the variables given (name → colour text).
std::string wcj_makeSystemCSSStyle(const std::string& page, const pf::Dictionary& variables);

// ---- play lists
std::string wcj_addBodyAudioPlayList(const std::string& page, const std::optional<pf::Array>& list);
std::string wcj_addBodyVideoPlayList(const std::string& page, const std::optional<pf::Array>& list);
std::string wcj_addBodyAplayerJS(const std::string& page, const OptText& js, const OptText& css,
                                 const std::optional<pf::Array>& list);
std::string wcj_addBodyDplayerJS(const std::string& page, const OptText& js, const OptText& css,
                                 const std::optional<pf::Array>& list);
std::string wcj_removeBodyAplay(const std::string& page);
std::string wcj_removeBodyDplay(const std::string& page);

// ---- detectors
bool wcj_hasPreAndIsMd(const std::string& text, bool markdown);
bool wcj_hasLatex(const std::string& text);

// A theme colour text a style sheet may take as it is.
bool isCSSColourText(const std::string& text);

}  // namespace lunvex::reader
