#include "app/offline/tasks/QXENOLTask.h"

#include <chrono>

#include "foundation/text/StringOps.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace {

double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::optional<std::int64_t> intColumn(const pf::sql::ResultSet& rs, const std::string& name) {
    auto v = rs.numberForColumnName(name);
    if (!v) return std::nullopt;
    return v->integerValue();
}

std::optional<double> realColumn(const pf::sql::ResultSet& rs, const std::string& name) {
    auto v = rs.numberForColumnName(name);
    if (!v) return std::nullopt;
    return v->doubleValue();
}

}  // namespace

bool isFetchableAddress(const std::optional<pf::URL>& url) {
    if (!url || !url->scheme() || !url->host() || url->host()->empty()) return false;
    const std::string scheme = pf::text::asciiLower(*url->scheme());
    return scheme == "http" || scheme == "https";
}

std::optional<pf::URL> fetchableAddress(std::string_view text) {
    auto url = pf::URL::parse(text);
    if (!isFetchableAddress(url)) return std::nullopt;
    return url;
}

std::int64_t QXENOLTask::OLLeveFrom(bool hasAddress, std::optional<std::int64_t> contentId,
                                    std::optional<std::int64_t> contentLen,
                                    std::optional<std::int64_t> orginalContentLen,
                                    std::optional<std::int64_t> extractContentLen) {
    if (!hasAddress) return 0;
    if (!contentId) return 1;
    std::int64_t level = contentLen && *contentLen > 0 ? 2 : 1;
    if (orginalContentLen && *orginalContentLen > 0) level = extractContentLen && *extractContentLen > 0 ? 4 : 3;
    return level;
}

std::int64_t QXENOLTask::OLLeveFromModel(const QXEModel& model) {
    if (model.isSimulateWebURL()) return 0;
    const auto& row = model.cacheDBObject();
    const bool address = isFetchableAddress(model.webURL());
    if (!row) return OLLeveFrom(address, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    OptInt contentId = row->dbIfcontentid();
    if (contentId && *contentId <= 0) contentId.reset();
    return OLLeveFrom(address, contentId, row->dbcontentLen(), row->dbOLen(), row->dbOExtractLen());
}

QXENOLTask QXENOLTask::OLTaskFromModel(const QXEModel& model) {
    QXENOLTask task;
    if (const auto& row = model.cacheDBObject()) {
        task.mrid = row->dbIfid();
        task.mdid = row->dbNid();
        task.contentid = row->dbIfcontentid();
        if (task.contentid && *task.contentid <= 0) task.contentid.reset();
        if (row->dbCdate()) task.cdate = row->dbCdate()->secondsSince1970;
    }
    task.url = model.webURL();
    task.olLevel = OLLeveFromModel(model);
    return task;
}

QXENOLTask QXENOLTask::_DBResultSet(const pf::sql::ResultSet& rs) {
    QXENOLTask t;
    t.idx = intColumn(rs, "olidx");
    t.contentid = intColumn(rs, "contentid");
    t.mdid = intColumn(rs, "mdid");
    t.mrid = intColumn(rs, "mrid");
    t.cdate = realColumn(rs, "olcdate");
    t.udate = realColumn(rs, "oludate");
    t.state = rs.integer("olstate");
    t.olLevel = rs.integer("ollevel");
    t.errorCount = rs.integer("ecount");
    t.dcount = rs.integer("dcount");
    t.disable = rs.integer("oldisable") != 0;
    if (auto u = rs.optionalString("olurl"); u && u->size() > 6) t.url = pf::URL::parse(*u);
    if (auto o = rs.optionalString("olothers"); o && o->size() > 2) {
        auto v = pf::jsonParse(*o);
        if (v && v->isDictionary()) t.others = v->asDictionary();
    }
    return t;
}

pf::Dictionary QXENOLTask::pv_updateOLTaskFromModel(const QXEModel& model) {
    pf::Dictionary changes;
    const auto address = model.webURL();
    if (address != url) {
        changes.set("olurl", address ? pf::Value(address->absoluteString()) : pf::Value());
        url = address;
    }
    const std::int64_t level = OLLeveFromModel(model);
    if (level != olLevel) {
        changes.set("ollevel", level);
        olLevel = level;
    }
    if (!changes.empty()) changes.set("oludate", nowSeconds());
    if (const auto& row = model.cacheDBObject()) {
        if (row->dbIfcontentid() && *row->dbIfcontentid() > 0 && row->dbIfcontentid() != contentid) {
            contentid = row->dbIfcontentid();
            changes.set("contentid", *contentid);
        }
        if (row->dbNid() && row->dbNid() != mdid) {
            mdid = row->dbNid();
            changes.set("mdid", *mdid);
        }
        if (row->dbIfid() && row->dbIfid() != mrid) {
            mrid = row->dbIfid();
            changes.set("mrid", *mrid);
        }
    }
    return changes;
}

bool QXENOLTask::isEqual(const QXENOLTask& other) const {
    if (mdid == other.mdid) return mdid.has_value();
    return other.url && url == other.url;
}

}  // namespace lunvex
