/*
 * Draws a pull-to-refresh spinner, with a title beneath it, in the strip just above a scroll
 * view's content, and turns a long enough pull into a refresh. When the control is reparented it
 * attaches to its parent if that is a scroll view, and follows its offset, drag and content-size
 * signals. Each offset change redraws the spinner and may begin refreshing. Refreshing widens the
 * scroll view's top inset by the control's height so the content rests below the spinner. A timer
 * then advances the spinner's bright spoke until endRefreshing removes the inset again.
 */
#include "platform/ui/lists/refresh_control.h"

#include "platform/ui/controls/label.h"
#include "platform/ui/lists/lists_style.h"
#include "platform/ui/lists/scroll_view.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace ui {

namespace {

constexpr double kSpinnerRadius = 8;
constexpr double kSpinnerTop = 10;
constexpr int kSpinnerSpokes = 12;
constexpr int kSpinIntervalMilliseconds = 80;

} // namespace

RefreshControl::RefreshControl()
    : _tintColor(ListsStyle::pullTextColor())
    , _label(new Label)
    , _spinTimer(new QTimer(this)) {
    _label->setFont(ListsStyle::pullTextFont());
    _label->setTextColor(_tintColor);
    _label->setTextAlignment(TextAlignment::Center);
    addSubview(_label);
    _spinTimer->setInterval(kSpinIntervalMilliseconds);
    // Each tick moves the bright spoke one place round the 12, so a full turn takes 12 ticks of 80
    // ms, just under a second.
    connect(_spinTimer, &QTimer::timeout, this, [this] {
        _spinStep = (_spinStep + 1) % kSpinnerSpokes;
        update();
    });
}

RefreshControl::~RefreshControl() = default;

void RefreshControl::setAttributedTitle(const AttributedString& title) {
    _title = title;
    _label->setAttributedText(title);
}

void RefreshControl::setTintColor(const QColor& color) {
    _tintColor = color;
    _label->setTextColor(color);
    update();
}

bool RefreshControl::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        attach(qobject_cast<ScrollView*>(parentWidget()));
    }
    return Control::event(event);
}

void RefreshControl::attach(ScrollView* scrollView) {
    // Signals from a previous scroll view are dropped so a moved control answers only its current
    // parent; a parent that is not a scroll view leaves it detached.
    if (_scrollView) {
        disconnect(_scrollView, nullptr, this, nullptr);
    }
    _scrollView = scrollView;
    if (!scrollView) {
        return;
    }
    connect(scrollView, &ScrollView::contentOffsetChanged, this, [this] { contentMoved(); });
    // A new drag re-arms the control, which lets each pull send ValueChanged at most once.
    connect(scrollView, &ScrollView::draggingBegan, this, [this] { _firedThisPull = false; });
    connect(scrollView, &ScrollView::contentSizeChanged, this, [this] { reposition(); });
    reposition();
}

void RefreshControl::reposition() {
    const double width = _scrollView->bounds().width();
    const double height = ListsStyle::kPullControlHeight;
    // A negative y puts the control just above the content's origin, where it shows only when the
    // content is pulled down; the label starts below the spinner's top margin plus its diameter,
    // 10 + 16 = 26.
    setFrame({0, -height, width, height});
    _label->setFrame({0, kSpinnerTop + 2 * kSpinnerRadius, width, height - kSpinnerTop - 2 * kSpinnerRadius});
    lower();
}

double RefreshControl::pullDistance() const {
    // While refreshing, the top inset already includes the control's height, so adding it back
    // measures the pull from the content's original resting top.
    const double top =
        _scrollView->minimumContentOffset().y() + (_refreshing ? ListsStyle::kPullControlHeight : 0);
    return top - _scrollView->contentOffset().y();
}

// A drag that pulls the content down far enough begins refreshing at once, as on the phone.
void RefreshControl::contentMoved() {
    update();
    if (_refreshing || _firedThisPull || !_scrollView->isDragging() ||
        pullDistance() < ListsStyle::kPullControlHeight) {
        return;
    }
    _firedThisPull = true;
    beginRefreshing();
    sendActionsForControlEvents(ControlEventValueChanged);
}

void RefreshControl::beginRefreshing() {
    if (_refreshing || !_scrollView) {
        return;
    }
    _refreshing = true;
    EdgeInsets insets = _scrollView->contentInset();
    insets.top += ListsStyle::kPullControlHeight;
    _scrollView->setContentInset(insets);
    _spinTimer->start();
    update();
}

void RefreshControl::endRefreshing() {
    if (!_refreshing || !_scrollView) {
        _refreshing = false;
        return;
    }
    _refreshing = false;
    _spinTimer->stop();
    EdgeInsets insets = _scrollView->contentInset();
    insets.top -= ListsStyle::kPullControlHeight;
    _scrollView->setContentInset(insets);
    // Content still pulled into the strip that has just lost its inset glides back to the new top
    // edge, unless a finger holds it.
    if (!_scrollView->isDragging() &&
        _scrollView->contentOffset().y() < _scrollView->minimumContentOffset().y()) {
        _scrollView->setContentOffsetAnimated(
            {_scrollView->contentOffset().x(), _scrollView->minimumContentOffset().y()}, true);
    }
    update();
}

// Spokes of a spinner: all of them while refreshing (turning), as many as the pull has reached before.
void RefreshControl::drawRect(QPainter& painter, const QRectF& /*rect*/) {
    if (!_scrollView) {
        return;
    }
    const double progress =
        _refreshing ? 1.0 : std::clamp(pullDistance() / ListsStyle::kPullControlHeight, 0.0, 1.0);
    // A pull of half the control's height lights 6 of the 12 spokes; while refreshing all 12 are
    // drawn.
    const int spokes = int(progress * kSpinnerSpokes);
    const QPointF centre(bounds().width() / 2, kSpinnerTop + kSpinnerRadius);
    painter.save();
    painter.translate(centre);
    for (int i = 0; i < spokes; ++i) {
        QColor color = _tintColor;
        if (_refreshing) {
            // Opacity climbs from 0.25 to about 0.94 round the ring, and offsetting by the spin
            // step rotates where the brightest spoke falls.
            color.setAlphaF(0.25 + 0.75 * double((i + _spinStep) % kSpinnerSpokes) / kSpinnerSpokes);
        }
        painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -kSpinnerRadius / 2), QPointF(0, -kSpinnerRadius));
        painter.rotate(360.0 / kSpinnerSpokes);
    }
    painter.restore();
}

} // namespace ui
