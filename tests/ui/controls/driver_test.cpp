/*
 * Tests the test driver itself. It taps only what is visible and on top, types text, reads visible
 * texts and finds controls by title, reads the navigation stack, waits on a condition with a
 * timeout, and writes screenshots only when the environment names a folder.
 */
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/core/navigation_controller.h"
#include "tests/support/driver/driver.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(DriverTest, TapsWhatIsOnTopAndReadsTheScreen) {
    auto root = ui::ViewController::create();
    auto navigation = ui::ViewController::create<ui::NavigationController>(root);
    auto* under = new ui::Button(ui::ButtonType::Custom, {20, 100, 100, 40});
    under->setTitleForState("下面", ui::ControlStateNormal);
    auto* cover = new ui::View({0, 90, 320, 60}); // takes the touch away from the button
    auto* label = new ui::Label({20, 200, 200, 20});
    label->setText("标签");
    auto* field = new ui::TextField({20, 240, 200, 40});
    for (ui::View* view : std::initializer_list<ui::View*>{under, cover, label, field}) {
        root->view()->addSubview(view);
    }
    int taps = 0;
    under->addActionForControlEvents([&] { ++taps; }, ui::ControlEventTouchUpInside);
    const auto window = driver::showWindow(navigation);

    // tap returns true because it delivered a touch, but the cover took it, so the action did not
    // run.
    EXPECT_TRUE(driver::tap(under));
    EXPECT_EQ(taps, 0);
    cover->setHidden(true);
    EXPECT_TRUE(driver::tap(under));
    EXPECT_EQ(taps, 1);
    label->setHidden(true);
    // A hidden view cannot be tapped, so tap returns false for it.
    EXPECT_FALSE(driver::tap(label)) << "a hidden view cannot be tapped";

    driver::typeText(field, "中文");
    EXPECT_EQ(field->text(), "中文");
    const QStringList texts = driver::visibleTexts(root->view());
    EXPECT_TRUE(texts.contains("下面"));
    EXPECT_TRUE(texts.contains("中文"));
    // Hidden views are left out of visibleTexts, and findLabel returns null for them.
    EXPECT_FALSE(texts.contains("标签"));
    EXPECT_EQ(driver::findButton(root->view(), "下面"), under);
    EXPECT_EQ(driver::findLabel(root->view(), "标签"), nullptr);

    auto pushed = ui::ViewController::create();
    navigation->pushViewController(pushed, false);
    EXPECT_EQ(driver::navigationStack(navigation.get()),
              std::vector<ui::ViewController*>({root.get(), pushed.get()}));
    // typeText left the field as first responder; it is resigned before the screens are torn down.
    field->resignFirstResponder();
}

TEST(DriverTest, WaitsForAConditionWithoutSleeping) {
    bool done = false;
    QTimer::singleShot(50, [&] { done = true; });
    // waitFor keeps the event loop running so the 50 ms timer can fire. The second call gives up
    // after its 50 limit and returns false.
    EXPECT_TRUE(driver::waitFor([&] { return done; }));
    EXPECT_FALSE(driver::waitFor([] { return false; }, 50));
}

TEST(DriverTest, SavesScreenshotsOnlyWhenAFolderIsNamed) {
    auto root = ui::ViewController::create();
    const auto window = driver::showWindow(root);
    // The environment is process-wide, so the variable is saved here and restored afterwards.
    const QByteArray named = qgetenv("QUELLARY_SCREENSHOTS");
    qunsetenv("QUELLARY_SCREENSHOTS");
    // With the variable unset, no file is written and the path is empty.
    EXPECT_EQ(driver::saveScreenshot(window.get(), "none"), "");
    QTemporaryDir folder;
    qputenv("QUELLARY_SCREENSHOTS", (folder.path() + "/shots").toUtf8());
    const QString path = driver::saveScreenshot(window.get(), "blank");
    qputenv("QUELLARY_SCREENSHOTS", named);
    // The file is named after the given name with .png inside the named folder, and the shots
    // folder is created when missing.
    EXPECT_EQ(path, folder.path() + "/shots/blank.png");
    const QImage saved(path);
    EXPECT_EQ(saved.size(), QSize(320, 568));
}

} // namespace
