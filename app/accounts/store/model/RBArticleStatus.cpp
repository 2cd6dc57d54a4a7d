#include "app/accounts/store/model/RBArticleStatus.h"

#include "app/accounts/store/db/DatabaseNames.h"

namespace lunvex {

namespace rb_article_status_detail {
const pf::CodingRegistration kRBArticleStatusRegistration(RBArticleStatus::kClassName, &RBArticleStatus::initWithCoder);
const pf::CodingRegistration kRBArticleStatusKeyRegistration(RBArticleStatusKey::kClassName,
                                                             &RBArticleStatusKey::initWithCoder);
}  // namespace rb_article_status_detail

void RBArticleStatusKey::encodeWithCoder(pf::Coder& c) const {
    if (rawValue) c.encodeString(*rawValue, "rawValue");
}

pf::ObjectPtr RBArticleStatusKey::initWithCoder(pf::Coder& c) {
    return std::make_shared<RBArticleStatusKey>(c.decodeString("rawValue"));
}

RBArticleStatusPtr RBArticleStatus::ArticleStatusWithArticleID(const std::string& articleID, pf::Date dateArrived,
                                                               pf::sql::ResultSet& row) {
    return initWithArticleId(articleID, row.integer(ADDatabaseKey::read) != 0, row.integer(ADDatabaseKey::starred) != 0,
                             dateArrived);
}

bool RBArticleStatus::boolStatusFor(const RBArticleStatusKey& key) const {
    if (key.isRead()) return read();
    if (key.isStarred()) return starred();
    return false;
}

void RBArticleStatus::setBoolStatus(bool value, const RBArticleStatusKey& key) {
    if (key.isRead()) setRead(value);
    if (key.isStarred()) setStarred(value);
}

std::optional<pf::Dictionary> RBArticleStatus::databaseDictionary() const {
    pf::Dictionary d;
    d.set(ADDatabaseKey::articleID, pf::Value(articleID));
    d.set(ADDatabaseKey::read, pf::Value(read()));
    d.set(ADDatabaseKey::starred, pf::Value(starred()));
    if (dateArrived) d.set(ADDatabaseKey::dateArrived, pf::Value(*dateArrived));
    return d;
}

void RBArticleStatus::encodeWithCoder(pf::Coder& c) const {
    c.encodeString(articleID, "articleID");
    c.encodeBool(read(), "read");
    c.encodeBool(starred(), "starred");
    if (dateArrived) c.encodeDate(*dateArrived, "dateArrived");
}

pf::ObjectPtr RBArticleStatus::initWithCoder(pf::Coder& c) {
    return initWithArticleId(c.decodeString("articleID").value_or(""), c.decodeBool("read"), c.decodeBool("starred"),
                             c.decodeDate("dateArrived"));
}

}  // namespace lunvex
