/*
 * Loads the pending-review items through a ReviewListRequest for the uncommented-list endpoint and
 * answers the table's questions about each item from the stored list. A reply is handled only
 * while the model is still alive. A success replaces the items with the map entries of
 * "uncomment_list" and calls onSuccess; a failure passes the service's message to onFailure.
 */
#include "reviews/waiting_cell_view_model.h"

#include "platform/foundation/values.h"
#include "service/service_reply.h"

std::shared_ptr<WaitingCellViewModel> WaitingCellViewModel::create() {
    return std::shared_ptr<WaitingCellViewModel>(new WaitingCellViewModel());
}

WaitingCellViewModel::WaitingCellViewModel()
    : _request(ReviewListRequest::create(&APIModel::APIGetUncommentList)) {}

void WaitingCellViewModel::loadAlreadyInfoFromServer() {
    _request->send({}, [weak = weak_from_this()](const QVariantMap& reply) {
        if (const auto self = weak.lock()) {
            self->handleReceivedInfo(reply);
        }
    });
}

void WaitingCellViewModel::handleReceivedInfo(const QVariantMap& reply) {
    if (!ServiceReply::isSuccess(reply)) {
        if (onFailure) {
            onFailure(ServiceReply::message(reply));
        }
        return;
    }
    _receivedInfoArray.clear();
    // Entries that are not maps are skipped, so count covers only maps: a list of three with one
    // string in it gives 2.
    for (const QVariant& item : foundation::listValue(reply.value(QStringLiteral("uncomment_list")))) {
        if (foundation::isMap(item)) {
            _receivedInfoArray.append(item);
        }
    }
    if (onSuccess) {
        onSuccess();
    }
}

QVariantMap WaitingCellViewModel::getInfoDictAtIndex(int index) const {
    return foundation::mapValue(_receivedInfoArray.value(index));
}

QUrl WaitingCellViewModel::photoAtIndex(int index) const {
    return QUrl(foundation::textOf(getInfoDictAtIndex(index).value(QStringLiteral("index_pic_url"))));
}

QString WaitingCellViewModel::titleAtIndex(int index) const {
    return foundation::textOf(getInfoDictAtIndex(index).value(QStringLiteral("pname")));
}

QString WaitingCellViewModel::timeAtIndex(int index) const {
    // The value is read as seconds since 1970 and shown as yyyy-MM-dd; a null value gives empty
    // text.
    const QVariant created = getInfoDictAtIndex(index).value(QStringLiteral("created_at"));
    if (foundation::isNull(created)) {
        return {};
    }
    return _dateFormatter.stringFromDate(
        foundation::DateFormatter::dateWithTimeIntervalSince1970(foundation::doubleValue(created)));
}

// Every row shows the same status, whatever its item.
QString WaitingCellViewModel::statusAtIndex(int /*index*/) const {
    return QString::fromUtf8(kStatus);
}
