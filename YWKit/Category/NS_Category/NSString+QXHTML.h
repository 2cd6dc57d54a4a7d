#pragma once
// Light HTML clean-up: escaping, tag flattening and removal, doubled line
// breaks, table widths and the charset named in a page.
#include <string>
#include <string_view>

namespace yw {

// '"', "&", "'", "<", ">" → "&quot;", "&amp;", "&apos;", "&lt;", "&gt;".
std::string _escapingHTMLString(std::string_view s);
// The same with "&#39;" for "'": text that goes into generated pages.
std::string HTMLTextEscaped(std::string_view s);
// Every tag ("<" up to the next ">") replaced by one space.
std::string StringFlattenHTML(std::string_view html);
// Every opening and closing tag of that name removed (case-insensitive; the
// name is matched literally and as a whole name, so "p" leaves "<pre>").
std::string RemoveHTMLTag(std::string_view tag, std::string_view html);
std::string removeHTMLTag(std::string_view s, std::string_view tag);
// Two <br> tags with only white space between become one "<br>" (one pass).
std::string RemoveDoubleBRTagInHtml(std::string_view html);
std::string RemoveDoubleBRTag(std::string_view s);
std::string RemoveExtraLineBreaksInHtml(std::string_view html);
std::string removeExtraLineBreaks(std::string_view s);
// Table width attributes disabled ("width=" becomes "idth=").
std::string SimplifyTablesInHtml(std::string_view html);
std::string SimplifyTables(std::string_view s);
// The charset named in charset attributes / in meta tags replaced by the
// given name ("utf-8" when empty).
std::string UTF8HtmlAllCharsetReplacing(std::string_view html, std::string_view charset = {});
std::string UTF8HtmlMetaCharsetReplacing(std::string_view html, std::string_view charset = {});

}  // namespace yw
