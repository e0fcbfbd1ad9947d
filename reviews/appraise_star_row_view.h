#pragma once

#include "platform/ui/controls/button.h"
#include "platform/ui/core/view.h"

#include <QList>
#include <QString>
#include <array>

// A row of five star buttons, tagged 1 to 5 from the left and placed by fixed frames; a lit star is a
// selected button, and stars are always lit from the first one on. The grade rows build on it.
class AppraiseStarRowView : public ui::View {
    Q_OBJECT

public:
    static constexpr int kStarCount = 5;

    // The number of lit stars, 0 to 5.
    [[nodiscard]] int score() const;
    // The score as "%ld" ("1" to "5"), or an empty text while no star is lit.
    [[nodiscard]] QString scoreString() const;
    [[nodiscard]] const QList<ui::Button*>& starArray() const { return _starArray; }

    // Lights the stars up to the tag `maxTag` and unlights every further one.
    static void enLightButtonWithMaxTag(int maxTag, const QList<ui::Button*>& buttons);
    // How a listener hears a number of stars ("4星").
    [[nodiscard]] static QString starsName(int count);

    // Size and place of the stars: one size, the left edge of each, one top edge.
    struct StarGeometry {
        QSizeF size;
        std::array<double, kStarCount> x;
        double y = 0;
    };

protected:
    explicit AppraiseStarRowView(const QRectF& frame = {});
    // Makes the five stars anew (the old ones go) and adds them.
    void generateStarArray(const StarGeometry& geometry);

private:
    QList<ui::Button*> _starArray;
};
