// String, group and request results of the HTML rule parser.
#include "YWKit/Category/NS_Category/NSString+HTML.h"
#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "app/site/parsers/BBSHTMLParser.h"
#include "app/site/rules/DUZPath.h"
#include "app/site/rules/DUZRequest.h"
#include "app/site/rules/RuleRegex.h"
#include "app/site/rules/RuleSupport.h"
#include "app/site/text/PlainText.h"
#include "app/site/text/ValueMatching.h"
#include "foundation/text/Utf16.h"

#include <limits>

namespace lunvex {

namespace {
namespace bbs_html_results_detail {
std::string cutToCharacters(const std::string& s, std::uint64_t max) {
    if (max == std::numeric_limits<std::uint64_t>::max()) return s;
    if (static_cast<std::uint64_t>(pf::text::length(s)) <= max) return s;
    return pf::text::substringTo(s, static_cast<std::int64_t>(max));
}
bool beginsWithHttp(const std::string& s) { return rules::hasPrefix(s, "http"); }
void addDependsTo(QXEStringResult& r, const BBSValue& node, const std::optional<pf::Array>& d) {
    (void)node;
    if (d)
        for (auto& v : *d) r.dependList().push_back(v);
}
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
bool validUTF8(const std::string& s) { return pf::text::isValidUtf8(s); }
}  // namespace bbs_html_results_detail
}  // namespace

std::optional<std::string> BBSHTMLParser::strictBase64Text(const std::string& text) {
    using bbs_html_results_detail::base64Value;
    if (text.size() < 8 || text.size() % 4 != 0) return std::nullopt;
    std::size_t pad = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '=') {
            if (i < text.size() - 2) return std::nullopt;
            ++pad;
            continue;
        }
        if (pad || base64Value(c) < 0) return std::nullopt;
    }
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        buffer = (buffer << 6) | static_cast<unsigned>(base64Value(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    if (!bbs_html_results_detail::validUTF8(out) || out.find('\0') != std::string::npos) return std::nullopt;
    return out;
}

std::optional<std::string> BBSHTMLParser::getStringValueFromPath(DUZPath& path) {
    BBSValue v = getValueFromPath(path);
    auto s = valideString(v);
    if (!s && v.node) s = v.node->allContents();
    if (!s) return rules::textOf(path.getPathDefaultValue());
    return s;
}

std::optional<std::string> BBSHTMLParser::getStringValueByTrimmingFromPath(DUZPath& path) {
    auto s = getStringValueFromPath(path);
    if (!s) return s;
    return yw::trim(*s);
}

std::optional<std::string> BBSHTMLParser::getPlainTextStringValueFromPath(DUZPath& path) {
    auto s = getStringValueByTrimmingFromPath(path);
    if (!s) return s;
    return yw::stringByConvertingHTMLToPlainText(*s);
}

std::optional<std::string> BBSHTMLParser::getUrlStringValueFromPath(DUZPath& path) {
    auto s = getStringValueByTrimmingFromPath(path);
    if (s && !bbs_html_results_detail::beginsWithHttp(*s)) return addURLPath(*s, path.base);
    return s;
}

std::optional<std::string> BBSHTMLParser::getAutoMatchStringValueFromPath(DUZPath& path, bool* matched) {
    auto s = getStringValueFromPath(path);
    if (matched) *matched = true;
    if (s && path.match && !rx_isMatched(*s, *path.match)) {
        if (matched) *matched = false;
        return std::nullopt;
    }
    return s;
}

std::optional<std::string> BBSHTMLParser::getAutoMatchStringValueFromPath(DUZPath& path, std::int64_t* match) {
    auto s = getStringValueFromPath(path);
    if (match) *match = 0;
    if (!s || !path.match) return s;
    if (rx_isMatched(*s, *path.match)) {
        if (match) *match = 1;
        return s;
    }
    if (match) *match = -1;
    return std::nullopt;
}

QXEStringResult BBSHTMLParser::getSingleObjectValueFromPath(DUZPath* path) {
    if (!path) return QXEStringResult::NULLResult();
    QXEStringResult r;
    BBSValue v = getValueFromPath(*path);
    pf::Value obj = v.value;
    if (obj.isNull()) obj = path->getPathDefaultValue();
    r.setObj(obj);
    return r;
}

QXEStringResult BBSHTMLParser::getSingleStringValueFromPath(DUZPath* path, bool withMatch) {
    if (!path) return QXEStringResult::NULLResult();
    QXEStringResult r;
    BBSValue v = getValueFromPath(*path, [&r](const BBSValue& n, const BBSValue&, const std::optional<pf::Array>& d) {
        bbs_html_results_detail::addDependsTo(r, n, d);
    });
    auto t = valideString(v);
    if (!t || t->empty()) t = rules::textOf(path->getPathDefaultValue());
    if (t) {
        if (path->rh_filter_ctl) *t = yw::filterControlString(*t);
        if (path->rh_trim) *t = yw::trim(*t);
        if (path->rh_filter_ctl && path->rh_trim) *t = rules::trimmed(*t);
        if (path->rh_plain_text()) *t = yw::stringByConvertingHTMLToPlainText(*t);
        if (path->isUrl) {
            *t = yw::trim(*t);
            if (!t->empty() && !bbs_html_results_detail::beginsWithHttp(*t)) t = addURLPath(*t, path->base);
        }
        if (withMatch && t) {
            bool notMatch = false;
            pf::Value m = QXEValueString(pf::Value(*t), path->match.value_or(""), path->mismatch.value_or(""), &notMatch);
            t = rules::textOf(m);
            r.setNotMatch(notMatch);
        }
        if (t && !t->empty()) *t = bbs_html_results_detail::cutToCharacters(*t, path->charMax);
    }
    if (withMatch && !t && path->match && !path->match->empty()) r.setNotMatch(true);
    r.setString(t.value_or(""));
    return r;
}

QXEStringResult BBSHTMLParser::getGroupPathStringValueFromPath(DUZPath* path) {
    if (!path) return QXEStringResult();
    QXEStringResult R = getSingleStringValueFromPath(path, true);
    bool operand = false;
    if (path->operatePaths && !path->operatePaths->empty()) {
        bool ownUsable = !R.string().empty() && !R.notMatch();
        if (!(path->operate == 0 && ownUsable)) {
            for (auto& q : *path->operatePaths) {
                bool borrowed = false;
                if (!q->excludePaths) {
                    q->excludePaths = path->excludeXPaths();
                    borrowed = true;
                }
                QXEStringResult r = getSingleStringValueFromPath(q.get(), true);
                if (borrowed) q->excludePaths.reset();
                if (r.string().empty() || r.notMatch()) continue;
                if (r.hasDependList())
                    for (auto& d : const_cast<QXEStringResult&>(r).dependList()) R.dependList().push_back(d);
                operand = true;
                if (path->operate == 1) R.setString(R.string() + r.string());
                else if (path->operate == 0) {
                    R = r;
                    break;
                }
            }
        }
    }
    bool keepFormat = path->name.value_or("") == "text";
    std::string t = R.string();
    if (!t.empty() && t.back() == '=')
        if (auto decoded = strictBase64Text(t)) t = *decoded;
    if (path->rh_plain_text() && !t.empty()) t = sitetext::qxe_convertToPlainText(t, keepFormat);
    if (path->excludePaths) t = handleExcludesText(t, *path->excludePaths);
    if (operand) {
        if (!t.empty()) t = bbs_html_results_detail::cutToCharacters(t, path->charMax);
        if (path->match) {
            if (!t.empty()) {
                bool notMatch = false;
                pf::Value m = QXEValueString(pf::Value(t), *path->match, path->mismatch.value_or(""), &notMatch);
                t = rules::textOf(m).value_or("");
                R.setNotMatch(notMatch);
            } else {
                R.setNotMatch(true);
            }
        }
    }
    R.setString(t);
    return R;
}

std::string BBSHTMLParser::handleExcludesText(const std::string& text, const std::vector<std::shared_ptr<DUZPath>>& paths) const {
    std::string T = text;
    for (auto& e : paths) {
        if (!e) continue;
        std::int64_t n = e->xpathNodesNumber;
        if (e->defaultValue && !e->defaultValue->empty()) {
            if (n >= 0 && rx_isMatched(T, *e->defaultValue))
                if (auto r = qx_stringByReplacingOccurrencesOfRegex(T, *e->defaultValue, 1, n, "")) T = *r;
            continue;
        }
        auto v = e->storedValue();
        if (!v || v->empty() || n < 0) continue;
        auto removeAllOnce = [&]() {
            std::string out;
            std::size_t from = 0;
            for (auto pos = T.find(*v); pos != std::string::npos; pos = T.find(*v, from)) {
                out += T.substr(from, pos - from);
                from = pos + v->size();
            }
            out += T.substr(from);
            bool changed = out != T;
            T = out;
            return changed;
        };
        if (n == 0) {
            while (T.find(*v) != std::string::npos && removeAllOnce()) {
            }
        } else {
            for (std::int64_t i = 0; i < n && removeAllOnce(); ++i) {
            }
        }
    }
    return T;
}

std::shared_ptr<DUZRequest> BBSHTMLParser::getQXERequestValueFromPath(const std::shared_ptr<DUZRequest>& P, bool* notMatch, bool copy) {
    if (!P) return nullptr;
    QXEStringResult g = getGroupPathStringValueFromPath(P.get());
    if (notMatch) *notMatch = g.notMatch();
    auto s = g.validString();
    if (g.notMatch() || !s || s->empty()) return nullptr;
    auto r = copy ? P->copyRequest() : P;
    if (r->urlText) r->setLink(*s);
    else if (r->xpath()) r->urlText = *s;
    else r->setLink(*s);
    r->setBeto(P->beto());
    return r;
}

std::shared_ptr<DUZRequest> BBSHTMLParser::getRequestValueFromPath(const std::shared_ptr<DUZRequest>& P) {
    if (!P) return nullptr;
    auto u = getUrlStringValueFromPath(*P);
    if (!u || u->empty()) return nullptr;
    auto c = P->copyRequest();
    if (!c->urlText && c->xpath()) {
        if (P->match && !rx_isMatched(*u, *P->match)) return nullptr;
        c->urlText = *u;
    }
    c->setBeto(P->beto());
    return c;
}

void BBSHTMLParser::getWrapArrayFromPath(DUZPath& path, const BBSListCallBack& callBack, bool runOne) {
    if (!callBack) return;
    auto set = [](const std::optional<std::string>& s) { return s && !s->empty(); };
    if (runOne && !set(path.xpath()) && !set(path.htmlxpath) && !set(path.jsonXpath) && !set(path.xmlXpath)) {
        callBack(BBSValue::ofValue(pf::Array{pf::Value()}));
        return;
    }
    getValueFromPath(path, [&](const BBSValue& node, const BBSValue& value, const std::optional<pf::Array>&) {
        if (node.nodes) callBack(node);
        else if (node.isNull() && value.isList()) callBack(value);
        else if (node.node) callBack(BBSValue::ofNodes({node.node}));
        else if (!node.nodes && node.value.isArray()) callBack(BBSValue::ofValue(node.value));
    });
}

std::pair<std::uint64_t, std::uint64_t> BBSHTMLParser::resultMaxRange() const {
    if (source && source->result_rangeString) return source->result_range();
    return {0, 999999};
}

yw::HTMLNodeList BBSHTMLParser::resultFromArray(const yw::HTMLNodeList& list) const {
    if (list.empty()) return list;
    auto [loc, len] = resultMaxRange();
    yw::HTMLNodeList out;
    for (std::uint64_t i = loc; i < list.size() && i < loc + len; ++i) out.push_back(list[static_cast<std::size_t>(i)]);
    return out;
}

}  // namespace lunvex
