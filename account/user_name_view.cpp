/*
 * Makes two form rows on the account row background. UserNameView pairs a gray caption label with
 * a text field that fills the rest of the row. UserAttentionView shows an orange hint of up to two
 * lines, wrapped by character. Both install their constraints once, on the first
 * updateConstraints.
 */
#include "account/user_name_view.h"

#include "account/account_style.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/gray_bg_text_field.h"

namespace {
constexpr double kMargin = 8;
constexpr double kHintVerticalInset = 2;
constexpr int kHintLines = 2;
} // namespace

UserNameView::UserNameView(const QRectF& frame)
    : ui::View(frame)
    , _userNameLabel(new ui::Label)
    , _userNameTextField(new GrayBGTextField) {
    setBackgroundColor(AccountStyle::rowBackground());
    _userNameLabel->setFont(AccountStyle::systemFont(AccountStyle::kRowFontSize));
    _userNameLabel->setTextColor(AccountStyle::captionLightGray());
    // The label's high hugging and the field's low hugging let the label keep its text width while
    // the field takes the rest.
    _userNameLabel->setContentHuggingPriorityForAxis(ui::kLayoutPriorityDefaultHigh, ui::Axis::Horizontal);
    _userNameLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(_userNameLabel);
    _userNameTextField->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    _userNameTextField->setContentHuggingPriorityForAxis(ui::kLayoutPriorityDefaultLow, ui::Axis::Horizontal);
    _userNameTextField->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(_userNameTextField);
}

void UserNameView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(_userNameLabel, [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(this).offset(kMargin);
            make.centerY.equalTo(this);
        });
        ui::makeConstraints(_userNameTextField, [this](ui::ConstraintMaker& make) {
            // The field starts 8 points after the label and ends 8 points before the row's right
            // edge, both centred vertically.
            make.leading.equalTo(_userNameLabel->trailing()).offset(kMargin);
            make.trailing.equalTo(this).offset(-kMargin);
            make.centerY.equalTo(this);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

UserAttentionView::UserAttentionView(const QRectF& frame)
    : ui::View(frame) {
    setBackgroundColor(AccountStyle::rowBackground());
    // The label is made here through textLabel, so it is in place before updateConstraints pins
    // it.
    addSubview(textLabel());
}

ui::Label* UserAttentionView::textLabel() {
    if (!_textLabel) {
        _textLabel = new ui::Label;
        _textLabel->setFont(AccountStyle::systemFont(AccountStyle::kHintFontSize));
        _textLabel->setTextColor(AccountStyle::hintOrange());
        // Two lines with character wrapping, so a long hint breaks anywhere instead of at word
        // ends.
        _textLabel->setNumberOfLines(kHintLines);
        _textLabel->setLineBreakMode(ui::LineBreakMode::CharWrapping);
        _textLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _textLabel;
}

void UserAttentionView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(textLabel(), [this](ui::ConstraintMaker& make) {
            // Pinned 2 points inside the top and bottom, so the label fills the row's height less
            // 4 points.
            make.top.equalTo(this).offset(kHintVerticalInset);
            make.bottom.equalTo(this).offset(-kHintVerticalInset);
            make.leading.equalTo(this).offset(kMargin);
            make.trailing.equalTo(this).offset(-kMargin);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
