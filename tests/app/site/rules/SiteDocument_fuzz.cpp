// The rule document loader must answer a document or an error for any bytes,
// and the lookups must run on whatever it accepts.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/site/rules/SiteDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<pf::Error> error;
    auto doc = lunvex::SiteXMLString(text, "fuzz.xml", &error);
    if (!doc) {
        if (!error) std::abort();  // a refusal always says why
        return 0;
    }
    (void)lunvex::site_version(*doc);
    (void)lunvex::parserCondtionsFromObjectName(*doc, "topic");
    (void)lunvex::isValidUserPatch(*doc);
    (void)lunvex::topicRequestElements(*doc);
    if (auto root = doc->rootElement()) {
        lunvex::enumerateChildren(*root, [](const pf::xml::ElementPtr& e, std::size_t, bool&) {
            (void)lunvex::pathName(*e);
            (void)lunvex::subPathNode(*e, "title");
        });
    }
    return 0;
}
