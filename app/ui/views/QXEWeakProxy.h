#pragma once
// QXEWeakProxy: stands in for an object while holding it only weakly, so
// that whoever keeps the proxy (a timer, a display link) does not keep the
// object alive. A message sent once the object is gone does nothing and
// answers an empty result. Any thread, as the object allows.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace lunvex::ui {

template <class T>
class QXEWeakProxy {
public:
    explicit QXEWeakProxy(const std::shared_ptr<T>& target) : target_(target) {}
    static std::shared_ptr<QXEWeakProxy> proxyWithTarget(const std::shared_ptr<T>& target) {
        return std::make_shared<QXEWeakProxy>(target);
    }
    std::shared_ptr<T> target() const { return target_.lock(); }
    bool isProxy() const { return true; }

    // Sends a message: the target's answer, or an empty one when it is gone.
    template <class F>
    auto send(F&& message) const {
        using R = std::invoke_result_t<F, T&>;
        auto strong = target_.lock();
        if constexpr (std::is_void_v<R>) {
            if (strong) std::invoke(std::forward<F>(message), *strong);
        } else {
            using Answer = std::optional<std::decay_t<R>>;
            return strong ? Answer(std::invoke(std::forward<F>(message), *strong)) : Answer();
        }
    }
    // The target's own answers, false or empty once it is gone.
    bool isEqual(const std::shared_ptr<T>& other) const {
        auto strong = target_.lock();
        return strong && strong == other;
    }
    std::size_t hash() const {
        auto strong = target_.lock();
        return strong ? std::hash<T*>()(strong.get()) : 0;
    }
    // The target's class name ("" once it is gone, as a nil class).
    std::string className() const {
        auto strong = target_.lock();
        if constexpr (requires(const T& t) { t.className(); }) {
            return strong ? strong->className() : std::string();
        } else {
            return strong ? typeid(*strong).name() : std::string();
        }
    }

private:
    std::weak_ptr<T> target_;
};

}  // namespace lunvex::ui
