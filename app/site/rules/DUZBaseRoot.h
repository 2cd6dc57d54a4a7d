#pragma once
// DUZBaseRoot: the base of every rule node that evaluates rules. It holds the
// evaluation context (site, the object being filled, the object at hand, run
// variables, run name space, free values) and evaluates rule function texts.
#include <memory>
#include <optional>
#include <string>

#include "app/site/rules/QXRunVariables.h"
#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"
#include "foundation/value/Value.h"
#include "foundation/xml/XMLNode.h"

namespace lunvex {

class QXSite;

class DUZBaseRoot : public pf::Object, public pf::Coding {
public:
    DUZBaseRoot() = default;
    ~DUZBaseRoot() override = default;

    std::string className() const override { return "DUZBaseRoot"; }

    // Context.
    std::shared_ptr<QXSite> site() const { return site_.lock(); }
    void setSite(const std::shared_ptr<QXSite>& site);
    pf::ObjectPtr beto() const { return beto_.lock(); }
    virtual void setBeto(const pf::ObjectPtr& beto) { beto_ = beto; }
    // The object at hand; a node that was never given one is its own.
    pf::ObjectPtr thisBeto() const;
    void setThisBeto(const pf::ObjectPtr& object);
    void d_setThisBeto(const pf::ObjectPtr& object);
    QXRunVariables& runVariables() const;
    std::shared_ptr<QXRunVariables> runVariablesPtr() const;
    // Merges entries in; never replaces the node's own dictionary.
    void setRunVariables(const pf::Dictionary& variables);
    pf::Dictionary& others();
    const pf::Dictionary& others() const;
    void setOthers(pf::Dictionary others) { others_ = std::move(others); }
    const std::string& runnamespace() const { return runnamespace_; }
    void setRunnamespace(std::string ns) { runnamespace_ = std::move(ns); }

    // Rule function texts.
    static bool isFunctionString(const pf::Value& value);
    pf::Value pathValueForString(const pf::Value& value) const;
    pf::Value functionValueForString(const std::string& text) const;
    // Hands this node's context to another rule node (site, beto, thisBeto, variables, name space).
    void updateFunctionParam(DUZBaseRoot* target) const;

    // The site's id, for error reports ("" without a site).
    std::string siteIdentifier() const;

    // Copying: a node of the same class with this node's context.
    virtual std::shared_ptr<DUZBaseRoot> copyNode() const;

    void encodeWithCoder(pf::Coder& coder) const override;
    std::vector<std::string> archiveSuperclasses() const override { return {}; }

protected:
    // Hooks (empty here).
    virtual void siteChangedTo(const std::shared_ptr<QXSite>&) {}
    virtual void siteSetTo(const std::shared_ptr<QXSite>&) {}
    virtual void thisBetoChangedTo(const pf::ObjectPtr&) {}
    virtual void thisBetoSetTo(const pf::ObjectPtr&) {}
    virtual void resetPathVariables(const pf::Dictionary&) {}

    // The base part of copying and decoding, for subclasses.
    void copyBaseInto(DUZBaseRoot& copy) const;
    void decodeBase(pf::Coder& coder);

private:
    std::weak_ptr<QXSite> site_;
    bool hasSite_ = false;
    std::weak_ptr<pf::Object> beto_;
    std::weak_ptr<pf::Object> thisBeto_;
    bool thisIsSelf_ = true;
    mutable std::shared_ptr<QXRunVariables> runVariables_;
    mutable std::optional<pf::Dictionary> others_;
    std::string runnamespace_;
};

}  // namespace lunvex
