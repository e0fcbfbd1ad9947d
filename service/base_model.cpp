/*
 * Implements the subclassable request. startFetchingFromServer sends the fields to the base URL
 * plus the subclass's path, by POST or GET. The reply goes through handleResponseObject, which
 * stores the decoded JSON, and then handleSuccess, which picks onSuccess or onFailure by the
 * stored status. Transport errors go to handleFailure, which logs them and calls onFailure. The
 * file helpers read, merge and remove property lists in Documents, apart from any request.
 */
#include "service/base_model.h"

#include "platform/foundation/data_folder.h"
#include "platform/foundation/json.h"
#include "platform/foundation/log.h"
#include "platform/foundation/property_list.h"
#include "platform/foundation/values.h"
#include "service/api_model.h"

#include <QFile>

namespace {

// The only status treated as success; any other value, including the 0 of a missing status, goes
// to onFailure.
constexpr qlonglong kSuccessStatus = 10000;

} // namespace

net::HttpClient& BaseModel::manager() {
    // The client is created on first use and kept for every later request.
    if (!_manager) {
        _manager.emplace();
    }
    return *_manager;
}

void BaseModel::startFetchingFromServer() {
    // Unknown method types return here before any callback is captured, so neither onSuccess nor
    // onFailure ever runs.
    if (_httpMethodType != kPost && _httpMethodType != kGet) {
        return;
    }
    const QString url = QStringLiteral("%1%2").arg(APIModel::baseUrl(), _subUrlString);
    // shared_from_this keeps the model alive until the reply arrives; on an object not owned by a
    // shared_ptr it throws std::bad_weak_ptr.
    auto success = [self = shared_from_this()](const QByteArray& body) { self->handleResponseObject(body); };
    auto failure = [self = shared_from_this()](const foundation::Error& error) {
        self->handleFailure(error);
    };
    if (_httpMethodType == kPost) {
        manager().post(url, _parameters, std::move(success), std::move(failure));
    } else {
        manager().get(url, _parameters, std::move(success), std::move(failure));
    }
}

qlonglong BaseModel::statusCode() const {
    return foundation::integerValue(objectForKey(QStringLiteral("status")));
}

QVariant BaseModel::statusMessage() const {
    return objectForKey(QStringLiteral("msg"));
}

QVariant BaseModel::objectForKey(const QString& key) const {
    return foundation::mapValue(_resultDict).value(key);
}

void BaseModel::handleResponseObject(const QByteArray& body) {
    // An undecodable body stores an invalid value, replacing the previous reply, so statusCode
    // reads 0 and onFailure runs.
    _resultDict = foundation::decodeJson(body).value.value_or(QVariant());
    handleSuccess(_resultDict);
}

void BaseModel::handleSuccess(const QVariant& reply) {
    (void)reply;
    // The choice comes from the stored _resultDict, not from reply, so an override of
    // handleResponseObject must set _resultDict before calling this.
    const auto& callback = statusCode() == kSuccessStatus ? _onSuccess : _onFailure;
    if (callback) {
        callback();
    }
}

void BaseModel::handleFailure(const foundation::Error& error) {
    // Logs the path only, without the host.
    foundation::log(QStringLiteral("Error at URL %1: %2").arg(_subUrlString, error.localizedDescription));
    if (_onFailure) {
        _onFailure();
    }
}

QString BaseModel::pathWithFileName(const QString& fileName) {
    return foundation::DataFolder::documentsFile(fileName);
}

std::optional<QVariantMap> BaseModel::loadWithFileName(const QString& fileName) {
    return foundation::PropertyList::readDictionary(pathWithFileName(fileName));
}

void BaseModel::saveWithFileNameInfoDict(const QString& fileName, const QVariantMap& info) {
    // Keys in info replace the same keys, and the other stored keys stay: a stored {a:1, b:2}
    // merged with {b:3} becomes {a:1, b:3}.
    QVariantMap stored = loadWithFileName(fileName).value_or(QVariantMap{});
    for (auto it = info.cbegin(); it != info.cend(); ++it) {
        stored.insert(it.key(), it.value());
    }
    if (foundation::PropertyList::writeDictionary(pathWithFileName(fileName), stored)) {
        foundation::log(QStringLiteral("write file %1 successfully").arg(fileName));
    } else {
        foundation::log(QStringLiteral("error in saving file %1").arg(fileName));
    }
}

void BaseModel::removeWithFileName(const QString& fileName) {
    QFile file(pathWithFileName(fileName));
    // Removing a missing file does nothing; a failed removal is only logged.
    if (!file.exists()) {
        return;
    }
    if (!file.remove()) {
        foundation::log(QStringLiteral("Error remove %1: %2").arg(file.fileName(), file.errorString()));
    }
}
