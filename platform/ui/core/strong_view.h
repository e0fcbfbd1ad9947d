#pragma once

#include <QPointer>
#include <QWidget>

namespace ui {

// A strong property holding a view: the view lives while its holder has it or a superview owns it.
// A view that is out of the hierarchy when the holder goes is deleted with the holder.
template <class T> class StrongView {
public:
    StrongView() = default;
    explicit StrongView(T* view)
        : _view(view) {}
    ~StrongView() { reset(); }
    StrongView(const StrongView&) = delete;
    StrongView& operator=(const StrongView&) = delete;

    [[nodiscard]] T* get() const { return _view; }
    T* operator->() const { return _view; }
    explicit operator bool() const { return _view != nullptr; }
    // Holds `view` instead; the old view goes unless a superview owns it.
    void reset(T* view = nullptr) {
        if (_view && _view != view && !_view->parentWidget()) {
            delete _view.data();
        }
        _view = view;
    }

private:
    QPointer<T> _view;
};

} // namespace ui
