#include "foundation/http/PublicSuffix.h"

#include <libpsl.h>

#include <string>

namespace pf::http {
namespace {

const psl_ctx_t* context() {
    // psl_latest picks the newest of the system list and the built-in one;
    // it is loaded once and never freed (process lifetime).
    static const psl_ctx_t* ctx = [] {
        const psl_ctx_t* latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    return ctx;
}

bool test(std::string_view domain, int type) {
    std::string name(domain);
    while (!name.empty() && name.front() == '.') name.erase(0, 1);
    if (name.empty()) return true;
    const psl_ctx_t* ctx = context();
    if (!ctx) return name.find('.') == std::string::npos;
    return psl_is_public_suffix2(ctx, name.c_str(), type) != 0;
}

}  // namespace

bool isPublicSuffix(std::string_view domain) { return test(domain, PSL_TYPE_ANY); }

bool isListedPublicSuffix(std::string_view domain) { return test(domain, PSL_TYPE_ANY | PSL_TYPE_NO_STAR_RULE); }

}  // namespace pf::http
