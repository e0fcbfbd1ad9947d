#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <memory>

// The application delegate's helpers that the screens below app/ read (the sign-in screens, the
// message centre). The delegate lives in app/, above them, so the app installs itself here at start-up.
class AppDelegateServices {
public:
    virtual ~AppDelegateServices() = default;

    // True on a screen 480 points high.
    [[nodiscard]] virtual bool isIPhone4s() const = 0;
    // The installation's vendor identifier as a UUID text.
    [[nodiscard]] virtual QString deviceId() const = 0;
    // An image of one point filled with the colour, to stretch as a button's background.
    [[nodiscard]] virtual QPixmap createImageWithColor(const QColor& color) const;

    // The installed delegate; until one is installed, the main screen's height answers isIPhone4s
    // and the device id is empty.
    [[nodiscard]] static const AppDelegateServices& shared();
    static void install(std::shared_ptr<const AppDelegateServices> services);
};
