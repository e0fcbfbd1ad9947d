/*
 * Checks that, on each sign-in screen and at two screen heights, focusing a field moves the form
 * up by changing one bottom constraint, and that the return key or a background tap moves it back.
 * screenParts turns member pointers to a screen's constraint getter and two field getters into a
 * factory. liftCases pairs each factory with a height and its expected constants, and the
 * parameterised test runs the same sequence on every case. A separate timing test runs with real
 * animation to cover a return pressed before the lift finishes.
 */
#include "account/new_find_password_reset_view_controller.h"
#include "account/new_find_password_view_controller.h"
#include "account/new_login_view_controller.h"
#include "account/new_register_detail_view_controller.h"
#include "account/new_register_view_controller.h"
#include "platform/ui/core/animation.h"
#include "tests/account/sign_in_fixture.h"
#include "widgets/input_text_field.h"

#include <QApplication>

namespace {

// One sign-in screen as the lift sees it: its anchoring constraint and two of its fields.
struct LiftedScreen {
    std::shared_ptr<SignInViewController> screen;
    // Kept as a callable, so the constraint is read only after show has loaded the screen's view.
    std::function<ui::ConstraintPtr()> anchoring;
    ui::TextField* first;
    ui::TextField* second;
};

// Takes member-function pointers so one helper serves all five screen types, which differ only in
// their getter names.
template <class Screen>
std::function<LiftedScreen()> screenParts(const ui::ConstraintPtr& (Screen::*anchoring)() const,
                                          InputTextField* (Screen::*first)(),
                                          InputTextField* (Screen::*second)()) {
    // Each call creates a new controller, so every parameter case gets its own screen instance.
    return [=] {
        auto screen = ui::ViewController::create<Screen>();
        return LiftedScreen{screen, [screen, anchoring] { return ((*screen).*anchoring)(); },
                            ((*screen).*first)(), ((*screen).*second)()};
    };
}

struct LiftCase {
    std::string name;
    int screenHeight;
    // resting and lifted are the anchoring constraint's constants before and during editing. Their
    // difference is how far the first field moves; for example, Login568 gives -160 - (-240) = 80
    // points up.
    double resting;
    double lifted;
    std::function<LiftedScreen()> make;
};

class KeyboardLiftTest : public SignInTest, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(KeyboardLiftTest, FieldsLiftTheFormAndReturnOrABackgroundTouchLowersIt) {
    const LiftCase& entry = GetParam();
    setScreenHeight(entry.screenHeight);
    const LiftedScreen lifted = entry.make();
    show(lifted.screen);
    ui::View* root = lifted.screen->view();
    ASSERT_EQ(root->bounds().height(), entry.screenHeight);
    const ui::ConstraintPtr anchoring = lifted.anchoring();
    ASSERT_TRUE(anchoring);
    ASSERT_EQ(anchoring->constant(), entry.resting);

    // A background tap while nothing is being edited must not move the form.
    driver::tapBackground(root);
    EXPECT_EQ(anchoring->constant(), entry.resting) << "nothing moves while resting";
    const double restingTop = lifted.first->frame().top();

    driver::tap(lifted.first);
    EXPECT_EQ(anchoring->constant(), entry.lifted);
    EXPECT_TRUE(lifted.screen->didTextFieldMove());
    // The field moves by exactly the constraint change, e.g. 80 points for Login568 and 40 for
    // Login480.
    EXPECT_EQ(lifted.first->frame().top(), restingTop - (entry.resting - entry.lifted));
    driver::tap(lifted.second);
    EXPECT_EQ(anchoring->constant(), entry.lifted) << "moving to the next field keeps the form";

    driver::pressReturn(lifted.second);
    EXPECT_EQ(anchoring->constant(), entry.resting);
    EXPECT_FALSE(lifted.screen->didTextFieldMove());
    EXPECT_FALSE(lifted.second->isEditing());
    EXPECT_EQ(lifted.first->frame().top(), restingTop);
    // Return ends editing and lowers the form but leaves the widget focus where it was.
    EXPECT_EQ(QApplication::focusWidget(), lifted.second) << "the keyboard focus stays on the field";
    EXPECT_TRUE(_server.requests().isEmpty()) << "the return key sends nothing";

    driver::tap(lifted.first);
    ASSERT_TRUE(lifted.screen->didTextFieldMove());
    // Refocusing first confirms the form is lifted, so the background tap below has something to
    // lower.
    driver::tapBackground(root);
    EXPECT_EQ(anchoring->constant(), entry.resting);
    EXPECT_FALSE(lifted.first->isEditing());
}

std::vector<LiftCase> liftCases() {
    const auto login = screenParts<NewLoginViewController>(
        &NewLoginViewController::loginButtonBottomLayoutConstraint, &NewLoginViewController::mobileTextField,
        &NewLoginViewController::passwordTextField);
    const auto registration = screenParts<NewRegisterViewController>(
        &NewRegisterViewController::serviceLabelBottomLayoutConstraint,
        &NewRegisterViewController::mobileTextField, &NewRegisterViewController::verifyCodeTextField);
    const auto registrationDetail = screenParts<NewRegisterDetailViewController>(
        &NewRegisterDetailViewController::registerButtonBottomLayoutConstraint,
        &NewRegisterDetailViewController::nicknameTextField,
        &NewRegisterDetailViewController::rePasswordTextField);
    const auto recovery = screenParts<NewFindPasswordViewController>(
        &NewFindPasswordViewController::nextStepButtonBottomLayoutConstraint,
        &NewFindPasswordViewController::mobileTextField, &NewFindPasswordViewController::verifyCodeTextField);
    const auto recoveryReset = screenParts<NewFindPasswordResetViewController>(
        &NewFindPasswordResetViewController::sureButtonBottomLayoutConstraint,
        &NewFindPasswordResetViewController::passwordTextField,
        &NewFindPasswordResetViewController::rePasswordTextField);
    // Only Login and RegisterDetail lift further on the 568 height than on the 480 one; the other
    // screens use the same constants at both heights.
    return {
        {"Login568", 568, -160, -240, login},
        {"Login480", 480, -160, -200, login},
        {"Register568", 568, -40, -100, registration},
        {"Register480", 480, -40, -100, registration},
        {"RegisterDetail568", 568, -160, -240, registrationDetail},
        {"RegisterDetail480", 480, -160, -180, registrationDetail},
        {"FindPassword568", 568, -120, -190, recovery},
        {"FindPassword480", 480, -120, -190, recovery},
        {"FindPasswordReset568", 568, -120, -160, recoveryReset},
        {"FindPasswordReset480", 480, -120, -160, recoveryReset},
    };
}

// The name generator uses each case's name field as its test name, e.g.
// SignInScreens/KeyboardLiftTest.FieldsLiftTheFormAndReturnOrABackgroundTouchLowersIt/Login568.
INSTANTIATE_TEST_SUITE_P(SignInScreens, KeyboardLiftTest, ::testing::ValuesIn(liftCases()),
                         [](const ::testing::TestParamInfo<LiftCase>& info) { return info.param.name; });

class KeyboardLiftTimingTest : public SignInTest {};

// A return during the half-second spring finds the form not yet lifted, so it stays up until
// the next background touch.
TEST_F(KeyboardLiftTimingTest, ReturnDuringTheSpringLeavesTheFormLifted) {
    auto login = show(ui::ViewController::create<NewLoginViewController>());
    // Lets the spring animation actually run, so the return below lands while the form is still
    // moving.
    ui::setAnimationsFinishImmediately(false);
    driver::tap(login->mobileTextField());
    // Mid-spring the screen does not yet report the field as moved.
    EXPECT_FALSE(login->didTextFieldMove());
    driver::pressReturn(login->mobileTextField());
    driver::finishAnimations();
    // Restores immediate animations so the background tap below takes effect at once.
    ui::setAnimationsFinishImmediately(true);
    EXPECT_TRUE(login->didTextFieldMove());
    // Once the spring finishes, the form rests at the lifted constant even though editing has
    // ended.
    EXPECT_EQ(login->loginButtonBottomLayoutConstraint()->constant(), -240);
    EXPECT_FALSE(login->mobileTextField()->isEditing());

    driver::tapBackground(login->view());
    EXPECT_EQ(login->loginButtonBottomLayoutConstraint()->constant(), -160);
}

} // namespace
