/*
 * Holds the shared look of the list views as static members: metrics as constexpr numbers, and
 * colours and fonts as functions that build a new value on each call. No member can be set at run
 * time, so every view reading it sees the same values. kPullControlHeight does three jobs in
 * LoadMoreControl: it is the control's height, the distance a pull must pass to trigger, and the
 * bottom inset added while loading. Changing it changes all three together.
 */
#pragma once

#include "platform/ui/controls/color.h"
#include "platform/ui/controls/font.h"

#include <QColor>
#include <QFont>

namespace ui {

// Colours, fonts and metrics of the scrolling views, lists and their controls, named once.
struct ListsStyle {
    static constexpr double kScrollIndicatorThickness = 3;

    // Table views.
    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kSeparatorThickness = 1;
    static constexpr double kCellSideMargin = 15;
    static constexpr double kAccessoryWidth = 33;
    static constexpr double kPlainTitledHeaderHeight = 22;
    static constexpr double kGroupedHeaderHeight = 18;
    static constexpr double kGroupedTitledHeaderHeight = 38;
    static constexpr double kGroupedFooterHeight = 10;
    static constexpr double kGroupedTitledFooterHeight = 30;

    // Pull controls.
    static constexpr double kPullControlHeight = 60;

    // Small controls.
    static constexpr double kSwitchWidth = 51;
    static constexpr double kSwitchHeight = 31;
    static constexpr double kSegmentHeight = 29;
    static constexpr double kSegmentPadding = 12;
    // PageControl's row is one diameter per dot plus one spacing between each pair: 3 pages take
    // 3*7 + 2*9 = 39 wide, and the most dots, 15, take 15*7 + 14*9 = 231.
    static constexpr double kPageDotDiameter = 7;
    static constexpr double kPageDotSpacing = 9;
    // PageControl reports this height whatever the page count, and centres its dots vertically
    // within its bounds.
    static constexpr double kPageControlHeight = 37;
    // More pages than this show this many dots, a window that follows the current page.
    static constexpr int kMaximumPageDots = 15;

    // Action sheet.
    static constexpr double kSheetButtonHeight = 44;
    static constexpr double kSheetMargin = 8;

    [[nodiscard]] static QColor scrollIndicatorColor() { return Color::colorWithWhiteAlpha(0, 0.35); }

    [[nodiscard]] static QColor separatorColor() {
        return Color::colorWithRedGreenBlueAlpha(0.78, 0.78, 0.8, 1);
    }
    [[nodiscard]] static QColor cellSelectionColor() { return Color::colorWithWhiteAlpha(0.85, 1); }
    [[nodiscard]] static QColor plainBackgroundColor() { return Color::colorWithWhiteAlpha(1, 1); }
    [[nodiscard]] static QColor groupedBackgroundColor() {
        return Color::colorWithRedGreenBlueAlpha(0.94, 0.94, 0.96, 1);
    }
    [[nodiscard]] static QColor plainHeaderColor() {
        return Color::colorWithRedGreenBlueAlpha(0.97, 0.97, 0.97, 1);
    }
    [[nodiscard]] static QColor headerTextColor() { return Color::colorWithWhiteAlpha(0.43, 1); }
    [[nodiscard]] static QColor detailTextColor() { return Color::colorWithWhiteAlpha(0.56, 1); }
    [[nodiscard]] static QColor accessoryColor() { return Color::colorWithWhiteAlpha(0.78, 1); }
    // Holds the same value as tintColor but is a separate function, so changing one leaves the
    // other as it is.
    [[nodiscard]] static QColor checkmarkColor() { return Color::colorWithRedGreenBlueAlpha(0, 0.48, 1, 1); }
    [[nodiscard]] static QFont textFont() { return Font::systemFontOfSize(17); }
    [[nodiscard]] static QFont subtitleTextFont() { return Font::systemFontOfSize(16); }
    [[nodiscard]] static QFont detailFont() { return Font::systemFontOfSize(12); }
    [[nodiscard]] static QFont headerFont() { return Font::systemFontOfSize(14); }

    // LoadMoreControl's label takes this colour and pullTextFont when it is created; changing them
    // affects only controls created afterwards.
    [[nodiscard]] static QColor pullTextColor() { return Color::colorWithWhiteAlpha(0.45, 1); }
    [[nodiscard]] static QFont pullTextFont() { return Font::systemFontOfSize(13); }

    // Same value as checkmarkColor; the two are kept apart.
    [[nodiscard]] static QColor tintColor() { return Color::colorWithRedGreenBlueAlpha(0, 0.48, 1, 1); }
    [[nodiscard]] static QColor switchOffColor() { return Color::colorWithWhiteAlpha(0.9, 1); }
    [[nodiscard]] static QColor switchOnColor() {
        return Color::colorWithRedGreenBlueAlpha(0.3, 0.85, 0.39, 1);
    }
    [[nodiscard]] static QColor switchKnobColor() { return Color::colorWithWhiteAlpha(1, 1); }
    [[nodiscard]] static QFont segmentFont() { return Font::systemFontOfSize(13); }
    [[nodiscard]] static QColor selectedSegmentTextColor() { return Color::colorWithWhiteAlpha(1, 1); }
    // A new PageControl starts with these two as its dot colours; each control's own tint setters
    // then change its dots alone.
    [[nodiscard]] static QColor pageIndicatorColor() { return Color::colorWithWhiteAlpha(1, 0.5); }
    [[nodiscard]] static QColor currentPageIndicatorColor() { return Color::colorWithWhiteAlpha(1, 1); }

    // The dim, sheet and destructive colours and the two sheet fonts sit together with the sheet
    // metrics.
    [[nodiscard]] static QColor dimColor() { return Color::colorWithWhiteAlpha(0, 0.4); }
    [[nodiscard]] static QColor sheetColor() { return Color::colorWithWhiteAlpha(0.97, 1); }
    [[nodiscard]] static QColor destructiveColor() { return Color::colorWithRedGreenBlueAlpha(1, 0, 0, 1); }
    [[nodiscard]] static QFont sheetFont() { return Font::systemFontOfSize(18); }
    [[nodiscard]] static QFont sheetTitleFont() { return Font::systemFontOfSize(13); }
};

} // namespace ui
