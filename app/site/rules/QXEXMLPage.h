#pragma once
// The pieces of the rule model that object and parser definitions contain:
// pages, image packets, image wraps, scoped extra paths, wrap lists, groups,
// outputs and conditional outputs.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/site/rules/QXEBase.h"

namespace lunvex {

class DUZCondition;
class DUZRequest;
class QXEXMLObject;

class QXEXMLPage : public QXEBase {
public:
    std::string className() const override { return "QXEXMLPage"; }
    std::shared_ptr<DUZRequest> nextpage, prevpage, anypage, replypage, postpage, datapage;
    std::shared_ptr<DUZPath> currentpage, totalpage, totalitems, itemperpage, startpage;

    static std::shared_ptr<QXEXMLPage> QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site);
    std::shared_ptr<QXEBase> copyNode() const override;

protected:
    void updatePathBeto(const pf::ObjectPtr& beto) override;
    void updatePathSite(const std::shared_ptr<QXSite>& site) override;
    void resetPathVariables(const pf::Dictionary& variables) override;
};

class QXEXMLOthers : public QXEBase {
public:
    std::string className() const override { return "QXEXMLOthers"; }
    std::string scope;
    std::vector<std::shared_ptr<DUZPath>> others;

    static std::shared_ptr<QXEXMLOthers> QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site);
    std::shared_ptr<QXEBase> copyNode() const override;

protected:
    void updatePathBeto(const pf::ObjectPtr& beto) override;
    void updatePathSite(const std::shared_ptr<QXSite>& site) override;
    void resetPathVariables(const pf::Dictionary& variables) override;
};

// The scoped-others reading of an element: its first "./others" child's element children.
std::optional<std::vector<std::shared_ptr<QXEXMLOthers>>> scopedOthers(const pf::xml::Node& element,
                                                                      const std::shared_ptr<QXSite>& site);

class QXEXMLImage : public QXEBase {
public:
    std::string className() const override { return "QXEXMLImage"; }
    std::shared_ptr<QXEXMLSrc> src, referer, video;
    std::shared_ptr<DUZPath> desc;
    std::string imagelayout = "0";
    std::optional<std::vector<std::shared_ptr<QXEXMLOthers>>> others;
    std::shared_ptr<QXEXMLObject> videoObject;

    static std::shared_ptr<QXEXMLImage> QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site);
    std::int64_t imagelayoutType() const;
    std::shared_ptr<QXEBase> copyNode() const override;

protected:
    void updatePathBeto(const pf::ObjectPtr& beto) override;
    void updatePathSite(const std::shared_ptr<QXSite>& site) override;
    void resetPathVariables(const pf::Dictionary& variables) override;
};

class QXEXMLImageArray : public QXEBase {
public:
    std::string className() const override { return "QXEXMLImageArray"; }
    std::vector<std::shared_ptr<QXEXMLImage>> images;

    static std::shared_ptr<QXEXMLImageArray> QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site);
    std::shared_ptr<QXEBase> copyNode() const override;

protected:
    void updatePathBeto(const pf::ObjectPtr& beto) override;
    void updatePathSite(const std::shared_ptr<QXSite>& site) override;
    void resetPathVariables(const pf::Dictionary& variables) override;
};

class QXEXMWrap : public QXEBase {
public:
    std::string className() const override { return "QXEXMWrap"; }
    std::shared_ptr<DUZWrap> wrap;
    std::optional<std::string> name;

    // A bare node for a non-wrap element; the subclasses refuse that.
    static std::shared_ptr<QXEXMWrap> QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site);
    std::shared_ptr<QXEBase> copyNode() const override;

protected:
    void loadWrap(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site);
    void copyWrapInto(QXEXMWrap& copy) const;
    void updatePathBeto(const pf::ObjectPtr& beto) override;
    void updatePathSite(const std::shared_ptr<QXSite>& site) override;
    void resetPathVariables(const pf::Dictionary& variables) override;
};

class QXEXMLImageWrap : public QXEXMWrap {
public:
    std::string className() const override { return "QXEXMLImageWrap"; }
    std::vector<std::shared_ptr<QXEXMLImage>> images;

    static std::shared_ptr<QXEXMLImageWrap> QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site);
    std::shared_ptr<QXEBase> copyNode() const override;

protected:
    void updatePathBeto(const pf::ObjectPtr& beto) override;
    void updatePathSite(const std::shared_ptr<QXSite>& site) override;
    void resetPathVariables(const pf::Dictionary& variables) override;
};

class QXEXMLGroupWrap;

class QXEXMLWrapOBJList : public QXEXMWrap {
public:
    std::string className() const override { return "QXEXMLWrapOBJList"; }
    // Object definitions, nested wrap lists and group wraps, in document order.
    std::vector<std::shared_ptr<QXEBase>> outObjectList;

    static std::shared_ptr<QXEXMLWrapOBJList> QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site);
    std::shared_ptr<QXEBase> copyNode() const override;

protected:
    void updatePathBeto(const pf::ObjectPtr& beto) override;
    void updatePathSite(const std::shared_ptr<QXSite>& site) override;
    void resetPathVariables(const pf::Dictionary& variables) override;
};

class QXEXMLGroupWrap : public QXEBase {
public:
    std::string className() const override { return "QXEXMLGroupWrap"; }
    std::optional<std::vector<std::shared_ptr<QXEXMLObject>>> objects;
    std::optional<std::vector<std::shared_ptr<QXEXMLWrapOBJList>>> oWraps;
    std::optional<std::string> groupName;
    std::optional<std::string> outName;

    static std::shared_ptr<QXEXMLGroupWrap> QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site);
    bool isGroup() const { return groupName.has_value(); }
    bool valid() const;
    bool isSingleObj() const;
    bool isGroupObj() const;
    bool isArrayObj() const;
    std::shared_ptr<QXEBase> copyNode() const override;

protected:
    void updatePathSite(const std::shared_ptr<QXSite>& site) override;
    void resetPathVariables(const pf::Dictionary& variables) override;
};

class QXEXMLOut : public QXEBase {
public:
    std::string className() const override { return "QXEXMLOut"; }
    std::optional<std::vector<std::shared_ptr<QXEXMLGroupWrap>>> outGroups;
    std::optional<std::string> outName;

    static std::shared_ptr<QXEXMLOut> QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site);
    std::shared_ptr<QXEBase> copyNode() const override;

protected:
    void updatePathSite(const std::shared_ptr<QXSite>& site) override;
    void resetPathVariables(const pf::Dictionary& variables) override;
};

class QXEXMLOutPaths : public QXEBase {
public:
    std::string className() const override { return "QXEXMLOutPaths"; }
    std::shared_ptr<DUZCondition> condition;
    std::vector<std::shared_ptr<QXEXMLOut>> xmlOuts;

    static std::shared_ptr<QXEXMLOutPaths> QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site);
    std::shared_ptr<QXEBase> copyNode() const override;

protected:
    void updatePathSite(const std::shared_ptr<QXSite>& site) override;
    void resetPathVariables(const pf::Dictionary& variables) override;
};

}  // namespace lunvex
