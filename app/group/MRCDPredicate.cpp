#include "app/group/MRCDPredicate.h"

#include <array>
#include <sstream>

#include "app/group/MRCDModel.h"
#include "app/group/MRCDRecord.h"
#include "foundation/sql/Database.h"

namespace lunvex::group {

namespace {

constexpr std::array<const char*, 7> kOps = {"=", "==", "!=", "<", "<=", ">", ">="};

bool isOp(const std::string& s) {
    for (const char* op : kOps)
        if (s == op) return true;
    return false;
}

// Records compare by their row id; other values as they are.
pf::Value bindable(const pf::Value& v) {
    if (auto r = v.asObjectOf<MRCDRecord>()) return pf::Value(r->objectID());
    return v;
}

}  // namespace

std::optional<MRCDPredicate> MRCDPredicate::withFormat(const std::string& format, const pf::Array& arguments) {
    std::istringstream in(format);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    std::vector<Term> terms;
    std::size_t next = 0;
    for (std::size_t i = 0; i < words.size(); i += 4) {
        if (i + 3 > words.size()) return std::nullopt;
        const std::string& key = words[i];
        std::string op = words[i + 1];
        if (!pf::sql::Database::isValidIdentifier(key) || !isOp(op) || words[i + 2] != "%@") return std::nullopt;
        if (next >= arguments.size()) return std::nullopt;
        if (op == "==") op = "=";
        terms.push_back({key, op, arguments[next++]});
        if (i + 3 < words.size() && words[i + 3] != "AND" && words[i + 3] != "and" && words[i + 3] != "&&")
            return std::nullopt;
        if (i + 3 == words.size() - 1) return std::nullopt;  // a trailing AND
    }
    if (terms.empty() || next != arguments.size()) return std::nullopt;
    return MRCDPredicate(std::move(terms));
}

std::string MRCDPredicate::description() const {
    std::string out;
    for (const auto& t : terms_) {
        if (!out.empty()) out += " AND ";
        out += t.key + " " + t.op + " " + t.value.description();
    }
    return out;
}

std::optional<std::string> MRCDPredicate::sqlWhere(const MRCDEntity& entity, pf::Array& params) const {
    std::string where;
    for (const auto& t : terms_) {
        auto column = pf::sql::Database::quoteIdentifier(t.key);
        if (!entity.has(t.key) || !column || !isOp(t.op)) return std::nullopt;
        if (!where.empty()) where += " AND ";
        pf::Value v = bindable(t.value);
        if (v.isNull()) {
            // SQL's = never matches NULL; the platform's predicates do.
            if (t.op != "=" && t.op != "!=") return std::nullopt;
            where += *column + (t.op == "=" ? " IS NULL" : " IS NOT NULL");
            continue;
        }
        where += *column + " " + t.op + " ?";
        params.push_back(std::move(v));
    }
    return where;
}

}  // namespace lunvex::group
