#pragma once
// pf::Object: the root of shared, observable objects.
//
// Observation follows the platform's key-value observing: an observer of a
// key is called on the thread that changed the value, with the old and the
// new value, between willChangeValueForKey and didChangeValueForKey.
// A property decides whether it notifies on every set or only on change
// (see setObservable).
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/value/Value.h"

namespace pf {

enum class NotifyMode {
    EverySet,  // observers hear every assignment, also of an equal value
    OnChange,  // observers hear only assignments that change the value
};

struct KeyChange {
    std::string key;
    Value oldValue;
    Value newValue;
};

class Object : public std::enable_shared_from_this<Object> {
public:
    using Observer = std::function<void(Object& object, const KeyChange& change)>;
    using Token = std::uint64_t;

    Object() = default;
    Object(const Object&) : std::enable_shared_from_this<Object>() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    // The class name recorded by archives and used in descriptions.
    virtual std::string className() const { return "NSObject"; }

    // Adds an observer of key; the token removes it. With initial=true the
    // observer is called once at once with the current value as new value.
    Token addObserver(const std::string& key, Observer observer, bool initial = false);
    void removeObserver(Token token);
    void removeAllObservers();
    bool hasObservers(const std::string& key) const;

    // Brackets a change of key; observers run in didChangeValueForKey.
    void willChangeValueForKey(const std::string& key);
    void didChangeValueForKey(const std::string& key);

    // Key-value coding: the value of a property by name (null when unknown).
    virtual Value valueForKey(const std::string& key) const;
    // Sets a property by name; answers false when the key is unknown.
    virtual bool setValueForKey(const std::string& key, const Value& value);

    // Values attached to this object at run time, under an address key.
    void setAttachedValue(const void* key, Value value);
    Value attachedValue(const void* key) const;
    void removeAllAttachedValues();

protected:
    // Stores value into field and notifies observers of key as mode says.
    // Answers whether the stored value changed.
    template <class T>
    bool setObservable(const std::string& key, T& field, T value, NotifyMode mode) {
        bool changed = !(field == value);
        if (!changed && mode == NotifyMode::OnChange) return false;
        willChangeValueForKey(key);
        field = std::move(value);
        didChangeValueForKey(key);
        return changed;
    }

private:
    struct ObserverEntry {
        Token token;
        std::string key;
        std::shared_ptr<Observer> fn;
    };
    struct Pending {
        std::string key;
        Value oldValue;
        std::thread::id thread;
    };
    mutable std::mutex mutex_;
    std::vector<ObserverEntry> observers_;
    std::vector<Pending> pending_;
    std::map<const void*, Value> attached_;
};

}  // namespace pf
