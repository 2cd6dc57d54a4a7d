#pragma once
// BBSHTMLParser: the site engine's rule parser for HTML pages and the base of
// the other rule parsers. It holds one parsed document, the request whose
// answer it parses and the node relative rule paths start from, and turns
// rule paths (scope word and XPath) into nodes, values, texts and requests.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "YWKit/HTML/HTMLParser.h"
#include "app/site/rules/DUZCondition.h"
#include "app/site/rules/QXEStringResult.h"
#include "app/site/rules/RuleInput.h"

namespace lunvex {

class DUZData;
class DUZExpression;
class DUZPath;
class DUZRequest;

// What a search or an evaluation yields: one node, a list of nodes, or a plain value.
struct BBSValue {
    pf::Value value;
    yw::HTMLNodePtr node;
    std::optional<yw::HTMLNodeList> nodes;

    static BBSValue ofNode(yw::HTMLNodePtr n) {
        BBSValue v;
        v.node = std::move(n);
        return v;
    }
    static BBSValue ofNodes(yw::HTMLNodeList l) {
        BBSValue v;
        v.nodes = std::move(l);
        return v;
    }
    static BBSValue ofValue(pf::Value x) {
        BBSValue v;
        v.value = std::move(x);
        return v;
    }
    bool isNull() const { return !node && !nodes && value.isNull(); }
    bool isList() const { return nodes.has_value() || value.isArray(); }
};

// (result node, value, dependent objects or none)
using BBSResultCallBack = std::function<void(const BBSValue& node, const BBSValue& value, const std::optional<pf::Array>& depends)>;
// (node, value, dependent objects or none, final, has value)
using BBSNodeCallBack =
    std::function<void(const BBSValue& node, const BBSValue& value, const std::optional<pf::Array>& depends, bool final, bool hasValue)>;
using BBSListCallBack = std::function<void(const BBSValue& items)>;

class BBSHTMLParser : public yw::HTMLParser, public DUZValueReader {
public:
    BBSHTMLParser() = default;
    ~BBSHTMLParser() override;

    // ---- set-up ----
    // nullptr (and the page data's error) when the page cannot be decoded or parsed.
    static std::shared_ptr<BBSHTMLParser> ParserWithCommonData(DUZData& data, pf::ErrorOut error = nullptr);
    static std::shared_ptr<BBSHTMLParser> parserWithString(const std::string& text);
    virtual bool setString(const std::string& text);
    std::string prepareHanldeInputString(const std::string& text) const;
    virtual bool canhandleObject(const BBSValue& object) const;
    virtual bool isValidParser() const { return doc() != nullptr; }

    // ---- fields ----
    std::shared_ptr<DUZRequest> source;
    std::optional<std::string> sourceFromURL;
    RuleCancelBlock cancelParser;
    std::shared_ptr<BBSHTMLParser> innerHtmlParser;
    std::optional<std::string> innerHtmlString;
    std::optional<std::string> errorMsg;
    BBSValue lastNode;
    bool nodeFilterFlag = false;
    std::optional<std::string> docBaseLinker;
    // How many parsers this one is nested in (values that continue into an inner parser).
    int innerDepth = 0;
    static constexpr int kMaxInnerDepth = 8;

    // ---- document ----
    yw::HTMLNodePtr doc() const override;
    void cleanHTMLInvalidNodes();
    static void pivate_removeAllXPath(const std::string& xpath, int maxCount, const yw::HTMLNodePtr& node);
    // Each node is cleaned at most once per document.
    void handleExcludesNode(const yw::HTMLNodePtr& node, const std::vector<std::shared_ptr<DUZPath>>& paths);
    void handleNoScriptNode(const yw::HTMLNodePtr& node);

    // ---- search ----
    const yw::HTMLNodePtr& currentNode() const { return currentNode_; }
    virtual void setCurrentNode(const yw::HTMLNodePtr& node);
    virtual BBSValue getSearchNode(const std::optional<std::string>& scope);
    BBSValue getNodeWithPath(DUZPath& path);
    BBSValue getBaseNodesWithPath(DUZPath& path);
    virtual BBSValue getAllResult(bool all, const std::string& xpath, const BBSValue& searchNode, std::int64_t wrapIndex);
    BBSValue getSelfNode(const yw::HTMLNodePtr& node, const std::string& xpath, bool all, std::int64_t wrapIndex);
    BBSValue getParentNode(const yw::HTMLNodePtr& node, const std::string& xpath, bool all, std::int64_t wrapIndex);

    // ---- path evaluation ----
    BBSValue getValueFromPath(DUZPath& path, const BBSResultCallBack& callBack = nullptr);
    virtual BBSValue getValueFromPath(DUZPath& path, const BBSResultCallBack& callBack, bool handleExtendFlag);
    virtual void getValueFromPath(DUZPath& path, const BBSValue& valueNode, const BBSNodeCallBack& callBack);
    pf::Value getValueObjectFromPath(DUZPath& path) override;
    BBSValue getValuesFromPath(DUZPath& path);
    std::shared_ptr<BBSHTMLParser> getInnerParserForString(const BBSValue& value, DUZPath& path);
    std::shared_ptr<BBSHTMLParser> getInnerHTMLParserForString(const std::string& text);
    BBSValue handleResult(const BBSValue& value, DUZPath& path);
    virtual std::optional<std::string> handleInline(const pf::Value& inlineObjects, const yw::HTMLNode& node, bool& handled, bool prepare,
                                                    pf::Array& dependList);
    // A number's decimal text, a text itself, nothing for anything else.
    static std::optional<std::string> valideString(const BBSValue& value);
    const std::optional<std::string>& getLastParserMessage() const { return errorMsg; }

    // ---- URL joining and page icons ----
    std::optional<std::string> addURLPath(const std::optional<std::string>& link, const std::optional<std::string>& base);
    std::optional<std::string> getPathBaseUrl();
    std::optional<std::vector<std::string>> getShortcutICONURLList(bool firstOnly);
    std::optional<std::vector<std::string>> getShortcutICONURLList() { return getShortcutICONURLList(false); }
    std::optional<std::string> getShortcutICONURL();
    std::optional<std::string> getBookmarkICONURL();
    // The icon XPaths searched in the head, in order.
    static const std::vector<std::string>& iconXPaths();

    // ---- string, group and request results ----
    std::optional<std::string> getStringValueFromPath(DUZPath& path);
    std::optional<std::string> getStringValueByTrimmingFromPath(DUZPath& path);
    std::optional<std::string> getPlainTextStringValueFromPath(DUZPath& path);
    std::optional<std::string> getUrlStringValueFromPath(DUZPath& path);
    std::optional<std::string> getAutoMatchStringValueFromPath(DUZPath& path, bool* matched = nullptr);
    std::optional<std::string> getAutoMatchStringValueFromPath(DUZPath& path, std::int64_t* match);
    QXEStringResult getSingleObjectValueFromPath(DUZPath* path);
    QXEStringResult getSingleStringValueFromPath(DUZPath* path, bool withMatch);
    QXEStringResult getGroupPathStringValueFromPath(DUZPath* path);
    std::shared_ptr<DUZRequest> getQXERequestValueFromPath(const std::shared_ptr<DUZRequest>& request, bool* notMatch, bool copy);
    std::shared_ptr<DUZRequest> getRequestValueFromPath(const std::shared_ptr<DUZRequest>& request);
    void getWrapArrayFromPath(DUZPath& path, const BBSListCallBack& callBack, bool runOne);
    std::string handleExcludesText(const std::string& text, const std::vector<std::shared_ptr<DUZPath>>& paths) const;
    std::pair<std::uint64_t, std::uint64_t> resultMaxRange() const;
    yw::HTMLNodeList resultFromArray(const yw::HTMLNodeList& list) const;
    // A group text is read as Base64 only when all of it is strict Base64 of UTF-8 text.
    static std::optional<std::string> strictBase64Text(const std::string& text);

protected:
    yw::HTMLInput prepareHanldeInputObject(const yw::HTMLInput& input, const char* encodeIANAName) override;
    pf::Value attributePart(DUZExpression& expression, DUZPath& path, const BBSValue& node, pf::Array& depends);

private:
    std::optional<std::string> generalJoin(const std::optional<std::string>& base, const std::string& link) const;
    std::optional<std::string> iconNodeURL(const yw::HTMLNodePtr& node);
    yw::HTMLNodePtr currentNode_;
    std::set<const void*> excludedNodes_;
};

}  // namespace lunvex
