#include "app/site/rules/QXEXMLPage.h"

#include "app/site/rules/DUZCondition.h"
#include "app/site/rules/DUZRequest.h"
#include "app/site/rules/QXEXMLObject.h"
#include "app/site/rules/RuleSupport.h"
#include "app/site/rules/SiteDocument.h"

namespace lunvex {

namespace {
namespace qxe_xml_page_detail {
template <class List, class F>
void eachOf(List& list, F&& f) {
    if (list)
        for (auto& n : *list)
            if (n) f(*n);
}
template <class T, class F>
void eachIn(std::vector<std::shared_ptr<T>>& list, F&& f) {
    for (auto& n : list)
        if (n) f(*n);
}
template <class T>
void copyOne(std::shared_ptr<T>& into, const std::shared_ptr<T>& from) {
    into = from ? std::static_pointer_cast<T>(from->copyNode()) : nullptr;
}
std::shared_ptr<QXEXMLImage> image(const pf::xml::ElementPtr& e, const std::shared_ptr<QXSite>& site) {
    return QXEXMLImage::QXEObjectWithElement(e, site);
}
std::vector<std::shared_ptr<QXEXMLImage>> imagesOf(const pf::xml::Node& node, const std::shared_ptr<QXSite>& site) {
    std::vector<std::shared_ptr<QXEXMLImage>> out;
    if (auto list = elementsForXPath(node, "./image"))
        for (auto& e : *list)
            if (auto i = image(e, site)) out.push_back(i);
    return out;
}
}  // namespace qxe_xml_page_detail
}  // namespace


// ---- page ---------------------------------------------------------------------

std::shared_ptr<QXEXMLPage> QXEXMLPage::QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site) {
    if (!element || rules::lowered(tagName(*element)) != "page") return nullptr;
    auto p = std::make_shared<QXEXMLPage>();
    p->setSite(site);
    enumerateChildren(*element, [&](const pf::xml::ElementPtr& c, std::size_t, bool&) {
        std::string tag = tagName(*c);
        if (tag == "startpage") p->startpage = DUZPath::QXEObjectWithElement(c, site);
        else if (tag == "totalpage") p->totalpage = DUZPath::QXEObjectWithElement(c, site);
        else if (tag == "currentpage") p->currentpage = DUZPath::QXEObjectWithElement(c, site);
        else if (tag == "totalitems") p->totalitems = DUZPath::QXEObjectWithElement(c, site);
        else if (tag == "itemperpage") p->itemperpage = DUZPath::QXEObjectWithElement(c, site);
        else if (tag == "request") {
            std::string n = lunvex::pathName(*c).value_or("");
            std::shared_ptr<DUZRequest>* slot = n == "nextpage"    ? &p->nextpage
                                                : n == "prevpage"  ? &p->prevpage
                                                : n == "anypage"   ? &p->anypage
                                                : n == "replypage" ? &p->replypage
                                                : n == "postpage"  ? &p->postpage
                                                : n == "datapage"  ? &p->datapage
                                                                   : nullptr;
            if (slot) *slot = DUZRequest::requestWithElement(c, site);
        }
    });
    return p;
}

#define LUNVEX_PAGE_FIELDS(F)                                                                                         \
    F(nextpage) F(prevpage) F(anypage) F(replypage) F(postpage) F(datapage) F(currentpage) F(totalpage) F(totalitems) \
        F(itemperpage) F(startpage)

void QXEXMLPage::updatePathBeto(const pf::ObjectPtr& beto) {
#define LUNVEX_F(x) \
    if (x) x->setBeto(beto);
    LUNVEX_PAGE_FIELDS(LUNVEX_F)
#undef LUNVEX_F
}
void QXEXMLPage::updatePathSite(const std::shared_ptr<QXSite>& site) {
#define LUNVEX_F(x) \
    if (x) x->setSite(site);
    LUNVEX_PAGE_FIELDS(LUNVEX_F)
#undef LUNVEX_F
}
void QXEXMLPage::resetPathVariables(const pf::Dictionary& variables) {
#define LUNVEX_F(x) \
    if (x) x->setRunVariables(variables);
    LUNVEX_PAGE_FIELDS(LUNVEX_F)
#undef LUNVEX_F
}
std::shared_ptr<QXEBase> QXEXMLPage::copyNode() const {
    auto c = std::make_shared<QXEXMLPage>();
    copyBaseInto(*c);
#define LUNVEX_F(x) \
    if (x) c->x = std::static_pointer_cast<std::remove_reference_t<decltype(*x)>>(x->copyNode());
    LUNVEX_PAGE_FIELDS(LUNVEX_F)
#undef LUNVEX_F
    return c;
}
#undef LUNVEX_PAGE_FIELDS

// ---- scoped others -------------------------------------------------------------

std::shared_ptr<QXEXMLOthers> QXEXMLOthers::QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site) {
    if (!element || rules::lowered(tagName(*element)) != "scope") return nullptr;
    auto scope = lunvex::pathName(*element);
    std::string lower = rules::lowered(scope.value_or(""));
    if (lower != "this" && lower != "self" && lower != "local" && lower != "global") return nullptr;
    std::vector<std::shared_ptr<DUZPath>> paths;
    enumerateChildren(*element, [&](const pf::xml::ElementPtr& c, std::size_t, bool&) {
        std::shared_ptr<DUZPath> p;
        if (rules::lowered(tagName(*c)) == "src") p = QXEXMLSrc::QXEObjectWithElement(c, site);
        else p = DUZPath::QXEObjectWithElement(c, site);
        if (p) paths.push_back(p);
    });
    if (paths.empty()) return nullptr;
    auto o = std::make_shared<QXEXMLOthers>();
    o->setSite(site);
    o->scope = *scope;
    o->others = std::move(paths);
    return o;
}

void QXEXMLOthers::updatePathBeto(const pf::ObjectPtr& beto) { qxe_xml_page_detail::eachIn(others, [&](auto& n) { n.setBeto(beto); }); }
void QXEXMLOthers::updatePathSite(const std::shared_ptr<QXSite>& site) { qxe_xml_page_detail::eachIn(others, [&](auto& n) { n.setSite(site); }); }
void QXEXMLOthers::resetPathVariables(const pf::Dictionary& v) { qxe_xml_page_detail::eachIn(others, [&](auto& n) { n.setRunVariables(v); }); }
std::shared_ptr<QXEBase> QXEXMLOthers::copyNode() const {
    auto c = std::make_shared<QXEXMLOthers>();
    copyBaseInto(*c);
    c->scope = scope;
    c->others = others;
    return c;
}

std::optional<std::vector<std::shared_ptr<QXEXMLOthers>>> scopedOthers(const pf::xml::Node& element,
                                                                      const std::shared_ptr<QXSite>& site) {
    auto holder = elementForXPath(element, "./others");
    if (!holder) return std::nullopt;
    std::vector<std::shared_ptr<QXEXMLOthers>> out;
    enumerateChildren(*holder, [&](const pf::xml::ElementPtr& c, std::size_t, bool&) {
        if (auto o = QXEXMLOthers::QXEObjectWithElement(c, site)) out.push_back(o);
    });
    if (out.empty()) return std::nullopt;
    return out;
}

// ---- image packets ------------------------------------------------------------

std::shared_ptr<QXEXMLImage> QXEXMLImage::QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site) {
    if (!element || rules::lowered(tagName(*element)) != "image") return nullptr;
    std::shared_ptr<QXEXMLImage> built;
    outSubXMLImagePacket(*element, [&](const pf::xml::ElementPtr& img, const pf::xml::ElementPtr& srcEl,
                                       const pf::xml::ElementPtr& videoEl, const pf::xml::ElementPtr& descEl,
                                       const pf::xml::ElementPtr& refererEl, const pf::xml::ElementPtr& objectEl) {
        auto i = std::make_shared<QXEXMLImage>();
        i->imagelayout.clear();
        // A packet whose only address is a video is taken too: the parser reads such images.
        i->video = QXEXMLSrc::QXEObjectWithElement(videoEl, site);
        if (srcEl) {
            i->imagelayout = attr_imagelayout(*img).value_or("");
            i->src = QXEXMLSrc::QXEObjectWithElement(srcEl, site);
            i->referer = QXEXMLSrc::QXEObjectWithElement(refererEl, site);
            i->desc = DUZPath::QXEObjectWithElement(descEl, site);
        }
        i->videoObject = QXEXMLObject::QXEObjectWithElement(objectEl, site);
        if (!i->src && !i->video && !i->videoObject) return;
        i->setSite(site);
        i->others = scopedOthers(*img, site);
        built = i;
    });
    return built;
}

std::int64_t QXEXMLImage::imagelayoutType() const {
    if (imagelayout.empty()) return 0;
    std::string t = rules::trimmed(imagelayout);
    if (t.size() == 1 && (t[0] >= '1' && t[0] <= '5')) return t[0] - '0';
    if (t == "9") return 9;
    return 0;
}

void QXEXMLImage::updatePathBeto(const pf::ObjectPtr& beto) {
    for (DUZBaseRoot* p : std::initializer_list<DUZBaseRoot*>{src.get(), referer.get(), desc.get(), video.get()})
        if (p) p->setBeto(beto);
    qxe_xml_page_detail::eachOf(others, [&](auto& n) { n.setBeto(beto); });
}
void QXEXMLImage::updatePathSite(const std::shared_ptr<QXSite>& site) {
    qxe_xml_page_detail::eachOf(others, [&](auto& n) { n.setSite(site); });
    for (DUZBaseRoot* p : std::initializer_list<DUZBaseRoot*>{src.get(), referer.get(), desc.get(), video.get()})
        if (p) p->setSite(site);
    if (videoObject) videoObject->setSite(site);
}
void QXEXMLImage::resetPathVariables(const pf::Dictionary& v) {
    qxe_xml_page_detail::eachOf(others, [&](auto& n) { n.setRunVariables(v); });
    for (DUZBaseRoot* p : std::initializer_list<DUZBaseRoot*>{src.get(), referer.get(), desc.get(), video.get()})
        if (p) p->setRunVariables(v);
    if (videoObject) videoObject->setRunVariables(v);
}
std::shared_ptr<QXEBase> QXEXMLImage::copyNode() const {
    auto c = std::make_shared<QXEXMLImage>();
    copyBaseInto(*c);
    auto src1 = [](const std::shared_ptr<QXEXMLSrc>& s) { return s ? std::static_pointer_cast<QXEXMLSrc>(s->copyNode()) : nullptr; };
    c->src = src1(src);
    c->referer = src1(referer);
    c->video = src1(video);
    c->desc = desc ? desc->copyPath() : nullptr;
    c->imagelayout = imagelayout;
    qxe_xml_page_detail::copyOne(c->videoObject, videoObject);
    c->others = others;
    return c;
}

std::shared_ptr<QXEXMLImageArray> QXEXMLImageArray::QXEObjectWithElement(const pf::xml::ElementPtr& element,
                                                                         const std::shared_ptr<QXSite>& site) {
    if (!element) return nullptr;
    auto images = qxe_xml_page_detail::imagesOf(*element, site);
    if (images.empty()) return nullptr;
    auto a = std::make_shared<QXEXMLImageArray>();
    a->setSite(site);
    a->images = std::move(images);
    return a;
}
void QXEXMLImageArray::updatePathBeto(const pf::ObjectPtr& beto) { qxe_xml_page_detail::eachIn(images, [&](auto& n) { n.setBeto(beto); }); }
void QXEXMLImageArray::updatePathSite(const std::shared_ptr<QXSite>& site) { qxe_xml_page_detail::eachIn(images, [&](auto& n) { n.setSite(site); }); }
void QXEXMLImageArray::resetPathVariables(const pf::Dictionary& v) { qxe_xml_page_detail::eachIn(images, [&](auto& n) { n.setRunVariables(v); }); }
std::shared_ptr<QXEBase> QXEXMLImageArray::copyNode() const {
    auto c = std::make_shared<QXEXMLImageArray>();
    copyBaseInto(*c);
    c->images = images;
    return c;
}

// ---- wraps ----------------------------------------------------------------------

void QXEXMWrap::loadWrap(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site) {
    setSite(site);
    if (element && isWrapTag(*element)) {
        wrap = DUZWrap::wrapWithElement(element, site);
        name = lunvex::pathName(*element);
    }
}
std::shared_ptr<QXEXMWrap> QXEXMWrap::QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site) {
    auto w = std::make_shared<QXEXMWrap>();
    w->loadWrap(element, site);
    return w;
}
void QXEXMWrap::copyWrapInto(QXEXMWrap& c) const {
    copyBaseInto(c);
    c.wrap = wrap ? std::static_pointer_cast<DUZWrap>(wrap->copyNode()) : nullptr;
    c.name = name;
}
std::shared_ptr<QXEBase> QXEXMWrap::copyNode() const {
    auto c = std::make_shared<QXEXMWrap>();
    copyWrapInto(*c);
    return c;
}
void QXEXMWrap::updatePathBeto(const pf::ObjectPtr& beto) {
    if (wrap) wrap->setBeto(beto);
}
void QXEXMWrap::updatePathSite(const std::shared_ptr<QXSite>& site) {
    if (wrap) wrap->setSite(site);
}
void QXEXMWrap::resetPathVariables(const pf::Dictionary& v) {
    if (wrap) wrap->setRunVariables(v);
}

std::shared_ptr<QXEXMLImageWrap> QXEXMLImageWrap::QXEObjectWithElement(const pf::xml::ElementPtr& element,
                                                                       const std::shared_ptr<QXSite>& site) {
    if (!element || !isWrapTag(*element) || rules::lowered(lunvex::pathName(*element).value_or("")) != "images") return nullptr;
    auto images = qxe_xml_page_detail::imagesOf(*element, site);
    if (images.empty()) return nullptr;
    auto w = std::make_shared<QXEXMLImageWrap>();
    w->loadWrap(element, site);
    w->images = std::move(images);
    return w;
}
void QXEXMLImageWrap::updatePathBeto(const pf::ObjectPtr& beto) {
    QXEXMWrap::updatePathBeto(beto);
    qxe_xml_page_detail::eachIn(images, [&](auto& n) { n.setBeto(beto); });
}
void QXEXMLImageWrap::updatePathSite(const std::shared_ptr<QXSite>& site) {
    QXEXMWrap::updatePathSite(site);
    qxe_xml_page_detail::eachIn(images, [&](auto& n) { n.setSite(site); });
}
void QXEXMLImageWrap::resetPathVariables(const pf::Dictionary& v) {
    QXEXMWrap::resetPathVariables(v);
    qxe_xml_page_detail::eachIn(images, [&](auto& n) { n.setRunVariables(v); });
}
std::shared_ptr<QXEBase> QXEXMLImageWrap::copyNode() const {
    auto c = std::make_shared<QXEXMLImageWrap>();
    copyWrapInto(*c);
    c->images = images;
    return c;
}

std::shared_ptr<QXEXMLWrapOBJList> QXEXMLWrapOBJList::QXEObjectWithElement(const pf::xml::ElementPtr& element,
                                                                           const std::shared_ptr<QXSite>& site) {
    if (!element || !isWrapTag(*element)) return nullptr;
    auto w = std::make_shared<QXEXMLWrapOBJList>();
    w->loadWrap(element, site);
    if (!w->wrap) return nullptr;
    enumerateChildren(*element, [&](const pf::xml::ElementPtr& c, std::size_t, bool&) {
        std::string tag = rules::lowered(tagName(*c));
        std::shared_ptr<QXEBase> n;
        if (tag == "object") n = QXEXMLObject::QXEObjectWithElement(c, site);
        else if (tag == "wrap") n = QXEXMLWrapOBJList::QXEObjectWithElement(c, site);
        else if (tag == "group") n = QXEXMLGroupWrap::QXEObjectWithElement(c, site);
        if (n) w->outObjectList.push_back(n);
    });
    return w;
}
void QXEXMLWrapOBJList::updatePathBeto(const pf::ObjectPtr& beto) { QXEXMWrap::updatePathBeto(beto); }
void QXEXMLWrapOBJList::updatePathSite(const std::shared_ptr<QXSite>& site) {
    QXEXMWrap::updatePathSite(site);
    qxe_xml_page_detail::eachIn(outObjectList, [&](auto& n) { n.setSite(site); });
}
void QXEXMLWrapOBJList::resetPathVariables(const pf::Dictionary& v) {
    QXEXMWrap::resetPathVariables(v);
    qxe_xml_page_detail::eachIn(outObjectList, [&](auto& n) { n.setRunVariables(v); });
}
std::shared_ptr<QXEBase> QXEXMLWrapOBJList::copyNode() const {
    auto c = std::make_shared<QXEXMLWrapOBJList>();
    copyWrapInto(*c);
    c->outObjectList = outObjectList;
    return c;
}

// ---- groups and outputs ------------------------------------------------------

std::shared_ptr<QXEXMLGroupWrap> QXEXMLGroupWrap::QXEObjectWithElement(const pf::xml::ElementPtr& element,
                                                                       const std::shared_ptr<QXSite>& site) {
    if (!element) return nullptr;
    auto g = std::make_shared<QXEXMLGroupWrap>();
    g->setSite(site);
    if (rules::lowered(tagName(*element)) == "group") g->groupName = lunvex::pathName(*element);
    std::vector<std::shared_ptr<QXEXMLObject>> objects;
    std::vector<std::shared_ptr<QXEXMLWrapOBJList>> wraps;
    enumerateChildren(*element, [&](const pf::xml::ElementPtr& c, std::size_t, bool&) {
        std::string tag = rules::lowered(tagName(*c));
        if (tag == "object") {
            if (auto o = QXEXMLObject::QXEObjectWithElement(c, site)) objects.push_back(o);
        } else if (tag == "wrap") {
            if (auto w = QXEXMLWrapOBJList::QXEObjectWithElement(c, site)) wraps.push_back(w);
        }
    });
    if (objects.empty() && wraps.empty()) return nullptr;
    g->oWraps = std::move(wraps);
    if (!objects.empty()) g->objects = std::move(objects);
    return g;
}
bool QXEXMLGroupWrap::valid() const { return (objects && !objects->empty()) || (oWraps && !oWraps->empty()); }
bool QXEXMLGroupWrap::isSingleObj() const { return objects && !objects->empty() && (!oWraps || oWraps->empty()); }
bool QXEXMLGroupWrap::isGroupObj() const { return objects && !objects->empty() && oWraps && !oWraps->empty(); }
bool QXEXMLGroupWrap::isArrayObj() const { return (!objects || objects->empty()) && oWraps && !oWraps->empty(); }
void QXEXMLGroupWrap::updatePathSite(const std::shared_ptr<QXSite>& site) {
    qxe_xml_page_detail::eachOf(oWraps, [&](auto& n) { n.setSite(site); });
    qxe_xml_page_detail::eachOf(objects, [&](auto& n) { n.setSite(site); });
}
void QXEXMLGroupWrap::resetPathVariables(const pf::Dictionary& v) {
    qxe_xml_page_detail::eachOf(oWraps, [&](auto& n) { n.setRunVariables(v); });
    qxe_xml_page_detail::eachOf(objects, [&](auto& n) { n.setRunVariables(v); });
}
std::shared_ptr<QXEBase> QXEXMLGroupWrap::copyNode() const {
    auto c = std::make_shared<QXEXMLGroupWrap>();
    copyBaseInto(*c);
    c->objects = objects;
    c->oWraps = oWraps;
    c->groupName = groupName;
    c->outName = outName;
    return c;
}

std::shared_ptr<QXEXMLOut> QXEXMLOut::QXEObjectWithElement(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site) {
    if (!element || rules::lowered(tagName(*element)) != "out") return nullptr;
    auto o = std::make_shared<QXEXMLOut>();
    o->setSite(site);
    if (auto n = lunvex::pathName(*element); n && !n->empty()) o->outName = rules::lowered(*n);
    std::vector<std::shared_ptr<QXEXMLGroupWrap>> groups;
    enumerateChildren(*element, [&](const pf::xml::ElementPtr& c, std::size_t, bool&) {
        if (rules::lowered(tagName(*c)) != "group") return;
        if (auto g = QXEXMLGroupWrap::QXEObjectWithElement(c, site)) {
            g->outName = o->outName;
            groups.push_back(g);
        }
    });
    if (!groups.empty()) o->outGroups = std::move(groups);
    return o;
}
void QXEXMLOut::updatePathSite(const std::shared_ptr<QXSite>& site) { qxe_xml_page_detail::eachOf(outGroups, [&](auto& n) { n.setSite(site); }); }
void QXEXMLOut::resetPathVariables(const pf::Dictionary& v) { qxe_xml_page_detail::eachOf(outGroups, [&](auto& n) { n.setRunVariables(v); }); }
std::shared_ptr<QXEBase> QXEXMLOut::copyNode() const {
    auto c = std::make_shared<QXEXMLOut>();
    copyBaseInto(*c);
    c->outGroups = outGroups;
    c->outName = outName;
    return c;
}

std::shared_ptr<QXEXMLOutPaths> QXEXMLOutPaths::QXEObjectWithElement(const pf::xml::ElementPtr& element,
                                                                     const std::shared_ptr<QXSite>& site) {
    if (!element || rules::lowered(tagName(*element)) != "condition") return nullptr;
    std::vector<std::shared_ptr<QXEXMLOut>> outs;
    enumerateChildren(*element, [&](const pf::xml::ElementPtr& c, std::size_t, bool&) {
        if (auto o = QXEXMLOut::QXEObjectWithElement(c, site)) outs.push_back(o);
    });
    if (outs.empty()) return nullptr;
    auto p = std::make_shared<QXEXMLOutPaths>();
    p->setSite(site);
    p->condition = DUZCondition::conditionWithElement(element, site);
    p->xmlOuts = std::move(outs);
    return p;
}
void QXEXMLOutPaths::updatePathSite(const std::shared_ptr<QXSite>& site) {
    if (condition) condition->setSite(site);
    qxe_xml_page_detail::eachIn(xmlOuts, [&](auto& n) { n.setSite(site); });
}
void QXEXMLOutPaths::resetPathVariables(const pf::Dictionary& v) {
    if (condition) condition->setRunVariables(v);
    qxe_xml_page_detail::eachIn(xmlOuts, [&](auto& n) { n.setRunVariables(v); });
}
std::shared_ptr<QXEBase> QXEXMLOutPaths::copyNode() const {
    auto c = std::make_shared<QXEXMLOutPaths>();
    copyBaseInto(*c);
    c->condition = condition ? std::static_pointer_cast<DUZCondition>(condition->copyNode()) : nullptr;
    c->xmlOuts = xmlOuts;
    return c;
}

}  // namespace lunvex
