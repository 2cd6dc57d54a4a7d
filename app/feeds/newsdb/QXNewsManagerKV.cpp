// Key-value, style and avatar tables of feeds.db.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include "app/feeds/newsdb/QXNewsManager.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace news_kv_detail {

constexpr std::size_t kAvatarLimit = 102400;
constexpr int kAvatarSide = 200;

// Decodes the image and re-encodes it as PNG scaled to fit side x side; none
// when the bytes are not an image.
std::optional<pf::Data> scaledImage(const pf::Data& bytes, int side) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    bool ok = gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), nullptr);
    ok = gdk_pixbuf_loader_close(loader, nullptr) && ok;
    GdkPixbuf* pix = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    std::optional<pf::Data> out;
    if (pix) {
        int w = gdk_pixbuf_get_width(pix), h = gdk_pixbuf_get_height(pix);
        double scale = std::min(1.0, std::min(static_cast<double>(side) / w, static_cast<double>(side) / h));
        int nw = std::max(1, static_cast<int>(w * scale)), nh = std::max(1, static_cast<int>(h * scale));
        GdkPixbuf* scaled = gdk_pixbuf_scale_simple(pix, nw, nh, GDK_INTERP_BILINEAR);
        gchar* buf = nullptr;
        gsize len = 0;
        if (scaled && gdk_pixbuf_save_to_buffer(scaled, &buf, &len, "png", nullptr, nullptr)) {
            auto* p = reinterpret_cast<const std::uint8_t*>(buf);
            out = pf::Data(p, p + len);
            g_free(buf);
        }
        if (scaled) g_object_unref(scaled);
    }
    g_object_unref(loader);
    return out;
}

}  // namespace news_kv_detail

bool QXNewsManager::setMGKV(const std::string& key, const OptText& value) {
    if (key.empty()) return false;
    auto q = queueDB();
    if (!q) return false;
    return q->updateResult("INSERT OR REPLACE INTO mg_kv_tb (mkey,mvalue,udate)VALUES(?,?,?)",
                           {key, value.value_or("NULL"), pf::Date::now().secondsSince1970});
}

OptText QXNewsManager::getMGKV(const std::string& key) {
    if (key.empty()) return std::nullopt;
    auto q = queueDB();
    if (!q) return std::nullopt;
    OptText out;
    q->inDatabase([&](pf::sql::Database& db) { out = db.stringForQuery("select mValue from mg_kv_tb where mkey = ?", {key}); });
    if (out && *out == "NULL") return std::nullopt;
    return out;
}

bool QXNewsManager::inner_existMGKV(const std::string& key, pf::sql::Database& db) {
    if (key.empty()) return false;
    auto n = db.longForQuery("select count(*) from mg_kv_tb where mkey=? ", {key});
    return n && *n > 0;
}

bool QXNewsManager::existMGKV(const std::string& key) {
    auto q = queueDB();
    if (!q || key.empty()) return false;
    bool found = false;
    q->inDatabase([&](pf::sql::Database& db) { found = inner_existMGKV(key, db); });
    return found;
}

bool QXNewsManager::delMGKV(const std::string& key) {
    auto q = queueDB();
    if (!q || key.empty()) return true;
    bool ok = true;
    q->inDatabase([&](pf::sql::Database& db) {
        if (inner_existMGKV(key, db)) ok = db.execute("DELETE FROM mg_kv_tb WHERE mkey=? ", {key});
    });
    return ok;
}

bool QXNewsManager::delMGKVPrefix(const std::string& prefix) {
    auto q = queueDB();
    if (!q || prefix.empty()) return true;
    // Compared literally: no character of the prefix is a wildcard.
    return q->updateResult("DELETE FROM mg_kv_tb WHERE substr(mkey,1,length(?)) = ?", {prefix, prefix});
}

namespace news_kv_detail {
QXEItStylesPtr stylesFromRow(pf::sql::ResultSet& rs) {
    auto row = rs.row();
    if (!rs.numberForColumnName("idx")) return nullptr;
    auto s = QXEItStyles::make();
    s->updateDictionary(row);
    return s;
}
}  // namespace news_kv_detail

QXEItStylesPtr QXNewsManager::getStylesForKey(const std::string& sid) {
    if (sid.empty()) return nullptr;
    auto q = queueDB();
    if (!q) return nullptr;
    QXEItStylesPtr out;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query("select * from mg_styles where sid=? limit 1", {sid});
        if (rs && rs->next()) out = news_kv_detail::stylesFromRow(*rs);
    });
    return out;
}

QXEItStylesPtr QXNewsManager::getStylesForIdx(const OptInt& idx) {
    if (!idx) return nullptr;
    auto q = queueDB();
    if (!q) return nullptr;
    QXEItStylesPtr out;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query("select * from mg_styles where idx=? limit 1", {*idx});
        if (rs && rs->next()) out = news_kv_detail::stylesFromRow(*rs);
    });
    return out;
}

void QXNewsManager::setStyles(QXEItStyles& styles) {
    bool hasSid = styles.sid && !styles.sid->empty();
    if (!styles.idx && !hasSid) return;
    auto q = queueDB();
    if (!q) return;
    OptText text = styles.stylesString();
    OptText hash = text ? OptText(QXEItStyles::MD5String(*text)) : std::nullopt;
    // An unchanged dictionary of a stored row is not written again.
    if (styles.idx && styles.storedStylesHash() == hash) return;
    pf::Value textValue = text ? pf::Value(*text) : pf::Value();
    pf::Value sidValue = hasSid ? pf::Value(*styles.sid) : pf::Value();
    q->inDatabase([&](pf::sql::Database& db) {
        OptInt idx;
        if (styles.idx) {
            auto n = db.longForQuery("select count(*) from mg_styles where idx=? ", {*styles.idx});
            if (n && *n > 0) idx = styles.idx;
        }
        if (!idx && hasSid) {
            auto found = db.longForQuery("select idx from mg_styles where sid=? ", {*styles.sid});
            if (found && *found >= 1) idx = found;
        }
        if (idx) {
            styles.idx = idx;
            if (db.execute("UPDATE mg_styles SET sid=? ,styles=?  where idx=?", {sidValue, textValue, *idx}))
                styles.setStoredStylesHash(hash);
        } else if (hasSid) {
            if (db.execute("INSERT OR REPLACE INTO mg_styles (sid,styles)VALUES(?,?)", {sidValue, textValue})) {
                styles.idx = db.lastInsertRowId();
                styles.setStoredStylesHash(hash);
            }
        }
    });
}

void QXNewsManager::delStyles(const QXEItStyles& styles) {
    auto q = queueDB();
    if (!q) return;
    q->inDatabase([&](pf::sql::Database& db) {
        if (styles.idx) db.execute("delete from mg_styles where idx=?", {*styles.idx});
        if (styles.sid) db.execute("delete from mg_styles where sid=?", {*styles.sid});
    });
}

std::optional<pf::Data> QXNewsManager::getAvatarImageFromSid(const std::string& sid) {
    if (sid.empty()) return std::nullopt;
    auto q = queueDB();
    if (!q) return std::nullopt;
    std::optional<pf::Data> out;
    q->queryResult(
        [&](pf::sql::Database&, pf::sql::ResultSet* row, int, const pf::Error*, bool&) {
            if (!row) return;
            pf::Value v = row->value(0);
            out = v.isData() && !v.asData().empty() ? std::optional<pf::Data>(v.asData()) : std::nullopt;
        },
        "select vblob from mg_blob where skey=?", {sid});
    return out;
}

bool QXNewsManager::saveAvatarImage(const std::optional<pf::Data>& image, const std::string& sid) {
    if (sid.empty()) return false;
    auto q = queueDB();
    if (!q) return false;
    std::optional<pf::Data> data = image;
    if (data && data->size() > news_kv_detail::kAvatarLimit) {
        pf::log::write("image size >100kb 太大");
        data = news_kv_detail::scaledImage(*data, news_kv_detail::kAvatarSide);
        if (!data || data->size() > news_kv_detail::kAvatarLimit) return false;
    }
    bool ok = false;
    q->inDatabase([&](pf::sql::Database& db) {
        auto idx = db.longForQuery("select idx from mg_blob where skey=?", {sid});
        if (!idx || *idx <= 0) {
            if (data)
                ok = db.execute("INSERT INTO mg_blob (type,skey,vlen,vblob)VALUES(?,?,?,?)",
                                {1, sid, static_cast<long long>(data->size()), *data});
        } else {
            ok = db.execute("update mg_blob set vlen=?,vblob=? where idx=?",
                            {data ? static_cast<long long>(data->size()) : 0LL, data ? pf::Value(*data) : pf::Value(), *idx});
        }
    });
    return ok;
}

}  // namespace lunvex
