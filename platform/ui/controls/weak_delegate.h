#pragma once

#include <memory>

namespace ui {

// Base of the delegate interfaces. Controls hold their delegate weakly through WeakDelegate, so a
// call that would reach a destroyed delegate is dropped.
class Delegate {
public:
    Delegate() = default;
    Delegate(const Delegate& /*other*/) {}
    Delegate& operator=(const Delegate& /*other*/) { return *this; }
    virtual ~Delegate() = default;

private:
    template <typename T> friend class WeakDelegate;
    std::shared_ptr<char> _alive = std::make_shared<char>();
};

template <typename T> class WeakDelegate {
public:
    WeakDelegate() = default;
    WeakDelegate(T* delegate) // NOLINT(google-explicit-constructor): assigned like a pointer
        : _delegate(delegate)
        , _alive(delegate ? std::weak_ptr<char>(static_cast<Delegate*>(delegate)->_alive)
                          : std::weak_ptr<char>()) {}

    // nullptr when none was set or it is gone.
    [[nodiscard]] T* get() const { return _alive.expired() ? nullptr : _delegate; }

private:
    T* _delegate = nullptr;
    std::weak_ptr<char> _alive;
};

} // namespace ui
