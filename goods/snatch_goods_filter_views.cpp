/*
 * Builds the goods list's filter bar: three SnatchGoodsView buttons laid side by side, each a
 * label with an optional corner arrow. Each button makes its label and arrow at construction but
 * only pins them in its first updateConstraints pass. The bar does the same for its buttons with
 * visual-format strings plus equal-width constraints. The arrow is not stored in a field; it is
 * found again through its tag.
 */
#include "goods/snatch_goods_filter_views.h"

#include "goods/goods_style.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"

namespace {
constexpr double kFilterFontSize = 14;
constexpr double kArrowInset = 8;
constexpr double kArrowSide = 7;
constexpr auto kArrowImage = "UnderArrow";
constexpr auto kCategoryTitle = "全部分类";
constexpr auto kAreaTitle = "全省";
constexpr auto kSortTitle = "智能排序";
} // namespace

SnatchGoodsView::SnatchGoodsView(const QRectF& frame)
    : ui::Control(frame) {
    // The label is kept in _filterLabel, while the arrow is reachable only through kArrowTag via
    // viewWithTag.
    auto* label = new ui::Label;
    label->setFont(GoodsStyle::font(kFilterFontSize));
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    _filterLabel = label;
    auto* arrow = new ui::ImageView(ui::imageNamed(QLatin1String(kArrowImage)));
    arrow->setTag(kArrowTag);
    arrow->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(label);
    addSubview(arrow);
}

void SnatchGoodsView::hideArrow() {
    // If the tagged view is not an ImageView, the cast gives null and nothing happens.
    if (auto* arrow = qobject_cast<ui::ImageView*>(viewWithTag(kArrowTag))) {
        // Clears only the image and keeps the view in place, so the constraints made in
        // updateConstraints still have their target.
        arrow->setImage({});
    }
}

void SnatchGoodsView::updateConstraints() {
    // The guard makes the constraints once, however often the layout pass calls this; the base
    // call still runs every time.
    if (!_didSetupConstraints) {
        ui::makeConstraints(_filterLabel, [this](ui::ConstraintMaker& make) { make.center.equalTo(this); });
        ui::makeConstraints(viewWithTag(kArrowTag), [this](ui::ConstraintMaker& make) {
            // Pins a 7×7 arrow 8 in from the trailing and bottom edges.
            make.trailing.equalTo(this).offset(-kArrowInset);
            make.bottom.equalTo(this).offset(-kArrowInset);
            make.size.equalTo(QSizeF(kArrowSide, kArrowSide));
        });
        _didSetupConstraints = true;
    }
    ui::Control::updateConstraints();
}

SnatchGoodsFilterViews::SnatchGoodsFilterViews(const QRectF& frame)
    : ui::View(frame) {
    // Each button is made without a frame, titled, switched to constraint layout and added to this
    // bar.
    const auto makeButton = [this](const char* title) {
        auto* button = new SnatchGoodsView;
        button->filterLabel()->setText(QString::fromUtf8(title));
        button->setTranslatesAutoresizingMaskIntoConstraints(false);
        addSubview(button);
        return button;
    };
    _snatchGoodsFilterViewLeft = makeButton(kCategoryTitle);
    _snatchGoodsFilterViewMiddle = makeButton(kAreaTitle);
    _snatchGoodsFilterViewRight = makeButton(kSortTitle);
    // Only the sort button loses its arrow; the category and area buttons keep theirs.
    _snatchGoodsFilterViewRight->hideArrow();
    setBackgroundColor(GoodsStyle::white());
}

void SnatchGoodsFilterViews::updateConstraints() {
    if (!_didSetupConstraints) {
        // The keys must match the names used in the format strings below, or those strings cannot
        // resolve their views.
        const QHash<QString, ui::View*> views{
            {QStringLiteral("_snatchGoodsFilterViewLeft"), _snatchGoodsFilterViewLeft},
            {QStringLiteral("_snatchGoodsFilterViewMiddle"), _snatchGoodsFilterViewMiddle},
            {QStringLiteral("_snatchGoodsFilterViewRight"), _snatchGoodsFilterViewRight}};
        // The H string chains the three buttons edge to edge across the bar; each V string makes
        // one button fill the bar's height.
        for (const char* format :
             {"H:|[_snatchGoodsFilterViewLeft][_snatchGoodsFilterViewMiddle][_snatchGoodsFilterViewRight]|",
              "V:|[_snatchGoodsFilterViewLeft]|", "V:|[_snatchGoodsFilterViewMiddle]|",
              "V:|[_snatchGoodsFilterViewRight]|"}) {
            addConstraints(ui::constraintsWithVisualFormat(QLatin1String(format), views));
        }
        // Tying the middle and right widths to the left one splits the bar evenly, e.g. a 360-wide
        // bar gives three 120-wide buttons.
        for (SnatchGoodsView* button :
             {_snatchGoodsFilterViewMiddle.data(), _snatchGoodsFilterViewRight.data()}) {
            ui::makeConstraints(button, [this](ui::ConstraintMaker& make) {
                make.width.equalTo(_snatchGoodsFilterViewLeft->widthAnchor());
            });
        }
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
