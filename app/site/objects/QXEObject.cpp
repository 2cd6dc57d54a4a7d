#include "app/site/objects/QXEObject.h"

#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/center/QXSite.h"
#include "app/site/objects/QXEImageItem.h"
#include "app/site/objects/QXEObjectPage.h"
#include "app/site/rules/DUZRequest.h"
#include "app/site/text/PlainText.h"
#include "app/site/text/ValueMatching.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace qxe_object_detail {
bool shouldReplace(const pf::Value& v, const QXEObject::Text& old) { return v.isString() && ShouldUpdateFrom(v, old); }
bool shouldReplace(const QXEObject::Text& v, const QXEObject::Text& old) { return v && ShouldUpdateFrom(pf::Value(*v), old); }
}  // namespace qxe_object_detail

QXEObject::QXEObject() = default;

QXEObject::~QXEObject() {
    if (request_) request_->setBeto(nullptr);
    if (childRequest_) childRequest_->setBeto(nullptr);
    if (page_) page_->cleanBeto();
    if (childPage_) childPage_->cleanBeto();
}

QXEObjectPtr QXEObject::initWithName(const std::string& name) {
    auto o = std::make_shared<QXEObject>();
    o->setObjName(name.empty() ? OBJName() : name);
    o->setPage(std::make_shared<QXEObjectPage>());
    o->setChild_page(std::make_shared<QXEObjectPage>());
    return o;
}

QXEObjectPtr QXEObject::initWithXMLObject(const std::shared_ptr<QXEXMLObject>& definition, const std::shared_ptr<QXSite>& site) {
    if (!definition || !site) return nullptr;
    auto o = initWithName("");
    return o->setXMLObject(definition, site) ? o : nullptr;
}

const std::vector<std::string>& QXEObject::guardedFieldNames() {
    static const std::vector<std::string> names{"vip", "status", "oid", "title", "icon", "author", "authorid", "authorurl",
                                                "authorimg", "desc", "lastdesc", "from", "fromurl", "orignalurl", "pdate",
                                                "udate", "type", "ctype", "subtype", "previousoid", "previoustitle",
                                                "parentoid", "parenttitle", "suboid", "subtitle"};
    return names;
}

QXEObject::Text* QXEObject::slot(const std::string& n) {
    static const std::vector<Text QXEObject::*> members{
        &QXEObject::vip_, &QXEObject::status_, &QXEObject::oid_, &QXEObject::title_, &QXEObject::icon_,
        &QXEObject::author_, &QXEObject::authorid_, &QXEObject::authorurl_, &QXEObject::authorimg_, &QXEObject::desc_,
        &QXEObject::lastdesc_, &QXEObject::from_, &QXEObject::fromurl_, &QXEObject::orignalurl_, &QXEObject::pdate_,
        &QXEObject::udate_, &QXEObject::type_, &QXEObject::ctype_, &QXEObject::subtype_, &QXEObject::previousoid_,
        &QXEObject::previoustitle_, &QXEObject::parentoid_, &QXEObject::parenttitle_, &QXEObject::suboid_,
        &QXEObject::subtitle_};
    const auto& names = guardedFieldNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == n) return &(this->*members[i]);
    if (n == "access") return &access_;
    if (n == "reply") return &reply_;
    if (n == "text") return &text_;
    return nullptr;
}

QXEObject::Text QXEObject::field(const std::string& name) const {
    auto* s = const_cast<QXEObject*>(this)->slot(name);
    return s ? *s : Text();
}

void QXEObject::setField(const std::string& name, const pf::Value& value) {
    Text* s = slot(name);
    if (!s) return;
    pf::Value v = setParserVar(name, value);
    if (qxe_object_detail::shouldReplace(v, *s)) *s = v.asString();
}

void QXEObject::setPlainField(const std::string& name, const Text& value) {
    if (Text* s = slot(name)) *s = value;
}

std::string QXEObject::objName() const {
    if (!objName_) const_cast<QXEObject*>(this)->objName_ = classOBJName();
    return *objName_;
}

pf::Dictionary& QXEObject::inlineObjectMaps() {
    if (!inlineObjectMaps_) inlineObjectMaps_ = pf::Dictionary{};
    return *inlineObjectMaps_;
}

pf::Dictionary& QXEObject::textMap() {
    pf::Dictionary& maps = inlineObjectMaps();
    if (!maps.get("text").isDictionary()) maps.set("text", pf::Value(pf::Dictionary{}));
    return maps.find("text")->mutableDictionary();
}

std::vector<QXEObjectPtr> QXEObject::textDepends() {
    std::vector<QXEObjectPtr> out;
    for (const auto& [key, value] : textMap())
        if (auto o = value.asObjectOf<QXEObject>()) out.push_back(o->copyObject());
    return out;
}

void QXEObject::appendText(const Text& text, const std::vector<QXEObjectPtr>& depends) {
    if (!text || text->empty()) return;
    pf::Value t = setParserVar("text", pf::Value(*text));
    if (!text_) {
        if (t.isString()) text_ = t.asString();
        textMap() = pf::Dictionary{};
    } else if (t.isString()) {
        text_ = sitetext::appendSTextContentString(*text_, t.asString());
    }
    for (const auto& d : depends) {
        if (!d || !d->oid()) continue;
        pf::Dictionary& map = textMap();
        if (auto kept = map.get(*d->oid()).asObjectOf<QXEObject>())
            kept->updateFromObject(d, true);
        else
            map.set(*d->oid(), pf::Value(d));
    }
}

void QXEObject::addImage(const std::shared_ptr<QXEImageItem>& item) {
    if (item && (item->URL() || item->VideoURL())) images_.push_back(item);
}

bool QXEObject::addImageCoverModal(const std::shared_ptr<QXEImageItem>& item) {
    if (!item) return false;
    auto url = item->URL();
    if (!url) return false;
    for (auto& image : images_) {
        auto mine = image->URL();
        if (mine && mine->path() == url->path()) {
            image->updateFromObject(item);
            return true;
        }
    }
    images_.push_back(item);
    return true;
}

void QXEObject::setImageLayout(std::int64_t layout) {
    if (layout >= 0 && !images_.empty()) images_.front()->imagelayout = layout;
}

std::optional<std::string> QXEObject::imageURLAtIndex(std::int64_t index, std::int64_t* layout) const {
    if (index < 0 || index >= static_cast<std::int64_t>(images_.size())) return std::nullopt;
    const auto& image = images_[static_cast<std::size_t>(index)];
    auto url = image->URL();
    if (!url) return std::nullopt;
    if (layout) *layout = image->imagelayout;
    return url->absoluteString();
}

void QXEObject::storeRequest(std::shared_ptr<DUZRequest>& slot, const std::shared_ptr<DUZRequest>& r) {
    std::shared_ptr<QXSite> oldSite = slot ? slot->site() : nullptr;
    if (r != slot) {
        slot = r;
        if (slot && oldSite && !slot->site()) slot->setSite(oldSite);
    }
    if (slot && slot->beto().get() != this) slot->setBeto(weak_from_this().lock());
}

void QXEObject::installHook(QXEObjectPage& page, bool onlyWhenDifferent) {
    std::weak_ptr<pf::Object> weak = weak_from_this();
    page.setPrivateRequestChanged([weak, onlyWhenDifferent](const std::shared_ptr<DUZRequest>& r) {
        if (!r) return;
        auto self = weak.lock();
        if (onlyWhenDifferent && r->beto() == self) return;
        r->setBeto(self);
    });
}

const std::shared_ptr<QXEObjectPage>& QXEObject::page() {
    if (!page_) {
        page_ = std::make_shared<QXEObjectPage>();
        page_->private_updateBeto(weak_from_this().lock());
        installHook(*page_, false);
    }
    return page_;
}

const std::shared_ptr<QXEObjectPage>& QXEObject::child_page() {
    if (!childPage_) {
        childPage_ = std::make_shared<QXEObjectPage>();
        installHook(*childPage_, false);
    }
    return childPage_;
}

void QXEObject::storePage(std::shared_ptr<QXEObjectPage>& slot, const std::shared_ptr<QXEObjectPage>& p) {
    if (p == slot) return;
    slot = p;
    if (!slot) return;
    slot->private_updateBeto(weak_from_this().lock());
    installHook(*slot, true);
}

std::int64_t QXEObject::firstPageOfSite() const {
    auto s = site();
    return s && s->pageStartFromZero() ? 0 : 1;
}

std::int64_t QXEObject::currentpage() {
    auto& p = page();
    if (p->currentpage >= 0) return p->currentpage;
    if (p->startpage >= 0) return p->startpage;
    return firstPageOfSite();
}
std::int64_t QXEObject::startpage() {
    auto& p = page();
    return p->startpage >= 0 ? p->startpage : firstPageOfSite();
}
std::int64_t QXEObject::totalpage() {
    const std::int64_t t = page()->totalpage();
    return t > 0 ? t : 1;
}
std::int64_t QXEObject::totalitems() { return std::max<std::int64_t>(page()->totalitems, 0); }
std::int64_t QXEObject::itemperpage() { return std::max<std::int64_t>(page()->itemperpage, 0); }

bool QXEObject::isEqual(const QXEObject& other) const {
    if (&other == this) return true;
    // One-sided across classes: the other must be of this class or below it.
    if (!acceptsKind(other)) return false;
    if (!other.oid_ || other.oid_->empty()) return false;
    return oid_ && *oid_ == *other.oid_;
}

void QXEObject::private_updateBeto() {
    auto self = weak_from_this().lock();
    if (request_) request_->setBeto(self);
    if (childRequest_) childRequest_->setBeto(self);
    page()->private_updateBeto(self);
    child_page()->private_updateBeto(self);
}

void QXEObject::updateSite(const std::shared_ptr<QXSite>& site) {
    if (request_) request_->setSite(site);
    if (childRequest_) childRequest_->setSite(site);
    page()->updateSite(site);
    child_page()->updateSite(site);
    if (inlineObjectMaps_)
        for (const auto& [group, objects] : *inlineObjectMaps_)
            for (const auto& [key, value] : objects.asDictionary())
                if (auto o = value.asObjectOf<QXEObject>()) o->updateSite(site);
    for (auto& image : images_) image->updateSite(site);
}

std::shared_ptr<QXSite> QXEObject::site() const {
    if (request_ && request_->site()) return request_->site();
    if (childRequest_ && childRequest_->site()) return childRequest_->site();
    if (page_ && page_->site()) return page_->site();
    if (childPage_ && childPage_->site()) return childPage_->site();
    return nullptr;
}

pf::Value QXEObject::valueForKey(const std::string& key) const {
    if (auto* s = const_cast<QXEObject*>(this)->slot(key)) return *s ? pf::Value(**s) : pf::Value();
    auto* self = const_cast<QXEObject*>(this);
    if (key == "objName") return pf::Value(objName());
    if (key == "siteType") return pf::Value(static_cast<std::int64_t>(siteType_));
    if (key == "loadingpage") return pf::Value(loadingpage);
    if (key == "child_loadingpage") return pf::Value(child_loadingpage);
    if (key == "others") return pf::Value(others_);
    if (key == "userInfo") return pf::Value(userInfo_);
    if (key == "inlineObjectMaps") return inlineObjectMaps_ ? pf::Value(*inlineObjectMaps_) : pf::Value();
    if (key == "request") return pf::Value(request_);
    if (key == "child_request") return pf::Value(childRequest_);
    if (key == "page") return pf::Value(self->page());
    if (key == "child_page") return pf::Value(self->child_page());
    if (key == "site") return pf::Value(site());
    if (key == "currentpage") return pf::Value(self->currentpage());
    if (key == "startpage") return pf::Value(self->startpage());
    if (key == "totalpage") return pf::Value(self->totalpage());
    if (key == "totalitems") return pf::Value(self->totalitems());
    if (key == "itemperpage") return pf::Value(self->itemperpage());
    return pf::Object::valueForKey(key);
}

}  // namespace lunvex
