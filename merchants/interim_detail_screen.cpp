/*
 * A base screen that shows its title and a block of text lines in one wrapping label at the top of
 * its view. viewDidLoad sets the title, adds the lazily made label and fills it from the
 * subclass's lines(), joined with line breaks. updateViewConstraints then pins the label, guarded
 * by a flag so it happens once.
 */
#include "merchants/interim_detail_screen.h"

#include "merchants/merchants_style.h"
#include "platform/ui/core/constraint_maker.h"

namespace {
constexpr double kInset = 16;
} // namespace

InterimDetailScreen::InterimDetailScreen(QString title)
    : _screenTitle(std::move(title)) {}

void InterimDetailScreen::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(_screenTitle);
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(MerchantsStyle::pageBackground());
    view()->addSubview(linesLabel());
    // lines() is read only here, so text that changes later is not shown unless the label's text
    // is set again.
    linesLabel()->setText(lines().join(QLatin1Char('\n')));
    updateViewConstraints();
}

ui::Label* InterimDetailScreen::linesLabel() {
    // Made on first use; zero lines lets the label wrap to as many lines as its text needs.
    if (!_linesLabel) {
        _linesLabel = new ui::Label();
        _linesLabel->setFont(MerchantsStyle::noteFont());
        _linesLabel->setTextColor(MerchantsStyle::noteGray());
        _linesLabel->setNumberOfLines(0);
        _linesLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _linesLabel;
}

void InterimDetailScreen::updateViewConstraints() {
    if (!_didSetupConstraints) {
        // There is no bottom or height constraint, so the label's height comes from its text. The
        // flag keeps repeated updates from adding the same constraints again.
        ui::makeConstraints(linesLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(view()).offset(kInset);
            make.leading.equalTo(view()).offset(kInset);
            make.trailing.equalTo(view()).offset(-kInset);
        });
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}
