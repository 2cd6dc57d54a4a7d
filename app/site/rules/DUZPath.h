#pragma once
// DUZPath: a rule path: where one value of a page is found and how it becomes
// the value the engine stores. DUZWrap is the path of a list's repeated nodes.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/site/rules/DUZBaseRoot.h"

namespace lunvex {

class DUZExpression;
class DUZFunction;

class DUZPath : public DUZBaseRoot {
public:
    std::string className() const override { return "DUZPath"; }
    std::vector<std::string> archiveSuperclasses() const override { return {"DUZBaseRoot"}; }

    std::optional<std::string> name;
    std::optional<std::string> htmlxpath;
    std::optional<std::string> jsonXpath;
    std::optional<std::string> xmlXpath;
    std::shared_ptr<DUZExpression> expression;
    std::shared_ptr<DUZExpression> subExpression;
    std::shared_ptr<DUZFunction> function;
    std::shared_ptr<DUZFunction> keyfunction;
    std::optional<std::string> defaultValue;
    std::optional<std::string> match;
    std::optional<std::string> mismatch;
    std::optional<std::string> sort;
    std::optional<std::string> select;
    std::int64_t xpathNodesNumber = 1;
    std::int64_t htmlXpathNodesNumber = 1;
    std::int64_t force = 0;
    std::int64_t extend = 0;
    bool needLogin = false;
    std::optional<std::string> param;
    std::int64_t imagelayout = 0;
    std::optional<std::string> base;
    std::int64_t operate = 0;
    std::optional<std::vector<std::shared_ptr<DUZPath>>> operatePaths;
    std::optional<std::vector<std::shared_ptr<DUZPath>>> excludePaths;
    bool isUrl = false;
    std::uint64_t charMax = std::numeric_limits<std::uint64_t>::max();
    std::optional<std::string> alias;
    std::int64_t wrapIndex = -1;
    std::optional<std::string> bind;
    std::optional<std::string> inlineName;
    std::optional<std::string> pid;
    bool rh_trim = true;
    bool rh_filter_ctl = true;

    // Loading.
    static std::shared_ptr<DUZPath> QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site);
    static std::shared_ptr<DUZPath> getPathWithName(const pf::xml::ElementPtr& element, const std::string& name,
                                                    const std::shared_ptr<QXSite>& site);
    virtual void loadWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site);
    void loadElementAttributes(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site);
    virtual bool loadSubPaths() const { return true; }

    // The stored texts as loaded; the readers evaluate function strings.
    const std::optional<std::string>& storedXPath() const { return xpath_; }
    void setXPath(std::optional<std::string> x) { xpath_ = std::move(x); }
    std::optional<std::string> xpath() const;
    const std::optional<std::string>& storedScope() const { return scope_; }
    void setScope(std::optional<std::string> s) { scope_ = std::move(s); }
    pf::Value scopeValue() const;
    std::optional<std::string> scope() const;
    const std::optional<std::string>& storedValue() const { return value_; }
    void setValue(std::optional<std::string> v) { value_ = std::move(v); }
    bool rh_plain_text() const;
    void setRh_plain_text(bool v) { rhPlainText_ = v; }
    std::optional<std::vector<std::shared_ptr<DUZPath>>> excludeXPaths() const;
    bool isHtmlScope() const;
    bool isJsonScope() const;
    bool isXmlScope() const;

    // Values without a page.
    pf::Value getPathStaticValue() const;
    pf::Value value() const;
    bool boolValue() const;
    pf::Value getPathDefaultValue() const;
    pf::Value extendResult(const pf::Value& value) const;
    pf::Value groupValue() const;
    bool haveSubPath() const;
    std::shared_ptr<DUZPath> getSubPath() const;
    std::optional<pf::Array> getFilterTags() const;
    bool isReverse() const;
    std::optional<std::string> mimeTypeFromId() const;

    void setBeto(const pf::ObjectPtr& beto) override;
    std::shared_ptr<DUZBaseRoot> copyNode() const override;
    std::shared_ptr<DUZPath> copyPath() const;
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);

protected:
    void siteSetTo(const std::shared_ptr<QXSite>& site) override;
    void thisBetoSetTo(const pf::ObjectPtr& object) override;
    void resetPathVariables(const pf::Dictionary& variables) override;
    // Fills a new node of the right class with this path's fields.
    void copyPathInto(DUZPath& copy) const;
    void decodePath(pf::Coder& coder);
    void handContextTo(DUZBaseRoot* part) const;

    std::optional<std::string> xpath_;
    std::optional<std::string> scope_;
    std::optional<std::string> value_;
    bool rhPlainText_ = true;
};

class DUZWrap : public DUZPath {
public:
    DUZWrap() {
        xpathNodesNumber = 0;
        htmlXpathNodesNumber = 0;
    }
    std::string className() const override { return "DUZWrap"; }
    std::vector<std::string> archiveSuperclasses() const override { return {"DUZPath", "DUZBaseRoot"}; }
    static std::shared_ptr<DUZWrap> wrapWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site);
    std::shared_ptr<DUZBaseRoot> copyNode() const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
};

// Path nodes of a path element's `exclude` and `operate` children.
std::optional<std::vector<std::shared_ptr<DUZPath>>> excludePaths(const pf::xml::Node& node, const std::shared_ptr<QXSite>& site);
std::optional<std::vector<std::shared_ptr<DUZPath>>> operatePaths(const pf::xml::Node& node, const std::shared_ptr<QXSite>& site);
std::shared_ptr<DUZPath> subPathFromName(const pf::xml::Node& node, const std::string& name, const std::shared_ptr<QXSite>& site);
std::optional<std::vector<std::shared_ptr<DUZPath>>> subPathListFromName(const pf::xml::Node& node, const std::string& name,
                                                                        const std::shared_ptr<QXSite>& site);

}  // namespace lunvex
