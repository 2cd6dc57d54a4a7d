// The migration runner: the data work that schema and version changes left
// as update keys when the files were opened.
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/feeds/newsdb/QXNewsSchema.h"

#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace news_migrations_detail {
bool isDigits(const std::string& s) {
    if (s.empty()) return false;
    std::size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}
}  // namespace news_migrations_detail

bool QXNewsManager::updateFlag(const std::string& key) {
    std::lock_guard lk(stateMutex_);
    const pf::Value& v = updateDataBaseInfo_.get(key);
    if (key == "manews_content_create_index") return v.integerValue() >= 1;
    return v.boolValue();
}

void QXNewsManager::backgroundUpdateDB(std::function<void(bool)> completion) {
    if (!needUpdateDataBase || isUpdatingDataBase) {
        if (completion) completion(false);
        return;
    }
    isUpdatingDataBase = true;
    feedDataDBReady = true;
    auto self = shared_from_this();
    pf::DispatchQueue::global(pf::QoS::UserInteractive)->async([self, completion] {
        self->runMigrationSteps();
        self->isUpdatingDataBase = false;
        self->needUpdateDataBase = false;
        {
            std::lock_guard lk(self->stateMutex_);
            self->updateDataBaseInfo_.clear();
        }
        self->defaults_->setBool(false, "needUpdateDataBase");
        self->defaults_->synchronize();
        self->feedDataDBReady = false;
        if (completion) completion(true);
        ReadyCallback ready;
        {
            std::lock_guard lk(self->stateMutex_);
            ready = std::move(self->readyDBBlock_);
            self->readyDBBlock_ = nullptr;
        }
        if (ready) ready(false, true, 0);
    });
}

void QXNewsManager::runMigrationSteps() {
    auto setVersion2 = [this] {
        if (defaults_->integerForKey("RSS_INNER_VERSION") != 2) {
            defaults_->setInteger(2, "RSS_INNER_VERSION");
            defaults_->synchronize();
        }
    };
    auto dropKey = [this](const char* key) {
        std::lock_guard lk(stateMutex_);
        updateDataBaseInfo_.remove(key);
    };

    // 1. Per-source list ids out of the key-value table.
    if (updateFlag("vshouldLoadInit")) {
        for (const auto& item : userItems()) {
            auto sid = item->sourceIdString();
            if (!sid) continue;
            pf::Dictionary info;
            auto first = getMGKV("list_first_session_nid_" + *sid);
            if (first && !first->empty()) {
                item->llsid = integerFromValue(pf::Value(*first));
                if (item->llsid) info.set("llsid", static_cast<long long>(*item->llsid));
            }
            auto last = getMGKV("last_session_nid_" + *sid);
            if (last && !last->empty() && news_migrations_detail::isDigits(*last)) {
                item->setLlsmaxid(integerFromValue(pf::Value(*last)));
                if (item->llsmaxid) info.set("llsmaxid", static_cast<long long>(*item->llsmaxid));
            }
            if (!info.empty()) synItem(*item, info);
        }
        delMGKVPrefix("last_session_nid_");
        delMGKVPrefix("last_session_desc_");
        delMGKVPrefix("list_first_session_nid_");
        dropKey("vshouldLoadInit");
        setVersion2();
    }
    auto data = dataDB();
    // 2. Body lengths.
    if (updateFlag("contentLen") && data) {
        data->inTransaction([](pf::sql::Database& db) {
            struct Row { std::int64_t idx, mid, len; };
            std::vector<Row> rows;
            auto rs = db.query("select idx,mid,length(content) from manews_content where length(content)>0");
            while (rs && rs->next())
                if (!rs->isNull(1) && rs->integer(2) > 0) rows.push_back({rs->integer(0), rs->integer(1), rs->integer(2)});
            rs.reset();
            for (const auto& r : rows) {
                if (!db.execute("UPDATE manews_content SET contentLen = ? WHERE idx = ?;", {r.len, r.idx})) break;
                if (!db.execute("UPDATE manews SET contentLen = ? WHERE nid = ?;", {r.len, r.mid})) break;
            }
            return true;
        });
    }
    // 3. Deferred body indexes.
    if (updateFlag("manews_content_create_index") && data) {
        data->inTransaction([this](pf::sql::Database& db) {
            _create_indexs_at_content_table(db);
            return true;
        });
        data->inTransaction([](pf::sql::Database& db) {
            std::vector<std::pair<std::int64_t, std::int64_t>> rows;
            auto rs = db.query("select idx,length(excontent) from manews_content where length(excontent)>0 and excontentlen<1");
            while (rs && rs->next()) rows.emplace_back(rs->integer(0), rs->integer(1));
            rs.reset();
            for (const auto& [idx, len] : rows)
                db.execute("UPDATE manews_content SET excontentlen = ? WHERE idx = ?;", {len, idx});
            return true;
        });
    }
    // 4. Bodies nobody refers to.
    if (updateFlag("fixcontentclean") && data) {
        bool ok = false;
        data->inTransaction([&](pf::sql::Database& db) {
            ok = db.execute(
                "delete from manews_content WHERE idx in (select manews_content.idx FROM manews_content LEFT JOIN manews "
                "ON manews_content.idx=manews.ifcontentid WHERE manews.ifcontentid IS NULL )");
            return true;
        });
        if (ok) {
            setVersion2();
            dropKey("fixcontentclean");
        }
    }
    // 5. Identity keys.
    if (updateFlag("uuid") && data) {
        data->inTransaction([](pf::sql::Database& db) {
            std::vector<std::int64_t> nids;
            auto rs = db.query("select nid from manews");
            while (rs && rs->next()) nids.push_back(rs->integer(0));
            rs.reset();
            for (auto nid : nids) {
                auto row = db.query("select url,title,sourceid,guid,otherinfo from manews where nid=?", {nid});
                if (!row || !row->next()) continue;
                std::int64_t flag = 1;
                if (auto info = row->optionalString("otherinfo"))
                    if (auto d = jsonDictionaryFromText(*info); d && d->get("isPermaLink").isNumber())
                        flag = d->get("isPermaLink").integerValue();
                auto key = QXEModelDb::MakeModleUUID(flag, row->optionalString("url"), row->optionalString("title"),
                                                     row->optionalString("sourceid"), row->optionalString("guid"));
                row.reset();
                if (key) db.execute("UPDATE manews SET uuid = ?,permaLink=? WHERE nid = ?;", {*key, flag, nid});
            }
            return true;
        });
    }
    // 6. Read flags of opened articles.
    if (updateFlag("readed") && data) {
        data->inTransaction([](pf::sql::Database& db) {
            std::vector<std::int64_t> nids;
            auto rs = db.query("select nid from manews where access>0 and readed=0");
            while (rs && rs->next()) nids.push_back(rs->integer(0));
            rs.reset();
            for (auto nid : nids) db.execute("UPDATE manews SET readed = ? WHERE nid = ?;", {1, nid});
            return true;
        });
    }
    // 7. Subscribe flags of removed or unsubscribed sources.
    if (updateFlag("subscribe") && data) {
        auto rids = queryDelOrNoSubscribeItemRids();
        if (!rids.empty()) {
            updateModelsSubscribe(false, rids);
            auto inner = innerNewsAggregate();
            updateInnerModelsSubscribe(inner && inner->isSubscribed());
        }
    }
    // 8, 9. Owner id strings.
    if (auto q = queueDB()) {
        if (updateFlag("_add_item_rsid_"))
            q->inTransaction([](pf::sql::Database& db) {
                std::vector<std::int64_t> rids;
                auto rs = db.query("select rid from mg_item_tb");
                while (rs && rs->next())
                    if (!rs->isNull(0)) rids.push_back(rs->integer(0));
                rs.reset();
                for (auto rid : rids)
                    db.execute("UPDATE mg_item_tb SET rsid = ? WHERE rid = ?;", {"s_" + std::to_string(rid) + "_s", rid});
                return true;
            });
        if (updateFlag("_add_agg_rsid_"))
            q->inTransaction([](pf::sql::Database& db) {
                std::vector<std::int64_t> ids;
                auto rs = db.query("select aggid from mg_aggregate_tb");
                while (rs && rs->next())
                    if (!rs->isNull(0)) ids.push_back(rs->integer(0));
                rs.reset();
                for (auto id : ids)
                    db.execute("UPDATE mg_aggregate_tb SET rsid = ? WHERE aggid = ?;", {"a_" + std::to_string(id) + "_a", id});
                return true;
            });
    }
    // 10. The obsolete column.
    if (updateFlag("_delete_alldescLen") && data) {
        bool bad = false;
        data->inDatabase([&](pf::sql::Database& db) { db.dropColumn("manews", "alldescLen", &bad); });
        if (bad) {
            feeddataDBBad = true;
            resetFeedDataDB();
        } else {
            data->inDatabase([](pf::sql::Database& db) { db.vacuum(); });
        }
    }
    // 11. A task for every article that has none.
    if (updateFlag("checkAllModelOLTask"))
        if (auto d = dataDB())
            d->inTransaction([](pf::sql::Database& db) {
                double now = pf::Date::now().secondsSince1970;
                db.execute(
                    "INSERT INTO manews_oltask (contentid,mdid,mrid,olurl,oludate,olcdate) SELECT ifcontentid,nid,ifid,url,?,? "
                    "FROM manews WHERE nid NOT IN (SELECT mdid FROM manews_oltask WHERE mdid IS NOT NULL)",
                    {now, now});
                return true;
            });
    // 12. The index the per-source counts read without touching the rows;
    // one of an older column list is replaced.
    if (updateFlag("manews_count_index") && data)
        data->inDatabase([](pf::sql::Database& db) {
            db.executeScript("DROP INDEX IF EXISTS manews_count_idx;");
            db.executeScript(news_schema::kNewsCountIndex);
        });
    // 13. The index the page counts of one source read without touching the rows.
    if (updateFlag("manews_page_index") && data)
        data->inDatabase([](pf::sql::Database& db) { db.executeScript(news_schema::kNewsPageIndex); });
    // 14. The description length of the rows of an older file, from their bodies. Batches
    // of their own transactions let the lists' statements in between; the triggers keep
    // the rows already filled in step. Filling is repeatable, so the mark stays until the
    // last batch is in and a run cut short or failed starts again on the next launch.
    if (updateFlag("manews_desclen") && data) {
        if (fillNewsDescLen(*data)) {
            defaults_->removeObjectForKey(news_schema::kNewsDescLenFillKey);
            defaults_->synchronize();
        }
        dropKey("manews_desclen");
    }
}

bool QXNewsManager::fillNewsDescLen(pf::sql::DatabaseQueue& data, std::int64_t batch) {
    std::int64_t from = 0;
    for (;;) {
        std::optional<std::int64_t> to;
        bool ok = data.inTransaction([&](pf::sql::Database& db) {
            auto rs = db.query("select max(nid) from (select nid from manews where nid > ? order by nid limit ?)",
                               {from, batch});
            if (!rs) return false;
            if (rs->next() && !rs->isNull(0)) to = rs->integer(0);
            rs.reset();
            return !to || db.execute(news_schema::kDescLenFillBatch, {from, *to});
        });
        if (!ok) {
            pf::log::write("update manews excontentlen ERROR: batch after nid " + std::to_string(from));
            return false;
        }
        if (!to) return true;
        from = *to;
    }
}

}  // namespace lunvex
