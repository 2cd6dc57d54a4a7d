#include "app/feeds/model/QXEModelContent.h"

#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/feeds/model/QXENeighbourServices.h"
#include "app/feeds/model/RecordColumns.h"
#include "foundation/crypto/Gzip.h"
#include "foundation/log/Log.h"
#include "foundation/text/Utf16.h"

namespace lunvex {

namespace {
bool isEmpty(const OptText& t) { return !t || t->empty(); }
std::int64_t lengthOf(const OptText& t) { return t ? pf::text::length(*t) : 0; }

bool validUtf8(const pf::Data& d) {
    std::size_t i = 0, n = d.size();
    while (i < n) {
        unsigned c = d[i];
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > n) return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((d[i + k] & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

OptData rsData(const pf::sql::ResultSet& rs, const char* col) {
    if (rs.columnIndex(col) < 0 || rs.isNull(col)) return std::nullopt;
    return rs.data(col);
}

pf::Value num(std::int64_t v) { return pf::Value(static_cast<long long>(v)); }
}  // namespace

QXEModelContentPtr QXEModelContent::initWithModel(const QXEModelPtr& model) {
    auto c = std::make_shared<QXEModelContent>();
    if (!model) return c;
    const QXEModelDbPtr& row = model->cacheDBObject();
    if (!row) return c;
    if (row->dbIfcontentid().value_or(0) > 0) c->idx_ = row->dbIfcontentid();
    c->rid_ = row->dbIfid();
    c->cateid_ = row->dbIfcateid();
    c->gid_ = row->dbIfgid();
    c->updateContentFrom(row->dbContent());
    c->updateExContentFrom(row->dbAllDesc());
    if (model->contentLength() > 0) c->contentLen_ = row->dbcontentLen();
    if (model->allDescLength() > 0) c->excontentLen_ = row->dbAllDescLen();
    if (model->extractLength() > 0) c->oExtractLen_ = row->dbOExtractLen();
    if (model->oContentLength() > 0) c->oLen_ = row->dbOLen();
    if (row->dbContentOthers() && !row->dbContentOthers()->empty()) c->others_ = *row->dbContentOthers();
    return c;
}

QXEModelContentPtr QXEModelContent::_DBResultSet(const pf::sql::ResultSet& rs) {
    auto c = std::make_shared<QXEModelContent>();
    c->_updateFromResultSet(rs);
    return c;
}

pf::Dictionary& QXEModelContent::others() {
    if (!others_) others_ = pf::Dictionary();
    return *others_;
}

// --- setting values ---

void QXEModelContent::updateContentFrom(const OptText& text) {
    content_ = text;
    contentLen_ = lengthOf(text);
}
void QXEModelContent::updateExContentFrom(const OptText& text) {
    excontent_ = text;
    excontentLen_ = lengthOf(text);
}
void QXEModelContent::updateOExtract(const OptText& text) {
    oExtract_ = text;
    oExtractLen_ = lengthOf(text);
}

void QXEModelContent::updateODataFrom(const OptText& page) {
    std::int64_t len = lengthOf(page);
    oLen_ = len;
    odata_ = len > 0 ? GZIPODataFromData(pf::Data(std::string_view(*page))) : std::nullopt;
    oContentCache_ = page;
}

void QXEModelContent::updateODataFromData(const OptData& bytes) {
    std::int64_t len = bytes ? static_cast<std::int64_t>(bytes->size()) : 0;
    oLen_ = len;
    odata_ = len > 0 ? GZIPODataFromData(*bytes) : std::nullopt;
}

OptData QXEModelContent::GZIPODataFromData(const pf::Data& bytes) { return pf::gzipCompress(bytes); }

OptData QXEModelContent::CDataFromGZIPOData(const pf::Data& gzip) {
    return pf::gzipInflate(gzip, pf::kGzipWindowBits, nullptr, kODataInflateCap);
}

bool QXEModelContent::updateOtherExtensonImages(const std::optional<pf::Array>& list) {
    pf::Dictionary& o = others();
    const pf::Value* stored = o.find("eimgs");
    if (stored && stored->isArray() && !stored->asArray().empty()) {
        pf::Array merged = stored->asArray();
        bool appended = false;
        if (list) {
            for (const pf::Value& v : *list) {
                if (std::find(merged.begin(), merged.end(), v) == merged.end()) {
                    merged.push_back(v);
                    appended = true;
                }
            }
        }
        o.set("eimgs", merged);
        return appended;
    }
    if (list) o.set("eimgs", *list);
    else o.remove("eimgs");
    return true;
}

bool QXEModelContent::updateOthers(const std::optional<pf::Dictionary>& dict) {
    if (!dict || dict->empty()) return false;
    return qx_updateFromDictionary(others(), *dict) > 0;
}

// --- reading ---

std::optional<pf::Array> QXEModelContent::otherExtensonImages() {
    const pf::Value& v = others().get("eimgs");
    if (!v.isArray()) return std::nullopt;
    return v.asArray();
}

std::optional<pf::URL> QXEModelContent::odataFromURL() {
    const pf::Value& v = others().get("res_url");
    if (!v.isString()) return std::nullopt;
    return yw::URLWithCommonString(std::string_view(v.asString()));
}

OptText QXEModelContent::odataString() const {
    if (oContentLength() <= 0 || !odata_) return std::nullopt;
    auto bytes = CDataFromGZIPOData(*odata_);
    if (!bytes || !validUtf8(*bytes)) return std::nullopt;
    return bytes->toString();
}

OptText QXEModelContent::orginalHtmlPage() {
    if (!isEmpty(oContentCache_)) return oContentCache_;
    OptText page = odataString();
    oContentCache_ = page;
    return page;
}

OptText QXEModelContent::htmlPage(bool* isExtract) {
    OptText text;
    bool extracted = false;
    if (contentLength() >= 1) {
        text = content_;
    } else if (extractLength() >= 1) {
        text = oExtract_;
        extracted = true;
    } else {
        pf::log::write("摘要，和提取正文为nil。");
    }
    if (isExtract) *isExtract = extracted;
    const std::string& host = QXENewsURLConfig::shared().musicSiteHost;
    if (text && !host.empty() && text->find(host) != std::string::npos) text = QXEParserPatch::apply(*text);
    return text;
}

bool QXEModelContent::needFillContent() const { return contentLength() >= 1 && isEmpty(content_); }
bool QXEModelContent::needFillExContent() const { return idxValid() && allDescLength() >= 1 && isEmpty(excontent_); }
bool QXEModelContent::needFillExtract() const { return idxValid() && extractLength() >= 1 && isEmpty(oExtract_); }
bool QXEModelContent::needFillOData() const {
    return idxValid() && oContentLength() >= 1 && (!odata_ || odata_->empty());
}
bool QXEModelContent::needReDownloadOData() const { return idxValid() && oContentLength() == 0; }
bool QXEModelContent::needReExtractFromOData() const {
    return idxValid() && extractLength() == 0 && oContentLength() > 0;
}

// --- record interface ---

void QXEModelContent::_updateFromResultSet(const pf::sql::ResultSet& rs) {
    idx_ = columnInt(rs, "idx");
    rid_ = columnInt(rs, "rid");
    cateid_ = columnInt(rs, "cateid");
    gid_ = columnInt(rs, "gid");
    mid_ = columnInt(rs, "mid");
    contentLen_ = columnInt(rs, "contentLen");
    content_ = columnText(rs, "content");
    excontent_ = columnText(rs, "excontent");
    excontentLen_ = lengthOf(excontent_);
    cdate_ = columnReal(rs, "cdate");
    udate_ = columnReal(rs, "udate");
    oLen_ = columnInt(rs, "oLen");
    odata_ = rsData(rs, "odata");
    oExtractLen_ = columnInt(rs, "oextractlen");
    oExtract_ = columnText(rs, "oextract");
}

void QXEModelContent::_onlyUpdateFromResultSet(const pf::sql::ResultSet& rs) {
    if (hasColumn(rs, "idx")) idx_ = columnInt(rs, "idx");
    if (hasColumn(rs, "rid")) rid_ = columnInt(rs, "rid");
    if (hasColumn(rs, "cateid")) cateid_ = columnInt(rs, "cateid");
    if (hasColumn(rs, "gid")) gid_ = columnInt(rs, "gid");
    if (hasColumn(rs, "mid")) mid_ = columnInt(rs, "mid");
    if (hasColumn(rs, "contentLen")) contentLen_ = columnInt(rs, "contentLen");
    if (hasColumn(rs, "content")) content_ = columnText(rs, "content");
    if (hasColumn(rs, "excontentLen")) excontentLen_ = columnInt(rs, "excontentLen");
    if (hasColumn(rs, "excontent")) {
        excontent_ = columnText(rs, "excontent");
        excontentLen_ = lengthOf(excontent_);
    }
    if (hasColumn(rs, "cdate")) cdate_ = columnReal(rs, "cdate");
    if (hasColumn(rs, "udate")) udate_ = columnReal(rs, "udate");
    if (hasColumn(rs, "oLen")) oLen_ = columnInt(rs, "oLen");
    if (hasColumn(rs, "odata")) odata_ = rsData(rs, "odata");
    if (hasColumn(rs, "oextractlen")) oExtractLen_ = columnInt(rs, "oextractlen");
    if (hasColumn(rs, "oextract")) oExtract_ = columnText(rs, "oextract");
}

pf::Dictionary QXEModelContent::_updateDBKV() {
    pf::Dictionary kv;
    if (mid_) kv.set("mid", num(*mid_));
    if (rid_) kv.set("rid", num(*rid_));
    if (cateid_) kv.set("cateid", num(*cateid_));
    if (gid_) kv.set("gid", num(*gid_));
    if (content_) kv.set("content", *content_);
    if (excontentLen_ && *excontentLen_ > 0) kv.set("excontentLen", num(*excontentLen_));
    if (excontent_) kv.set("excontent", *excontent_);
    if (cdate_) kv.set("cdate", *cdate_);
    if (udate_) kv.set("udate", *udate_);
    if (contentLen_) kv.set("contentLen", num(*contentLen_));
    if (others_) {
        if (auto json = jsonTextOf(pf::Value(*others_))) kv.set("others", *json);
    }
    if (odata_) kv.set("odata", *odata_);
    if (oLen_) kv.set("oLen", num(*oLen_));
    if (oExtractLen_) kv.set("oextractlen", num(*oExtractLen_));
    if (oExtract_) kv.set("oextract", *oExtract_);
    return kv;
}

std::vector<std::string> QXEModelContent::_updateKeysFromDB() {
    std::vector<std::string> keys;
    auto whenAbsent = [&](bool present, const char* key) {
        if (!present) keys.emplace_back(key);
    };
    whenAbsent(idx_.has_value(), "idx");
    whenAbsent(rid_.has_value(), "rid");
    whenAbsent(gid_.has_value(), "gid");
    whenAbsent(cateid_.has_value(), "cateid");
    whenAbsent(mid_.has_value(), "mid");
    whenAbsent(cdate_.has_value(), "cdate");
    whenAbsent(udate_.has_value(), "udate");
    whenAbsent(excontentLen_.has_value(), "excontentLen");
    whenAbsent(excontent_.has_value(), "excontent");
    whenAbsent(content_.has_value(), "content");
    whenAbsent(others_.has_value(), "others");
    if (contentLen_) keys.emplace_back("contentLen");
    if (odata_) keys.emplace_back("odata");
    if (oExtract_) keys.emplace_back("oextract");
    whenAbsent(oLen_.has_value(), "oLen");
    whenAbsent(oExtractLen_.has_value(), "oextractlen");
    return keys;
}

bool QXEModelContent::_fillValueFromResultSet(const pf::Dictionary& row, bool ov) {
    bool changed = false;
    auto takes = [&](bool present, const char* col) { return !present || (ov && row.contains(col)); };
    // Fields where a previously absent value never counts as a change.
    auto fillInt = [&](OptInt& field, const char* col) {
        if (!takes(field.has_value(), col)) return;
        OptInt next = integerFromValue(row.get(col));
        if (field && next != field) changed = true;
        field = next;
    };
    auto fillReal = [&](OptReal& field, const char* col) {
        if (!takes(field.has_value(), col)) return;
        OptReal next = realFromValue(row.get(col));
        if (field && next != field) changed = true;
        field = next;
    };
    auto fillText = [&](OptText& field, const char* col) {
        if (!takes(field.has_value(), col)) return;
        OptText next = textFromValue(row.get(col));
        if (field && next != field) changed = true;
        field = next;
    };
    fillInt(idx_, "idx");
    fillInt(rid_, "rid");
    fillInt(cateid_, "cateid");
    fillInt(gid_, "gid");
    fillText(content_, "content");
    fillText(excontent_, "excontent");
    if (takes(others_.has_value(), "others")) {
        const pf::Value& v = row.get("others");
        if (v.isString()) {
            if (auto d = jsonDictionaryFromText(v.asString())) {
                pf::Dictionary before = others_.value_or(pf::Dictionary());
                if (!(before == *d)) changed = true;
                others_ = std::move(*d);
            }
        }
    }
    fillReal(cdate_, "cdate");
    fillReal(udate_, "udate");
    changed |= afn(mid_, "mid", ov, row, [&](OptInt v) { mid_ = v; });
    changed |= afn(excontentLen_, "excontentLen", ov, row, [&](OptInt v) { excontentLen_ = v; });
    changed |= afn(contentLen_, "contentLen", ov, row, [&](OptInt v) { contentLen_ = v; });
    changed |= afn(oLen_, "oLen", ov, row, [&](OptInt v) { oLen_ = v; });
    changed |= afd(odata_, "odata", ov, row, [&](OptData v) { odata_ = std::move(v); });
    changed |= afn(oExtractLen_, "oextractlen", ov, row, [&](OptInt v) { oExtractLen_ = v; });
    changed |= afs(oExtract_, "oextract", ov, row, [&](OptText v) { oExtract_ = std::move(v); });
    return changed;
}

}  // namespace lunvex
