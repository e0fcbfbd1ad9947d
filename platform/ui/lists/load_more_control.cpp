/*
 * Drives the bottom pull control from its scroll view's signals. While the user drags, offset
 * changes switch it between Stopped and Triggered. A drag that ends past the threshold switches it
 * to Loading, adds bottom inset and runs the action; stopAnimating removes that inset again.
 * Content size changes move the control to just below the content. The inset it added is kept in
 * _addedInset, so pullDistance and reposition can measure from the content's own end.
 */
#include "platform/ui/lists/load_more_control.h"

#include "platform/ui/controls/label.h"
#include "platform/ui/lists/lists_style.h"
#include "platform/ui/lists/scroll_view.h"

#include <algorithm>

namespace ui {

LoadMoreControl* LoadMoreControl::addToScrollView(ScrollView* scrollView, std::function<void()> action) {
    // With a null scroll view no control is made; otherwise the new control adds itself to the
    // scroll view as a subview.
    return scrollView ? new LoadMoreControl(scrollView, std::move(action)) : nullptr;
}

LoadMoreControl::LoadMoreControl(ScrollView* scrollView, std::function<void()> action)
    : _scrollView(scrollView)
    , _action(std::move(action))
    , _label(new Label) {
    _label->setFont(ListsStyle::pullTextFont());
    _label->setTextColor(ListsStyle::pullTextColor());
    _label->setTextAlignment(TextAlignment::Center);
    _label->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    addSubview(_label);
    setState(State::Stopped);
    scrollView->addSubview(this);
    connect(scrollView, &ScrollView::contentSizeChanged, this, [this] { reposition(); });
    connect(scrollView, &ScrollView::contentOffsetChanged, this, [this] { contentMoved(); });
    connect(scrollView, &ScrollView::draggingEnded, this, [this] { dragEnded(); });
    // The connected signals only fire on later changes, so the first placement happens here.
    reposition();
}

QString LoadMoreControl::text() const {
    return _label->text();
}

double LoadMoreControl::pullDistance() const {
    // While loading, the maximum offset includes the added inset; taking it off measures from the
    // real end. The max with the minimum offset makes short content count from its top. Example:
    // maximum offset 500, offset 570, nothing added gives 70, which is past 60, so the state
    // becomes Triggered.
    const double end = _scrollView->maximumContentOffset().y() - _addedInset;
    return _scrollView->contentOffset().y() - std::max(end, _scrollView->minimumContentOffset().y());
}

void LoadMoreControl::setState(State state) {
    _state = state;
    switch (state) {
    case State::Stopped:
        _label->setText(kPullText);
        break;
    case State::Triggered:
        _label->setText(kReleaseText);
        break;
    case State::Loading:
        _label->setText(kLoadingText);
        break;
    }
}

void LoadMoreControl::contentMoved() {
    if (_state == State::Loading || !_scrollView->isDragging()) {
        return;
    }
    setState(pullDistance() > ListsStyle::kPullControlHeight ? State::Triggered : State::Stopped);
}

// Letting go past the threshold loads once; the next load needs a new pull.
void LoadMoreControl::dragEnded() {
    if (_state == State::Loading) {
        return;
    }
    if (pullDistance() <= ListsStyle::kPullControlHeight) {
        setState(State::Stopped);
        return;
    }
    // The state is set to Loading before the action runs, so an action that calls stopAnimating at
    // once finds Loading and takes the inset back.
    setState(State::Loading);
    EdgeInsets insets = _scrollView->contentInset();
    _addedInset = ListsStyle::kPullControlHeight;
    insets.bottom += _addedInset;
    _scrollView->setContentInset(insets);
    if (_action) {
        _action();
    }
}

void LoadMoreControl::stopAnimating() {
    if (_state != State::Loading) {
        return;
    }
    EdgeInsets insets = _scrollView->contentInset();
    // Subtracts only the amount it added, so other inset changes made during loading are kept.
    insets.bottom -= _addedInset;
    _addedInset = 0;
    _scrollView->setContentInset(insets);
    setState(State::Stopped);
}

void LoadMoreControl::reposition() {
    const QSizeF size = _scrollView->bounds().size();
    // Short content puts the control at the visible bottom: content 300 high, view 600, top inset
    // 64 and nothing added gives y = max(300, 536) = 536.
    const double contentBottom = std::max(_scrollView->contentSize().height(),
                                          size.height() - _scrollView->contentInset().top - _addedInset);
    setFrame({0, contentBottom, size.width(), ListsStyle::kPullControlHeight});
}

} // namespace ui
