#pragma once
// pf::glib: small owners for GLib objects, so every reference is given back
// exactly once (on reset, reassignment or destruction) without hand-written
// unref calls.
//
//   glib::Ref<SoupMessage> msg = glib::adopt(soup_message_new(...));  // takes the new reference
//   glib::Ref<GObject> w = glib::retain(existing);                    // adds one
//   glib::Source timer = glib::Source(g_timeout_source_new(ms));      // destroyed and unreffed on reset
#include <glib-object.h>

#include <utility>

namespace pf::glib {

// One reference of a GObject (any type whose instances are GObjects).
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    ~Ref() { reset(); }
    Ref(const Ref& o) : p_(o.p_) {
        if (p_) g_object_ref(p_);
    }
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    Ref& operator=(const Ref& o) {
        if (this != &o) {
            if (o.p_) g_object_ref(o.p_);
            reset(o.p_);
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) reset(std::exchange(o.p_, nullptr));
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    // Takes over a reference the caller owns.
    static Ref adopt(T* p) {
        Ref r;
        r.p_ = p;
        return r;
    }
    // Adds a reference of its own.
    static Ref retain(T* p) {
        if (p) g_object_ref(p);
        return adopt(p);
    }

    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Gives back the held reference and takes over `p`'s.
    void reset(T* p = nullptr) {
        T* old = std::exchange(p_, p);
        if (old) g_object_unref(old);
    }
    // The reference, handed to the caller.
    T* release() { return std::exchange(p_, nullptr); }

private:
    T* p_ = nullptr;
};

template <typename T>
Ref<T> adopt(T* p) {
    return Ref<T>::adopt(p);
}
template <typename T>
Ref<T> retain(T* p) {
    return Ref<T>::retain(p);
}

// A GSource this code made: on reset it is taken off its context and its
// reference given back.
class Source {
public:
    Source() = default;
    explicit Source(GSource* s) : s_(s) {}
    ~Source() { reset(); }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    Source(Source&& o) noexcept : s_(std::exchange(o.s_, nullptr)) {}
    Source& operator=(Source&& o) noexcept {
        if (this != &o) reset(std::exchange(o.s_, nullptr));
        return *this;
    }

    GSource* get() const { return s_; }
    explicit operator bool() const { return s_ != nullptr; }
    void reset(GSource* s = nullptr) {
        GSource* old = std::exchange(s_, s);
        if (old) {
            g_source_destroy(old);
            g_source_unref(old);
        }
    }
    // For a source whose callback is running its last time: forgets it
    // without destroying it twice (the reference is still given back).
    void finished() {
        if (GSource* old = std::exchange(s_, nullptr)) g_source_unref(old);
    }

private:
    GSource* s_ = nullptr;
};

}  // namespace pf::glib
