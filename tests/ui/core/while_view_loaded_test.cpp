/*
 * Checks that a callback wrapped by whileViewLoaded runs only while its target is still there. For
 * a screen, this is tested under each Hold mode after the screen is shown, popped, released or
 * left without its window and navigation. For a plain view, the callback runs until the view is
 * deleted. Each case builds a fresh window and navigation stack, pushes the screen, drops owners
 * as the case says, calls the reply once, and compares whether the callback ran with the case's
 * runs flag.
 */
#include "platform/ui/core/animation.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/while_view_loaded.h"
#include "platform/ui/core/window.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace ui {
namespace {

class Screen : public ViewController {};

// Where the screen stands when its reply comes.
enum class Situation { Shown, Popped, WindowAndNavigationGone, PoppedThenWindowGone };

struct Case {
    const char* name;
    Hold hold;
    Situation situation;
    // Whether something besides the navigation (a property of another screen) keeps the screen.
    bool keptElsewhere;
    // Whether the wrapped callback is expected to see the reply.
    bool runs;
};

TEST(WhileViewLoaded, RunsWhileTheScreenAndItsViewAreThere) {
    setAnimationsFinishImmediately(true);
    const Case cases[] = {
        {"shown, strongly", Hold::Strongly, Situation::Shown, false, true},
        {"shown, weakly", Hold::Weakly, Situation::Shown, false, true},
        {"popped, strongly: the view waits off the window", Hold::Strongly, Situation::Popped, false, true},
        {"popped, weakly: the screen is gone", Hold::Weakly, Situation::Popped, false, false},
        {"popped, weakly, kept elsewhere", Hold::Weakly, Situation::Popped, true, true},
        {"window gone, strongly", Hold::Strongly, Situation::WindowAndNavigationGone, false, false},
        {"window gone, weakly, kept elsewhere", Hold::Weakly, Situation::WindowAndNavigationGone, true,
         false},
        {"popped, then its window gone: the view lives on off-window", Hold::Strongly,
         Situation::PoppedThenWindowGone, false, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // A root controller under the pushed screen means the pop returns to it instead of
        // emptying the stack.
        auto navigation =
            ViewController::create<NavigationController>(ViewController::create<ViewController>());
        auto window = std::make_unique<Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        auto screen = ViewController::create<Screen>();
        navigation->pushViewController(screen, false);

        std::optional<QString> got;
        std::function<void(const QString&)> reply =
            whileViewLoaded(screen.get(), each.hold, [&got](Screen& shown, const QString& text) {
                got = text;
                // When the callback runs, the screen's view has been laid out, not just created.
                EXPECT_NE(shown.view()->width(), 0);
            });
        // Observes the screen without owning it, so the test can tell afterwards whether anything
        // still keeps it.
        const std::weak_ptr<Screen> weak = screen;
        if (!each.keptElsewhere) {
            // After this reset, only the navigation stack and the reply can keep the screen alive.
            // The popped cases differ only in Hold, and only the strong one runs.
            screen.reset();
        }
        if (each.situation == Situation::Popped || each.situation == Situation::PoppedThenWindowGone) {
            navigation->popViewController(false);
        }
        if (each.situation == Situation::WindowAndNavigationGone ||
            each.situation == Situation::PoppedThenWindowGone) {
            window.reset();
            navigation.reset();
        }
        // Read before the reply, so the check below can tell whether the reply itself loaded the
        // view.
        const bool viewWasLoaded = !weak.expired() && weak.lock()->isViewLoaded();

        reply(QStringLiteral("late"));
        EXPECT_EQ(got.has_value(), each.runs);
        if (each.runs) {
            EXPECT_EQ(*got, "late");
        }
        // If the reply did not run and the screen survives, the screen must be in the same
        // view-loaded state as before.
        if (const auto alive = weak.lock(); alive && !each.runs) {
            EXPECT_EQ(alive->isViewLoaded(), viewWasLoaded) << "a dropped reply builds no view";
        }
    }
    setAnimationsFinishImmediately(false);
}

TEST(WhileViewLoaded, AViewsOwnCallbackRunsUntilTheViewIsDeleted) {
    auto* view = new View;
    int calls = 0;
    // This overload takes no Hold. After delete, the reply does nothing, so calls stays at 1.
    std::function<void()> report = whileViewLoaded(view, [&calls](View& /*shown*/) { ++calls; });
    report();
    delete view;
    report();
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace ui
