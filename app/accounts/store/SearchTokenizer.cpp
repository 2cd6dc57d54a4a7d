#include "app/accounts/store/SearchTokenizer.h"

#include <sqlite3.h>
#include <unicode/ubrk.h>
#include <unicode/ucasemap.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "foundation/sql/Database.h"

namespace lunvex {

namespace search_tokenizer_detail {

struct BreakIterator {
    UBreakIterator* iterator = nullptr;
    UCaseMap* caseMap = nullptr;
    BreakIterator() {
        UErrorCode status = U_ZERO_ERROR;
        iterator = ubrk_open(UBRK_WORD, "", nullptr, 0, &status);
        if (U_FAILURE(status)) iterator = nullptr;
        status = U_ZERO_ERROR;
        caseMap = ucasemap_open("", U_FOLD_CASE_DEFAULT, &status);
        if (U_FAILURE(status)) caseMap = nullptr;
    }
    ~BreakIterator() {
        if (iterator) ubrk_close(iterator);
        if (caseMap) ucasemap_close(caseMap);
    }
};

// One iterator per thread: opening one costs far more than a short text.
BreakIterator& threadIterator() {
    thread_local BreakIterator it;
    return it;
}

// Calls word(start, end) with byte offsets for every word of the UTF-8 text.
template <class F>
void forEachWord(const char* text, int length, F&& word) {
    auto& bi = threadIterator();
    if (!bi.iterator || length <= 0) return;
    UErrorCode status = U_ZERO_ERROR;
    UText* ut = utext_openUTF8(nullptr, text, length, &status);
    if (U_FAILURE(status)) return;
    ubrk_setUText(bi.iterator, ut, &status);
    if (U_SUCCESS(status)) {
        int32_t start = ubrk_first(bi.iterator);
        for (int32_t end = ubrk_next(bi.iterator); end != UBRK_DONE; start = end, end = ubrk_next(bi.iterator)) {
            if (ubrk_getRuleStatus(bi.iterator) == UBRK_WORD_NONE) continue;
            if (!word(start, end)) break;
        }
    }
    utext_close(ut);
}

std::string folded(const char* s, int length) {
    auto& bi = threadIterator();
    if (!bi.caseMap) return std::string(s, static_cast<std::size_t>(length));
    std::string out(static_cast<std::size_t>(length) + 8, '\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucasemap_utf8FoldCase(bi.caseMap, out.data(), static_cast<int32_t>(out.size()), s, length, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<std::size_t>(n), '\0');
        status = U_ZERO_ERROR;
        n = ucasemap_utf8FoldCase(bi.caseMap, out.data(), n, s, length, &status);
    }
    if (U_FAILURE(status)) return std::string(s, static_cast<std::size_t>(length));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

int createTokenizer(void*, const char**, int, Fts5Tokenizer** out) {
    static int instance = 0;
    *out = reinterpret_cast<Fts5Tokenizer*>(&instance);
    return SQLITE_OK;
}

void deleteTokenizer(Fts5Tokenizer*) {}

int tokenize(Fts5Tokenizer*, void* context, int, const char* text, int length,
             int (*token)(void*, int, const char*, int, int, int)) {
    int rc = SQLITE_OK;
    forEachWord(text, length, [&](int32_t start, int32_t end) {
        std::string t = folded(text + start, end - start);
        rc = token(context, 0, t.data(), static_cast<int>(t.size()), start, end);
        return rc == SQLITE_OK;
    });
    return rc;
}

fts5_api* fts5(sqlite3* db) {
    fts5_api* api = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_pointer(stmt, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
        sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    return api;
}

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

}  // namespace search_tokenizer_detail

bool registerSearchTokenizer(pf::sql::Database& db) {
    fts5_api* api = search_tokenizer_detail::fts5(db.handle());
    if (!api) return false;
    fts5_tokenizer tokenizer{&search_tokenizer_detail::createTokenizer, &search_tokenizer_detail::deleteTokenizer,
                             &search_tokenizer_detail::tokenize};
    return api->xCreateTokenizer(api, kSearchTokenizerName, nullptr, &tokenizer, nullptr) == SQLITE_OK;
}

std::vector<std::string> searchWords(std::string_view text) {
    std::vector<std::string> words;
    search_tokenizer_detail::forEachWord(text.data(), static_cast<int>(text.size()), [&](int32_t start, int32_t end) {
        words.emplace_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
        return true;
    });
    return words;
}

std::string searchMatchExpression(std::string_view text) {
    std::vector<std::string> parts;
    bool lastWasOperator = true;  // no operator may open the expression
    for (const auto& word : searchWords(text)) {
        std::string u = search_tokenizer_detail::upper(word);
        if (u == "AND" || u == "OR") {
            if (!lastWasOperator) {
                parts.push_back(u);
                lastWasOperator = true;
            }
            continue;
        }
        std::string quoted = "\"";
        for (char c : word) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        parts.push_back(quoted + "\"*");
        lastWasOperator = false;
    }
    if (!parts.empty() && lastWasOperator) parts.pop_back();
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : " ") + p;
    return out;
}

}  // namespace lunvex
