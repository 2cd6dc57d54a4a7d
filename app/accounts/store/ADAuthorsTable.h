#pragma once
// ADAuthorsTable: the "authors" table, written once per author and cached.
// Used on the account's database queue only.
#include "app/accounts/store/db/DatabaseNames.h"
#include "app/accounts/store/db/DatabaseTable.h"
#include "app/accounts/store/model/RBAuthor.h"

namespace lunvex {

class ADAuthorsTable : public DatabaseRelatedObjectsTable {
public:
    explicit ADAuthorsTable(std::string name)
        : DatabaseRelatedObjectsTable(ADDatabaseKey::authorID), name_(std::move(name)) {}
    std::string name() const override { return name_; }
    DatabaseObjectPtr objectWithRow(pf::sql::ResultSet& row) const override { return RBAuthor::AutorFromRow(row); }

private:
    std::string name_;
};

}  // namespace lunvex
