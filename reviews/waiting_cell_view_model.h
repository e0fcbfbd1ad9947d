#pragma once

#include "platform/foundation/date_format.h"
#include "reviews/review_list_request.h"

#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>

// The products that wait for the user's review, as the service lists them. A successful reply
// replaces the items; a failed one leaves them as they are.
class WaitingCellViewModel : public std::enable_shared_from_this<WaitingCellViewModel> {
public:
    static constexpr auto kStatus = "已消费";

    [[nodiscard]] static std::shared_ptr<WaitingCellViewModel> create();

    void loadAlreadyInfoFromServer();
    void handleReceivedInfo(const QVariantMap& reply);
    [[nodiscard]] bool isFetching() const { return _request->isFetching(); }

    [[nodiscard]] int count() const { return int(_receivedInfoArray.size()); }
    // The pending item as the service sent it; empty for an index beyond the list.
    [[nodiscard]] QVariantMap getInfoDictAtIndex(int index) const;
    [[nodiscard]] QUrl photoAtIndex(int index) const;
    [[nodiscard]] QString titleAtIndex(int index) const;
    [[nodiscard]] QString timeAtIndex(int index) const;
    [[nodiscard]] QString statusAtIndex(int index) const;

    std::function<void()> onSuccess;
    std::function<void(const QString& message)> onFailure;

private:
    WaitingCellViewModel();

    std::shared_ptr<ReviewListRequest> _request;
    foundation::DateFormatter _dateFormatter{QStringLiteral("yyyy-MM-dd")};
    QVariantList _receivedInfoArray;
};
