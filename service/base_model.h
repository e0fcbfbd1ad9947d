#pragma once

#include "platform/foundation/error.h"
#include "platform/net/http/http_client.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

// The older request class, meant to be subclassed: keeps the last decoded reply itself and
// reports through onSuccess (status 10000) and onFailure. Also loads, merge-saves and removes
// property-list files by name in Documents. Create it with std::make_shared: a request in
// flight keeps the object alive until it completes. Main thread only.
class BaseModel : public std::enable_shared_from_this<BaseModel> {
public:
    static constexpr int kPost = 1;
    static constexpr int kGet = 0;

    BaseModel() = default;
    virtual ~BaseModel() = default;
    BaseModel(const BaseModel&) = delete;
    BaseModel& operator=(const BaseModel&) = delete;

    [[nodiscard]] const QVariantMap& parameters() const { return _parameters; }
    void setParameters(const QVariantMap& parameters) { _parameters = parameters; }
    [[nodiscard]] const std::function<void()>& onSuccess() const { return _onSuccess; }
    void setOnSuccess(std::function<void()> callback) { _onSuccess = std::move(callback); }
    [[nodiscard]] const std::function<void()>& onFailure() const { return _onFailure; }
    void setOnFailure(std::function<void()> callback) { _onFailure = std::move(callback); }
    [[nodiscard]] net::HttpClient& manager();

    // POST (1) or GET (0) of the fields to the base URL followed by the path; any other method
    // type sends nothing and calls back nothing.
    void startFetchingFromServer();
    // The last reply's "status" as an integer (0 when there is none).
    [[nodiscard]] qlonglong statusCode() const;
    // The last reply's "msg" (invalid when there is none).
    [[nodiscard]] QVariant statusMessage() const;
    [[nodiscard]] QVariant objectForKey(const QString& key) const;
    [[nodiscard]] const QVariant& resultDict() const { return _resultDict; }

    virtual void handleResponseObject(const QByteArray& body);
    virtual void handleSuccess(const QVariant& reply);
    virtual void handleFailure(const foundation::Error& error);

    [[nodiscard]] static QString pathWithFileName(const QString& fileName);
    [[nodiscard]] static std::optional<QVariantMap> loadWithFileName(const QString& fileName);
    // Merges into the file, creating it when missing or unreadable.
    static void saveWithFileNameInfoDict(const QString& fileName, const QVariantMap& info);
    static void removeWithFileName(const QString& fileName);

protected:
    // Set by subclasses: the endpoint path and the method type.
    QString _subUrlString;
    int _httpMethodType = kGet;
    // The last decoded reply; invalid when the last reply did not decode.
    QVariant _resultDict;

private:
    QVariantMap _parameters;
    std::function<void()> _onSuccess;
    std::function<void()> _onFailure;
    std::optional<net::HttpClient> _manager;
};
