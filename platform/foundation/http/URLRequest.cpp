#include "foundation/http/URLRequest.h"

#include <glib.h>

#include <algorithm>

#include "foundation/text/StringOps.h"

namespace pf {

namespace {
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && g_ascii_strncasecmp(a.data(), b.data(), a.size()) == 0;
}
}  // namespace

std::optional<std::string> HTTPHeaders::value(std::string_view name) const {
    for (const auto& [n, v] : fields_)
        if (sameName(n, name)) return v;
    return std::nullopt;
}

void HTTPHeaders::set(std::string_view name, std::optional<std::string> value) {
    auto it = std::find_if(fields_.begin(), fields_.end(), [&](const auto& f) { return sameName(f.first, name); });
    if (value && it != fields_.end()) {
        it->second = std::move(*value);
        ++it;
    } else if (value) {
        fields_.emplace_back(std::string(name), std::move(*value));
        return;
    }
    fields_.erase(std::remove_if(it, fields_.end(), [&](const auto& f) { return sameName(f.first, name); }), fields_.end());
}

void HTTPHeaders::add(std::string_view name, std::string_view value) {
    for (auto& [n, v] : fields_) {
        if (sameName(n, name)) {
            v += ", ";
            v += value;
            return;
        }
    }
    fields_.emplace_back(std::string(name), std::string(value));
}

std::optional<URLRequest> URLRequest::withString(std::string_view urlText) {
    auto u = URL::parse(urlText);
    if (!u || !u->hasScheme()) return std::nullopt;
    return URLRequest(std::move(*u));
}

std::string originOf(const URL& url) {
    std::string scheme = pf::text::asciiLower(url.scheme().value_or(""));
    int port = url.port().value_or(scheme == "https" ? 443 : scheme == "http" ? 80 : -1);
    return scheme + "://" + pf::text::asciiLower(url.host().value_or("")) + ":" + std::to_string(port);
}

}  // namespace pf
