// The source record's site information and its short-key options, the
// bindings to a parser or patch, equality, its single-call stores and the
// sample article of the extraction test.
#include "YWKit/Category/NS_Category/NSString+QXURL.h"
#include "app/feeds/model/QXEModel.h"
#include "app/feeds/model/QXEModelContent.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/site/objects/QXEObject.h"
#include "app/site/plugins/DUZUtils.h"
#include "app/site/rules/DUZRequest.h"
#include "app/update/QXEItem.h"
#include "foundation/url/URL.h"

namespace lunvex {

namespace qx_eitem_site_info_detail {

bool sameText(const OptText& a, const OptText& b) { return a == b; }

pf::Value textValue(const OptText& v) { return v ? pf::Value(*v) : pf::Value(); }

}  // namespace qx_eitem_site_info_detail

pf::Dictionary& QXEItem::autoDefaultSiteInfo() {
    if (!others) others = pf::Dictionary();
    if (!others->get("defaultSiteInfo").isDictionary()) others->set("defaultSiteInfo", pf::Value(pf::Dictionary()));
    return (*others)["defaultSiteInfo"].mutableDictionary();
}

OptInt QXEItem::siteInfoNumber(const std::string& key) const {
    auto info = defaultSiteInfo();
    if (!info) return std::nullopt;
    const pf::Value& v = info->get(key);
    if (!v.isNumber()) return std::nullopt;
    return v.integerValue();
}

OptText QXEItem::siteIcon() const {
    auto text = siteInfoText("icon");
    if (!text || text->empty()) return std::nullopt;
    if (auto url = pf::URL::parse(*text); url && url->scheme()) return url->absoluteString();
    // Not an address as given: the kit's common URL encoding of the text.
    auto encoded = yw::_urlEncode(*text);
    if (encoded && encoded->scheme()) return encoded->absoluteString();
    return std::nullopt;
}

std::int64_t QXEItem::DSIContentType() const {
    if (content_type) return *content_type;
    if (auto type = siteInfoNumber("sitetype")) return *type;
    return 3;
}

std::int64_t QXEItem::DSIScriptType() const {
    if (isSitePatch()) return 20;
    if (isUserPatch()) return 21;
    return 999;
}

void QXEItem::setSiteInfoValue(const char* key, const pf::Value& value, const char* signal) {
    if (value.isNull()) {
        if (others && others->get("defaultSiteInfo").isDictionary())
            (*others)["defaultSiteInfo"].mutableDictionary().remove(key);
    } else {
        autoDefaultSiteInfo().set(key, value);
    }
    setChangedSelectorStr(std::string(signal));
}

void QXEItem::setDSIContentType(OptInt type) {
    content_type = type;
    setSiteInfoValue("sitetype", type ? pf::Value(*type) : pf::Value(), "DSIContentType");
}

void QXEItem::setDSIParserConditionName(OptText name) {
    setSiteInfoValue("parser", qx_eitem_site_info_detail::textValue(name), "DSIParserConditionName");
    if (!objectExist()) return;
    if (auto o = object(); o && o->request()) o->request()->parser = name;
}

void QXEItem::setDSIParserType(OptText name) {
    setSiteInfoValue("parsertype", qx_eitem_site_info_detail::textValue(name), "DSIParserType");
    if (!objectExist()) return;
    if (auto o = object(); o && o->request()) o->request()->type = DUZRequest::getParserType(name);
}

void QXEItem::setDSIParserPatch(OptText name) {
    setSiteInfoValue("patch", qx_eitem_site_info_detail::textValue(name), "DSIParserPatch");
    if (isSitePatch() || isUserPatch()) cleanPatch();
}

void QXEItem::setDSIRequestName(OptText name) {
    setSiteInfoValue("requestName", qx_eitem_site_info_detail::textValue(name), "DSIRequestName");
    if (isSitePatch() || isUserPatch()) cleanPatch();
}

void QXEItem::setDSIRequestUA(OptText agent) {
    setSiteInfoValue("ua", qx_eitem_site_info_detail::textValue(agent), "DSIRequestUA");
    if (!objectExist()) return;
    if (auto o = object(); o && o->request()) o->request()->agent = agent;
}

bool QXEItem::updateRequestUA(QXNewsManager& news, const OptText& agent) {
    if (qx_eitem_site_info_detail::sameText(agent, DSIRequestUA())) return false;
    setDSIRequestUA(agent);
    saveOthersToDb(news);
    return true;
}

void QXEItem::setSiteContentPermaLink(QXNewsManager& news, OptInt value) {
    if (value == siteContentPermaLink()) return;
    setSiteInfoValue("perma", value ? pf::Value(*value) : pf::Value(), "siteContentPermaLink");
    saveOthersToDb(news);
}

void QXEItem::setSiteCheckUpdateContentItem(QXNewsManager& news, OptInt value) {
    if (value == siteCheckUpdateContentItem()) return;
    setSiteInfoValue("checkContent", value ? pf::Value(*value) : pf::Value(), "siteCheckUpdateContentItem");
    saveOthersToDb(news);
}

void QXEItem::addDefaultSiteInfo(const pf::Dictionary& info) {
    auto& mine = autoDefaultSiteInfo();
    for (const auto& [key, value] : info) mine.set(key, value);
    if (!icon)
        if (auto address = siteIcon()) icon = address;
    if (!link) link = siteLink();
}

bool QXEItem::bindToPatch(const OptText& patch) {
    if (!isSitePatch() && !isUserPatch()) return false;
    setDSIParserPatch(patch);
    return true;
}

bool QXEItem::bindToParserConditionName(const OptText& name) {
    if (!isAppParserFeed() && !isSitePatch() && !isUserPatch()) return false;
    setDSIParserConditionName(name);
    return true;
}

bool QXEItem::bindToParserType(std::int64_t type) {
    if (!isAppParserFeed() && !isSitePatch() && !isUserPatch()) return false;
    setDSIParserType(DUZUtils::PARSERTypeDefaultString(type));
    return true;
}

OptText QXEItem::patchPathURL() const {
    auto patch = DSIParserPatch();
    if (!patch || patch->empty()) return std::nullopt;
    return DUZUtils::AppDocLocalPatchParserFilePathURL(patch);
}

OptText QXEItem::othersIconUrl() const {
    if (others) {
        const pf::Value& v = others->get("other_icon");
        if (v.isString()) return v.asString();
    }
    return siteIcon();
}

void QXEItem::setOthersIconUrl(const OptText& address) {
    if (!address) {
        if (others) others->remove("other_icon");
        return;
    }
    if (!others) others = pf::Dictionary();
    others->set("other_icon", pf::Value(*address));
}

bool QXEItem::isAtom() const { return others && others->get("isAtom").boolValue(); }

OptText QXEItem::othersForItemLastPublicDateStr() const {
    if (!others) return std::nullopt;
    const pf::Value& v = others->get("itemPublicDateStr");
    return v.isString() ? OptText(v.asString()) : std::nullopt;
}

bool QXEItem::othersForItemLastReverseOrder() const { return others && others->get("itemReverse").boolValue(); }

void QXEItem::setOthersForItemLastPublicDateStr(const OptText& text) {
    if (!others) others = pf::Dictionary();
    if (text) others->set("itemPublicDateStr", pf::Value(*text));
    else others->remove("itemPublicDateStr");
}

void QXEItem::setOthersForItemLastPublicDate(const OptReal& seconds) {
    if (!others) others = pf::Dictionary();
    if (seconds) others->set("itemPublicDate", pf::Value(*seconds));
    else others->remove("itemPublicDate");
}

void QXEItem::setOthersForItemLastReverseOrder(bool reverse) {
    if (!others) others = pf::Dictionary();
    others->set("itemReverse", pf::Value(reverse));
}

bool QXEItem::isEqual(const pf::Object* other) const {
    if (BTDBItem::isEqual(other)) return true;
    auto* o = dynamic_cast<const QXEItem*>(other);
    if (!o || conftype != o->conftype) return false;
    auto feed = siteFeedUrl();
    return feed && feed == o->siteFeedUrl();
}

OptDateValue QXEItem::uDate() const {
    if (auto date = BTDBItem::uDate()) return date;
    auto seconds = othersForItemLastPublicDate();
    if (seconds && *seconds > 0) return pf::Date{*seconds};
    return std::nullopt;
}

// ---- persistence

bool QXEItem::saveOthersToDb(QXNewsManager& news) { return news.saveItemObjectOthers(*this); }
bool QXEItem::saveToDb(QXNewsManager& news) { return news.synItemToDB(*this) >= 0; }
bool QXEItem::saveLLmaxidToDb(QXNewsManager& news) { return news.setItemObjectListMaxId(*this, llsmaxid, true); }
bool QXEItem::saveNextCountToDb(QXNewsManager& news) {
    return news.setItemObjectListNextCount(*this, nextCount, true);
}
bool QXEItem::saveUpdateInfoToDB(QXNewsManager& news, const pf::Dictionary& info) { return news.synItemRID(rid, info); }

bool QXEItem::saveListFirstModelId(QXNewsManager& news, const OptInt& id) {
    if (id == llsid) return true;
    return news.setItemObjectListFirstId(*this, id, false);
}

bool QXEItem::convertUserPatchToSitePatch(QXNewsManager& news) {
    if (!isUserPatch()) return false;
    return news.setItemObjectConftype(*this, 12);
}

// ---- the sample article

OptText QXEItem::randomAricleUrl(QXNewsManager& news) {
    const OptInt nid = llsmaxid && *llsmaxid > 0 ? llsmaxid : llsid;
    if (nid && *nid > 0)
        if (auto address = news.modeURLFromModelNid(nid)) return address;
    return news.randomModeURLFromModelNid(rid);
}

QXEModelPtr QXEItem::randomAricleModel(QXNewsManager& news) {
    const OptInt nid = llsmaxid && *llsmaxid > 0 ? llsmaxid : llsid;
    if (nid && *nid > 0)
        if (auto model = news.modeFromModelNid(nid)) return model;
    return news.randomModeFromModelNid(rid);
}

std::optional<pf::Dictionary> QXEItem::randomAricleInfo(QXNewsManager& news) {
    auto model = randomAricleModel(news);
    if (!model || !model->webURL() || !model->cacheDBObject()) return std::nullopt;
    auto address = model->cacheDBObject()->dbUrl();
    if (!address) return std::nullopt;
    pf::Dictionary info{{"url", pf::Value(*address)}};
    if (model->contentLength() > 0) {
        if (auto content = news.getContentFromModel(model)) {
            news.synGetContentODataFromDB(*content);
            if (const auto& data = content->odata(); data && !data->empty()) info.set("data", pf::Value(*data));
        }
    }
    return info;
}

}  // namespace lunvex
