#pragma once

#include "platform/ui/controls/text_field.h"
#include "platform/ui/core/layout_constraint.h"
#include "platform/ui/core/view_controller.h"
#include "platform/ui/core/while_view_loaded.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace ui {
class ImageView;
}
class InputTextField;

// The frame the five sign-in screens share: a white root view with a full-screen background
// image, a form chained bottom-up from one anchoring constraint, and the keyboard lift: when a
// field starts editing the form springs up to a fixed constant, and it springs back when the
// return key or a touch on the background sends the keyboard away.
class SignInViewController : public ui::ViewController, public ui::TextFieldDelegate {
    Q_OBJECT

public:
    // The anchoring constraint's constants; a small-screen lift applies on a 480-point screen.
    struct Lift {
        double resting;
        double lifted;
        std::optional<double> liftedWhenIPhone4s;
    };

    SignInViewController(QString title, QString backgroundImageName, Lift lift);

    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    void textFieldDidBeginEditing(ui::TextField* textField) override;
    bool textFieldShouldReturn(ui::TextField* textField) override;
    // A touch on the screen outside the fields.
    void touchesBegan();
    void cancelTextFieldMove();

    [[nodiscard]] ui::ImageView* backgroundImageView();
    [[nodiscard]] bool didTextFieldMove() const { return _didTextFieldMove; }
    // Copied from the application delegate when the view loads, on screens with a small-screen lift.
    [[nodiscard]] bool isIPhone4s() const { return _isIPhone4s; }

protected:
    // Adds the form's views to the root view, in the order they are listed.
    virtual void addFormViews(ui::View* root) = 0;
    // Installs the form's constraints and answers the bottom constraint of its lowest view,
    // made with the resting constant.
    virtual ui::ConstraintPtr installFormConstraints(ui::View* root) = 0;

    [[nodiscard]] const ui::ConstraintPtr& anchoringConstraint() const { return _anchoringConstraint; }
    [[nodiscard]] double restingConstant() const { return _lift.resting; }
    // A sign-in input field with this screen as its delegate.
    [[nodiscard]] InputTextField* makeInputTextField(const QString& placeholder);
    // The "提示" alert with the message and "确定".
    static void showAlert(const QString& message);
    // Runs `action` on this screen while it and its view are there: for blocks that must not keep it.
    template <class Screen, class... Args>
    [[nodiscard]] std::function<void(Args...)> weakly(void (Screen::*action)(Args...)) {
        return ui::whileViewLoaded(static_cast<Screen*>(this), ui::Hold::Weakly, action);
    }
    template <class Screen> [[nodiscard]] std::weak_ptr<Screen> weakScreen() {
        return std::static_pointer_cast<Screen>(shared_from_this());
    }

private:
    [[nodiscard]] double liftedConstant() const;
    void moveForm(double constant, bool lifted);

    QString _backgroundImageName;
    Lift _lift;
    QPointer<ui::ImageView> _backgroundImageView;
    ui::ConstraintPtr _anchoringConstraint;
    bool _didTextFieldMove = false;
    bool _isIPhone4s = false;
    bool _didSetupConstraints = false;
};
