#pragma once
// RBAuthor: an article author as stored (authors table), archived and written
// as JSON; RBParsedAuthor: an author as parsed, before it is stored.
// Plain values; an author's ID is the MD5 of its fields when none was set.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/accounts/store/db/DatabaseTable.h"
#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"

namespace lunvex {

class RBParsedAuthor;
using RBParsedAuthorPtr = std::shared_ptr<RBParsedAuthor>;
class RBAuthor;
using RBAuthorPtr = std::shared_ptr<RBAuthor>;
using RBAuthors = std::vector<RBAuthorPtr>;

class RBParsedAuthor : public pf::Object, public pf::Coding {
public:
    static constexpr const char* kClassName = "RBParsedAuthor";
    using Text = std::optional<std::string>;
    RBParsedAuthor(Text name, Text url, Text avatarURL, Text emailAddress)
        : name(std::move(name)), url(std::move(url)), avatarURL(std::move(avatarURL)),
          emailAddress(std::move(emailAddress)) {}
    std::string className() const override { return kClassName; }
    // Computed on every call.
    std::string authorID() const;
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);

    Text name, url, avatarURL, emailAddress;
};

class RBAuthor : public pf::Object, public pf::Coding, public DatabaseObjectProtocol {
public:
    static constexpr const char* kClassName = "RBAuthor";
    using Text = std::optional<std::string>;

    static RBAuthorPtr AuthorFromAuthorID(Text authorID, Text name, Text url, Text avatarURL, Text emailAddress);
    static RBAuthorPtr AutorFromRow(pf::sql::ResultSet& row);
    static RBAuthorPtr AuthorWithParsedAuthor(const RBParsedAuthor& parsed);
    // nullopt for an empty collection.
    static std::optional<RBAuthors> AuthorsWithParsedAuthors(const std::vector<RBParsedAuthorPtr>& parsed);
    // nullptr when none of the four members is present.
    static RBAuthorPtr AuthorFromDicontary(const pf::Dictionary& json);
    // nullopt unless the text is a JSON array.
    static std::optional<RBAuthors> authorsWithJSON(const std::optional<std::string>& json);

    std::string className() const override { return kClassName; }
    // Computed from the fields on first request and kept.
    std::string authorID() const;
    std::string databaseID() const override { return authorID(); }
    std::optional<pf::Dictionary> databaseDictionary() const override;
    std::optional<DatabaseObjects> relatedObjectsWithName(const std::string&) const override { return std::nullopt; }
    pf::Dictionary dicontary() const;
    bool isEqual(const RBAuthor& other) const;
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);

    Text name, url, avatarURL, emailAddress;

private:
    mutable Text authorID_;
};

// The JSON text of a set of authors; nullopt for an empty one.
std::optional<std::string> elementAuthor_Json(const RBAuthors& authors);
// The authors among database objects; nullopt when there are none.
std::optional<RBAuthors> databaseObject_asAuthors(const DatabaseObjects& objects);
// Same authors (by ID) regardless of order.
bool sameAuthors(const std::optional<RBAuthors>& a, const std::optional<RBAuthors>& b);

}  // namespace lunvex
