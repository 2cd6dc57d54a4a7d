#include "foundation/text/RegexCache.h"

namespace pf::detail {

RegexCache& RegexCache::shared() {
    static RegexCache* cache = new RegexCache();  // never destroyed: used from any thread until exit
    return *cache;
}

RegexCache::Key RegexCache::makeKey(const std::string& pattern, std::uint32_t options) {
    Key key = std::to_string(options);
    key += '\0';
    key += pattern;
    return key;
}

std::shared_ptr<const CompiledPattern> RegexCache::get(const std::string& pattern, std::uint32_t options) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (capacity_ == 0) return nullptr;
    auto it = index_.find(makeKey(pattern, options));
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return it->second->compiled;
}

void RegexCache::put(const std::string& pattern, std::uint32_t options, std::shared_ptr<const CompiledPattern> compiled) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (capacity_ == 0) return;
    Key key = makeKey(pattern, options);
    auto it = index_.find(key);
    if (it != index_.end()) {
        order_.splice(order_.begin(), order_, it->second);
        return;
    }
    order_.push_front(Entry{key, std::move(compiled)});
    index_.emplace(std::move(key), order_.begin());
    trimLocked();
}

void RegexCache::setCapacity(std::size_t capacity) {
    std::lock_guard<std::mutex> lock(mutex_);
    capacity_ = capacity;
    trimLocked();
}

std::size_t RegexCache::capacity() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return capacity_;
}

void RegexCache::trimLocked() {
    while (order_.size() > capacity_) {
        index_.erase(order_.back().key);
        order_.pop_back();
    }
}

}  // namespace pf::detail
