#pragma once
// The word split of the account search index: ICU's word-break rules (with
// its dictionaries, so Chinese and Japanese runs split into words), folded to
// one letter case. The same split feeds the FTS5 tokenizer "lunvex_icu" and
// the match text built from a user's search, so both sides agree.
#include <string>
#include <string_view>
#include <vector>

namespace pf::sql {
class Database;
}

namespace lunvex {

inline constexpr const char* kSearchTokenizerName = "lunvex_icu";

// Registers the tokenizer on this connection; false when FTS5 is missing.
bool registerSearchTokenizer(pf::sql::Database& db);

// The words of a text, in order, as written (not folded).
std::vector<std::string> searchWords(std::string_view text);

// FTS5 match text: every word an FTS5 string with a prefix star; a word that
// is "and" or "or" in any case becomes the operator AND / OR (dropped at the
// ends and after another operator). Empty when the text has no word.
std::string searchMatchExpression(std::string_view text);

}  // namespace lunvex
