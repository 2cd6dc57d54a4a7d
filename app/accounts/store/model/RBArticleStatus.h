#pragma once
// RBArticleStatus: an article's read and starred flags and arrival date;
// RBArticleStatusKey: the two status kinds a change writes ("read",
// "starred"), which are also the statuses table's column names.
//
// The statuses table hands out one status object per article ID; flags
// change on the database queue and are read elsewhere, so they are atomic.
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "app/accounts/store/db/DatabaseTable.h"
#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"
#include "foundation/value/Date.h"

namespace lunvex {

class RBArticleStatusKey : public pf::Object, public pf::Coding {
public:
    static constexpr const char* kClassName = "RBArticleStatusKey";
    static constexpr const char* keyRead = "read";
    static constexpr const char* keyStarred = "starred";
    RBArticleStatusKey() : rawValue(keyRead) {}
    explicit RBArticleStatusKey(std::optional<std::string> raw) : rawValue(std::move(raw)) {}
    static RBArticleStatusKey Read() { return RBArticleStatusKey(std::string(keyRead)); }
    static RBArticleStatusKey Starred() { return RBArticleStatusKey(std::string(keyStarred)); }
    static bool supportsSecureCoding() { return true; }
    bool isRead() const { return rawValue && *rawValue == keyRead; }
    bool isStarred() const { return rawValue && *rawValue == keyStarred; }
    std::string className() const override { return kClassName; }
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);

    std::optional<std::string> rawValue;
};

class RBArticleStatus;
using RBArticleStatusPtr = std::shared_ptr<RBArticleStatus>;

class RBArticleStatus : public pf::Object, public pf::Coding, public DatabaseObjectProtocol {
public:
    static constexpr const char* kClassName = "RBArticleStatus";
    RBArticleStatus(std::string articleID, bool read, bool starred, std::optional<pf::Date> dateArrived)
        : articleID(std::move(articleID)), dateArrived(dateArrived), read_(read), starred_(starred) {}
    static RBArticleStatusPtr initWithArticleId(std::string articleID, bool read, bool starred,
                                                std::optional<pf::Date> dateArrived) {
        return std::make_shared<RBArticleStatus>(std::move(articleID), read, starred, dateArrived);
    }
    // Reads "read" and "starred" from the row.
    static RBArticleStatusPtr ArticleStatusWithArticleID(const std::string& articleID, pf::Date dateArrived,
                                                         pf::sql::ResultSet& row);

    bool read() const { return read_.load(); }
    bool starred() const { return starred_.load(); }
    void setRead(bool v) { read_.store(v); }
    void setStarred(bool v) { starred_.store(v); }
    // false for a key that names neither kind.
    bool boolStatusFor(const RBArticleStatusKey& key) const;
    void setBoolStatus(bool value, const RBArticleStatusKey& key);

    std::string className() const override { return kClassName; }
    std::string databaseID() const override { return articleID; }
    std::optional<pf::Dictionary> databaseDictionary() const override;
    std::optional<DatabaseObjects> relatedObjectsWithName(const std::string&) const override { return std::nullopt; }
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);

    const std::string articleID;
    const std::optional<pf::Date> dateArrived;
    // In memory only.
    std::atomic<bool> deleted{false};

private:
    std::atomic<bool> read_;
    std::atomic<bool> starred_;
};

}  // namespace lunvex
