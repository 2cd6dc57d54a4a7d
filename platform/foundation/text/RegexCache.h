#pragma once
// A small process-wide cache of compiled ICU patterns, keyed by pattern text
// and compile options. Compiled patterns are immutable, so sharing one
// between expressions changes no result; it only saves recompiling the
// same pattern text on every call.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include <unicode/regex.h>

namespace pf::detail {

struct CompiledPattern {
    std::unique_ptr<icu::RegexPattern> pattern;
};

class RegexCache {
public:
    static constexpr std::size_t kDefaultCapacity = 128;

    static RegexCache& shared();

    std::shared_ptr<const CompiledPattern> get(const std::string& pattern, std::uint32_t options);
    void put(const std::string& pattern, std::uint32_t options, std::shared_ptr<const CompiledPattern> compiled);
    // 0 turns the cache off (and empties it).
    void setCapacity(std::size_t capacity);
    std::size_t capacity() const;

private:
    using Key = std::string;  // options, a separator, then the pattern
    struct Entry {
        Key key;
        std::shared_ptr<const CompiledPattern> compiled;
    };
    static Key makeKey(const std::string& pattern, std::uint32_t options);
    void trimLocked();

    mutable std::mutex mutex_;
    std::size_t capacity_ = kDefaultCapacity;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator> index_;
};

}  // namespace pf::detail
