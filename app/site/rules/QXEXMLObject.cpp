#include "app/site/rules/QXEXMLObject.h"

#include "app/site/rules/DUZRequest.h"
#include "app/site/rules/QXEXMLPage.h"
#include "app/site/rules/RuleSupport.h"
#include "app/site/rules/SiteDocument.h"

namespace lunvex {

namespace {
namespace qxe_xml_object_detail {
// A request child without a name attribute.
pf::xml::ElementPtr unnamedRequest(const pf::xml::Node& node) {
    pf::xml::ElementPtr found;
    enumerateChildren(node, [&](const pf::xml::ElementPtr& e, std::size_t, bool& stop) {
        if (e->name() == "request" && !rules::attr(e, "name")) {
            found = e;
            stop = true;
        }
    });
    return found;
}
}  // namespace qxe_xml_object_detail
}  // namespace

std::vector<std::shared_ptr<DUZPath>*> QXEXMLObject::singlePathFields() {
    return {&vip,     &status,  &oid,    &title,      &icon,       &author,        &authorid,  &authorurl,
            &authorimg, &desc,  &lastdesc, &from,     &fromurl,    &orignalurl,    &pdate,     &udate,
            &access,  &reply,   &type,   &ctype,      &subtype,    &previousoid,   &previoustitle,
            &parentoid, &parenttitle, &suboid, &subtitle};
}

std::shared_ptr<QXEXMLObject> QXEXMLObject::QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site) {
    if (!element || rules::lowered(tagName(*element)) != "object") return nullptr;
    auto d = std::make_shared<QXEXMLObject>();
    d->setSite(site);
    const auto& e = *element;
    d->objName = lunvex::pathName(e);
    d->others = scopedOthers(e, site);
    static const char* const kNames[] = {"vip",     "status",  "oid",      "title",     "icon",       "author",   "authorid",
                                         "authorurl", "authorimg", "desc", "lastdesc",  "from",       "fromurl",  "orignalurl",
                                         "pdate",   "udate",   "access",   "reply",     "type",       "ctype",    "subtype",
                                         "previousoid", "previoustitle", "parentoid", "parenttitle", "suboid", "subtitle"};
    auto fields = d->singlePathFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        *fields[i] = subPathFromName(e, kNames[i], site);
        if (i == 17) d->text = subPathListFromName(e, "text", site);  // text is read after reply
    }
    for (auto* url : {&d->icon, &d->authorimg, &d->fromurl, &d->orignalurl})
        if (*url) (*url)->isUrl = true;
    d->request = DUZRequest::requestWithElement(qxe_xml_object_detail::unnamedRequest(e), site);
    d->child_request = DUZRequest::requestWithElement(subNode(e, "request", "child_request", true), site);
    d->page = QXEXMLPage::QXEObjectWithElement(elementForXPath(e, "./page"), site);
    d->child_page = QXEXMLPage::QXEObjectWithElement(elementForXPath(e, "./page:child_page"), site);
    d->imagesArray = QXEXMLImageArray::QXEObjectWithElement(element, site);
    if (auto wraps = elementsForXPath(e, "./wrap:images")) {
        std::vector<std::shared_ptr<QXEXMLImageWrap>> list;
        for (auto& w : *wraps)
            if (auto iw = QXEXMLImageWrap::QXEObjectWithElement(w, site)) list.push_back(iw);
        if (!list.empty()) d->imagesWraps = std::move(list);
    }
    d->setBeto(d);
    return d;
}

pf::Dictionary& QXEXMLObject::userInfo() {
    if (!userInfo_) userInfo_.emplace();
    return *userInfo_;
}

template <class F>
void QXEXMLObject::eachChild(F&& f) {
    if (others)
        for (auto& o : *others) f(*o);
    for (auto* p : singlePathFields())
        if (*p) f(**p);
    if (text)
        for (auto& t : *text) f(*t);
    if (request) f(*request);
    if (child_request) f(*child_request);
    if (page) f(*page);
    if (child_page) f(*child_page);
    if (imagesArray) f(*imagesArray);
    if (imagesWraps)
        for (auto& w : *imagesWraps) f(*w);
}

void QXEXMLObject::updatePathBeto(const pf::ObjectPtr& beto) {
    eachChild([&](auto& n) { n.setBeto(beto); });
}
void QXEXMLObject::updatePathSite(const std::shared_ptr<QXSite>& site) {
    eachChild([&](auto& n) { n.setSite(site); });
}
void QXEXMLObject::resetPathVariables(const pf::Dictionary& variables) {
    eachChild([&](auto& n) { n.setRunVariables(variables); });
}

std::shared_ptr<QXEBase> QXEXMLObject::copyNode() const {
    auto c = std::make_shared<QXEXMLObject>();
    copyBaseInto(*c);
    c->objName = objName;
    auto self = const_cast<QXEXMLObject*>(this)->singlePathFields();
    auto theirs = c->singlePathFields();
    for (std::size_t i = 0; i < self.size(); ++i)
        if (*self[i]) *theirs[i] = (*self[i])->copyPath();
    c->text = text;
    c->request = request ? request->copyRequest() : nullptr;
    c->child_request = child_request ? child_request->copyRequest() : nullptr;
    c->page = page ? std::static_pointer_cast<QXEXMLPage>(page->copyNode()) : nullptr;
    c->child_page = child_page ? std::static_pointer_cast<QXEXMLPage>(child_page->copyNode()) : nullptr;
    c->others = others;
    c->imagesArray = imagesArray ? std::static_pointer_cast<QXEXMLImageArray>(imagesArray->copyNode()) : nullptr;
    c->imagesWraps = imagesWraps;
    c->userInfo_ = userInfo_ ? userInfo_ : std::optional<pf::Dictionary>(pf::Dictionary());
    return c;
}

}  // namespace lunvex
