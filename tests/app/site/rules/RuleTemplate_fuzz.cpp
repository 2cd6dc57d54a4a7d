// The template engine must parse and render any text without crashing,
// within its output limit.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/site/rules/RuleRegex.h"
#include "app/site/rules/RuleTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    pf::Dictionary vars;
    vars.set("n", pf::Value(3));
    vars.set("list", pf::Value(pf::Array{pf::Value("a"), pf::Value("b")}));
    vars.set("d", pf::Value(pf::Dictionary{{"k", pf::Value("v")}}));
    lunvex::RuleErrorScope scope;
    std::string out = lunvex::RuleTemplate::parse(text)->render(vars);
    if (out.size() > lunvex::RuleTemplate::kMaxOutputBytes) std::abort();
    return 0;
}
