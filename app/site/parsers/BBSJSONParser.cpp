#include "app/site/parsers/BBSJSONParser.h"

#include "YWKit/Category/NS_Category/NSString+HTML.h"
#include "app/site/parsers/BBSJSONPath.h"
#include "app/site/parsers/DUZData.h"
#include "app/site/rules/RuleSupport.h"
#include "app/site/text/URLJoin.h"
#include "app/site/text/ValueMatching.h"

namespace lunvex {

namespace {
namespace bbs_json_parser_detail {
bool counts(const pf::Value& v) {
    if (v.isString()) return !v.asString().empty();
    if (v.isArray()) return !v.asArray().empty();
    if (v.isDictionary()) return !v.asDictionary().empty();
    return false;
}
bool isContainer(const pf::Value& v) { return v.isArray() || v.isDictionary(); }
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (auto pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size())) s.replace(pos, from.size(), to);
    return s;
}
}  // namespace bbs_json_parser_detail
}  // namespace

std::shared_ptr<BBSJSONParser> BBSJSONParser::initWithString(const std::string& text, pf::ErrorOut error) {
    auto p = std::make_shared<BBSJSONParser>();
    if (!p->setString(text)) {
        if (error) *error = pf::Error::make("BBSJSONParserDomain", 1, "No JSON value in the text.");
        return nullptr;
    }
    return p;
}

pf::Value BBSJSONParser::_pHandleJSONString(const std::string& text) {
    using namespace bbs_json_parser_detail;
    pf::Value v = BBSJSONPath::jsonValueInText(text);
    if (isContainer(v)) return v;
    if (rules::contains(text, "<") && rules::contains(text, ">") &&
        (rules::contains(text, "html") || rules::contains(text, "head") || rules::contains(text, "body"))) {
        pf::Value found;
        jsonStringFromQXWebHtml(text, [&](const std::string& candidate) {
            pf::Value c = BBSJSONPath::jsonValueInText(candidate);
            if (!isContainer(c)) return false;
            found = c;
            return true;
        });
        return found;
    }
    return v;
}

pf::Value BBSJSONParser::privateHandleJSONString(const std::string& text) {
    if (text.empty()) return pf::Value();
    pf::Value v = _pHandleJSONString(text);
    if (!v.isNull()) return v;
    if (!rules::contains(text, "&quot;")) return pf::Value();
    v = _pHandleJSONString(yw::stringByDecodingHTMLEntities(text));
    if (!v.isNull()) return v;
    using bbs_json_parser_detail::replaceAll;
    std::string t = replaceAll(replaceAll(replaceAll(replaceAll(text, "&quot;", "\""), "&apos;", "'"), "&lt;", "<"), "&gt;", ">");
    return _pHandleJSONString(replaceAll(t, "&amp;", "&"));
}

bool BBSJSONParser::setString(const std::string& text) {
    current_ = BBSValue();
    root_ = privateHandleJSONString(prepareHanldeInputString(text));
    return !root_.isNull();
}

bool BBSJSONParser::setHTMLData(const pf::Data& data, const char* encodeIANAName) {
    return loadData(data, encodeIANAName ? std::optional<std::string>(encodeIANAName) : std::nullopt);
}

bool BBSJSONParser::loadData(const pf::Data& data, const std::optional<std::string>& charset) {
    root_ = pf::Value();
    current_ = BBSValue();
    std::optional<std::string> text;
    if (charset) text = DUZData::decodeWithName(data, *charset);
    if (!text) text = DUZData::decodeWithName(data, "utf-8");
    if (!text) return false;
    root_ = privateHandleJSONString(prepareHanldeInputString(*text));
    return !root_.isNull();
}

std::optional<std::string> BBSJSONParser::stringForPath(const std::string& path) const {
    pf::Value v = BBSJSONPath::objectForPath(path, root_, -1);
    if (v.isNull()) return std::nullopt;
    if (v.isString()) return v.asString();
    return v.description();
}

bool BBSJSONParser::canhandleObject(const BBSValue& o) const {
    if (o.node) return true;
    return o.value.isString() || o.value.isArray() || o.value.isDictionary();
}

void BBSJSONParser::setCurrentNodeValue(const BBSValue& node) {
    current_ = node;
    if (node.node) setCurrentNode(node.node);
}

BBSValue BBSJSONParser::getSearchNode(const std::optional<std::string>& scope) {
    std::string w = rules::lowered(scope.value_or(""));
    if (w == "body" || w == "doc" || w == "head" || w == "jsondoc" || w == "jsonbody" || w == "jsonhead") return BBSValue::ofValue(root_);
    if (!current_.isNull()) return current_;
    return BBSValue::ofValue(root_);
}

BBSValue BBSJSONParser::getAllResult(bool all, const std::string& xpath, const BBSValue& searchNode, std::int64_t wrapIndex) {
    using namespace bbs_json_parser_detail;
    if (searchNode.node || searchNode.nodes) return BBSHTMLParser::getAllResult(all, xpath, searchNode, wrapIndex);
    pf::Array found;
    for (const auto& alt : outQXXPathList(xpath, true)) {
        if (alt.empty()) continue;
        pf::Value v = BBSJSONPath::commonObjectForPath(alt, searchNode.value, wrapIndex);
        if (!counts(v)) continue;
        if (!all) return BBSValue::ofValue(v);
        found.push_back(v);
    }
    if (found.empty()) return {};
    return BBSValue::ofValue(pf::Value(found));
}

}  // namespace lunvex
