/*
 * Builds and reads the five-star row. generateStarArray makes one custom button per tag, each
 * drawing a shared pair of pictures, and places it from the given geometry.
 * enLightButtonWithMaxTag does the lighting from outside. score and scoreString only count the
 * selected buttons, so the row keeps no count of its own.
 */
#include "reviews/appraise_star_row_view.h"

#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/image.h"

namespace {

constexpr auto kStarDefault = "starDefault";
constexpr auto kStarSelected = "starSelected";
// A star is read out as the score it gives.
constexpr auto kStarName = "%1星";

// The star picture at the star's size, so both rows share one pair of pictures.
QPixmap starImage(const char* name, const QSizeF& size) {
    const QPixmap image = ui::imageNamed(QLatin1String(name));
    const qreal ratio = image.devicePixelRatio();
    // Scaling to the size times the device pixel ratio and then setting that ratio keeps the drawn
    // size at `size` while staying sharp: a 20 by 20 star at ratio 2 becomes a 40 by 40 pixmap
    // drawn at 20 by 20.
    QPixmap scaled = image.scaled((size * ratio).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

} // namespace

AppraiseStarRowView::AppraiseStarRowView(const QRectF& frame)
    : ui::View(frame) {}

void AppraiseStarRowView::generateStarArray(const StarGeometry& geometry) {
    // Old stars are removed and deleted first, so a second call never leaves duplicate buttons in
    // the row or in _starArray.
    for (ui::Button* star : std::as_const(_starArray)) {
        star->removeFromSuperview();
        delete star;
    }
    _starArray.clear();
    _starArray.reserve(kStarCount);
    const QPixmap unlit = starImage(kStarDefault, geometry.size);
    const QPixmap lit = starImage(kStarSelected, geometry.size);
    for (int tag = 1; tag <= kStarCount; ++tag) {
        auto* star = new ui::Button(ui::ButtonType::Custom,
                                    QRectF(QPointF(geometry.x.at(tag - 1), geometry.y), geometry.size));
        star->setImageForState(unlit, ui::ControlStateNormal);
        star->setImageForState(lit, ui::ControlStateSelected);
        star->setTag(tag);
        ui::setAccessibilityLabel(star, starsName(tag));
        _starArray.append(star);
    }
    for (ui::Button* star : std::as_const(_starArray)) {
        addSubview(star);
    }
}

QString AppraiseStarRowView::starsName(int count) {
    return QString::fromUtf8(kStarName).arg(count);
}

void AppraiseStarRowView::enLightButtonWithMaxTag(int maxTag, const QList<ui::Button*>& buttons) {
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        // Index i is tag i + 1, so maxTag 3 lights tags 1 to 3; a maxTag of 0 or below unlights
        // all, and one above the list size lights all.
        buttons.at(i)->setSelected(i < maxTag);
    }
}

int AppraiseStarRowView::score() const {
    int lit = 0;
    for (const ui::Button* star : _starArray) {
        lit += star->isSelected() ? 1 : 0;
    }
    return lit;
}

QString AppraiseStarRowView::scoreString() const {
    const int value = score();
    return value > 0 ? QString::number(value) : QString();
}
