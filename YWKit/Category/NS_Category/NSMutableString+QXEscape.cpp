#include "YWKit/Category/NS_Category/NSMutableString+QXEscape.h"

#include "YWKit/Category/NS_Category/NSString+QXCore.h"

namespace yw {

namespace {

bool isCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string& xmlSimpleEscape(std::string& s) {
    s = replace(s, "&", "&amp;");
    s = replace(s, "\"", "&quot;");
    s = replace(s, "'", "&#x27;");
    s = replace(s, ">", "&gt;");
    s = replace(s, "<", "&lt;");
    return s;
}

std::string& xmlSimpleUnescape(std::string& s) {
    s = replace(s, "&quot;", "\"");
    s = replace(s, "&#x27;", "'");
    s = replace(s, "&#x92;", "'");
    s = replace(s, "&#x96;", "'");
    s = replace(s, "&gt;", ">");
    s = replace(s, "&lt;", "<");
    s = replace(s, "&amp;", "&");
    return s;
}

void trimBegin(std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && isCSpace(s[i])) ++i;
    s.erase(0, i);
}

void trimEnd(std::string& s) {
    std::size_t n = s.size();
    while (n > 0 && isCSpace(s[n - 1])) --n;
    s.resize(n);
}

void trimEB(std::string& s) {
    trimBegin(s);
    trimEnd(s);
}

void trimByCallSystemFunc(std::string& s) { s = trim(s); }

}  // namespace yw
