#include "app/site/parsers/BBSXMLRuleParser.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <regex>

#include "app/site/parsers/DUZData.h"
#include "app/site/rules/RuleSupport.h"

namespace lunvex {

namespace {
namespace bbs_xml_rule_parser_detail {
// No network, no DTD, no entity expansion, no huge-document mode.
constexpr int kSafeOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (auto pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size())) s.replace(pos, from.size(), to);
    return s;
}

// Everything outside tab, line feed, carriage return, U+0020-U+D7FF and U+E000-U+FFFD goes.
std::string filterNoXMLChars(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            ++i;
            continue;
        }
        std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
        bool ok = true;
        for (std::size_t k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3f);
        }
        if (!ok) {
            ++i;
            continue;
        }
        bool allowed = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD);
        if (allowed) out.append(s, i, len);
        i += len;
    }
    return out;
}

const std::regex& prefixedStep() {
    static const std::regex r("/([^:/]+)[:]([^/]+)");
    return r;
}
}  // namespace bbs_xml_rule_parser_detail
}  // namespace

std::shared_ptr<BBSXMLRuleParser> BBSXMLRuleParser::initWithString(const std::string& text, pf::ErrorOut error) {
    auto p = std::make_shared<BBSXMLRuleParser>();
    if (!p->setString(text)) {
        if (error) *error = pf::Error::make("BBSXMLParserDomain", 1, "The text is no XML document.");
        return nullptr;
    }
    return p;
}

std::string BBSXMLRuleParser::_FILTERXMLString(const std::string& input) {
    using namespace bbs_xml_rule_parser_detail;
    std::string text = input;
    const std::string utf8 = " encoding=\"UTF-8\" ";
    if (text.size() > 15) {
        if (rules::contains(text, "encoding"))
            text = std::regex_replace(text, std::regex("\\s+encoding\\s*=\\s*[\"][a-z|A-Z|0-9|-]+[\"]\\s+"), utf8);
        if (rules::contains(text, "ENCODING"))
            text = std::regex_replace(text, std::regex("\\s+ENCODING\\s*=\\s*[\"][a-z|A-Z|0-9|-]+[\"]\\s+"), utf8);
    }
    if (text.size() > 15 && rules::contains(text, "encoding"))
        for (const char* e : {"encoding=\"gb2312\"", "encoding=\"gbk\"", "encoding=\"GBK\"", "encoding=\"windows-1251\"",
                              "encoding=\"windows-1252\"", "encoding=\"windows-1253\"", "encoding=\"zh-cn\""})
            text = replaceAll(text, e, "encoding=\"UTF-8\"");
    text = std::regex_replace(text, std::regex("\\s+scheme\\s*="), " scheme:ywspsm=");
    text = std::regex_replace(text, std::regex("\\s+xmlns\\s*="), " xmlns:ywspsm=");
    text = std::regex_replace(text, std::regex("\\s+XMLNS\\s*="), " xmlns:ywspsm=");
    return filterNoXMLChars(text);
}

bool BBSXMLRuleParser::parseText(const std::string& text) {
    using namespace bbs_xml_rule_parser_detail;
    freeDoc();
    xmlDocPtr d = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", kSafeOptions);
    if (!d) d = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", kSafeOptions | XML_PARSE_RECOVER);
    if (d && !xmlDocGetRootElement(d)) {
        xmlFreeDoc(d);
        d = nullptr;
    }
    setHtmlDocument(d);
    return d != nullptr;
}

bool BBSXMLRuleParser::setString(const std::string& text) {
    BBSHTMLParser::setString(std::string());
    freeDoc();
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) return false;
    return parseText(prepareHanldeInputString(_FILTERXMLString(text)));
}

bool BBSXMLRuleParser::setHTMLData(const pf::Data& data, const char* encodeIANAName) {
    return loadData(data, encodeIANAName ? std::optional<std::string>(encodeIANAName) : std::nullopt);
}

bool BBSXMLRuleParser::loadData(const pf::Data& data, const std::optional<std::string>& charset) {
    if (data.empty()) {
        freeDoc();
        return false;
    }
    std::optional<std::string> text;
    if (charset) text = DUZData::decodeWithName(data, *charset);
    if (!text) text = DUZData::decodeWithName(data, "utf-8");
    if (text && setString(*text)) return true;
    std::string raw(data.begin(), data.end());
    return parseText(raw);
}

yw::HTMLNodePtr BBSXMLRuleParser::root() const {
    if (!htmlDocument()) return nullptr;
    xmlNodePtr r = xmlDocGetRootElement(htmlDocument());
    return r ? yw::HTMLNode::initWithXMLNode(r) : nullptr;
}

bool BBSXMLRuleParser::canhandleObject(const BBSValue& o) const { return o.node != nullptr || o.value.isString(); }

BBSValue BBSXMLRuleParser::getSearchNode(const std::optional<std::string>& scope) {
    std::string w = rules::lowered(scope.value_or(""));
    auto current = currentNode();
    auto base = current ? current : doc();
    auto live = [](yw::HTMLNodePtr n) { return n && n->htmlNode() ? n : nullptr; };
    if (w == "self" || w == "xmlself") return BBSValue::ofNode(current);
    if (w == "parent" || w == "xmlparent") return BBSValue::ofNode(base ? live(base->parent()) : nullptr);
    if (w == "next" || w == "xmlnext") return BBSValue::ofNode(base ? live(base->nextSibling()) : nullptr);
    if (w == "prev" || w == "xmlprev") return BBSValue::ofNode(base ? live(base->previousSibling()) : nullptr);
    if (w == "root" || w == "xmlroot") {
        auto r = root();
        return BBSValue::ofNode(r ? r : doc());
    }
    return BBSValue::ofNode(doc());
}

BBSValue BBSXMLRuleParser::getAllResult(bool all, const std::string& xpath, const BBSValue& searchNode, std::int64_t wrapIndex) {
    std::smatch m;
    if (std::regex_search(xpath, m, bbs_xml_rule_parser_detail::prefixedStep())) {
        std::string prefix = rules::trimmed(m[1].str());
        xmlNodePtr r = htmlDocument() ? xmlDocGetRootElement(htmlDocument()) : nullptr;
        bool declared = false;
        for (xmlNsPtr ns = r ? r->nsDef : nullptr; ns && !declared; ns = ns->next)
            declared = ns->prefix && prefix == reinterpret_cast<const char*>(ns->prefix);
        if (!declared) return {};
    }
    return BBSHTMLParser::getAllResult(all, xpath, searchNode, wrapIndex);
}

}  // namespace lunvex
