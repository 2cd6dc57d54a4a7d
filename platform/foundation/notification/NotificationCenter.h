#pragma once
// pf::NotificationCenter: named notifications broadcast to the blocks that
// registered for them.
//
// An observer names what it hears (a name, or all names when empty) and from
// whom (one object, or any sender when nullptr). Without a queue its block
// runs inline on the posting thread, before post returns; with a queue it
// runs there asynchronously. Observers added during a post do not hear that
// post; an observer removed during a post (or before its queued delivery
// runs) is not called any more.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/object/Object.h"
#include "foundation/value/Value.h"

namespace pf {

class DispatchQueue;

struct Notification {
    std::string name;
    ObjectPtr object;
    Dictionary userInfo;
};

class NotificationCenter {
public:
    using Block = std::function<void(const Notification&)>;
    using Token = std::uint64_t;

    static NotificationCenter& defaultCenter();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The token removes the observer again. The object filter is held weakly:
    // once the object is gone the observer hears nothing.
    Token addObserver(const std::string& name, const ObjectPtr& object, std::shared_ptr<DispatchQueue> queue,
                      Block block);
    void removeObserver(Token token);

    void post(const Notification& notification);
    void post(const std::string& name, const ObjectPtr& object = nullptr, const Dictionary& userInfo = {});

    std::size_t observerCount() const;

private:
    struct Entry {
        Token token;
        std::string name;
        const Object* object;  // identity of the sender filter, nullptr for any
        std::weak_ptr<Object> objectRef;
        std::shared_ptr<DispatchQueue> queue;
        Block block;
        std::atomic<bool> active{true};
    };
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Entry>> entries_;
    Token next_ = 1;
};

}  // namespace pf
