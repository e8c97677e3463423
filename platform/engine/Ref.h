#pragma once
// Weak handle to an engine-owned object or component. It tests as none once its target has been
// destroyed (at the end of the frame the destroy was asked in); dereferencing a none handle is a
// script error, never a read of freed memory.
// Reading a handle is one of the commonest things a frame does, so the target's address is kept
// next to the weak pointer: a read asks only whether the target still lives (no reference count is
// taken and given back). Engine objects live and die on the main thread, which makes that enough.
#include <memory>
#include <type_traits>

#include "ScriptError.h"

namespace engine {

template <class T>
class Ref {
public:
    using element_type = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& p) : p_(p), raw_(p.get()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o)
        : p_(o.weak()), raw_(o.weak().expired() ? nullptr : static_cast<T*>(o.get())) {}

    // The target for this frame, or nullptr. Do not keep the pointer across frames.
    T* get() const { return p_.expired() ? nullptr : raw_; }
    explicit operator bool() const { return !p_.expired(); }
    bool alive() const { return !p_.expired(); }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    const std::weak_ptr<T>& weak() const { return p_; }
    void reset() {
        p_.reset();
        raw_ = nullptr;
    }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return !alive(); }
    bool operator==(const T* o) const { return get() == o; }

    // Handle of another type to the same target, when it is one.
    template <class U>
    Ref<U> As() const {
        auto s = p_.lock();
        if (auto d = std::dynamic_pointer_cast<U>(s)) return Ref<U>(d);
        return {};
    }

private:
    T& deref() const {
        T* t = get();
        if (!t) throw ScriptError("missing reference");
        return *t;
    }
    std::weak_ptr<T> p_;
    T* raw_ = nullptr;
};

}  // namespace engine
