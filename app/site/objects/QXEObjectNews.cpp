// Engine objects as news items of the feed records, and their display labels.
#include "app/site/objects/QXEObject.h"

#include <algorithm>
#include <cctype>

#include "YWKit/Category/NS_Category/NSDate+QXDisplay.h"
#include "YWKit/Category/NS_Category/NSObjectExtensions.h"
#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "app/feeds/model/QXEModel.h"
#include "app/feeds/model/QXEModelDb.h"
#include "app/feeds/parser/FeedDate.h"
#include "app/site/objects/QXEImageItem.h"
#include "app/site/rules/DUZRequest.h"
#include "app/site/text/ValueMatching.h"
#include "foundation/defaults/UserDefaults.h"

namespace lunvex {

namespace qxe_object_news_detail {
// Times before this (28 August 2019) are taken for rubbish, not for dates.
constexpr double kEarliestTime = 1567036789.0;

bool nonEmpty(const QXEObject::Text& t) { return t && !t->empty(); }

std::optional<pf::Date> dateFrom(const QXEObject::Text& text, const pf::Value& variable) {
    if (text)
        if (auto d = feeddate::eg_commonDate(*text)) return d;
    if (variable.isNull()) return std::nullopt;
    const double t = variable.doubleValue();
    const double now = pf::Date::now().secondsSince1970;
    if (t > 0 && now >= t && t > kEarliestTime) return pf::Date{t};
    return std::nullopt;
}
}  // namespace qxe_object_news_detail

std::optional<std::string> QXEObject::url_patch(const std::optional<std::string>& text) {
    if (!text) return text;
    auto defaults = pf::UserDefaults::standard();
    auto from = defaults->stringForKey("DUZNewsURLPatchFrom");
    auto to = defaults->stringForKey("DUZNewsURLPatchTo");
    if (!from || from->empty() || !to || text->rfind(*from, 0) != 0) return text;
    std::string out;
    std::size_t pos = 0;
    for (std::size_t hit; (hit = text->find(*from, pos)) != std::string::npos; pos = hit + from->size())
        out += text->substr(pos, hit - pos) + *to;
    return out + text->substr(pos);
}

QXEObject::Text QXEObject::showLeftLabel() const {
    using qxe_object_news_detail::nonEmpty;
    if (nonEmpty(parenttitle_)) return parenttitle_;
    if (nonEmpty(previoustitle_)) return previoustitle_;
    return from_;
}

QXEObject::Text QXEObject::showMiddleLabel() const {
    if (auto d = pv_dateDesString()) return d;
    if (author_) return author_;
    if (!from_ || from_ == showLeftLabel()) return std::nullopt;
    return from_;
}

QXEObject::Text QXEObject::showRightLabel() const {
    using qxe_object_news_detail::nonEmpty;
    if (pv_dateDesString() && author_) return author_;
    if (nonEmpty(reply_) && nonEmpty(access_)) return "回复 " + *reply_ + " 访问 " + *access_;
    if (nonEmpty(reply_)) return "回复 " + *reply_;
    if (nonEmpty(access_)) return "访问 " + *access_;
    if (from_ && from_ != showLeftLabel() && from_ != showMiddleLabel()) return from_;
    return std::nullopt;
}

std::shared_ptr<QXEModel> QXEObject::outNewsItemModelFor(std::int64_t mode) {
    namespace d = qxe_object_news_detail;
    if (objName() != "item") return nullptr;
    auto model = QXEModel::make();
    model->setModelSourceType(0);
    auto db = QXEModelDb::make();
    db->setModeItemType(mode);
    model->setCacheDBObject(db);
    db->setDbTitle(title_);
    db->setDbDownloadDate(pf::Date::now());
    const auto published = d::dateFrom(pdate_, others_.get("pubDateTime"));
    const auto updated = d::dateFrom(udate_, others_.get("updateTime"));
    if (published) {
        db->setDbPdate(yw::ywshowYMDHMString(*published));
        db->setDbPTime(published->secondsSince1970);
        others_.set("pubDateTime", pf::Value(published->secondsSince1970));
        set_pdate(pf::Value(*db->dbPdate()));
    }
    if (updated) {
        db->setDbUpdate(yw::ywshowYMDHMString(*updated));
        db->setDbUTime(updated->secondsSince1970);
        others_.set("updateTime", pf::Value(updated->secondsSince1970));
        set_udate(pf::Value(*db->dbUpdate()));
    }
    if (!db->dbPdate()) db->setDbPdate(d::nonEmpty(pdate_) ? pdate_ : udate_);
    if (!db->dbUpdate()) db->setDbUpdate(udate_);
    db->setDbSubDesc1(showLeftLabel());
    db->setDbSubDesc2(showMiddleLabel());
    db->setDbSubDesc3(showRightLabel());
    db->setDbSource(d::nonEmpty(type_) ? type_ : d::nonEmpty(from_) ? from_ : parenttitle_);
    db->setDbSourceid(oid_);
    db->setContentType(d::nonEmpty(ctype_) ? static_cast<std::uint64_t>(pf::Value(*ctype_).integerValue()) : 3u);
    db->setDbUrl(request_ ? request_->url() : std::nullopt);
    db->setDbReferer(fromurl_);
    db->setDbAccess(access_ ? qxeIntegerValue(*access_) : 0);
    Text referer;
    std::int64_t layout = -1;
    pf::Array list;
    for (const auto& image : images_) {
        if (image->referer) referer = image->referer;
        layout = image->imagelayout;
        if (image->src && image->URL()) {
            list.push_back(pf::Value(*image->src));
            if (layout == 3) break;
        }
    }
    if (!db->dbReferer()) db->setDbReferer(referer);
    if (!list.empty()) db->setDbImages(list);
    db->setDbImageCount(db->dbImages() ? static_cast<std::int64_t>(db->dbImages()->size()) : 0);
    if (desc_) db->setDbDesc(yw::filterAllWarningString(*desc_));
    if (d::nonEmpty(text_)) db->setDbContent(text_);
    if (model->canDBCache()) db->setImageLayoutType(layout < 0 ? 0 : layout);
    const pf::Value& permalink = others_.get("rguidisPermaLink");
    if (permalink.isString() && !others_.get("rguid").isNull()) {
        std::string lower = permalink.asString();
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower == "false") {
            const pf::Value& guid = others_.get("rguid");
            db->setDbGuid(guid.isString() ? guid.asString() : guid.description());
            others_.set("isPermaLink", pf::Value(0));
        }
    }
    pf::Dictionary info = others_;
    const std::pair<const char*, const Text*> extra[] = {
        {"_o_author", &author_},     {"_o_previoustitle", &previoustitle_}, {"_o_parenttitle", &parenttitle_},
        {"_o_subtitle", &subtitle_}, {"_o_lastdesc", &lastdesc_},           {"_o_type", &type_},
        {"_o_ctype", &ctype_},       {"_o_subtype", &subtype_}};
    for (const auto& [key, value] : extra)
        if (*value) info.set(key, pf::Value(**value));
    for (const char* key : {"guid", "link"}) {
        const pf::Value& v = info.get(key);
        if (v.isString()) info.set(key, pf::Value(*url_patch(v.asString())));
    }
    if (!info.empty()) db->setDbOtherinfo(yw::GQXJSONString(pf::Value(info)));
    db->setDbUrl(url_patch(db->dbUrl()));
    db->setDbSourceid(url_patch(db->dbSourceid()));
    db->setDbUUID(db->makeUUID());
    return model;
}

}  // namespace lunvex
