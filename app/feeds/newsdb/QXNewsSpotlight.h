#pragma once
// The news database's side of the system search index: which articles go in,
// under which ids. Linux has no such index, so the default answers
// "unavailable" and does nothing; a platform index can be put in its place.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace lunvex {

class QXNewsSpotlight {
public:
    virtual ~QXNewsSpotlight() = default;
    virtual bool isAvailable() const { return false; }
    virtual void addItem(const std::string& /*feedKey*/, const std::string& /*itemId*/, const std::string& /*title*/,
                         const std::optional<std::string>& /*description*/,
                         const std::optional<std::string>& /*thumbUrl*/) {}
    virtual void removeItem(const std::string& /*feedKey*/, const std::string& /*itemId*/) {}
    virtual void removeAllItems(const std::string& /*feedKey*/) {}

    // "s_%@_s" with the source id; the index domain is its MD5 hex digest.
    static std::optional<std::string> feedKey(const std::optional<std::int64_t>& sourceId) {
        if (!sourceId) return std::nullopt;
        return "s_" + std::to_string(*sourceId) + "_s";
    }
    // The article's nid as decimal text.
    static std::optional<std::string> itemId(const std::optional<std::int64_t>& nid) {
        if (!nid) return std::nullopt;
        return std::to_string(*nid);
    }
};

}  // namespace lunvex
