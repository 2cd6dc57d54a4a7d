// Article rows of data.db: the batch save of a feed, the row insert and
// updates, the body store used by the save, and the article map with the row
// conversion.
#include <algorithm>
#include <set>

#include "app/feeds/newsdb/QXERunDetection.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/feeds/newsdb/QXNewsSpotlight.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"
#include "foundation/text/Utf16.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace news_articles_detail {

constexpr std::size_t kBatchSize = 100;

pf::Value opt(const OptText& v) { return v ? pf::Value(*v) : pf::Value(); }
pf::Value opt(const OptInt& v) { return v ? pf::Value(static_cast<long long>(*v)) : pf::Value(); }
pf::Value optOr(const OptInt& v, std::int64_t d) { return pf::Value(static_cast<long long>(v.value_or(d))); }
pf::Value optOr(const OptReal& v, double d) { return pf::Value(v.value_or(d)); }
pf::Value dateOr(const std::optional<pf::Date>& v, double d) { return pf::Value(v ? v->secondsSince1970 : d); }

// The identity of a feed article: its source id and uuid.
std::optional<std::pair<std::int64_t, std::string>> identity(const QXEModelPtr& m) {
    if (!m || !m->cacheDBObject()) return std::nullopt;
    auto& row = *m->cacheDBObject();
    auto uuid = row.dbUUID() ? row.dbUUID() : row.makeUUID();
    if (!row.dbIfid() || !uuid) return std::nullopt;
    return std::make_pair(*row.dbIfid(), *uuid);
}

// Fills a stored row from the current result row (the article map's rules).
void applyRow(QXEModel& model, QXEModelDb& r, const pf::sql::ResultSet& rs) {
    auto text = [&](const char* c) { return rs.optionalString(c); };
    auto number = [&](const char* c) -> OptInt {
        auto n = rs.numberForColumnName(c);
        return n ? OptInt(n->integerValue()) : std::nullopt;
    };
    auto seconds = [&](const char* c) -> std::optional<double> {
        double v = rs.real(c);
        return v > 1000.0 ? std::optional<double>(v) : std::nullopt;
    };
    auto date = [&](const char* c) -> std::optional<pf::Date> {
        auto s = seconds(c);
        return s ? std::optional<pf::Date>(pf::Date{*s}) : std::nullopt;
    };
    r.setDbUrl(text("url"));
    r.setDbTitle(text("title"));
    r.setDbReferer(text("referer"));
    auto desc = text("desc");
    r.setDbDesc(desc && *desc == "becnil" ? std::nullopt : desc);
    r.setDbSource(text("source"));
    r.setDbSourceid(text("sourceid"));
    if (auto images = text("images")) {
        auto v = pf::jsonParse(*images);
        r.setDbImages(v && v->isArray() ? OptArray(v->asArray()) : std::nullopt);
    }
    r.setDbImageCount(number("image_count"));
    r.setDbPdate(text("pdate"));
    r.setDbUpdate(text("updatestr"));
    if (auto s = seconds("ptime")) r.setDbPTime(*s);
    if (auto s = seconds("uptime")) r.setDbUTime(*s);
    if (auto d = date("ddate")) r.setDbDownloadDate(*d);
    if (auto d = date("cdate")) r.setDbCdate(*d);
    if (auto d = date("udate")) r.setDbUdate(*d);
    r.setDbSubDesc1(text("subDesc1"));
    r.setDbSubDesc2(text("subDesc2"));
    r.setDbSubDesc3(text("subDesc3"));
    r.setDbType(number("type"));
    r.setDbDisable(number("disable"));
    r.setDbDel(number("del"));
    if (auto d = date("deltime")) r.setDbDelTime(*d);
    if (!rs.isNull("ifid")) r.setDbIfid(number("ifid"));
    if (!rs.isNull("ifgid")) r.setDbIfgid(number("ifgid"));
    if (!rs.isNull("ifcateid")) r.setDbIfcateid(number("ifcateid"));
    if (!rs.isNull("ifcontentid")) r.setDbIfcontentid(number("ifcontentid"));
    if (!rs.isNull("contentLen")) r.setDbcontentLen(number("contentLen"));
    r.setDbReveal(number("reveal"));
    r.setDbAccess(number("access"));
    if (auto d = date("lastread")) r.setDbLastread(*d);
    if (!rs.isNull("otherinfo")) r.setDbOtherinfo(text("otherinfo"));
    r.setDbContentType(number("content_type"));
    r.setDbLiked(number("liked"));
    if (auto d = date("likedtime")) r.setDbLikedTime(*d);
    r.setDbModeItemType(number("modetype"));
    r.setImageLayoutType(rs.integer("image_layout"));
    r.setDbGuid(text("guid"));
    r.setDbPermaLink(number("permaLink"));
    r.setDbUUID(text("uuid"));
    r.setDbReaded(number("readed"));
    r.setDbSubscribe(number("subscribe"));
    if (rs.hasColumn("excontentlen") && !rs.isNull("excontentlen")) r.setDbAllDescLen(number("excontentlen"));
    if (rs.hasColumn("oLen") && !rs.isNull("oLen")) r.setDbOLen(number("oLen"));
    if (rs.hasColumn("oextractlen") && !rs.isNull("oextractlen")) r.setDbOExtractLen(number("oextractlen"));
    if (rs.hasColumn("others"))
        if (auto o = text("others"); o && !o->empty())
            if (auto d = jsonDictionaryFromText(*o); d && !d->empty() && d->get("eimgs").isArray()) {
                std::vector<std::string> list;
                for (const auto& v : d->get("eimgs").asArray())
                    if (v.isString()) list.push_back(v.asString());
                model.setMExtensionImages(list);
            }
}

}  // namespace news_articles_detail

std::optional<std::string> QXNewsManager::reportTableForItemModelType(std::int64_t type) {
    if (type >= 1 && type <= 3) return std::string("manews");
    return std::nullopt;
}

std::optional<std::string> QXNewsManager::reportTableForItem(const QXEModelPtr& model) {
    if (!model || !model->cacheDBObject()) return std::nullopt;
    return reportTableForItemModelType(model->cacheDBObject()->modeItemType());
}

std::int64_t QXNewsManager::_existRssItemCount(const OptInt& rid, pf::sql::Database& db) {
    if (!rid) return -1;
    return db.longForQuery("select count(*) from manews where ifid=? ", {*rid}).value_or(0);
}

OptText QXNewsManager::_lastModelUUIDRssItemRid(const OptInt& rid, pf::sql::Database& db) {
    if (!rid) return std::nullopt;
    return db.stringForQuery("select uuid from manews where ifid  = ? ORDER BY cdate desc limit 1", {*rid});
}

bool QXNewsManager::_existRssModel(const QXEModelPtr& model, pf::sql::Database& db, bool fill, bool rewriteUrl) {
    if (!model || !model->cacheDBObject()) return false;
    auto& row = *model->cacheDBObject();
    if (!row.dbUrl() && (!row.dbTitle() || row.dbTitle()->empty())) return false;
    if (!row.dbIfid()) return false;
    pf::Value uuid = news_articles_detail::opt(row.dbUUID());
    auto rs = fill ? db.query("select nid,url, access,readed,liked,likedtime,del,deltime,ifcontentid,contentLen from "
                              "manews where ifid=? and uuid=?",
                              {*row.dbIfid(), uuid})
                   : db.query("select nid ,url from manews where ifid=? and uuid=?", {*row.dbIfid(), uuid});
    if (!rs || !rs->next()) return false;
    auto nid = rs->numberForColumnName("nid");
    if (!nid) return false;
    auto storedUrl = rs->optionalString("url");
    if (fill) {
        auto number = [&](const char* c) -> OptInt {
            auto n = rs->numberForColumnName(c);
            return n ? OptInt(n->integerValue()) : std::nullopt;
        };
        auto validDate = [&](const char* c) -> std::optional<pf::Date> {
            double v = rs->real(c);
            return v > 0 ? std::optional<pf::Date>(pf::Date{v}) : std::nullopt;
        };
        row.setExistenceInDb(true);
        row.setDbAccess(number("access"));
        row.setDbReaded(number("readed"));
        row.setDbLiked(number("liked"));
        row.setDbLikedTime(validDate("likedtime"));
        row.setDbDelTime(validDate("deltime"));
        row.setDbDel(number("del"));
        row.setDbIfcontentid(number("ifcontentid"));
        row.setDbcontentLen(number("contentLen"));
        row.setDbNid(nid->integerValue());
    }
    rs.reset();
    pf::Dictionary changed;
    if (row.dbUrl() && model->webURL()) {
        if (storedUrl != row.dbUrl()) changed.set("url", *row.dbUrl());
    } else if (fill) {
        row.setDbUrl(storedUrl);
    }
    if (rewriteUrl && !changed.empty()) private_updateModeNid(nid->integerValue(), changed, "manews", db);
    return true;
}

bool QXNewsManager::private_updateModeNid(const OptInt& nid, const pf::Dictionary& info, const std::string& table,
                                          pf::sql::Database& db) {
    if (!nid || info.empty()) return false;
    if (!updateTable(table, "nid", static_cast<long long>(*nid), info, db)) {
        pf::log::write("update " + table + " ERROR: " + std::to_string(db.lastErrorCode()) + " - " + db.lastErrorMessage());
        return false;
    }
    return true;
}

bool QXNewsManager::private_insertItem(const QXEModelPtr& model, const std::string& table, const QXSaveSource* source,
                                       pf::sql::Database& db) {
    using namespace news_articles_detail;
    if (!model || !model->cacheDBObject() || !model->cacheDBObject()->dbUrl() || !model->canDBCache()) return false;
    auto qt = pf::sql::Database::quoteIdentifier(table);
    if (!qt) return false;
    auto& r = *model->cacheDBObject();
    r.setDbcontentLen(r.dbContent() ? pf::text::length(*r.dbContent()) : 0);
    double now = pf::Date::now().secondsSince1970;
    pf::Value images;
    if (r.dbImages())
        if (auto json = pf::jsonSerialize(pf::Value(*r.dbImages()))) images = *json;
    OptText uuid = r.dbUUID() ? r.dbUUID() : r.makeUUID();
    std::int64_t subscribe = source && !source->isSubscribed ? 0 : 1;
    pf::sql::Params p{
        *r.dbUrl(), opt(r.dbTitle()), opt(r.dbReferer()), opt(r.dbDesc()), opt(r.dbSubDesc1()), opt(r.dbSubDesc2()),
        opt(r.dbSubDesc3()), opt(r.dbSource()), opt(r.dbSourceid()), static_cast<long long>(r.contentType()),
        opt(r.dbType()), images, optOr(r.dbImageCount(), 0), static_cast<long long>(r.imageLayoutType()),
        opt(r.dbOtherinfo()), opt(r.dbPdate()), opt(r.dbUpdate()), optOr(r.dbPTime(), 0.0), optOr(r.dbUTime(), 0.0),
        dateOr(r.dbDownloadDate(), now), now, dateOr(r.dbUdate(), now), optOr(r.dbReveal(), 0), optOr(r.dbAccess(), 0),
        optOr(r.dbDisable(), 0), optOr(r.dbDel(), 0), dateOr(r.dbDelTime(), 0), opt(r.dbIfid()), opt(r.dbIfgid()),
        opt(r.dbIfcateid()), opt(r.dbIfcontentid()), optOr(r.dbLiked(), 0), dateOr(r.dbLikedTime(), 0),
        dateOr(r.dbLastread(), 0), static_cast<long long>(r.modeItemType()), opt(r.dbGuid()), opt(r.dbcontentLen()),
        optOr(r.dbPermaLink(), 1), opt(uuid), optOr(r.dbReaded(), 0), static_cast<long long>(subscribe)};
    const std::string sql =
        "INSERT OR REPLACE INTO " + table +
        " (url,title,referer,desc,subDesc1,subDesc2,subDesc3,source,sourceid,content_type,type,images,image_count,"
        "image_layout,otherinfo,pdate,updatestr, ptime,uptime,ddate,cdate,udate,reveal,access,disable,del,deltime,ifid,"
        "ifgid,ifcateid,ifcontentid,liked,likedtime,lastread,modetype,guid,contentLen,permaLink,uuid,readed,subscribe "
        ")VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    if (!db.execute(sql, p)) {
        pf::log::write("insert manews ERROR: " + std::to_string(db.lastErrorCode()) + " - " + db.lastErrorMessage());
        return false;
    }
    std::int64_t rowId = db.lastInsertRowId();
    if (rowId > 0) {
        r.setDbNid(rowId);
        r.setDbCdate(pf::Date{now});
        r.setDbUdate(pf::Date{now});
        if (!r.dbDownloadDate()) r.setDbDownloadDate(pf::Date{now});
        bool spot = false;
        if (source) {
            if (source->isInnerNews) {
                auto inner = innerNewsAggregate();
                auto cs = inner ? inner->configStyles() : nullptr;
                spot = cs ? cs->enableSpotlight : true;
            } else {
                spot = source->enableSpotlight;
            }
        }
        if (spot) addToSpotlight(model);
    }
    return true;
}

void QXNewsManager::addToSpotlight(const QXEModelPtr& model) {
    auto s = spotlight_;
    if (!s || !s->isAvailable() || !model || !model->cacheDBObject()) return;
    auto& r = *model->cacheDBObject();
    auto key = QXNewsSpotlight::feedKey(r.dbIfid());
    auto id = QXNewsSpotlight::itemId(r.dbNid());
    if (!key || !id || !r.dbTitle()) return;
    auto img = model->imageURL();
    std::optional<std::string> thumb = img ? std::optional<std::string>(img->absoluteString()) : std::nullopt;
    s->addItem(*key, *id, *r.dbTitle(), r.dbDesc(), thumb);
}

bool QXNewsManager::private_insertItemContent(QXEModelContent& c, const std::string& table, pf::sql::Database& db) {
    auto qt = pf::sql::Database::quoteIdentifier(table);
    if (!qt) return false;
    bool empty = !c.odata() && (!c.excontent() || c.excontent()->empty()) && (!c.content() || c.content()->empty()) &&
                 (!c.hasOthers() || c.others().empty());
    if (empty) return false;
    double now = pf::Date::now().secondsSince1970;
    pf::Value others;
    if (c.hasOthers())
        if (auto t = jsonTextOf(pf::Value(c.others()))) others = *t;
    using news_articles_detail::opt;
    pf::sql::Params p{opt(c.rid()), opt(c.cateid()), opt(c.gid()), opt(c.mid()), opt(c.content()), opt(c.excontent()),
                      static_cast<long long>(c.excontent() ? pf::text::length(*c.excontent()) : 0), others, now, now,
                      static_cast<long long>(c.contentLen().value_or(0)), static_cast<long long>(c.oLen().value_or(0)),
                      static_cast<long long>(c.oExtractLen().value_or(0)), opt(c.oExtract()),
                      c.odata() ? pf::Value(*c.odata()) : pf::Value()};
    bool ok = db.execute("INSERT OR REPLACE INTO " + table +
                             " (rid,cateid,gid,mid,content,excontent,excontentLen,others,cdate,udate,contentLen,oLen,"
                             "oextractlen,oextract,odata )VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                         p);
    if (ok && db.lastInsertRowId() > 0) {
        c.setIdx(db.lastInsertRowId());
        c.setCdate(now);
        c.setUdate(now);
    }
    return ok;
}

bool QXNewsManager::_updateOrInsertContentItemToDB(QXEModelContent& c, bool overrideExContent, pf::sql::Database& db) {
    if (!c.idx() && c.mid()) {
        if (overrideExContent) {
            auto idx = db.longForQuery("select idx,mid from manews_content where mid=?", {*c.mid()});
            if (idx && *idx > 0) c.setIdx(*idx);
        } else {
            auto rs = db.query("select idx,excontentLen,others from manews_content where mid=?", {*c.mid()});
            bool read = false;
            OptText storedOthers;
            while (rs && rs->next()) {
                read = true;
                if (auto n = rs->numberForColumnName("idx")) c.setIdx(n->integerValue());
                storedOthers = rs->optionalString("others");
            }
            if (read) c.updateExContentFrom(std::nullopt);
            if (storedOthers && c.hasOthers())
                if (auto d = jsonDictionaryFromText(*storedOthers))
                    for (const auto& [k, v] : *d)
                        if (!c.others().contains(k)) c.others().set(k, v);
        }
    }
    if (c.idx()) {
        auto kv = c._updateDBKV();
        if (kv.empty()) return true;
        return updateTable("manews_content", "idx", static_cast<long long>(*c.idx()), kv, db);
    }
    return private_insertItemContent(c, "manews_content", db);
}

bool QXNewsManager::_insertRssModelAndContent(const QXEModelPtr& model, const QXSaveSource* source,
                                              pf::sql::Database& db) {
    std::string table = reportTableForItem(model).value_or("manews");
    if (!private_insertItem(model, table, source, db)) return false;
    auto& r = *model->cacheDBObject();
    if (r.dbNid() && r.dbContent() && !r.dbContent()->empty()) {
        QXEModelContent c;
        c.updateContentFrom(r.dbContent());
        c.setMid(r.dbNid());
        c.setRid(r.dbIfid());
        c.setCateid(r.dbIfcateid());
        c.setGid(r.dbIfgid());
        c.updateExContentFrom(r.dbAllDesc());
        if (r.dbContentOthers()) c.setOthers(*r.dbContentOthers());
        _updateOrInsertContentItemToDB(c, true, db);
        if (c.idx() && updateModel(model, pf::Dictionary{{"ifcontentid", static_cast<long long>(*c.idx())}}, db))
            r.setDbIfcontentid(*c.idx());
    }
    return true;
}

std::vector<QXEModelPtr> QXNewsManager::addRssNews(const std::vector<QXEModelPtr>& items, const QXSaveSource& source,
                                                   QXSaveRange range, bool shouldFillExist, QXSaveCounters* counters) {
    QXSaveCounters local;
    QXSaveCounters& cnt = counters ? *counters : local;
    cnt = QXSaveCounters{};
    std::vector<QXEModelPtr> result;
    if (items.empty()) return result;
    auto q = dataDB();
    if (!q) return result;
    // The same (ifid, uuid) twice in one list is written once.
    std::vector<QXEModelPtr> work;
    {
        std::set<std::pair<std::int64_t, std::string>> seen;
        for (const auto& m : items) {
            if (!m || !m->cacheDBObject()) continue;
            auto id = news_articles_detail::identity(m);
            if (id && !seen.insert(*id).second) continue;
            work.push_back(m);
        }
    }
    OptInt rid = items.front() && items.front()->cacheDBObject() ? items.front()->cacheDBObject()->dbIfid() : std::nullopt;
    bool expirable = source.isPVExpirableContentUrl;
    bool checkUpdate = source.isCheckUpdateContentItem;
    std::vector<QXEModelPtr> checkList;
    // One transaction for the whole feed: the tests and every row and body.
    q->inTransaction([&](pf::sql::Database& db) {
        std::vector<QXEModelPtr> fresh;
        std::int64_t stored = _existRssItemCount(rid, db);
        if (stored < 1) {
            fresh = work;
        } else if (!expirable && !shouldFillExist && work.size() > 30) {
            if (checkUpdate) checkList = work;
            OptText lastUUID = _lastModelUUIDRssItemRid(rid, db);
            std::set<const QXEModel*> existing;
            std::function<bool(const QXEModelPtr&)> exists = [&](const QXEModelPtr& m) {
                bool e = _existRssModel(m, db, false, true);
                if (e) existing.insert(m.get());
                return e;
            };
            std::function<bool(const QXEModelPtr&)> isLast = [&](const QXEModelPtr& m) {
                return lastUUID && m->cacheDBObject()->dbUUID() == lastUUID;
            };
            fresh = estimateFilterExists<QXEModelPtr>(work, exists, isLast, 10).missing;
            std::set<const QXEModel*> freshSet;
            for (const auto& m : fresh) freshSet.insert(m.get());
            checkList.erase(std::remove_if(checkList.begin(), checkList.end(),
                                           [&](const QXEModelPtr& m) {
                                               return existing.count(m.get()) || freshSet.count(m.get());
                                           }),
                            checkList.end());
        } else {
            for (const auto& m : work)
                if (!_existRssModel(m, db, shouldFillExist, true)) fresh.push_back(m);
        }
        // The save range over the positions of the new articles.
        std::vector<QXEModelPtr> selected;
        std::uint64_t end = range.location + range.length < range.location ? UINT64_MAX : range.location + range.length;
        for (std::uint64_t i = range.location; i < fresh.size() && i < end; ++i) selected.push_back(fresh[i]);
        cnt.exist = items.size() - fresh.size();
        cnt.save = selected.size();
        // Batches of 100: the counting and memory-release unit inside the one transaction.
        for (std::size_t b = 0; b < selected.size(); b += news_articles_detail::kBatchSize) {
            std::size_t e = std::min(selected.size(), b + news_articles_detail::kBatchSize);
            std::size_t written = 0;
            for (std::size_t i = b; i < e; ++i) {
                const auto& m = selected[i];
                if (!_insertRssModelAndContent(m, &source, db)) continue;
                ++written;
                result.push_back(m);
                if (!shouldFillExist) {
                    m->cacheDBObject()->setDbAllDesc(std::nullopt);
                    m->cacheDBObject()->setDbContentOthers(std::nullopt);
                    m->cacheDBObject()->setDbContent(std::nullopt);
                }
            }
            cnt.success += written;
            cnt.failed += (e - b) - written;
        }
        return true;
    });
    if (!checkList.empty()) {
        std::weak_ptr<QXNewsManager> weak = shared_from_this();
        auto list = checkList;
        pf::DispatchQueue::global(pf::QoS::Default)->async([weak, list] {
            auto self = weak.lock();
            if (!self) return;
            if (auto d = self->dataDB())
                d->inTransaction([&](pf::sql::Database& db) {
                    for (const auto& m : list) self->_existRssModel(m, db, false, true);
                    return true;
                });
        });
    }
    return result;
}

// ---- article map and row conversion ------------------------------------------------

QXEModelPtr QXNewsManager::getModeFromMemeory(const OptInt& nid) {
    if (!nid) return nullptr;
    std::lock_guard lk(mapLocker_);
    auto it = modeMapTable_.find(*nid);
    return it == modeMapTable_.end() ? nullptr : it->second.lock();
}

void QXNewsManager::setModeToMemeory(const QXEModelPtr& model) {
    if (!model || !model->cacheDBObject() || !model->cacheDBObject()->dbNid()) return;
    std::lock_guard lk(mapLocker_);
    // Entries of released articles go as the map is written.
    for (auto it = modeMapTable_.begin(); it != modeMapTable_.end();)
        it = it->second.expired() ? modeMapTable_.erase(it) : std::next(it);
    modeMapTable_[*model->cacheDBObject()->dbNid()] = model;
}

void QXNewsManager::_privateSynModeMapTable(
    const std::function<void(std::map<std::int64_t, std::weak_ptr<QXEModel>>&)>& block) {
    if (!block) return;
    std::lock_guard lk(mapLocker_);
    block(modeMapTable_);
}

QXEModelPtr QXNewsManager::private_itemForQueryResult(const pf::sql::ResultSet& rs) {
    auto nid = rs.numberForColumnName("nid");
    if (!nid) return nullptr;
    if (auto live = getModeFromMemeory(nid->integerValue())) {
        // The live object stays; its stored columns take the row's values so
        // marks written by other paths show.
        if (live->cacheDBObject()) news_articles_detail::applyRow(*live, *live->cacheDBObject(), rs);
        return live;
    }
    auto model = QXEModel::make();
    auto row = QXEModelDb::make();
    row->setDbNid(nid->integerValue());
    row->setExistenceInDb(true);
    model->setCacheDBObject(row);
    news_articles_detail::applyRow(*model, *row, rs);
    setModeToMemeory(model);
    return model;
}

QXEModelPtr QXNewsManager::modeFromModelNid(const OptInt& nid) {
    if (!nid) return nullptr;
    if (auto live = getModeFromMemeory(nid)) return live;
    auto q = dataDB();
    if (!q) return nullptr;
    QXEModelPtr out;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query(modelSqlForWhere(" manews.nid=? "), {*nid});
        while (!out && rs && rs->next()) out = private_itemForQueryResult(*rs);
    });
    return out;
}

std::optional<pf::Data> QXNewsManager::getOrginalDataFromModelContentId(const OptInt& contentId) {
    if (!contentId) return std::nullopt;
    auto q = dataDB();
    if (!q) return std::nullopt;
    std::optional<pf::Value> v;
    q->inDatabase([&](pf::sql::Database& db) { v = db.scalar("select odata from manews_content where idx=? ", {*contentId}); });
    if (!v || !v->isData()) return std::nullopt;
    if (v->asData().empty()) return v->asData();
    return QXEModelContent::CDataFromGZIPOData(v->asData());
}

OptText QXNewsManager::getContentStringFromModelContentId(const OptInt& contentId) {
    if (!contentId) return std::nullopt;
    auto q = dataDB();
    if (!q) return std::nullopt;
    OptText out;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query("select content from manews_content where idx=?", {*contentId});
        while (!out && rs && rs->next()) out = rs->optionalString("content");
    });
    return out;
}

}  // namespace lunvex
