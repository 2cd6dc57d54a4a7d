// Escape decoders, HTML clean-up, binary-to-text decoding and the regex kit
// on arbitrary bytes: none may crash or read out of bounds.
#include <cstdint>
#include <string>

#include "YWKit/Category/NS_Category/NSString+QXHTML.h"
#include "YWKit/Category/NS_Category/NSString+QXICURegex.h"
#include "YWKit/Category/NS_Category/NSString+QXRegex.h"
#include "YWKit/Category/NS_Category/NSString+QXUnicode.h"
#include "YWKit/QXUtils/QXEStringEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string s(reinterpret_cast<const char*>(data), size);
    yw::decodeUnicode(s);
    yw::decodeNOUUnicode(s);
    yw::unescapeUnicode(s);
    yw::ac_DecodeUtf8UnicodeString(s);
    yw::decodedCookieValue(s);
    yw::StringFlattenHTML(s);
    yw::RemoveExtraLineBreaksInHtml(s);
    yw::SimplifyTablesInHtml(s);
    yw::UTF8HtmlMetaCharsetReplacing(s);
    yw::qx_hexToData(s);
    yw::qx_csvStringSplitLines(s);
    static const auto b64 = yw::QXEStringEncoding::rfc4648Base64StringEncoding();
    b64->decode(s);
    // The first line is a pattern, the rest the text searched.
    const auto nl = s.find('\n');
    if (nl != std::string::npos) {
        const std::string pattern = s.substr(0, nl), text = s.substr(nl + 1);
        yw::qx_stringByMatching(text, pattern, 1);
        yw::qx_componentsSeparatedByRegex(text, pattern);
        yw::qx_stringByReplacingOccurrencesOfRegex(text, pattern, "[$1]");
        yw::qx_rangeOfRegex(text, pattern, pf::Range{1, 5}, std::int64_t{2});
        yw::RemoveHTMLTag(pattern, text);
    }
    return 0;
}
