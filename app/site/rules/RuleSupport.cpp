#include "app/site/rules/RuleSupport.h"

#include <libxml/tree.h>

namespace lunvex::rules {

std::optional<std::string> attr(const pf::xml::Node* element, const std::string& name) {
    if (!element || !element->primitive() || element->kind() != pf::xml::Kind::Element) return std::nullopt;
    xmlNodePtr n = element->primitive();
    for (xmlAttrPtr a = n->properties; a; a = a->next) {
        if (!a->name || name != reinterpret_cast<const char*>(a->name)) continue;
        if (a->ns && a->ns->prefix) continue;  // only plain attribute names are rule attributes
        xmlChar* v = xmlNodeListGetString(n->doc, a->children, 1);
        std::string out = v ? reinterpret_cast<const char*>(v) : "";
        if (v) xmlFree(v);
        return out;
    }
    return std::nullopt;
}

std::string elementText(const pf::xml::Node& element) { return element.stringValue(); }

namespace {
namespace rule_support_detail {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace rule_support_detail
}  // namespace

bool ruleBool(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && rule_support_detail::isSpace(t[i])) ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    while (i < t.size() && t[i] == '0') ++i;
    if (i >= t.size()) return false;
    char c = t[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::int64_t ruleInteger(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && rule_support_detail::isSpace(t[i])) ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    std::int64_t v = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        if (v > (INT64_MAX - 9) / 10) break;
        v = v * 10 + (t[i] - '0');
    }
    return negative ? -v : v;
}

std::string trimmed(std::string_view s) {
    // ASCII white space plus the common Unicode spaces U+00A0, U+3000 and U+2028/2029.
    auto isWs = [&](std::size_t pos, std::size_t& len) {
        unsigned char c = static_cast<unsigned char>(s[pos]);
        if (rule_support_detail::isSpace(static_cast<char>(c))) { len = 1; return true; }
        if (c == 0xC2 && pos + 1 < s.size() && static_cast<unsigned char>(s[pos + 1]) == 0xA0) { len = 2; return true; }
        if (c == 0xE3 && pos + 2 < s.size() && static_cast<unsigned char>(s[pos + 1]) == 0x80 &&
            static_cast<unsigned char>(s[pos + 2]) == 0x80) { len = 3; return true; }
        if (c == 0xE2 && pos + 2 < s.size() && static_cast<unsigned char>(s[pos + 1]) == 0x80 &&
            (static_cast<unsigned char>(s[pos + 2]) == 0xA8 || static_cast<unsigned char>(s[pos + 2]) == 0xA9)) { len = 3; return true; }
        return false;
    };
    std::size_t b = 0, len = 0;
    while (b < s.size() && isWs(b, len)) b += len;
    std::size_t e = s.size();
    while (e > b) {
        // step back over one UTF-8 character
        std::size_t p = e - 1;
        while (p > b && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80) --p;
        if (isWs(p, len) && p + len == e) e = p;
        else break;
    }
    return std::string(s.substr(b, e - b));
}

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool hasPrefix(std::string_view s, std::string_view p) { return s.size() >= p.size() && s.substr(0, p.size()) == p; }
bool hasSuffix(std::string_view s, std::string_view p) { return s.size() >= p.size() && s.substr(s.size() - p.size()) == p; }
bool contains(std::string_view s, std::string_view part) { return !part.empty() && s.find(part) != std::string_view::npos; }

std::vector<std::string> splitText(std::string_view s, std::string_view sep) {
    std::vector<std::string> out;
    if (sep.empty()) {
        out.emplace_back(s);
        return out;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t p = s.find(sep, start);
        if (p == std::string_view::npos) {
            out.emplace_back(s.substr(start));
            break;
        }
        out.emplace_back(s.substr(start, p - start));
        start = p + sep.size();
    }
    return out;
}

std::optional<std::string> textOf(const pf::Value& v) {
    if (v.isString()) return v.asString();
    if (v.isNumber()) return v.description();
    return std::nullopt;
}

bool isEmptyValue(const pf::Value& v) { return v.isNull() || (v.isString() && v.asString().empty()); }

}  // namespace lunvex::rules
