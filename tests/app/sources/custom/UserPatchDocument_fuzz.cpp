// Reads arbitrary bytes as a user script: no crash, and whatever parses
// answers its validity, requests and parser conditions.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/sources/custom/UserPatchDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto doc = lunvex::UserPatchDocument::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!doc) return 0;
    (void)doc->isValidUserPatch();
    (void)doc->getFeatureTopicRequestForSite();
    (void)doc->getTopicConditonParsers();
    return 0;
}
