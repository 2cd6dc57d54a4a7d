#pragma once
// QXResponseDecoding: turns a response body into UTF-8 text by a fixed chain
// of attempts (forced encoding, Content-Type charset, detection, the
// document's own declaration, byte-order mark, UTF-8 repair, the Chinese
// encodings, plain UTF-8), and the charset sniffing behind it.
//
// A request object keeps one QXResponseDecoding per run (it holds the cached
// text and the names found) and describes its response with QXResponseFacts.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/charset/Encoding.h"
#include "foundation/value/Data.h"
#include "foundation/value/Value.h"

namespace yw {

// What the decoding needs to know of a response.
struct QXResponseFacts {
    int isTextData = -1;                            // 1 text, 0 not, -1 no MIME type
    int isImageData = -1;
    std::optional<pf::Data> responseAbleData;       // the usable (inflated) body
    std::optional<std::string> responseContentTypeCharset;
    std::optional<std::string> mResponseDataCharsetIANAName;  // detected from the body

    // The facts of a response from its header fields and raw body: MIME kind
    // and charset from Content-Type, the body inflated when Content-Encoding
    // says gzip (under the inflater's cap), and the detected charset.
    static QXResponseFacts fromResponse(const pf::Dictionary& headers, const std::optional<pf::Data>& body);
};

class QXResponseDecoding {
public:
    using NameBlock = std::function<void(const std::optional<std::string>& used,
                                         const std::optional<std::string>& declared)>;
    using ExitBlock = std::function<bool()>;

    // --- Class operations ----------------------------------------------------
    static const std::vector<std::string>& textMimeTypes();
    static pf::StringEncoding GB2312StringEncoding();
    static pf::StringEncoding DefaultHTMLDecodeNSStringEncoding();
    static std::optional<std::string> ResponseCharsetINANameFromString(std::optional<std::string_view> text,
                                                                       std::optional<std::string_view> regex);
    static std::optional<std::string> ResponseCharsetINANameFromString(std::optional<std::string_view> text);
    static std::optional<std::string> ResponseCharsetINANameFromData(const std::optional<pf::Data>& data);
    static std::string ReplacingHTMLText(std::string_view html, std::optional<std::string_view> charset);
    static std::optional<pf::Data> ConvertResponseDataUTF8Data(const pf::Data& data,
                                                               std::optional<std::string> charset,
                                                               pf::StringEncoding encoding, bool flag,
                                                               const NameBlock& outBlock, const ExitBlock& exit);

    // The charset patterns.
    static const char* const kMetaCharsetPattern;
    static const char* const kMetaQuotedCharsetPattern;
    static const char* const kXMLEncodingPattern;
    static const char* const kCharsetAttributePattern;

    // --- Per-run state -------------------------------------------------------
    std::string customResponseEncodingName = "utf-8";
    std::optional<std::string> mCacheResponseUTF8String;
    std::optional<std::string> mResponseDataEncodingIANAName;
    std::optional<std::string> mResponseDataHTMLCharsetIANAName;

    void resetRun();

    static bool responseDataCanEncodeToString(const QXResponseFacts& facts);
    // The IANA name of the forced encoding, or customResponseEncodingName.
    std::string customResponseEncodingIANAName(pf::StringEncoding customResponseEncoding) const;

    std::optional<pf::Data> convertResponseDataToUTF8Data(const QXResponseFacts& facts, pf::StringEncoding encoding,
                                                          bool flag, bool* state, bool useOriginData,
                                                          const ExitBlock& exit);
    // Cached after the first text.
    std::optional<std::string> responseUTF8String(const QXResponseFacts& facts, pf::StringEncoding customEncoding,
                                                  bool flag, const ExitBlock& isCancelled);
    std::optional<pf::Data> responseUTF8Data(const QXResponseFacts& facts, pf::StringEncoding customEncoding,
                                             bool flag, bool useOriginData, bool* isutf8,
                                             const ExitBlock& isCancelled);

    static std::optional<std::string> responseDataCharsetINAName(const QXResponseFacts& facts);
    static std::optional<std::string> response88591String(const QXResponseFacts& facts);
    static std::optional<std::string> responseDataUCSDEncoder(const QXResponseFacts& facts);
};

}  // namespace yw
