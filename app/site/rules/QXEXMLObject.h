#pragma once
// QXEXMLObject: the definition of one engine object: its field paths,
// requests, pages, image packets and scoped extra paths.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/site/rules/QXEBase.h"

namespace lunvex {

class DUZRequest;
class QXEXMLPage;
class QXEXMLOthers;
class QXEXMLImageArray;
class QXEXMLImageWrap;

class QXEXMLObject : public QXEBase {
public:
    std::string className() const override { return "QXEXMLObject"; }

    std::optional<std::string> objName;
    std::shared_ptr<DUZPath> vip, status, oid, title, icon, author, authorid, authorurl, authorimg, desc, lastdesc, from,
        fromurl, orignalurl, pdate, udate, access, reply;
    std::optional<std::vector<std::shared_ptr<DUZPath>>> text;
    std::shared_ptr<DUZPath> type, ctype, subtype, previousoid, previoustitle, parentoid, parenttitle, suboid, subtitle;
    std::shared_ptr<DUZRequest> request;
    std::shared_ptr<QXEXMLPage> page;
    std::shared_ptr<DUZRequest> child_request;
    std::shared_ptr<QXEXMLPage> child_page;
    std::optional<std::vector<std::shared_ptr<QXEXMLOthers>>> others;
    std::shared_ptr<QXEXMLImageArray> imagesArray;
    std::optional<std::vector<std::shared_ptr<QXEXMLImageWrap>>> imagesWraps;

    // Only from an element whose tag, lower-cased, is "object".
    static std::shared_ptr<QXEXMLObject> QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site);
    pf::Dictionary& userInfo();

    // The 27 single paths in their reading order (null entries for empty fields).
    std::vector<std::shared_ptr<DUZPath>*> singlePathFields();

    std::shared_ptr<QXEBase> copyNode() const override;

protected:
    void updatePathBeto(const pf::ObjectPtr& beto) override;
    void updatePathSite(const std::shared_ptr<QXSite>& site) override;
    void resetPathVariables(const pf::Dictionary& variables) override;

private:
    template <class F>
    void eachChild(F&& f);
    std::optional<pf::Dictionary> userInfo_;
};

}  // namespace lunvex
