#pragma once

// Bars of tabs and segments as the app's screens hold them, for the tests of what the keyboard and the
// accessibility bus make of them. Header only, so that a program without the driver can show them.

#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/tab_bar_controller.h"
#include "platform/ui/lists/segmented_control.h"

#include <QStringList>

namespace driver {

inline const QStringList& tabTitles() {
    static const QStringList titles{QStringLiteral("首页"), QStringLiteral("抢货"), QStringLiteral("发现"),
                                    QStringLiteral("我的")};
    return titles;
}

inline const QStringList& segmentTitles() {
    static const QStringList titles{QStringLiteral("正在进行"), QStringLiteral("即将开始")};
    return titles;
}

// The four tabs over empty screens, the first selected.
inline std::shared_ptr<ui::TabBarController> makeTabs() {
    auto tabs = ui::ViewController::create<ui::TabBarController>();
    std::vector<ui::ViewControllerPtr> screens;
    for (const QString& title : tabTitles()) {
        auto screen = ui::ViewController::create();
        screen->tabBarItem()->setTitle(title);
        screens.push_back(screen);
    }
    tabs->setViewControllers(screens);
    return tabs;
}

// The goods list's two segments, the first selected, as the title of a navigation bar.
inline ui::ViewControllerPtr makeSegments(ui::SegmentedControl** segments) {
    constexpr QRectF kFrame{0, 0, 180, 29};
    auto screen = ui::ViewController::create();
    *segments = new ui::SegmentedControl(segmentTitles());
    (*segments)->setFrame(kFrame);
    (*segments)->setSelectedSegmentIndex(0);
    screen->navigationItem()->setTitleView(*segments);
    return ui::ViewController::create<ui::NavigationController>(screen);
}

} // namespace driver
