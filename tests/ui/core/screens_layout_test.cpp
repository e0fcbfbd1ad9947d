/*
 * Each screen is placed by the fixture's show() in a navigation stack inside a key window, and
 * show() runs a layout pass, so the tests read frames only after a full pass. The "screen/height"
 * setting sets the main screen's height: the login test changes it for each case, and TearDown
 * sets it back to 568. Animations finish at once between SetUp and TearDown, so a completion block
 * has already run when the assertions read its flag.
 */
#include "platform/foundation/settings.h"
#include "platform/ui/core/animation.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/strong_view.h"
#include "platform/ui/core/window.h"
#include "tests/ui/core/test_views.h"

#include <gtest/gtest.h>

// Small screens built the way the app's screens are (lazy subviews, constraints installed once behind a
// flag in the constraint pass), checked against frames worked out by hand.
namespace ui {
namespace {

using testing::FixedSizeView;

// Intrinsic sizes of the fixed-size parts. The fields' leading and trailing constraints override
// their 240 width and stretch them to 280 on a 320-wide screen. The button sizes come through
// unchanged.
constexpr QSizeF kInputFieldSize{240, 40};
constexpr QSizeF kRoundButtonSize{220, 40};
constexpr QSizeF kForgetButtonSize{70, 17};

// The sign-in form: two fields, the forgot-password button and the login button, chained upwards from
// one bottom constraint that the keyboard lift changes (-160 resting, -240 lifted, -200 lifted on a
// 480-point screen).
class LoginScreen : public ViewController {
public:
    // Offsets of the login button's bottom from the root's bottom. On a 568-point screen, resting
    // gives a button top of 568 - 160 - 40 = 368, and lifted gives 568 - 240 - 40 = 288, which is
    // 80 higher. On 480, the top is 280 at rest and 480 - 200 - 40 = 240 when lifted, which is 40
    // higher.
    static constexpr double kResting = -160;
    static constexpr double kLifted = -240;
    static constexpr double kLiftedSmallScreen = -200;

    // Has no intrinsic size in either direction, so only its edge constraints give it a frame.
    FixedSizeView* background = new FixedSizeView({View::kNoIntrinsicMetric, View::kNoIntrinsicMetric});
    FixedSizeView* phoneField = new FixedSizeView(kInputFieldSize);
    FixedSizeView* passwordField = new FixedSizeView(kInputFieldSize);
    FixedSizeView* forgetButton = new FixedSizeView(kForgetButtonSize);
    FixedSizeView* loginButton = new FixedSizeView(kRoundButtonSize);
    // Kept so lift() can change the one constraint the whole column hangs from. The phone field
    // has no top constraint, so moving this bottom moves all four parts together.
    ConstraintPtr loginButtonBottomLayoutConstraint;
    // Set only by the lift animation's completion. The test reads it right after lift() to see
    // that the completion ran.
    bool didTextFieldMove = false;
    // updateViewConstraints runs on every constraint pass, and this flag makes sure the
    // constraints are created only on the first one.
    bool didSetupConstraints = false;

    void loadView() override {
        // Sized from the main screen's bounds, so the root follows the screen/height setting (320
        // x 568 or 320 x 480 in the test).
        setView(new View(Screen::mainScreen().bounds()));
        view()->setBackgroundColor(Qt::white);
        for (View* part : {background, phoneField, passwordField, forgetButton, loginButton}) {
            view()->addSubview(part);
        }
        // Requests a constraint pass, so that updateViewConstraints installs the layout before the
        // first layout pass.
        view()->setNeedsUpdateConstraints();
    }

    void updateViewConstraints() override {
        if (!didSetupConstraints) {
            View* root = view();
            makeConstraints(background, [&](auto& make) { make.edges.equalTo(root); });
            makeConstraints(phoneField, [&](auto& make) {
                make.leading.equalTo(root).offset(20);
                make.trailing.equalTo(root).offset(-20);
            });
            makeConstraints(passwordField, [&](auto& make) {
                make.leading.equalTo(phoneField);
                make.trailing.equalTo(phoneField);
                // Each part's top hangs from the bottom of the part above it: 25 from the phone
                // field to the password field, 8 from there to the forgot button, and 20 from
                // there to the login button.
                make.top.equalTo(phoneField->bottom()).offset(25);
            });
            makeConstraints(forgetButton, [&](auto& make) {
                make.trailing.equalTo(passwordField->trailing()).offset(-10);
                make.top.equalTo(passwordField->bottom()).offset(8);
            });
            makeConstraints(loginButton, [&](auto& make) {
                make.centerX.equalTo(root);
                make.top.equalTo(forgetButton->bottom()).offset(20);
                // The button's intrinsic 40 height, together with this bottom and the top link,
                // fixes the whole column.
                loginButtonBottomLayoutConstraint = make.bottom.equalTo(root).offset(kResting).constraint();
            });
            didSetupConstraints = true;
        }
        ViewController::updateViewConstraints();
    }

    void lift() {
        // Pending layout is flushed first, so the layout inside the animation block moves only
        // what the new constant changes.
        view()->layoutIfNeeded();
        // Only a height of exactly 480 takes the smaller lift. Any other height uses kLifted.
        const bool small = Screen::mainScreen().bounds().height() == 480;
        animateWithSpring(
            0.5, 0, 0.6, 0.8, AnimationOptionNone,
            [this, small] {
                // The constant change and the layout both happen inside the animation block, so
                // the frame changes they cause are what gets animated.
                loginButtonBottomLayoutConstraint->setConstant(small ? kLiftedSmallScreen : kLifted);
                view()->layoutIfNeeded();
            },
            [this](bool) { didTextFieldMove = true; });
    }
};

class ScreensLayoutTest : public ::testing::Test {
protected:
    // With this set, lift()'s completion has already run by the time lift() returns.
    void SetUp() override { setAnimationsFinishImmediately(true); }
    void TearDown() override {
        setAnimationsFinishImmediately(false);
        // Puts the height back to 568 after the login test changes it for each case.
        foundation::Settings::shared().setValue("screen/height", 568);
    }

    // A window whose root is a navigation stack holding `screen`.
    std::unique_ptr<Window> show(const ViewControllerPtr& screen) {
        auto window = std::make_unique<Window>();
        window->setRootViewController(ViewController::create<NavigationController>(screen));
        window->makeKeyAndVisible();
        // Lays out the window, so the frames the tests read are final.
        window->layoutIfNeeded();
        return window;
    }
};

TEST_F(ScreensLayoutTest, LoginFormRestsAndLiftsOnBothScreenHeights) {
    const struct {
        int screenHeight;
        double restingLoginTop;
        double lift;
    } cases[] = {{568, 368, 80}, {480, 280, 40}};
    for (const auto& c : cases) {
        foundation::Settings::shared().setValue("screen/height", c.screenHeight);
        const auto screen = ViewController::create<LoginScreen>();
        const auto window = show(screen);
        // The first pass checks the resting frames and then lifts. The second pass checks the
        // lifted frames, and its lift() sets the same constant again.
        for (const double lift : {0.0, c.lift}) {
            const double loginTop = c.restingLoginTop - lift;
            EXPECT_EQ(screen->view()->frame(), QRectF(0, 0, 320, c.screenHeight));
            EXPECT_EQ(screen->loginButton->frame(), QRectF(50, loginTop, 220, 40)) << c.screenHeight;
            // The button's trailing edge is 10 inside the password field's (300 - 10 = 290), so x
            // = 290 - 70 = 220.
            EXPECT_EQ(screen->forgetButton->frame(), QRectF(220, loginTop - 20 - 17, 70, 17));
            EXPECT_EQ(screen->passwordField->frame(), QRectF(20, loginTop - 20 - 17 - 8 - 40, 280, 40));
            // The 45 is the 20 + 17 + 8 between the login button and the password field. On 568 at
            // rest this gives 368 - 150 = 218.
            EXPECT_EQ(screen->phoneField->frame(), QRectF(20, loginTop - 45 - 25 - 40 - 40, 280, 40));
            EXPECT_EQ(screen->background->frame(), QRectF(0, 0, 320, c.screenHeight));
            screen->lift();
            EXPECT_TRUE(screen->didTextFieldMove);
        }
    }
}

TEST_F(ScreensLayoutTest, ShakeOverlayCardCentresOverThePage) {
    // The shake overlay: a dimmed backdrop and a white card 30 points in from the sides, its height
    // from its content (animation 100 x 100 at 12 from the top, a one-line label 20 below it, the
    // "取消" button 100 x 30 20 below that and 12 above the card's bottom).
    class HandshakeView : public View {
    public:
        View* backgroundView = new View();
        View* mainView = new View();
        FixedSizeView* handShakeImageView =
            new FixedSizeView({View::kNoIntrinsicMetric, View::kNoIntrinsicMetric});
        FixedSizeView* handShakeLabel = new FixedSizeView({196, 17});
        FixedSizeView* handShakeButton =
            new FixedSizeView({View::kNoIntrinsicMetric, View::kNoIntrinsicMetric});
        bool didSetupConstraints = false;

        HandshakeView() {
            backgroundView->setBackgroundColor(Qt::black);
            backgroundView->setAlpha(0.7);
            mainView->setBackgroundColor(Qt::white);
            mainView->setCornerRadius(5);
            mainView->setClipsToBounds(true);
            addSubview(backgroundView);
            addSubview(mainView);
            mainView->addSubview(handShakeImageView);
            mainView->addSubview(handShakeLabel);
            mainView->addSubview(handShakeButton);
        }

        void updateConstraints() override {
            if (!didSetupConstraints) {
                makeConstraints(backgroundView, [&](auto& make) { make.edges.equalTo(this); });
                // The card gets its width from the 30-point insets (260 on 320) and is centred,
                // but nothing here gives it a height.
                makeConstraints(mainView, [&](auto& make) {
                    make.center.equalTo(this);
                    make.leading.equalTo(this).offset(30);
                    make.trailing.equalTo(this).offset(-30);
                });
                makeConstraints(handShakeImageView, [&](auto& make) {
                    make.centerX.equalTo(mainView);
                    make.top.equalTo(mainView).offset(12);
                    make.size.equalTo(QSizeF(100, 100));
                });
                makeConstraints(handShakeLabel, [&](auto& make) {
                    make.centerX.equalTo(mainView);
                    make.top.equalTo(handShakeImageView->bottom()).offset(20);
                });
                makeConstraints(handShakeButton, [&](auto& make) {
                    make.centerX.equalTo(mainView);
                    make.top.equalTo(handShakeLabel->bottom()).offset(20);
                    make.size.equalTo(QSizeF(100, 30));
                    // This bottom link ends the chain of tops and fixed sizes. It is the only
                    // constraint that sets the card's height.
                    make.bottom.equalTo(mainView).offset(-12);
                });
                didSetupConstraints = true;
            }
            View::updateConstraints();
        }
    };
    class GoodsPage : public ViewController {
    public:
        // The overlay outlives removeFromSuperview, so the second round adds the same overlay
        // again, with its internal constraints already set up.
        StrongView<HandshakeView> handShakeView{new HandshakeView()};
        // The overlay's edge constraints, filled by prepareConstraints and added to the page's
        // view in updateViewConstraints.
        Constraints handShakeViewConstraints;

        // Without extended edges, the page's view starts below the bar at (0, 64, 320, 504).
        GoodsPage() { setEdgesForExtendedLayout(RectEdgeNone); }

        void updateViewConstraints() override {
            view()->addConstraints(handShakeViewConstraints);
            ViewController::updateViewConstraints();
        }
        void addHandShakeView() {
            // Adding while the overlay is already shown does nothing, and so does removing while
            // it is not shown.
            if (handShakeView->superview()) {
                return;
            }
            view()->addSubview(handShakeView.get());
            handShakeViewConstraints =
                prepareConstraints(handShakeView.get(), [&](auto& make) { make.edges.equalTo(view()); });
            // Forces a constraint pass now, so the freshly prepared constraints are installed
            // before the window's next layout.
            view()->setNeedsUpdateConstraints();
            view()->updateConstraintsIfNeeded();
        }
        void removeHandShakeView() {
            if (!handShakeView->superview()) {
                return;
            }
            // The constraints come off before the overlay leaves, which leaves the page's view
            // with none.
            view()->removeConstraints(handShakeViewConstraints);
            handShakeView->removeFromSuperview();
        }
    };
    const auto page = ViewController::create<GoodsPage>();
    const auto window = show(page);
    // Two rounds check that adding, removing and adding again gives the same layout.
    for (int round = 0; round < 2; ++round) {
        page->addHandShakeView();
        window->layoutIfNeeded();
        HandshakeView* overlay = page->handShakeView.get();
        EXPECT_EQ(page->view()->frame(), QRectF(0, 64, 320, 504));
        EXPECT_EQ(overlay->frame(), QRectF(0, 0, 320, 504));
        EXPECT_EQ(overlay->backgroundView->frame(), QRectF(0, 0, 320, 504));
        // 211 in total, so the card's top is (504 - 211) / 2 = 146.5.
        const double cardHeight = 12 + 100 + 20 + 17 + 20 + 30 + 12;
        EXPECT_EQ(overlay->mainView->frame(), QRectF(30, (504 - cardHeight) / 2, 260, cardHeight));
        // Inside the 260-wide card: image x = (260 - 100) / 2 = 80; label x = 32, top 12 + 100 +
        // 20 = 132; button top 132 + 17 + 20 = 169.
        EXPECT_EQ(overlay->handShakeImageView->frame(), QRectF(80, 12, 100, 100));
        EXPECT_EQ(overlay->handShakeLabel->frame(), QRectF(32, 132, 196, 17));
        EXPECT_EQ(overlay->handShakeButton->frame(), QRectF(80, 169, 100, 30));
        // These are the overlay's top, leading, bottom and trailing edge constraints.
        EXPECT_EQ(page->view()->constraints().size(), 4u);
        page->removeHandShakeView();
        EXPECT_TRUE(page->view()->constraints().empty());
        EXPECT_EQ(overlay->superview(), nullptr);
    }
}

TEST_F(ScreensLayoutTest, SettingsRowsAndTheSwitchCellsContent) {
    // Rows 45 high across the view, the first 8 below the top layout guide, then gaps of 1, 1, 10, 1;
    // a switch row centres its title 8 from the leading edge and its switch 16 from the trailing edge.
    class SwitchCell : public View {
    public:
        FixedSizeView* titleLabel = new FixedSizeView({112, 19});
        FixedSizeView* switchView = new FixedSizeView({51, 31});
        bool didSetupConstraints = false;

        SwitchCell() {
            setBackgroundColor(Qt::white);
            addSubview(titleLabel);
            addSubview(switchView);
        }
        void updateConstraints() override {
            if (!didSetupConstraints) {
                makeConstraints(titleLabel, [&](auto& make) {
                    make.centerY.equalTo(this);
                    make.leading.equalTo(this).offset(8);
                });
                makeConstraints(switchView, [&](auto& make) {
                    make.centerY.equalTo(this);
                    make.trailing.equalTo(this).offset(-16);
                });
                didSetupConstraints = true;
            }
            View::updateConstraints();
        }
    };
    class SettingScreen : public ViewController {
    public:
        std::vector<SwitchCell*> rows;
        bool didSetupConstraints = false;

        void loadView() override {
            setView(new View(Screen::mainScreen().bounds()));
            view()->setBackgroundColor(QColor::fromRgbF(0.93, 0.93, 0.93));
            for (int index = 0; index < 5; ++index) {
                rows.push_back(new SwitchCell());
                view()->addSubview(rows.back());
            }
            view()->setNeedsUpdateConstraints();
        }
        void updateViewConstraints() override {
            if (!didSetupConstraints) {
                // Row 0 is measured from the top layout guide, and each later row from the
                // previous row's bottom.
                const double gaps[] = {8, 1, 1, 10, 1};
                for (size_t index = 0; index < rows.size(); ++index) {
                    makeConstraints(rows[index], [&](auto& make) {
                        make.leading.equalTo(view());
                        make.trailing.equalTo(view());
                        make.height.equalTo(45);
                        make.top.equalTo(index == 0 ? topLayoutGuide()->bottom() : rows[index - 1]->bottom())
                            .offset(gaps[index]);
                    });
                }
                didSetupConstraints = true;
            }
            ViewController::updateViewConstraints();
        }
    };
    const auto screen = ViewController::create<SettingScreen>();
    const auto window = show(screen);
    // Row 0 is at 72, which puts the guide's bottom at 64. Each later top adds 45 plus the gap: 72
    // + 46 = 118, 164, 164 + 55 = 219, 265.
    const double tops[] = {72, 118, 164, 219, 265};
    for (size_t index = 0; index < 5; ++index) {
        EXPECT_EQ(screen->rows[index]->frame(), QRectF(0, tops[index], 320, 45)) << index;
    }
    // Centred in a 45-high row: title y = (45 - 19) / 2 = 13; switch y = (45 - 31) / 2 = 7 and x =
    // 320 - 16 - 51 = 253.
    EXPECT_EQ(screen->rows[0]->titleLabel->frame(), QRectF(8, 13, 112, 19));
    EXPECT_EQ(screen->rows[0]->switchView->frame(), QRectF(253, 7, 51, 31));

    // Without extended edges the view starts below the bar and the guide sits at its top.
    screen->setEdgesForExtendedLayout(RectEdgeNone);
    screen->navigationController()->setNavigationBarHidden(false);
    window->layoutIfNeeded();
    EXPECT_EQ(screen->view()->frame(), QRectF(0, 64, 320, 504));
    // The constraints from the first pass are not made again, yet row 0 follows the guide from 72
    // to 8.
    EXPECT_EQ(screen->rows[0]->frame(), QRectF(0, 8, 320, 45));
}

} // namespace
} // namespace ui
