// The values a rule path gives without a page: static, default and group
// values, the extend transforms and the derived sub path.
#include "YWKit/Category/NS_Category/NSString+QXConversion.h"
#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "YWKit/Category/NS_Category/NSString+QXUnicode.h"
#include "app/site/rules/DUZExpression.h"
#include "app/site/rules/DUZFunction.h"
#include "app/site/rules/DUZPath.h"
#include "app/site/rules/RuleRegex.h"
#include "app/site/rules/RuleSupport.h"
#include "app/site/text/URLJoin.h"
#include "app/site/text/ValueMatching.h"

namespace lunvex {

pf::Value DUZPath::getPathStaticValue() const {
    RuleContextScope context(siteIdentifier(), name.value_or(""));
    pf::Value raw;
    if (function) {
        if (!function->site()) function->setSite(site());
        function->setRunVariables(runVariables().snapshot());
        raw = function->run();
    } else if (value_) {
        raw = pathValueForString(pf::Value(*value_));
    }
    return extendResult(raw);
}

pf::Value DUZPath::value() const {
    pf::Value v = getPathStaticValue();
    if (!v.isNull()) return v;
    return defaultValue ? pf::Value(*defaultValue) : pf::Value();
}

bool DUZPath::boolValue() const {
    auto t = rules::textOf(value());
    return t && rules::ruleBool(*t);
}

pf::Value DUZPath::getPathDefaultValue() const {
    if (!defaultValue) return pf::Value();
    return pathValueForString(pf::Value(*defaultValue));
}

pf::Value DUZPath::extendResult(const pf::Value& value) const {
    if (value.isNumber()) return pf::Value(value.description());
    if (!value.isString()) return value;
    const std::string& s = value.asString();
    auto opt = [](const std::optional<std::string>& o) { return o ? pf::Value(*o) : pf::Value(); };
    switch (extend) {
        case 2: return pf::Value(yw::md5Hash(s));
        case 7: return opt(yw::utcTimestampToAutoDateShowString(s));
        case 8: return pf::Value(yw::hex_BASE64EncodedString(s));
        case 9: return opt(yw::hex_BASE64DecodedString(s));
        case 10: return pf::Value(yw::ac_EncodeUtf8UnicodeString(s));
        case 11: return opt(yw::ac_DecodeUtf8UnicodeString(s));
        default: return value;
    }
}

pf::Value DUZPath::groupValue() const {
    RuleContextScope context(siteIdentifier(), name.value_or(""));
    pf::Value result;
    auto joined = [](const DUZPath& p, pf::Value v) {
        if (p.isUrl && p.base && v.isString()) {
            auto j = urlFromBaseUrlString(v.asString(), *p.base);
            return j ? pf::Value(*j) : pf::Value();
        }
        return v;
    };
    if (operatePaths && !operatePaths->empty()) {
        for (auto& op : *operatePaths) {
            pf::Value v = joined(*op, op->value());
            bool notMatch = false;
            v = QXEValueString(v, op->match.value_or(""), op->mismatch.value_or(""), &notMatch);
            if (notMatch || v.isNull()) continue;
            if (op->operate == 0) {
                result = v;
                break;
            }
            if (op->operate == 1) {
                std::string acc = result.isString() ? result.asString() : "";
                result = pf::Value(acc + rules::textOf(v).value_or(""));
            }
        }
    } else {
        result = joined(*this, value());
    }
    if (!result.isNull() && excludePaths) {
        std::string text = rules::textOf(result).value_or("");
        for (auto& ex : *excludePaths) {
            pf::Value t = ex->value();
            std::int64_t n = ex->xpathNodesNumber;
            if (t.isString() && !t.asString().empty()) {
                const std::string& lit = t.asString();
                if (n == 0) {
                    // Again and again: removing "ab" from "aabb" leaves "ab", which goes too.
                    while (text.find(lit) != std::string::npos) {
                        std::string out;
                        for (auto& piece : rules::splitText(text, lit)) out += piece;
                        text = out;
                    }
                } else if (n > 0) {
                    for (std::int64_t i = 0; i < n; ++i) {
                        auto p = text.find(lit);
                        if (p == std::string::npos) break;
                        text.erase(p, lit.size());
                    }
                }
            } else {
                const std::string r = ex->defaultValue.value_or("");
                if (!r.empty() && rx_isMatched(text, r))
                    if (auto rep = qx_stringByReplacingOccurrencesOfRegex(text, r, 1, n, "")) text = *rep;
            }
        }
        result = pf::Value(text);
    }
    bool notMatch = false;
    pf::Value filtered = QXEValueString(result, match.value_or(""), mismatch.value_or(""), &notMatch);
    return notMatch ? pf::Value() : filtered;
}

bool DUZPath::haveSubPath() const {
    for (auto* loc : {&htmlxpath, &jsonXpath, &xmlXpath})
        if (*loc) return !(*loc)->empty();
    return false;
}

std::shared_ptr<DUZPath> DUZPath::getSubPath() const {
    const std::optional<std::string>* taken = nullptr;
    for (auto* loc : {&htmlxpath, &jsonXpath, &xmlXpath})
        if (*loc) {
            taken = loc;
            break;
        }
    if (!taken || (*taken)->empty()) return nullptr;
    auto copy = copyPath();
    copy->xpath_ = **taken;
    copy->htmlxpath.reset();
    copy->jsonXpath.reset();
    copy->xmlXpath.reset();
    copy->subExpression.reset();
    copy->expression = expression;
    copy->xpathNodesNumber = htmlXpathNodesNumber;
    copy->htmlXpathNodesNumber = 1;
    if (!copy->scope_ || copy->scope_->empty()) copy->scope_ = "doc";
    return copy;
}

std::optional<pf::Array> DUZPath::getFilterTags() const {
    if (!param) return std::nullopt;
    std::string p = rules::trimmed(*param);
    if (p.empty()) return std::nullopt;
    auto inner = rx_stringByMatching(p, "^1:(.*)", 1);
    if (!inner) return std::nullopt;
    pf::Array list = qxFilterTagsAndList(*inner);
    if (list.empty()) return std::nullopt;
    return list;
}

bool DUZPath::isReverse() const {
    if (!param) return false;
    std::string p = rules::trimmed(*param);
    return p == "2:reverse" || p == "sort:reverse";
}

std::optional<std::string> DUZPath::mimeTypeFromId() const {
    if (!pid) return std::nullopt;
    static const std::pair<const char*, const char*> table[] = {
        {"jpg", "image/jpg"},    {"png", "image/png"},        {"gif", "image/gif"},   {"bmp", "image/bmp"},
        {"jpeg", "image/jpeg"},  {"woff", "font/woff"},       {"ttf", "font/opentype"}, {"m4a", "audio/mp4a-latm"},
        {"mp3", "audio/mp3"},    {"js", "application/javascript; charset=utf-8"},
    };
    std::string id = rules::lowered(*pid);
    for (auto& [ext, mime] : table)
        if (id == ext) return std::string(mime);
    return std::string("text/html; charset=utf-8");
}

}  // namespace lunvex
