/*
 * Builds a white strip holding one search bar; the bar is made on first call to searchBar(), so
 * the constructor's call both creates it and adds it. The bar's constraints are installed only on
 * the first constraint pass, guarded by a flag, and hold it 30 points in from each side and
 * centred vertically. A press on the strip outside the field is consumed there and ends any
 * editing inside the strip.
 */
#include "merchants/found_search_bar_view.h"

#include "merchants/merchants_style.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/responder.h"
#include "platform/ui/controls/search_bar.h"
#include "platform/ui/core/constraint_maker.h"

#include <QMouseEvent>

namespace {
constexpr double kSideInset = 30;
} // namespace

FoundSearchBarView::FoundSearchBarView() {
    setBackgroundColor(MerchantsStyle::white());
    addSubview(searchBar());
}

ui::SearchBar* FoundSearchBarView::searchBar() {
    if (!_searchBar) {
        _searchBar = new ui::SearchBar;
        _searchBar->setTag(kSearchBarTag);
        // Autoresizing masks are turned off so that only the constraints from updateConstraints
        // place the bar.
        _searchBar->setPlaceholder(QStringLiteral("输入名称，地点"));
        _searchBar->setBarTintColor(MerchantsStyle::white());
        _searchBar->setSearchFieldBackgroundImageForState(ui::imageNamed(QStringLiteral("FoundSearchBarBG")),
                                                          ui::ControlStateNormal);
        _searchBar->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _searchBar;
}

void FoundSearchBarView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(searchBar(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(this).offset(kSideInset);
            make.trailing.equalTo(this).offset(-kSideInset);
            make.centerY.equalTo(this);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

void FoundSearchBarView::mousePressEvent(QMouseEvent* event) {
    // Accepting stops the press from going on to parent widgets.
    event->accept();
    ui::Responder::endEditingIn(this);
}
