/*
 * Builds the pieces of a two-column drop-down menu: a translucent dim view and two table views
 * that share one base setup in makeColumn and differ in the cell class they register, their
 * separators and their background. FirstTableViewCell and SecondTableViewCell are the rows those
 * tables create under their reuse identifiers, and the left cell can add or drop an arrow
 * accessory. nameOf turns an entry into its row text. Callers supply the data source and delegate
 * and place the returned views with their own constraints, since every view made here has
 * autoresizing-mask translation turned off.
 */
#include "goods/drop_down_menu.h"

#include "goods/goods_style.h"
#include "platform/foundation/values.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"

namespace {
constexpr auto kArrowImage = "ArrowRight";
constexpr double kRightSeparatorInset = 32;

// Both columns start from this setup: plain style, no scroll indicators, an empty footer view, and
// the caller's data source and delegate attached before the column-specific settings are added.
ui::TableView* makeColumn(ui::TableViewDataSource* dataSource, ui::TableViewDelegate* delegate) {
    auto* table = new ui::TableView(ui::TableViewStyle::Plain);
    table->setShowsHorizontalScrollIndicator(false);
    table->setShowsVerticalScrollIndicator(false);
    table->setTableFooterView(new ui::View);
    table->setDataSource(dataSource);
    table->setDelegate(delegate);
    table->setTranslatesAutoresizingMaskIntoConstraints(false);
    return table;
}
} // namespace

FirstTableViewCell::FirstTableViewCell(ui::TableViewCellStyle style, const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
    textLabel()->setFont(GoodsStyle::font(GoodsStyle::kMenuLeftFontSize));
    textLabel()->setTextColor(GoodsStyle::darkGray());
    // The selected background takes the cell's frame at construction time and is shown only while
    // the row is selected.
    auto* selected = new ui::View(frame());
    selected->setBackgroundColor(GoodsStyle::menuSelectedRow());
    setSelectedBackgroundView(selected);
}

void FirstTableViewCell::showAccessoryIndicator() {
    // Each call makes a new image view and replaces whatever accessory the cell had.
    setAccessoryView(new ui::ImageView(ui::imageNamed(QLatin1String(kArrowImage))));
}

void FirstTableViewCell::hideAccessoryIndicator() {
    // A reused cell keeps its arrow from its previous row until this clears it.
    setAccessoryView(nullptr);
}

SecondTableViewCell::SecondTableViewCell(ui::TableViewCellStyle style, const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
    textLabel()->setFont(GoodsStyle::font(GoodsStyle::kMenuRightFontSize));
    textLabel()->setTextColor(GoodsStyle::listOrange());
    // A clear background lets the right table's grey show through behind each row.
    setBackgroundColor(GoodsStyle::clear());
}

namespace DropDownMenu {

ui::View* makeDimView() {
    auto* dim = new ui::View;
    dim->setBackgroundColor(GoodsStyle::menuDim());
    // The alpha is applied to the whole view, so the black colour ends up drawn at 0.4.
    dim->setAlpha(GoodsStyle::kMenuDimAlpha);
    dim->setTranslatesAutoresizingMaskIntoConstraints(false);
    return dim;
}

ui::TableView* makeLeftTableView(ui::TableViewDataSource* dataSource, ui::TableViewDelegate* delegate) {
    ui::TableView* table = makeColumn(dataSource, delegate);
    // Registering the class means a dequeue with "leftCell" yields a FirstTableViewCell.
    table->registerClassForCellReuseIdentifier<FirstTableViewCell>(
        QLatin1String(FirstTableViewCell::kReuseIdentifier));
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    return table;
}

ui::TableView* makeRightTableView(ui::TableViewDataSource* dataSource, ui::TableViewDelegate* delegate) {
    ui::TableView* table = makeColumn(dataSource, delegate);
    table->registerClassForCellReuseIdentifier<SecondTableViewCell>(
        QLatin1String(SecondTableViewCell::kReuseIdentifier));
    table->setBackgroundColor(GoodsStyle::menuRightBackground());
    table->setSeparatorColor(GoodsStyle::listOrange());
    table->setSeparatorInset({0, kRightSeparatorInset, 0, kRightSeparatorInset});
    return table;
}

QString nameOf(const QVariant& entry) {
    // An entry that is not a map or has no "name" key gives textOf a null QVariant.
    return foundation::textOf(foundation::mapValue(entry).value(QStringLiteral("name")));
}

} // namespace DropDownMenu
