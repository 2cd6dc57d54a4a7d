#pragma once
// PatchConfig: a custom feed being built: the page address, the user script
// and the request, parser, content type and user agent taken from it.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/value/Value.h"

namespace lunvex {

// The fields a custom feed takes from a user script's request element (the
// site rules' DUZRequest evaluates the whole element).
struct PatchRequest {
    std::string alias;
    std::string url;
    std::int64_t type = 0;  // content type code
    std::string parser;     // a parser condition name
    std::string agent;
    bool operator==(const PatchRequest& o) const {
        return alias == o.alias && url == o.url && type == o.type && parser == o.parser && agent == o.agent;
    }
};

struct PatchConfig {
    std::int64_t conftype = 13;  // user patch
    std::optional<std::string> name;
    std::optional<std::string> desc;
    std::optional<std::string> url;
    std::optional<std::string> script;
    std::optional<PatchRequest> request;
    std::int64_t type = 0;
    std::optional<std::string> condition;
    std::optional<std::string> agent;
};

// 0 "html", 1 "json", 2 "xml", 3 "text", else "undefine".
std::string PARSERTypeString(std::int64_t code);

// The subscription candidate of a configuration: "url", "title", "ua",
// "conftype", "sitetype", "origin" and its other info under
// "defaultSiteInfo"; none unless the address is HTTP or HTTPS.
std::optional<pf::Dictionary> AddOptionFromUserConfig(const PatchConfig& config);

}  // namespace lunvex
