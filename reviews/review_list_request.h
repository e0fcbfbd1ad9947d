#pragma once

#include "service/api_model.h"

#include <QVariantMap>
#include <functional>
#include <memory>

// The request of one review list: the stored token goes with every request as it is sent, and only
// the newest request's reply is heard, so a reload overtakes a page still on its way.
class ReviewListRequest : public std::enable_shared_from_this<ReviewListRequest> {
public:
    using Endpoint = void (APIModel::*)();
    using Handler = std::function<void(const QVariantMap& reply)>;

    [[nodiscard]] static std::shared_ptr<ReviewListRequest> create(Endpoint endpoint);

    // Sends `fields` and "access_token"; `handler` gets the reply unless a newer request went out.
    void send(QVariantMap fields, Handler handler);
    [[nodiscard]] bool isFetching() const { return _isFetching; }

private:
    explicit ReviewListRequest(Endpoint endpoint);

    APIModel _apiModel;
    Endpoint _endpoint;
    quint64 _serial = 0;
    bool _isFetching = false;
};
