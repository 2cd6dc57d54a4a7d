#pragma once
// The document viewer pages: Markdown, XML and source files shown as
// generated pages instead of raw text. Each builder fills a template of
// "reader/templete" and answers the page text, or nothing when the template
// or the document is missing (the caller then loads no page). Documents read
// from files are decoded with the kit's character-set detection. The first
// argument is the receiving text (used only where said). Any thread; files
// are read synchronously.
#include <optional>
#include <string>

#include "foundation/value/Data.h"

namespace lunvex::reader {

// The language the source viewer highlights a file as, by its extension.
std::string viewerLanguageForPath(const std::string& address);

// The article page rendering `markdown`; when it is empty, the decoded file
// at `fileURL` instead. The file's name (without extension) is the title.
std::optional<std::string> convertToMDViewerFromFile(const std::string& markdown, const std::string& fileURL);
// The article page that fetches the Markdown document at `url` itself.
std::optional<std::string> convertToMDViewerFromWeb(const std::string& url);
// The Markdown viewer page of a file or web address.
std::optional<std::string> convertToMdViewer(const std::string& url);
// The XML viewer page of a file; nothing for a document without any tag.
std::optional<std::string> convertXMLViewerHtmlContent(const std::string& receiver, const std::string& fileURL);
// The source viewer page of `data` (or, without it, of the file), in
// `language` (or the one of the file's extension).
std::optional<std::string> convertToHTMLViewerFromData(const std::string& receiver, const std::optional<pf::Data>& data,
                                                       const std::string& fileURL,
                                                       const std::optional<std::string>& language);
std::optional<std::string> convertToHTMLViewerFromString(const std::string& receiver,
                                                         const std::optional<std::string>& text,
                                                         const std::optional<std::string>& language,
                                                         const std::string& fileURL);
std::optional<std::string> convertToHTMLViewerFromFile(const std::string& receiver, const std::string& fileURL);

// The viewer page a local file gets: Markdown ("md", "markdown"), XML
// ("xml", "opml", "rss", "atom"), source ("json"), or nothing.
std::optional<std::string> documentViewerPage(const std::string& url);

}  // namespace lunvex::reader
