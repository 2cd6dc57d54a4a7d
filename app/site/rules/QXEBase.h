#pragma once
// The rule model: the tree of definition nodes that a rule document's object,
// parser, page, image, wrap and output elements become. QXEBase holds the
// evaluation context every node carries and hands it down to its children.
// This header holds the base, the URL path and the parser definitions.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/site/rules/DUZPath.h"
#include "app/site/rules/QXRunVariables.h"
#include "foundation/object/Object.h"
#include "foundation/value/Value.h"
#include "foundation/xml/XMLNode.h"

namespace lunvex {

class QXSite;
class QXEXMLOutPaths;

class QXEBase : public pf::Object {
public:
    std::string className() const override { return "QXEBase"; }

    // Context. A repeated beto or site stops at the node that receives it.
    QXRunVariables& runVariables() const;
    pf::ObjectPtr beto() const { return beto_.lock(); }
    std::shared_ptr<QXSite> site() const { return site_.lock(); }
    pf::ObjectPtr thisBeto() const { return thisBeto_.lock(); }
    void setBeto(const pf::ObjectPtr& beto);
    void setSite(const std::shared_ptr<QXSite>& site);
    void setThisBeto(const pf::ObjectPtr& object);
    // Copies the entries in; children hear of it only when something was copied.
    void setRunVariables(const pf::Dictionary& variables);

    // copyWithZone: the context (beto, run variables) then the subclass's fields.
    virtual std::shared_ptr<QXEBase> copyNode() const;

protected:
    virtual void updatePathBeto(const pf::ObjectPtr&) {}
    virtual void updatePathSite(const std::shared_ptr<QXSite>&) {}
    virtual void resetPathVariables(const pf::Dictionary&) {}
    virtual void updatePathThisBeto(const pf::ObjectPtr&) {}
    // The base part of a copy.
    void copyBaseInto(QXEBase& copy) const;

private:
    mutable std::shared_ptr<QXRunVariables> runVariables_;
    std::weak_ptr<pf::Object> beto_;
    std::weak_ptr<QXSite> site_;
    std::weak_ptr<pf::Object> thisBeto_;
};

// A rule path that always denotes a URL.
class QXEXMLSrc : public DUZPath {
public:
    std::string className() const override { return "QXEXMLSrc"; }
    // Only from an element whose tag, lower-cased, is "src".
    static std::shared_ptr<QXEXMLSrc> QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site);
    std::shared_ptr<DUZBaseRoot> copyNode() const override;
};

// The parser definitions: lists of conditional outputs.
class QXEXMLCommonObjects : public QXEBase {
public:
    std::string className() const override { return "QXEXMLCommonObjects"; }
    static std::string classPathName() { return "object"; }
    virtual std::string pathName() const { return classPathName(); }

    std::optional<std::string> name;
    std::optional<std::string> value;
    std::vector<std::shared_ptr<QXEXMLOutPaths>> xmlOuts;

    std::shared_ptr<QXEBase> copyNode() const override;

protected:
    // Steps shared by the inline and common constructors; false when nothing is built.
    bool loadFromElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site);
    void updatePathSite(const std::shared_ptr<QXSite>& site) override;
    void resetPathVariables(const pf::Dictionary& variables) override;
    void copyCommonInto(QXEXMLCommonObjects& copy) const;
};

class QXEXMLInline : public QXEXMLCommonObjects {
public:
    std::string className() const override { return "QXEXMLInline"; }
    static std::string classPathName() { return "inline"; }
    std::string pathName() const override { return classPathName(); }

    static std::shared_ptr<QXEXMLInline> QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site);
    using XPathPredicate = std::function<bool(const std::string& xpath)>;
    bool prepareCheckConditionXPaths(const XPathPredicate& predicate) const;
    std::shared_ptr<QXEXMLInline> getPrepareCheckConditionXPaths(const XPathPredicate& predicate) const;
    void appendInline(const std::shared_ptr<QXEXMLInline>& other);
    std::shared_ptr<QXEBase> copyNode() const override;
};

class QXEXMLGlobal : public QXEXMLCommonObjects {
public:
    std::string className() const override { return "QXEXMLGlobal"; }
    static std::string classPathName() { return "global"; }
    std::string pathName() const override { return classPathName(); }

    // No tag test: the caller hands over the type-named child of parsers:global.
    static std::shared_ptr<QXEXMLGlobal> QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site);
    std::shared_ptr<QXEBase> copyNode() const override;
};

}  // namespace lunvex
