#include "app/accounts/store/model/RBAuthor.h"

#include <set>

#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "app/accounts/store/db/DatabaseNames.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace rb_author_detail {

const pf::CodingRegistration kRBAuthorRegistration(RBAuthor::kClassName, &RBAuthor::initWithCoder);
const pf::CodingRegistration kRBParsedAuthorRegistration(RBParsedAuthor::kClassName, &RBParsedAuthor::initWithCoder);

std::string computedID(const std::optional<std::string>& name, const std::optional<std::string>& url,
                       const std::optional<std::string>& avatar, const std::optional<std::string>& email) {
    std::string s;
    for (const auto* p : {&name, &url, &avatar, &email})
        if (*p) s += **p;
    return yw::MD5String(s);
}

void encodeText(pf::Coder& c, const std::optional<std::string>& v, const char* key) {
    if (v) c.encodeString(*v, key);
}

}  // namespace rb_author_detail

std::string RBParsedAuthor::authorID() const {
    return rb_author_detail::computedID(name, url, avatarURL, emailAddress);
}

void RBParsedAuthor::encodeWithCoder(pf::Coder& c) const {
    rb_author_detail::encodeText(c, name, "name");
    rb_author_detail::encodeText(c, url, "url");
    rb_author_detail::encodeText(c, avatarURL, "avatarURL");
    rb_author_detail::encodeText(c, emailAddress, "emailAddress");
}

pf::ObjectPtr RBParsedAuthor::initWithCoder(pf::Coder& c) {
    return std::make_shared<RBParsedAuthor>(c.decodeString("name"), c.decodeString("url"), c.decodeString("avatarURL"),
                                            c.decodeString("emailAddress"));
}

RBAuthorPtr RBAuthor::AuthorFromAuthorID(Text authorID, Text name, Text url, Text avatarURL, Text emailAddress) {
    auto a = std::make_shared<RBAuthor>();
    a->authorID_ = std::move(authorID);
    a->name = std::move(name);
    a->url = std::move(url);
    a->avatarURL = std::move(avatarURL);
    a->emailAddress = std::move(emailAddress);
    return a;
}

RBAuthorPtr RBAuthor::AutorFromRow(pf::sql::ResultSet& row) {
    return AuthorFromAuthorID(row.optionalString(ADDatabaseKey::authorID), row.optionalString(ADDatabaseKey::name),
                              row.optionalString(ADDatabaseKey::url), row.optionalString(ADDatabaseKey::avatarURL),
                              row.optionalString(ADDatabaseKey::emailAddress));
}

RBAuthorPtr RBAuthor::AuthorWithParsedAuthor(const RBParsedAuthor& p) {
    return AuthorFromAuthorID(std::nullopt, p.name, p.url, p.avatarURL, p.emailAddress);
}

std::optional<RBAuthors> RBAuthor::AuthorsWithParsedAuthors(const std::vector<RBParsedAuthorPtr>& parsed) {
    RBAuthors out;
    std::set<std::string> seen;
    for (const auto& p : parsed) {
        if (!p) continue;
        auto a = AuthorWithParsedAuthor(*p);
        if (seen.insert(a->authorID()).second) out.push_back(a);
    }
    if (out.empty()) return std::nullopt;
    return out;
}

RBAuthorPtr RBAuthor::AuthorFromDicontary(const pf::Dictionary& json) {
    auto text = [&](const char* key) -> Text {
        const pf::Value& v = json.get(key);
        if (v.isString()) return v.asString();
        return std::nullopt;
    };
    Text n = text("name"), u = text("url"), av = text("avatarURL"), e = text("emailAddress");
    if (!n && !u && !av && !e) return nullptr;
    return AuthorFromAuthorID(std::nullopt, n, u, av, e);
}

std::optional<RBAuthors> RBAuthor::authorsWithJSON(const std::optional<std::string>& json) {
    if (!json) return std::nullopt;
    auto v = pf::jsonParse(*json);
    if (!v || !v->isArray()) return std::nullopt;
    RBAuthors out;
    for (const auto& e : v->asArray()) {
        if (!e.isDictionary()) continue;
        if (auto a = AuthorFromDicontary(e.asDictionary())) out.push_back(a);
    }
    return out;
}

std::string RBAuthor::authorID() const {
    if (!authorID_) authorID_ = rb_author_detail::computedID(name, url, avatarURL, emailAddress);
    return *authorID_;
}

std::optional<pf::Dictionary> RBAuthor::databaseDictionary() const {
    pf::Dictionary d;
    d.set(ADDatabaseKey::authorID, pf::Value(authorID()));
    if (name) d.set(ADDatabaseKey::name, pf::Value(*name));
    if (url) d.set(ADDatabaseKey::url, pf::Value(*url));
    if (avatarURL) d.set(ADDatabaseKey::avatarURL, pf::Value(*avatarURL));
    if (emailAddress) d.set(ADDatabaseKey::emailAddress, pf::Value(*emailAddress));
    return d;
}

pf::Dictionary RBAuthor::dicontary() const {
    return pf::Dictionary{{"name", pf::Value(name.value_or(""))},
                          {"url", pf::Value(url.value_or(""))},
                          {"avatarURL", pf::Value(avatarURL.value_or(""))},
                          {"emailAddress", pf::Value(emailAddress.value_or(""))}};
}

bool RBAuthor::isEqual(const RBAuthor& other) const { return this == &other || authorID() == other.authorID(); }

void RBAuthor::encodeWithCoder(pf::Coder& c) const {
    c.encodeString(authorID(), "authorID");
    rb_author_detail::encodeText(c, name, "name");
    rb_author_detail::encodeText(c, url, "url");
    rb_author_detail::encodeText(c, avatarURL, "avatarURL");
    rb_author_detail::encodeText(c, emailAddress, "emailAddress");
}

pf::ObjectPtr RBAuthor::initWithCoder(pf::Coder& c) {
    return AuthorFromAuthorID(c.decodeString("authorID"), c.decodeString("name"), c.decodeString("url"),
                              c.decodeString("avatarURL"), c.decodeString("emailAddress"));
}

std::optional<std::string> elementAuthor_Json(const RBAuthors& authors) {
    if (authors.empty()) return std::nullopt;
    pf::Array list;
    for (const auto& a : authors)
        if (a) list.emplace_back(a->dicontary());
    return pf::jsonSerialize(pf::Value(list));
}

std::optional<RBAuthors> databaseObject_asAuthors(const DatabaseObjects& objects) {
    RBAuthors out;
    for (const auto& o : objects)
        if (auto a = std::dynamic_pointer_cast<RBAuthor>(o)) out.push_back(a);
    if (out.empty()) return std::nullopt;
    return out;
}

bool sameAuthors(const std::optional<RBAuthors>& a, const std::optional<RBAuthors>& b) {
    if (!a || !b) return !a && !b;
    std::set<std::string> x, y;
    for (const auto& e : *a)
        if (e) x.insert(e->authorID());
    for (const auto& e : *b)
        if (e) y.insert(e->authorID());
    return x == y;
}

}  // namespace lunvex
