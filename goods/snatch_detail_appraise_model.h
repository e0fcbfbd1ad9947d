#pragma once

#include "platform/foundation/date_format.h"
#include "service/api_model.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <functional>
#include <memory>

// A product's reviews as the service returns them: the brief list, or the full list page by page.
// Reviews are only appended, each once, and only from successful replies; one request runs at a time.
class SnatchDetailAppraiseModel : public std::enable_shared_from_this<SnatchDetailAppraiseModel> {
public:
    [[nodiscard]] static std::shared_ptr<SnatchDetailAppraiseModel> create();

    [[nodiscard]] const QString& productId() const { return _productId; }
    void setProductId(const QString& productId) { _productId = productId; }
    // The page of the full list last asked for; steps back when a page brings nothing.
    [[nodiscard]] qint64 pageNumber() const { return _pageNumber; }
    void pageNumberPlusOne() { ++_pageNumber; }
    void pageNumberMinusOne() { --_pageNumber; }
    [[nodiscard]] bool isFetching() const { return _isFetching; }

    // Both do nothing while a request runs.
    void startFetchingBriefCommentFromServer();
    void startFetchingCommentFromServer();
    void handleReceivedInfo(const QVariant& reply);

    [[nodiscard]] int count() const { return int(_commentList.size()); }
    [[nodiscard]] const QVariantList& commentList() const { return _commentList; }
    [[nodiscard]] QString getTitleAtIndex(int index) const;
    [[nodiscard]] QString getTimeAtIndex(int index) const;
    [[nodiscard]] QUrl getUserImageAtIndex(int index) const;
    [[nodiscard]] int getScoreAtIndex(int index) const;
    [[nodiscard]] QString getContentAtIndex(int index) const;
    [[nodiscard]] QList<QUrl> getImageArrayAtIndex(int index) const;

    std::function<void()> onSuccess;
    std::function<void(const QString& message)> onFailure;

private:
    SnatchDetailAppraiseModel();
    void fetch(QVariantMap fields);
    [[nodiscard]] QVariantMap itemAt(int index) const;
    // Appends the reviews not shown yet; answers how many were new.
    int appendNewComments(const QVariantList& comments);

    APIModel _apiModel;
    QString _productId;
    qint64 _pageNumber = 0;
    bool _isFetching = false;
    QVariantList _commentList;
    QSet<QString> _commentKeys;
    foundation::DateFormatter _dateFormatter{QStringLiteral("yyyy-MM-dd")};
};
