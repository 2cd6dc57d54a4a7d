// Any search text gives a match text that FTS5 accepts: a user's quote,
// apostrophe, operator word or stray byte never breaks the search query.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/accounts/store/SearchTokenizer.h"
#include "foundation/sql/Database.h"

namespace search_tokenizer_fuzz_detail {

pf::sql::Database& database() {
    static auto db = [] {
        auto d = pf::sql::Database::open(":memory:");
        if (!d || !lunvex::registerSearchTokenizer(*d)) std::abort();
        if (!d->executeScript(std::string("CREATE VIRTUAL TABLE search using fts5(title, body, tokenize = '") +
                              lunvex::kSearchTokenizerName +
                              "');INSERT INTO search (title, body) VALUES ('中文标题', 'cats and dogs don''t');"))
            std::abort();
        return d;
    }();
    return *db;
}

}  // namespace search_tokenizer_fuzz_detail

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string match = lunvex::searchMatchExpression(text);
    if (match.empty()) return 0;
    auto& db = search_tokenizer_fuzz_detail::database();
    auto rs = db.query("select rowid from search where search match ?;", {pf::Value(match)});
    if (!rs) std::abort();
    while (rs->next()) {
    }
    if (rs->error()) std::abort();
    return 0;
}
