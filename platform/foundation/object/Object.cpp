#include "foundation/object/Object.h"

namespace pf {

namespace {
std::atomic<Object::Token> g_nextToken{1};
}

Object::~Object() = default;

Object::Token Object::addObserver(const std::string& key, Observer observer, bool initial) {
    Token token = g_nextToken++;
    auto fn = std::make_shared<Observer>(std::move(observer));
    {
        std::lock_guard lk(mutex_);
        observers_.push_back({token, key, fn});
    }
    if (initial) (*fn)(*this, KeyChange{key, Value(), valueForKey(key)});
    return token;
}

void Object::removeObserver(Token token) {
    std::lock_guard lk(mutex_);
    std::erase_if(observers_, [&](const ObserverEntry& e) { return e.token == token; });
}

void Object::removeAllObservers() {
    std::lock_guard lk(mutex_);
    observers_.clear();
}

bool Object::hasObservers(const std::string& key) const {
    std::lock_guard lk(mutex_);
    for (const auto& e : observers_)
        if (e.key == key) return true;
    return false;
}

void Object::willChangeValueForKey(const std::string& key) {
    // The old value is read only for listeners; the bracket is recorded either
    // way so will/did stay paired for an observer added in between.
    Value old = hasObservers(key) ? valueForKey(key) : Value();
    std::lock_guard lk(mutex_);
    pending_.push_back({key, std::move(old), std::this_thread::get_id()});
}

void Object::didChangeValueForKey(const std::string& key) {
    Value old;
    std::vector<std::shared_ptr<Observer>> targets;
    {
        std::lock_guard lk(mutex_);
        auto me = std::this_thread::get_id();
        for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
            if (it->key == key && it->thread == me) {
                old = std::move(it->oldValue);
                pending_.erase(std::next(it).base());
                break;
            }
        }
        for (const auto& e : observers_)
            if (e.key == key) targets.push_back(e.fn);
    }
    if (targets.empty()) return;
    KeyChange change{key, std::move(old), valueForKey(key)};
    for (auto& fn : targets) (*fn)(*this, change);
}

Value Object::valueForKey(const std::string&) const { return Value(); }

bool Object::setValueForKey(const std::string&, const Value&) { return false; }

void Object::setAttachedValue(const void* key, Value value) {
    if (!key) return;
    std::lock_guard lk(mutex_);
    if (value.isNull())
        attached_.erase(key);
    else
        attached_[key] = std::move(value);
}

Value Object::attachedValue(const void* key) const {
    if (!key) return Value();
    std::lock_guard lk(mutex_);
    auto it = attached_.find(key);
    return it == attached_.end() ? Value() : it->second;
}

void Object::removeAllAttachedValues() {
    std::lock_guard lk(mutex_);
    attached_.clear();
}

}  // namespace pf
