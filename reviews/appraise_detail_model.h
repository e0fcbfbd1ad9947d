#pragma once

#include "service/api_model.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <memory>

// The one review the editor is writing: the pending item it belongs to, three scores, the text
// and up to three photos. Publishing uploads every photo at once, each under a name of its own,
// and, asked by the editor once the last one is in, sends "/comment/createComment" with the stored
// paths. The uploads and the request hold the model until they complete. Only one publish runs at
// a time, and each starts afresh.
class AppraiseDetailModel : public std::enable_shared_from_this<AppraiseDetailModel> {
public:
    static constexpr int kMaxImageCount = 3;
    // Where review photos are stored; each photo is JPEG data under a fresh name.
    static constexpr auto kPhotoPathFormat = "/comments/%1.jpg";

    [[nodiscard]] static std::shared_ptr<AppraiseDetailModel> create();

    void setProfileDict(const QVariantMap& profileDict) { _profileDict = profileDict; }
    [[nodiscard]] const QVariantMap& profileDict() const { return _profileDict; }
    [[nodiscard]] QString getProfileTitle() const;
    [[nodiscard]] QString getProfileMoney() const;
    [[nodiscard]] QString getProfileOldMoney() const;
    [[nodiscard]] QUrl getProfilePicUrl() const;
    [[nodiscard]] QString getProfileProductId() const;

    // Photos, at most three; an index outside the held photos changes nothing and finds nothing.
    void addImageData(const QByteArray& data);
    [[nodiscard]] QByteArray imageDataAtIndex(int index) const;
    void removeImageAtIndex(int index);
    [[nodiscard]] int imageCount() const { return int(_imageArray.size()); }

    void setCommentIdFromProfileDict();
    void setDescriptionScore(const QString& score) { _descriptionScore = score; }
    void setAttitudeScore(const QString& score) { _attitudeScore = score; }
    void setEnvironmentScore(const QString& score) { _environmentScore = score; }
    // Stores the text as it travels: emoji escaped, then percent-escaped as UTF-8.
    void setContent(const QString& text);
    [[nodiscard]] const QString& commentId() const { return _commentId; }
    [[nodiscard]] const QString& content() const { return _content; }

    // True from startUploadingImages until the publish succeeded or failed.
    [[nodiscard]] bool isPublishing() const { return _publishing; }
    // Starts a publish (ignored while one runs): uploads every photo side by side and reports
    // uploadImageSuccess once all are in (at once without photos).
    void startUploadingImages();
    // Sends the review with the paths gathered by this publish; the owner calls it from
    // uploadImageSuccess, so a publish whose owner has gone sends nothing.
    void startFetchingFromServer();
    void handleReceivedInfo(const QVariant& reply);

    [[nodiscard]] const QStringList& picUrls() const { return _picUrls; }
    [[nodiscard]] int uploadCount() const { return _uploadCount; }

    std::function<void()> onSuccess;
    std::function<void(const QString& message)> onFailure;
    std::function<void()> uploadImageSuccess;
    // With what to tell the user: the photos could not be stored for now, or not at all.
    std::function<void(const QString& error)> uploadImageFailure;
    std::function<void(int count)> uploadImageSuccessWithNumber;

private:
    AppraiseDetailModel();
    void uploadFileWithFileData(const QByteArray& data);
    void handleUploadCompletion(int publish, const QVariantMap& result, bool completed);
    void modifyUserAvatarWithAvatarPath(const QString& path);
    void finishPublishing() { _publishing = false; }

    APIModel _apiModel;
    QVariantMap _profileDict;
    QString _commentId;
    QString _descriptionScore;
    QString _attitudeScore;
    QString _environmentScore;
    QString _content;
    QList<QByteArray> _imageArray;
    QStringList _picUrls;
    int _uploadCount = 0;
    // Which publish the running uploads belong to; completions of an earlier one are dropped.
    int _publish = 0;
    // The photos the running publish uploads.
    int _publishImageCount = 0;
    bool _publishing = false;
};
