#include "app/site/rules/QXRunVariables.h"

#include "app/site/rules/QXEVariables.h"

namespace lunvex {

pf::Value QXRunVariables::get(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.get(key);
}
void QXRunVariables::set(const std::string& key, pf::Value value) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.set(key, std::move(value));
}
void QXRunVariables::remove(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.remove(key);
}
std::size_t QXRunVariables::merge(const pf::Dictionary& entries) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [k, v] : entries) entries_.set(k, v);
    return entries.size();
}
pf::Dictionary QXRunVariables::snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
}
std::size_t QXRunVariables::count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}
std::shared_ptr<QXELocalVariables> QXRunVariables::localVariables() const { return get("local").asObjectOf<QXELocalVariables>(); }
void QXRunVariables::setLocalVariables(const std::shared_ptr<QXELocalVariables>& variables) {
    if (!variables) remove("local");
    else set("local", pf::Value(variables));
}

}  // namespace lunvex
