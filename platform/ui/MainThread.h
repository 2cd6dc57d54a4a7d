#pragma once
// Everything in pf::ui runs on the main thread. A call made on another thread
// is posted to the main queue asynchronously and the caller returns at once;
// it never waits for the main thread.
#include <functional>
#include <memory>

namespace pf::ui {

bool isMainThread();
// Posts f to the main queue (from a thread that is not the main one).
void postToMain(std::function<void()> f);

// The shared pointer of an object made with std::make_shared.
template <class T>
std::shared_ptr<T> sharedFrom(T* object) {
    return std::static_pointer_cast<T>(object->shared_from_this());
}

}  // namespace pf::ui
