#include "YWKit/Network/QXResponseDecoding.h"

#include <algorithm>
#include <cctype>

#include "YWKit/Category/NS_Category/DataExtensions.h"
#include "YWKit/Utils/UCSD/NSData+UCD.h"
#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/Category/NS_Category/NSString+QXRegex.h"
#include "YWKit/Network/NetworkText.h"
#include "YWKit/Text/QXCharsetConvert.h"
#include "foundation/crypto/Gzip.h"
#include "foundation/log/Log.h"
#include "foundation/text/Utf16.h"

namespace yw {
namespace {

using Names = std::optional<std::string>;

bool decodingContainsAny(const std::string& s, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return s.find(w) != std::string::npos; });
}

const pf::Value* headerValue(const pf::Dictionary& headers, const std::string& key) {
    std::string want = asciiLower(key);
    for (const auto& [k, v] : headers) {
        if (asciiLower(k) == want) return &v;
    }
    return nullptr;
}

std::optional<std::string> contentTypeCharset(const std::string& value) {
    std::size_t semi = value.find(';');
    if (semi == std::string::npos || semi == 0 || value.size() - semi < 8) return std::nullopt;
    std::size_t at = value.find("charset=", semi);
    std::size_t skip = 8;
    if (at == std::string::npos) {
        at = value.find("charset =", semi);
        skip = 9;
        if (at == std::string::npos) return std::nullopt;
    }
    std::string rest = value.substr(at + skip);
    if (auto next = rest.find(';'); next != std::string::npos) rest.resize(next);
    std::string name = filterControlString(trim(rest));
    if (name.empty()) return std::nullopt;
    return name;
}

pf::Data utf8Bytes(const std::string& text) { return QXCharsetConvert::UTF8DataFromUTF8String(text); }

}  // namespace

const char* const QXResponseDecoding::kMetaCharsetPattern =
    R"re((<meta[^>]*?charset=)([a-z|A-Z|0-9]*[\-]*[a-z|A-Z|0-9]*[\-]*[0-9]*[\-]*[0-9]*)([\s|\S]*))re";
const char* const QXResponseDecoding::kMetaQuotedCharsetPattern =
    R"re((<meta[^>]*?charset=")([a-z|A-Z|0-9]*[\-]*[a-z|A-Z|0-9]*[\-]*[0-9]*[\-]*[0-9]*))re";
const char* const QXResponseDecoding::kXMLEncodingPattern =
    R"re((<?xml[^>]*?encoding=")([a-z|A-Z|0-9]*[\-]*[a-z|A-Z|0-9]*[\-]*[0-9]*[\-]*[0-9]*)([\s|\S]*))re";
const char* const QXResponseDecoding::kCharsetAttributePattern =
    R"re((\s+charset\s*=\s*['"]*)([a-z|A-Z|0-9]*[\-]*[a-z|A-Z|0-9]*[\-]*[0-9]*[\-]*[0-9]*)(['"]*\S+))re";

// --- Facts ----------------------------------------------------------------------

QXResponseFacts QXResponseFacts::fromResponse(const pf::Dictionary& headers, const std::optional<pf::Data>& body) {
    QXResponseFacts facts;
    const pf::Value* type = headerValue(headers, "Content-Type");
    if (type && type->isString()) {
        const std::string& value = type->asString();
        std::string mime = asciiLower(trim(value.substr(0, value.find(';'))));
        if (mime.empty()) mime = asciiLower(trim(value));
        if (!mime.empty()) {
            bool video = decodingContainsAny(mime, {"video", "lsa", "quicktime", "mov", "movie", "mpeg", "mp4", "swf"});
            facts.isImageData = decodingContainsAny(mime, {"image", "png", "jpeg", "jpg", "gif", "bmp", "tiff", "webp",
                                                   "cis-cod", "svg+xml", "x-icon", "heic"})
                                    ? 1
                                    : 0;
            facts.isTextData = !video && decodingContainsAny(mime, {"text", "html", "htm", "xml", "javascript", "json",
                                                            "css", "php", "asp", "js"})
                                   ? 1
                                   : 0;
        }
        facts.responseContentTypeCharset = contentTypeCharset(value);
    }
    if (body) {
        const pf::Value* coding = headerValue(headers, "Content-Encoding");
        bool gzip = coding && coding->isString() && asciiLower(coding->asString()).find("gzip") != std::string::npos;
        // The session usually inflates already; only a body that still carries
        // the gzip magic is inflated here, under the inflater's cap.
        if (gzip && body->size() >= 2 && (*body)[0] == 0x1f && (*body)[1] == 0x8b) {
            facts.responseAbleData = pf::gzipInflate(*body, pf::kAutoWindowBits);
        } else {
            facts.responseAbleData = body;
        }
    }
    if (facts.responseAbleData && !facts.responseAbleData->empty()) {
        facts.mResponseDataCharsetIANAName = ywusdResult(*facts.responseAbleData).ucharset();
    }
    return facts;
}

// --- Class operations -------------------------------------------------------------

const std::vector<std::string>& QXResponseDecoding::textMimeTypes() {
    static const std::vector<std::string> types = {"text", "text/plain", "text/html", "text/xhtml",
                                                   "text/xhtml+xml", "application/xhtml+xml", "jsp", "html",
                                                   "php", "htm", "asp", "txt"};
    return types;
}

pf::StringEncoding QXResponseDecoding::GB2312StringEncoding() {
    return pf::charset::stringEncodingFromCF(pf::kCFStringEncodingGB_18030_2000);
}

pf::StringEncoding QXResponseDecoding::DefaultHTMLDecodeNSStringEncoding() { return pf::kISOLatin1StringEncoding; }

std::optional<std::string> QXResponseDecoding::ResponseCharsetINANameFromString(
    std::optional<std::string_view> text, std::optional<std::string_view> regex) {
    if (!text || !regex) return std::nullopt;
    std::int64_t capture = qx_captureCount(*regex) >= 2 ? 2 : 0;
    auto found = qx_stringByMatching(*text, *regex, capture);
    if (!found) return std::nullopt;
    std::string name = filterControlString(*found);
    auto length = pf::text::length(name);
    if (length < 2 || length > 9) return std::nullopt;
    return name;
}

std::optional<std::string> QXResponseDecoding::ResponseCharsetINANameFromString(std::optional<std::string_view> text) {
    for (const char* pattern : {kMetaCharsetPattern, kMetaQuotedCharsetPattern, kXMLEncodingPattern}) {
        if (auto name = ResponseCharsetINANameFromString(text, pattern)) return name;
    }
    return std::nullopt;
}

std::optional<std::string> QXResponseDecoding::ResponseCharsetINANameFromData(const std::optional<pf::Data>& data) {
    if (!data || data->empty()) return std::nullopt;
    auto text = QXCharsetConvert::ConvertStringFromData(*data, pf::kISOLatin1StringEncoding);
    if (!text) text = QXCharsetConvert::ConvertStringFromData(*data, pf::kUTF8StringEncoding);
    if (!text) text = QXCharsetConvert::ConvertStringFromData(*data, pf::kASCIIStringEncoding);
    if (!text) return std::nullopt;
    return ResponseCharsetINANameFromString(*text);
}

std::string QXResponseDecoding::ReplacingHTMLText(std::string_view html, std::optional<std::string_view> charset) {
    std::string templ = "$1" + std::string(charset.value_or("utf-8")) + "$3";
    auto out = qx_stringByReplacingOccurrencesOfRegex(html, kCharsetAttributePattern, templ);
    if (!out || out->empty()) return std::string(html);
    return *out;
}

std::optional<pf::Data> QXResponseDecoding::ConvertResponseDataUTF8Data(const pf::Data& data,
                                                                        std::optional<std::string> charset,
                                                                        pf::StringEncoding encoding, bool flag,
                                                                        const NameBlock& outBlock,
                                                                        const ExitBlock& exit) {
    auto report = [&](const Names& used, const Names& declared) {
        if (outBlock) outBlock(used, declared);
    };
    auto shouldStop = [&] { return exit && exit(); };
    auto decodeWith = [&](const std::string& name) {
        return QXCharsetConvert::CommonConvertStringFromInData(data, name, true);
    };

    // 1-2: what the caller forces, then what the response says.
    if (encoding != pf::kStringEncodingInvalid) {
        if (auto text = QXCharsetConvert::ConvertStringFromData(data, encoding)) {
            report(std::nullopt, std::nullopt);
            return utf8Bytes(*text);
        }
    }
    if (charset) {
        if (auto text = decodeWith(*charset)) {
            report(charset, std::nullopt);
            return utf8Bytes(*text);
        }
    }

    // 3: detection, taken when lossless.
    USDResult detected = ywusdResult(data);
    if (detected.outString && !detected.lossyConversion) {
        report(detected.ucharset(), std::nullopt);
        return utf8Bytes(*detected.outString);
    }

    // 4-6: the document's own declaration (or its byte-order mark).
    Names declared = detected.outString ? ResponseCharsetINANameFromString(*detected.outString)
                                        : ResponseCharsetINANameFromData(data);
    bool probe = true;
    if (!declared) {
        if (shouldStop()) {
            probe = false;
        } else {
            declared = QXCharsetConvert::IANANameFromScanROMData(data);
            if (!declared) probe = false;
        }
    }
    if (probe && !(charset && *declared == *charset)) {
        if (auto text = decodeWith(*declared)) {
            report(declared, declared);
            return utf8Bytes(*text);
        }
        if (declared->empty()) {
            pf::log::write("HTML CHARSET DECODE FAILED:" + *declared);
        } else {
            auto repaired = QXCharsetConvert::UTF8StringFromUTF8Data(UTF8Data(data));
            if (repaired && !repaired->empty() && !invalidCharString(*repaired)) {
                report(std::string("utf-8"), declared);
                return utf8Bytes(*repaired);
            }
        }
    }

    // 7: fallbacks.
    if (flag && !shouldStop()) {
        pf::CFStringEncoding cf = pf::kCFStringEncodingInvalidId;
        if (auto text = QXCharsetConvert::QXUTF8HtmlStringUseAllCNCodingFromHttpResponseData(data, &cf)) {
            report(QXCharsetConvert::QXCFEncodeIANANameFrom(cf), declared);
            return utf8Bytes(*text);
        }
        if (auto text = QXCharsetConvert::UTF8StringFromUTF8Data(data)) {
            report(std::nullopt, declared);
            return utf8Bytes(*text);
        }
    }
    report(std::nullopt, declared);
    return std::nullopt;
}

// --- Per-run operations -----------------------------------------------------------

void QXResponseDecoding::resetRun() {
    mCacheResponseUTF8String.reset();
    mResponseDataEncodingIANAName.reset();
    mResponseDataHTMLCharsetIANAName.reset();
}

bool QXResponseDecoding::responseDataCanEncodeToString(const QXResponseFacts& facts) {
    return facts.isTextData == 1 && facts.isImageData != 1;
}

std::string QXResponseDecoding::customResponseEncodingIANAName(pf::StringEncoding customResponseEncoding) const {
    if (customResponseEncoding == pf::kStringEncodingInvalid) return customResponseEncodingName;
    return QXCharsetConvert::QXNSEncodeIANANameFrom(customResponseEncoding).value_or(std::string());
}

std::optional<pf::Data> QXResponseDecoding::convertResponseDataToUTF8Data(const QXResponseFacts& facts,
                                                                          pf::StringEncoding encoding, bool flag,
                                                                          bool* state, bool useOriginData,
                                                                          const ExitBlock& exit) {
    std::optional<pf::Data> answer;
    bool ok = false;
    if (responseDataCanEncodeToString(facts)) {
        if (facts.responseAbleData) {
            std::optional<std::string> charset;
            if (facts.responseContentTypeCharset) charset = asciiLower(*facts.responseContentTypeCharset);
            answer = ConvertResponseDataUTF8Data(
                *facts.responseAbleData, charset, encoding, flag,
                [this](const Names& used, const Names& declared) {
                    if (used) mResponseDataEncodingIANAName = used;
                    if (declared) mResponseDataHTMLCharsetIANAName = declared;
                },
                exit);
            if (charset && !facts.mResponseDataCharsetIANAName) mResponseDataHTMLCharsetIANAName = charset;
            ok = true;
            if (!answer && useOriginData) {
                answer = facts.responseAbleData;
                ok = false;
            }
        }
    } else if (useOriginData) {
        answer = facts.responseAbleData;
    }
    if (state) *state = ok;
    return answer;
}

std::optional<std::string> QXResponseDecoding::responseUTF8String(const QXResponseFacts& facts,
                                                                  pf::StringEncoding customEncoding, bool flag,
                                                                  const ExitBlock& isCancelled) {
    if (!mCacheResponseUTF8String) {
        if (auto bytes = convertResponseDataToUTF8Data(facts, customEncoding, flag, nullptr, false, isCancelled)) {
            mCacheResponseUTF8String = QXCharsetConvert::UTF8StringFromUTF8Data(*bytes);
        }
    }
    return mCacheResponseUTF8String;
}

std::optional<pf::Data> QXResponseDecoding::responseUTF8Data(const QXResponseFacts& facts,
                                                             pf::StringEncoding customEncoding, bool flag,
                                                             bool useOriginData, bool* isutf8,
                                                             const ExitBlock& isCancelled) {
    if (mCacheResponseUTF8String) {
        if (isutf8) *isutf8 = true;
        return utf8Bytes(*mCacheResponseUTF8String);
    }
    return convertResponseDataToUTF8Data(facts, customEncoding, flag, isutf8, useOriginData, isCancelled);
}

std::optional<std::string> QXResponseDecoding::responseDataCharsetINAName(const QXResponseFacts& facts) {
    return ResponseCharsetINANameFromData(facts.responseAbleData);
}

std::optional<std::string> QXResponseDecoding::response88591String(const QXResponseFacts& facts) {
    if (!facts.responseAbleData) return std::nullopt;
    return QXCharsetConvert::ConvertStringFromData(*facts.responseAbleData, pf::kISOLatin1StringEncoding);
}

std::optional<std::string> QXResponseDecoding::responseDataUCSDEncoder(const QXResponseFacts& facts) {
    if (!facts.responseAbleData) return std::nullopt;
    return ywusdResult(*facts.responseAbleData).ucharset();
}

}  // namespace yw
