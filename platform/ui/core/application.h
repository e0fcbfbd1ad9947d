#pragma once

#include <QPointer>

namespace ui {

class Window;

// The running app as the screens see it: its key window and its icon badge.
class Application {
public:
    [[nodiscard]] static Application& sharedApplication();

    // The window made key last, or nullptr.
    [[nodiscard]] Window* keyWindow() const { return _keyWindow; }
    [[nodiscard]] int applicationIconBadgeNumber() const { return _badgeNumber; }
    void setApplicationIconBadgeNumber(int number) { _badgeNumber = number; }

private:
    friend class Window;
    Application() = default;

    QPointer<Window> _keyWindow;
    int _badgeNumber = 0;
};

} // namespace ui
