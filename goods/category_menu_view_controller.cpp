/*
 * Drives the category drop-down. loadView builds a screen-sized root with a dimmed backdrop and
 * two tables, which are found later by tag. viewDidLoad asks the service for the first-level
 * categories. Tapping a left row either fetches that category's second-level list or reports at
 * once. The left list always starts with a local "全部" entry of id "0", with the service's
 * categories after it. Both tables share this controller as data source and delegate and tell each
 * other apart by tag. Reports go to a weakly held delegate, carrying the chosen first entry and,
 * after a right-hand tap, the second.
 */
#include "goods/category_menu_view_controller.h"

#include "goods/drop_down_menu.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/values.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/layout_constraint.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/while_view_loaded.h"
#include "service/service_reply.h"

namespace {
constexpr double kLeftToRightWidth = 1.1;
constexpr int kInitialCapacity = 30;
constexpr auto kAllId = "0";
constexpr auto kAllName = "全部";
} // namespace

ui::View* CategoryMenuView::hitTest(const QPointF& point) {
    ui::View* hit = ui::View::hitTest(point);
    // A hit on a subview is returned as is; only the root's own area is passed through.
    return hit == this ? nullptr : hit;
}

CategoryMenuViewController::CategoryMenuViewController() {
    _categoryArray.reserve(kInitialCapacity);
    // The "全部" entry at row 0 has id "0", which tableViewDidSelectRowAtIndexPath treats as a
    // choice to report without fetching.
    _categoryArray.append(QVariantMap{{QStringLiteral("id"), QLatin1String(kAllId)},
                                      {QStringLiteral("name"), QString::fromUtf8(kAllName)}});
}

std::shared_ptr<CategoryMenuViewController> CategoryMenuViewController::self() {
    return std::static_pointer_cast<CategoryMenuViewController>(shared_from_this());
}

void CategoryMenuViewController::loadView() {
    // Keeps its autoresizing mask: the list adds it at its top-left corner, as large as the screen.
    auto* root = new CategoryMenuView(ui::Screen::mainScreen().bounds());
    ui::View* dim = DropDownMenu::makeDimView();
    // These tags are how leftTableView(), rightTableView() and the shared data-source methods find
    // the views and tell them apart.
    dim->setTag(kBackgroundTag);
    root->addSubview(dim);
    ui::TableView* left = DropDownMenu::makeLeftTableView(this, this);
    left->setTag(kLeftTableTag);
    root->addSubview(left);
    ui::TableView* right = DropDownMenu::makeRightTableView(this, this);
    right->setTag(kRightTableTag);
    root->addSubview(right);
    setView(root);
}

ui::TableView* CategoryMenuViewController::leftTableView() {
    return static_cast<ui::TableView*>(view()->viewWithTag(kLeftTableTag));
}

ui::TableView* CategoryMenuViewController::rightTableView() {
    return static_cast<ui::TableView*>(view()->viewWithTag(kRightTableTag));
}

void CategoryMenuViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The reply's big_cat list is appended after "全部", and the left table is then reloaded.
    _apiModel.APIGetBigCat();
    _apiModel.setParameters({});
    _apiModel.startFetchingFromServerWithHandler(ui::whileViewLoaded(
        this, ui::Hold::Strongly, [](CategoryMenuViewController& menu, const QVariant& reply) {
            menu.handleGetBigCatWithInfoDict(foundation::mapValue(reply));
        }));
    updateViewConstraints();
}

void CategoryMenuViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        const QHash<QString, ui::View*> views{
            {QStringLiteral("backgroundView"), view()->viewWithTag(kBackgroundTag)},
            {QStringLiteral("leftTableView"), leftTableView()},
            {QStringLiteral("rightTableView"), rightTableView()}};
        // The backdrop starts 30 points down and the tables 31 points down, leaving a strip at the
        // top that touches pass through; the tables stop 110 points above the bottom.
        for (const char* format :
             {"H:|[backgroundView]|", "V:|-(30)-[backgroundView]|", "H:|[leftTableView][rightTableView]|",
              "V:|-(31)-[leftTableView]-(110)-|", "V:|-(31)-[rightTableView]-(110)-|"}) {
            view()->addConstraints(ui::constraintsWithVisualFormat(QLatin1String(format), views));
        }
        // The left width equals the right width × 1.1, so on a 375-point-wide screen the tables
        // take about 196 and 179 points.
        view()->addConstraint(
            ui::LayoutConstraint::make(leftTableView()->widthAnchor(), ui::LayoutRelation::Equal,
                                       rightTableView()->widthAnchor(), kLeftToRightWidth, 0));
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}

void CategoryMenuViewController::handleGetBigCatWithInfoDict(const QVariantMap& reply) {
    // Appends rather than replaces, so "全部" stays at row 0.
    _categoryArray.append(foundation::listValue(reply.value(QStringLiteral("big_cat"))));
    leftTableView()->reloadData();
}

void CategoryMenuViewController::handleGetSmallCatWithInfoDict(const QVariantMap& reply) {
    // A failed request empties the column: rows of the category tapped before would be reported
    // with the new one.
    _subCategoryArray = ServiceReply::isSuccess(reply)
                            ? foundation::listValue(reply.value(QStringLiteral("small_cat")))
                            : QVariantList();
    rightTableView()->reloadData();
}

int CategoryMenuViewController::tableViewNumberOfRowsInSection(ui::TableView* tableView, int /*section*/) {
    // Any table not tagged as the left one is counted from the second-level list.
    return int(tableView->tag() == kLeftTableTag ? _categoryArray.size() : _subCategoryArray.size());
}

ui::TableViewCell*
CategoryMenuViewController::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                           const ui::IndexPath& indexPath) {
    if (tableView->tag() == kLeftTableTag) {
        auto* cell = static_cast<FirstTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(
            QLatin1String(FirstTableViewCell::kReuseIdentifier)));
        // Row 0 is "全部", which has no second level, so it shows no disclosure indicator.
        if (indexPath.row == 0) {
            cell->hideAccessoryIndicator();
        } else {
            cell->showAccessoryIndicator();
        }
        cell->textLabel()->setText(DropDownMenu::nameOf(_categoryArray.value(indexPath.row)));
        return cell;
    }
    ui::TableViewCell* cell =
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(SecondTableViewCell::kReuseIdentifier));
    cell->textLabel()->setText(DropDownMenu::nameOf(_subCategoryArray.value(indexPath.row)));
    return cell;
}

void CategoryMenuViewController::tableViewDidSelectRowAtIndexPath(ui::TableView* tableView,
                                                                  const ui::IndexPath& indexPath) {
    // A report closes the menu from inside this tap; it goes only once the tap has been handled.
    foundation::dispatchMain([menu = self()] {});
    if (tableView->tag() == kLeftTableTag) {
        _firstSelectedCategoryDict = foundation::mapValue(_categoryArray.value(indexPath.row));
        const QVariant id = _firstSelectedCategoryDict.value(QStringLiteral("id"));
        // A non-zero id fetches that category's second-level list, sending the id as bcat_id text;
        // the "全部" row's id 0 reports at once.
        if (foundation::integerValue(id) != 0) {
            _apiModel.APIGetSmallCat();
            _apiModel.setParameters({{QStringLiteral("bcat_id"), foundation::textOf(id)}});
            _apiModel.startFetchingFromServerWithHandler(ui::whileViewLoaded(
                this, ui::Hold::Strongly, [](CategoryMenuViewController& menu, const QVariant& reply) {
                    menu.handleGetSmallCatWithInfoDict(foundation::mapValue(reply));
                }));
            return;
        }
        report();
        return;
    }
    // A right-hand tap records the second choice and reports it together with the first choice
    // stored by the last left-hand tap.
    _secondSelectedCategoryDict = foundation::mapValue(_subCategoryArray.value(indexPath.row));
    report();
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
}

void CategoryMenuViewController::report() {
    // If the weakly held delegate is gone, nothing is reported.
    if (CategoryMenuViewControllerDelegate* delegate = _categoryMenuDelegate.get()) {
        delegate->selectedFirstCategoryInfoSecondCategoryInfo(_firstSelectedCategoryDict,
                                                              _secondSelectedCategoryDict);
    }
}
