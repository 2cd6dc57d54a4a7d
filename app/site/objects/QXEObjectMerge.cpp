// Merging, copying, archiving and binding of engine objects.
#include "app/site/objects/QXEObject.h"

#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/center/QXSite.h"
#include "app/site/objects/QXEImageItem.h"
#include "app/site/objects/QXEObjectPage.h"
#include "app/site/rules/DUZPath.h"
#include "app/site/rules/DUZRequest.h"
#include "app/site/rules/QXEXMLObject.h"
#include "app/site/rules/QXEXMLPage.h"
#include "app/site/text/ValueMatching.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace qxe_object_merge_detail {
bool replaces(const QXEObject::Text& v, const QXEObject::Text& old) { return v && ShouldUpdateFrom(pf::Value(*v), old); }
bool makesURL(const QXEObject::Text& v) { return v && yw::URLWithCommonString(*v).has_value(); }

// A variables group of a definition written into a target dictionary.
void applyVariables(const std::shared_ptr<QXEXMLOthers>& group, pf::Dictionary& target) {
    for (const auto& path : group->others) {
        if (!path || !path->name || path->name->empty()) continue;
        pf::Value v = path->value();
        if (!v.isNull())
            target.set(*path->name, v);
        else if (path->force)
            target.remove(*path->name);
    }
}

void applyPage(const std::shared_ptr<QXEXMLPage>& def, QXEObjectPage& page) {
    if (!def) return;
    auto number = [](const std::shared_ptr<DUZPath>& path, std::int64_t& slot) {
        if (!path) return;
        pf::Value v = path->groupValue();
        std::string s = v.isString() ? v.asString() : (v.isNull() ? std::string() : v.description());
        if (!s.empty()) slot = qxeIntegerValue(s);
    };
    number(def->startpage, page.startpage);
    number(def->currentpage, page.currentpage);
    if (def->totalpage) {
        std::int64_t t = -2;
        number(def->totalpage, t);
        if (t != -2) page.setTotalpage(t);
    }
    number(def->itemperpage, page.itemperpage);
    number(def->totalitems, page.totalitems);
    auto req = [](const std::shared_ptr<DUZRequest>& r) { return r ? r->groupRequest() : nullptr; };
    page.setNextpage(req(def->nextpage));
    page.setPrevpage(req(def->prevpage));
    page.setAnypage(req(def->anypage));
}
}  // namespace qxe_object_merge_detail

bool QXEObject::setXMLObject(const std::shared_ptr<QXEXMLObject>& def, const std::shared_ptr<QXSite>& site) {
    namespace d = qxe_object_merge_detail;
    if (!def || !site) return false;
    if (def->objName) setObjName(*def->objName);
    auto oldBeto = def->beto();
    auto oldSite = def->site();
    def->setBeto(weak_from_this().lock());
    def->setSite(site);
    parserPrepareXMLObject(def);
    userInfo_ = def->userInfo();
    if (def->others) {
        for (const auto& group : *def->others) {
            if (!group) continue;
            if (group->scope == "self") {
                d::applyVariables(group, others_);
            }
        }
    }
    auto value = [](const std::shared_ptr<DUZPath>& p) { return p ? p->groupValue() : pf::Value(); };
    const std::vector<std::pair<const char*, std::shared_ptr<DUZPath>>> fields{
        {"vip", def->vip}, {"status", def->status}, {"oid", def->oid}, {"title", def->title}, {"icon", def->icon},
        {"author", def->author}, {"authorid", def->authorid}, {"authorurl", def->authorurl}, {"authorimg", def->authorimg},
        {"desc", def->desc}, {"lastdesc", def->lastdesc}, {"from", def->from}, {"fromurl", def->fromurl},
        {"orignalurl", def->orignalurl}, {"pdate", def->pdate}, {"udate", def->udate}};
    for (const auto& [name, path] : fields) setField(name, value(path));
    auto plain = [&](const std::shared_ptr<DUZPath>& p) -> Text {
        pf::Value v = value(p);
        if (v.isNull()) return std::nullopt;
        return v.isString() ? v.asString() : v.description();
    };
    setAccess(plain(def->access));
    setReply(plain(def->reply));
    const std::vector<std::pair<const char*, std::shared_ptr<DUZPath>>> later{
        {"type", def->type}, {"ctype", def->ctype}, {"subtype", def->subtype}, {"previousoid", def->previousoid},
        {"previoustitle", def->previoustitle}, {"parentoid", def->parentoid}, {"parenttitle", def->parenttitle},
        {"suboid", def->suboid}, {"subtitle", def->subtitle}};
    for (const auto& [name, path] : later) setField(name, value(path));
    if (def->text)
        for (const auto& p : *def->text) appendText(plain(p));
    setRequest(def->request ? def->request->groupRequest() : nullptr);
    setChild_request(def->child_request ? def->child_request->groupRequest() : nullptr);
    d::applyPage(def->page, *page());
    d::applyPage(def->child_page, *child_page());
    std::vector<std::shared_ptr<QXEImageItem>> images;
    if (def->imagesArray) {
        for (const auto& packet : def->imagesArray->images) {
            if (!packet || !packet->src) continue;
            pf::Value s = packet->src->groupValue();
            if (s.isNull()) continue;
            auto item = std::make_shared<QXEImageItem>();
            if (packet->others)
                for (const auto& group : *packet->others)
                    if (group && group->scope == "this") d::applyVariables(group, item->others());
            item->src = s.isString() ? s.asString() : s.description();
            if (packet->video) item->video = plain(packet->video);
            if (!item->URL() && !item->VideoURL()) continue;
            item->desc = plain(packet->desc);
            item->referer = plain(packet->referer);
            item->imagelayout = packet->imagelayoutType();
            images.push_back(item);
        }
    }
    images_ = std::move(images);
    def->setBeto(oldBeto);
    def->setSite(oldSite);
    return true;
}

bool QXEObject::takeRequest(std::shared_ptr<DUZRequest>& mine, const std::shared_ptr<DUZRequest>& theirs) {
    if (!theirs || mine == theirs) return false;
    if (!theirs->url()) return false;
    if (mine && mine->isEqual(*theirs)) return false;
    storeRequest(mine, theirs->copyRequest());
    return true;
}

bool QXEObject::updateRequestFromObj(const QXEObjectPtr& other) { return other && takeRequest(request_, other->request_); }
bool QXEObject::updateChildRequestFromObj(const QXEObjectPtr& other) {
    return other && takeRequest(childRequest_, other->childRequest_);
}

std::int64_t QXEObject::updateFromObject(const QXEObjectPtr& o, bool updatePageInfo, bool useUpFlag) {
    namespace d = qxe_object_merge_detail;
    if (!o || o.get() == this) return 0;
    std::int64_t count = 0;
    auto merge = [&](const char* name, bool needsURL) {
        Text theirs = o->field(name);
        if (d::replaces(theirs, field(name)) && (!needsURL || d::makesURL(theirs))) {
            if (std::string_view(name) == "access" || std::string_view(name) == "reply")
                setPlainField(name, theirs);
            else
                setField(name, pf::Value(*theirs));
            ++count;
        }
    };
    for (const char* n : {"vip", "status", "oid", "title", "author", "authorid", "authorurl", "authorimg", "desc", "lastdesc",
                          "access", "reply", "from"})
        merge(n, false);
    merge("fromurl", true);
    merge("orignalurl", true);
    for (const char* n : {"pdate", "udate", "type", "ctype", "subtype", "previousoid", "previoustitle", "parentoid",
                          "parenttitle", "suboid", "subtitle"})
        merge(n, false);
    for (const auto& [key, value] : o->others_) {
        if (!value.isString()) continue;
        const pf::Value& old = others_.get(key);
        Text oldText = old.isString() ? Text(old.asString()) : Text();
        if (!old.isNull() && !old.isString()) continue;
        if (ShouldUpdateFrom(value, oldText)) {
            others_.set(key, value);
            ++count;
        }
    }
    if (updateRequestFromObj(o)) ++count;
    if (updateChildRequestFromObj(o)) ++count;
    bool imageChanged = false;
    for (const auto& theirs : o->images_) {
        if (!theirs || !theirs->URL()) continue;
        bool found = false;
        for (auto& mine : images_) {
            if (mine->isEqual(*theirs)) {
                found = true;
                if (mine->updateFromObject(theirs) > 0) imageChanged = true;
                break;
            }
        }
        if (!found) {
            images_.push_back(theirs);
            imageChanged = true;
        }
    }
    if (imageChanged) ++count;
    if (updatePageInfo) {
        if (auto n = page()->updateFromObject(o->page()); n > 0) {
            count += n;
            page()->private_updateBeto(weak_from_this().lock());
        }
        if (auto n = child_page()->updateFromObject(o->child_page()); n > 0) {
            count += n;
            child_page()->private_updateBeto(weak_from_this().lock());
        }
    }
    if (o->inlineObjectMaps_) {
        for (const auto& [group, objects] : *o->inlineObjectMaps_) {
            pf::Dictionary& maps = inlineObjectMaps();
            if (pf::Value* mine = maps.find(group); mine && mine->isDictionary()) {
                pf::Dictionary& dict = mine->mutableDictionary();
                for (const auto& [key, value] : objects.asDictionary()) {
                    auto kept = dict.get(key).asObjectOf<QXEObject>();
                    auto fresh = value.asObjectOf<QXEObject>();
                    if (kept && fresh) {
                        count += kept->updateFromObject(fresh, true);
                    } else {
                        dict.set(key, value);
                        ++count;
                    }
                }
            } else if (!objects.asDictionary().empty()) {
                maps.set(group, objects);
                count += static_cast<std::int64_t>(objects.asDictionary().size());
            }
        }
    }
    if (d::replaces(o->text_, text_)) {
        text_ = o->text_;
        textUpdated(!useUpFlag);
        ++count;
    }
    return count;
}

std::int64_t QXEObject::updateFromObjectOthers(const pf::Dictionary& dict) {
    std::int64_t count = 0;
    for (const auto& [key, value] : dict) {
        if (value.isNull()) continue;
        const pf::Value& old = others_.get(key);
        Text oldText = old.isString() ? Text(old.asString()) : Text();
        if (!others_.contains(key) || (old.isString() && ShouldUpdateFrom(value, oldText))) {
            others_.set(key, value);
            ++count;
        }
    }
    return count;
}

void QXEObject::copyInto(QXEObject& c) const {
    c.siteType_ = siteType_;
    c.others_ = others_;
    c.images_ = images_;
    c.userInfo_ = userInfo_;
    if (inlineObjectMaps_) c.inlineObjectMaps_ = *inlineObjectMaps_;
    c.loadingpage = loadingpage;
    c.child_loadingpage = child_loadingpage;
    c.objName_ = objName();
    for (const auto& name : guardedFieldNames()) {
        if (name == "orignalurl") continue;
        Text v = field(name);
        c.setField(name, v ? pf::Value(*v) : pf::Value());
    }
    c.access_ = access_;
    c.reply_ = reply_;
    c.text_ = text_;
    if (request_) c.setRequest(request_->copyRequest());
    if (childRequest_) c.setChild_request(childRequest_->copyRequest());
    if (page_) c.page()->updateFromObject(page_);
    if (childPage_) c.child_page()->updateFromObject(childPage_);
    c.configDownloadRequest = configDownloadRequest;
    c.private_updateBeto();
}

QXEObjectPtr QXEObject::copyObject() const {
    QXEObjectPtr c = makeEmpty();
    copyInto(*c);
    return c;
}

void QXEObject::encodeWithCoder(pf::Coder& c) const {
    auto* self = const_cast<QXEObject*>(this);
    c.encodeInteger(static_cast<std::int64_t>(siteType_), "siteType");
    c.encodeInteger(loadingpage, "loadingpage");
    c.encodeInteger(child_loadingpage, "child_loadingpage");
    c.encodeString(objName(), "objName");
    auto put = [&](const char* key) {
        if (auto v = field(key)) c.encodeString(*v, key);
    };
    for (const char* k : {"vip", "status", "oid", "title", "icon", "author", "authorid", "authorurl", "authorimg", "desc",
                          "lastdesc", "from", "fromurl", "pdate", "udate", "access", "reply", "type", "ctype", "subtype",
                          "previousoid", "previoustitle", "parentoid", "parenttitle", "suboid", "subtitle", "text"})
        put(k);
    c.encodeDictionary(inlineObjectMaps_.value_or(pf::Dictionary{}), "inlineObjectMaps");
    put("orignalurl");
    if (request_) c.encodeObject(request_, "request");
    c.encodeObject(self->page(), "page");
    if (childRequest_) c.encodeObject(childRequest_, "child_request");
    c.encodeObject(self->child_page(), "child_page");
    if (auto json = jsonOthersString()) c.encodeString(*json, "others");
    pf::Array images;
    for (const auto& i : images_) images.push_back(pf::Value(i));
    c.encodeArray(images, "images");
}

void QXEObject::readFromCoder(QXEObject& o, pf::Coder& c) {
    o.siteType_ = static_cast<std::uint64_t>(c.decodeInteger("siteType"));
    o.loadingpage = c.decodeInteger("loadingpage");
    o.child_loadingpage = c.decodeInteger("child_loadingpage");
    if (auto n = c.decodeString("objName")) o.objName_ = *n;
    for (const auto& name : guardedFieldNames())
        if (auto v = c.decodeString(name)) o.setField(name, pf::Value(*v));
    o.access_ = c.decodeString("access");
    o.reply_ = c.decodeString("reply");
    o.text_ = c.decodeString("text");
    if (auto maps = c.decodeDictionaryOfObjects("inlineObjectMaps")) o.inlineObjectMaps_ = *maps;
    o.setRequest(c.decodeObject("request").asObjectOf<DUZRequest>());
    o.setPage(c.decodeObject("page").asObjectOf<QXEObjectPage>());
    o.setChild_request(c.decodeObject("child_request").asObjectOf<DUZRequest>());
    o.setChild_page(c.decodeObject("child_page").asObjectOf<QXEObjectPage>());
    o.setOthersFromJSONString(c.decodeString("others"));
    std::vector<std::shared_ptr<QXEImageItem>> images;
    if (auto list = c.decodeArrayOfObjects("images"))
        for (const auto& v : *list)
            if (auto i = v.asObjectOf<QXEImageItem>()) images.push_back(i);
    o.images_ = std::move(images);
}

pf::ObjectPtr QXEObject::initWithCoder(pf::Coder& c) {
    auto o = std::make_shared<QXEObject>();
    readFromCoder(*o, c);
    o->private_updateBeto();
    return o;
}

std::optional<std::string> QXEObject::jsonOthersString() const {
    if (others_.empty()) return std::nullopt;
    pf::JSONWriteOptions options;
    options.pretty = true;
    return pf::jsonSerialize(pf::Value(others_), options);
}

void QXEObject::setOthersFromJSONString(const std::optional<std::string>& text) {
    others_ = pf::Dictionary{};
    if (!text) return;
    auto v = pf::jsonParse(*text);
    if (v && v->isDictionary()) others_ = v->asDictionary();
}

std::string QXEObject::description() const {
    auto* self = const_cast<QXEObject*>(this);
    std::string s = "基本信息:{";
    auto line = [&](const std::string& k, const std::string& v) { s += "\n\t" + k + " = " + v + ","; };
    line("class", className());
    line("loadingpage", std::to_string(loadingpage));
    for (const char* k : {"vip", "status", "oid", "title", "author", "authorid", "lastdesc", "from", "fromurl", "orignalurl",
                          "pdate", "udate", "access", "reply", "type", "ctype", "subtype", "previousoid", "previoustitle",
                          "parentoid", "parenttitle", "suboid", "subtitle", "text"})
        line(k, field(k).value_or("nil"));
    line("request", request_ ? request_->url().value_or("nil") : "nil");
    line("childrequest", childRequest_ ? childRequest_->url().value_or("nil") : "nil");
    line("others", pf::Value(others_).description());
    line("images", std::to_string(images_.size()));
    s += "}\n";
    s += "页码(page)信息:\n " + self->page()->description() + "\n";
    s += "子码(child_page)信息:\n " + self->child_page()->description() + "\n";
    return s;
}

const pf::ClassSet& engineArchiveClasses();

pf::Data archiveEngineObject(const pf::ObjectPtr& object, pf::ErrorOut error) {
    DUZCenter::Center();  // the classes register with the centre
    return pf::KeyedArchiver::archivedData(pf::Value(object), error);
}

pf::Value unarchiveEngineObject(const pf::Data& data, pf::ErrorOut error) {
    return pf::KeyedUnarchiver::unarchivedObject(engineArchiveClasses(), data, error);
}

}  // namespace lunvex
