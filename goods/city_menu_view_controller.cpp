/*
 * Implements the two-level area drop-down. `viewDidLoad` reads the stored city, or the default
 * when none is stored, and fetches the areas under it. The left list is that city renamed "全省",
 * followed by its areas. Tapping a left area other than row 0 makes it `_selectedCityInfo` and
 * fetches its areas into the right list, led by that area renamed "全市". Tapping left row 0 reports
 * the whole-province entry alone, and a right tap reports the selected area together with the
 * tapped entry. Both fetches share one `_apiModel`, and the views are built lazily by their
 * getters, so `loadView` and the constraints work on the same instances.
 */
#include "goods/city_menu_view_controller.h"

#include "goods/city_model.h"
#include "goods/drop_down_menu.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/values.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/while_view_loaded.h"
#include "service/service_reply.h"
#include "widgets/prompt_alert.h"

namespace {
// The left table starts this far below the dim view's top edge, and the right table follows it.
constexpr double kDimLine = 1;
constexpr auto kWholeProvince = "全省";
constexpr auto kWholeCity = "全市";
} // namespace

// Works only when the controller is already owned by a `std::shared_ptr`, as `shared_from_this`
// requires.
std::shared_ptr<CityMenuViewController> CityMenuViewController::self() {
    return std::static_pointer_cast<CityMenuViewController>(shared_from_this());
}

void CityMenuViewController::loadView() {
    auto* root = new ui::View;
    root->addSubview(backgroundView());
    root->addSubview(leftTableView());
    root->addSubview(rightTableView());
    root->setNeedsUpdateConstraints();
    setView(root);
}

// Built on first use; because the field is a QPointer, a call after the view was deleted builds a
// fresh one.
ui::View* CityMenuViewController::backgroundView() {
    if (!_backgroundView) {
        _backgroundView = DropDownMenu::makeDimView();
    }
    return _backgroundView;
}

ui::TableView* CityMenuViewController::leftTableView() {
    if (!_leftTableView) {
        _leftTableView = DropDownMenu::makeLeftTableView(this, this);
    }
    return _leftTableView;
}

ui::TableView* CityMenuViewController::rightTableView() {
    if (!_rightTableView) {
        _rightTableView = DropDownMenu::makeRightTableView(this, this);
    }
    return _rightTableView;
}

// The dim view fills the area below the top layout guide. The left table hangs 1 below the dim
// view's top, and the right table shares its top, starts at its trailing edge and matches its
// width, so the two split the width in halves (a 320-wide root gives 160 each).
void CityMenuViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        ui::View* root = view();
        ui::makeConstraints(backgroundView(), [this, root](ui::ConstraintMaker& make) {
            make.top.equalTo(topLayoutGuide()->bottom());
            make.leading.equalTo(root);
            make.trailing.equalTo(root);
            make.bottom.equalTo(root);
        });
        ui::makeConstraints(leftTableView(), [this, root](ui::ConstraintMaker& make) {
            make.top.equalTo(backgroundView()->top()).offset(kDimLine);
            make.leading.equalTo(root);
            make.bottom.equalTo(root);
        });
        ui::makeConstraints(rightTableView(), [this, root](ui::ConstraintMaker& make) {
            make.top.equalTo(leftTableView()->top());
            make.trailing.equalTo(root);
            make.bottom.equalTo(root);
            make.leading.equalTo(leftTableView()->trailing());
            make.width.equalTo(leftTableView()->widthAnchor());
        });
        // `updateViewConstraints` can run many times, and the flag keeps the constraints from
        // being added more than once.
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}

void CityMenuViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Falls back to the default city in memory only; nothing is written back to the stored file.
    _currentCityInfo = CityModel().loadCurrentCityOrDefault();
    // The request is assembled on the shared `_apiModel`: first the sub-city endpoint, then
    // `city_id` from the current city, then the fetch.
    _apiModel.APIGetSubCityList();
    _apiModel.setParameters(
        {{QStringLiteral("city_id"), foundation::textOf(_currentCityInfo.value(QStringLiteral("id")))}});
    _apiModel.startFetchingFromServerWithHandler(ui::whileViewLoaded(
        this, ui::Hold::Strongly, [](CityMenuViewController& menu, const QVariant& reply) {
            menu.handleFirstCityListWithInfoDict(foundation::mapValue(reply));
        }));
}

// `entry` is taken by value, so renaming never touches the caller's map. Example: `{id "10", name
// "江苏"}` with two areas in `all_city` gives three rows, the first named "全省" and still carrying id
// "10".
QVariantList CityMenuViewController::renamedFollowedByAreas(QVariantMap entry, const char* name,
                                                            const QVariantMap& reply) {
    entry.insert(QStringLiteral("name"), QString::fromUtf8(name));
    QVariantList entries{entry};
    entries.append(foundation::listValue(reply.value(QStringLiteral("all_city"))));
    return entries;
}

void CityMenuViewController::handleFirstCityListWithInfoDict(const QVariantMap& reply) {
    // On a failed reply the message is shown and the current left list is left as it was.
    if (!ServiceReply::isSuccess(reply)) {
        showPromptAlert(ServiceReply::message(reply));
        return;
    }
    _firstCityArray = renamedFollowedByAreas(_currentCityInfo, kWholeProvince, reply);
    leftTableView()->reloadData();
}

void CityMenuViewController::handleSubCityListWithInfoDict(const QVariantMap& reply) {
    if (!ServiceReply::isSuccess(reply)) {
        showPromptAlert(ServiceReply::message(reply));
        return;
    }
    _subCityArray = renamedFollowedByAreas(_selectedCityInfo, kWholeCity, reply);
    rightTableView()->reloadData();
}

int CityMenuViewController::tableViewNumberOfRowsInSection(ui::TableView* tableView, int /*section*/) {
    // Any table other than the left one is counted as the right one; the section is ignored
    // because each list has a single section.
    return int(tableView == _leftTableView.data() ? _firstCityArray.size() : _subCityArray.size());
}

ui::TableViewCell* CityMenuViewController::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                          const ui::IndexPath& indexPath) {
    ui::TableViewCell* cell = nullptr;
    if (tableView == _leftTableView.data()) {
        // The cast relies on the left table handing out a `FirstTableViewCell` for this
        // identifier.
        auto* left = static_cast<FirstTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(
            QLatin1String(FirstTableViewCell::kReuseIdentifier)));
        // `QList::value` returns an empty QVariant for an out-of-range row instead of failing.
        left->textLabel()->setText(DropDownMenu::nameOf(_firstCityArray.value(indexPath.row)));
        // Row 0 is the whole-province entry, which reports straight away and opens no right list,
        // so it shows no indicator.
        if (indexPath.row == 0) {
            left->hideAccessoryIndicator();
        } else {
            left->showAccessoryIndicator();
        }
        cell = left;
    } else {
        cell = tableView->dequeueReusableCellWithIdentifier(
            QLatin1String(SecondTableViewCell::kReuseIdentifier));
        cell->textLabel()->setText(DropDownMenu::nameOf(_subCityArray.value(indexPath.row)));
    }
    cell->setNeedsUpdateConstraints();
    cell->updateConstraintsIfNeeded();
    return cell;
}

void CityMenuViewController::tableViewDidSelectRowAtIndexPath(ui::TableView* tableView,
                                                              const ui::IndexPath& indexPath) {
    // A report closes the menu from inside this tap; it goes only once the tap has been handled.
    foundation::dispatchMain([menu = self()] {});
    // A right tap reports the selected left entry together with the tapped one; right row 0 is the
    // selected area itself, renamed "全市".
    if (tableView != _leftTableView.data()) {
        report(foundation::mapValue(_subCityArray.value(indexPath.row)));
        return;
    }
    // Set before either branch, so a row-0 tap reports the "全省"-renamed current city with no
    // sub-city.
    _selectedCityInfo = foundation::mapValue(_firstCityArray.value(indexPath.row));
    if (indexPath.row == 0) {
        report(std::nullopt);
        return;
    }
    // The right list keeps the previous area's entries until this reply replaces them.
    _apiModel.APIGetSubCityList();
    _apiModel.setParameters(
        {{QStringLiteral("city_id"), foundation::textOf(_selectedCityInfo.value(QStringLiteral("id")))}});
    _apiModel.startFetchingFromServerWithHandler(ui::whileViewLoaded(
        this, ui::Hold::Strongly, [](CityMenuViewController& menu, const QVariant& reply) {
            menu.handleSubCityListWithInfoDict(foundation::mapValue(reply));
        }));
}

void CityMenuViewController::report(const std::optional<QVariantMap>& subCity) {
    // Nothing is reported when `get()` yields no delegate.
    if (CityMenuViewControllerDelegate* delegate = _cityMenuViewControllerDelegate.get()) {
        delegate->selectedCityInfoSubCityInfo(_selectedCityInfo, subCity);
    }
}
