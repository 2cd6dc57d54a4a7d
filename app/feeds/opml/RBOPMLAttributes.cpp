#include "app/feeds/opml/RBOPMLAttributes.h"

#include <strings.h>

namespace lunvex {

namespace {
std::optional<std::string> stringFor(const pf::Dictionary& attributes, const std::string& key) {
    const pf::Value* v = fp_objectForCaseInsensitiveKey(attributes, key);
    if (!v || !v->isString()) return std::nullopt;
    return v->asString();
}
}  // namespace

const pf::Value* fp_objectForCaseInsensitiveKey(const pf::Dictionary& attributes, const std::string& key) {
    if (const pf::Value* exact = attributes.find(key)) return exact;
    for (const auto& [name, value] : attributes)
        if (name.size() == key.size() && strcasecmp(name.c_str(), key.c_str()) == 0) return &value;
    return nullptr;
}

std::optional<std::string> opml_text(const pf::Dictionary& a) { return stringFor(a, opml_keys::text); }
std::optional<std::string> opml_title(const pf::Dictionary& a) { return stringFor(a, opml_keys::title); }
std::optional<std::string> opml_description(const pf::Dictionary& a) { return stringFor(a, opml_keys::description); }
std::optional<std::string> opml_type(const pf::Dictionary& a) { return stringFor(a, opml_keys::type); }
std::optional<std::string> opml_version(const pf::Dictionary& a) { return stringFor(a, opml_keys::version); }
std::optional<std::string> opml_htmlUrl(const pf::Dictionary& a) { return stringFor(a, opml_keys::htmlUrl); }
std::optional<std::string> opml_xmlUrl(const pf::Dictionary& a) { return stringFor(a, opml_keys::xmlUrl); }

}  // namespace lunvex
