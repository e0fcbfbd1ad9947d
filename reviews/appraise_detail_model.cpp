/*
 * Holds one review draft and publishes it in two stages. startUploadingImages uploads each held
 * photo under a path built from UploadSigning::fetchMD5(), collecting stored paths and reporting
 * progress, and fires uploadImageSuccess once the stored paths reach the photo count of that
 * publish; the owner then calls startFetchingFromServer, which sends scores, escaped text and
 * paths through APIModel. Each upload and the request capture shared_from_this(), so the model
 * lives until they answer. The _publish counter ties each completion to its publish, and the first
 * failed upload ends the publish with a message chosen by the storage's code.
 */
#include "reviews/appraise_detail_model.h"

#include "platform/foundation/url_escaping.h"
#include "platform/foundation/values.h"
#include "reviews/emoji.h"
#include "service/service_reply.h"
#include "service/upload_signing.h"
#include "widgets/money_text.h"

namespace {

QString yuanText(const QVariant& amount) {
    // Used for both prices, so price and old_price are formatted alike.
    return MoneyText::inFormat("%1元", MoneyText::yuan(amount));
}

// What the user is told of a photo that was not stored, in the app's words; the storage's own
// text is for developers. A full or busy storage may take the photo a little later.
QString uploadFailureText(const QVariantMap& result) {
    constexpr int kTooManyRequests = 429;
    constexpr int kUnavailable = 503;
    constexpr int kStorageFull = 507;
    // Any other code falls to the general failure text.
    switch (foundation::integerValue(result.value(QStringLiteral("code")))) {
    case kTooManyRequests:
    case kUnavailable:
    case kStorageFull:
        return QStringLiteral("图片暂时无法保存，请稍后再试");
    default:
        return QStringLiteral("图片上传失败");
    }
}

} // namespace

std::shared_ptr<AppraiseDetailModel> AppraiseDetailModel::create() {
    // The constructor is private so the model always sits in a shared_ptr, which
    // shared_from_this() in the upload and request callbacks needs.
    return std::shared_ptr<AppraiseDetailModel>(new AppraiseDetailModel());
}

AppraiseDetailModel::AppraiseDetailModel() {
    // The same call is repeated in startFetchingFromServer before the parameters are set.
    _apiModel.APICreateComment();
}

QString AppraiseDetailModel::getProfileTitle() const {
    return foundation::textOf(_profileDict.value(QStringLiteral("pname")));
}

QString AppraiseDetailModel::getProfileMoney() const {
    return yuanText(_profileDict.value(QStringLiteral("price")));
}

QString AppraiseDetailModel::getProfileOldMoney() const {
    return yuanText(_profileDict.value(QStringLiteral("old_price")));
}

QUrl AppraiseDetailModel::getProfilePicUrl() const {
    return QUrl(foundation::textOf(_profileDict.value(QStringLiteral("index_pic_url"))));
}

QString AppraiseDetailModel::getProfileProductId() const {
    return foundation::textOf(_profileDict.value(QStringLiteral("product_id")));
}

void AppraiseDetailModel::addImageData(const QByteArray& data) {
    // Past three photos the data is dropped without notice.
    if (_imageArray.size() < kMaxImageCount) {
        _imageArray.append(data);
    }
}

QByteArray AppraiseDetailModel::imageDataAtIndex(int index) const {
    return index >= 0 && index < _imageArray.size() ? _imageArray.at(index) : QByteArray();
}

void AppraiseDetailModel::removeImageAtIndex(int index) {
    if (index >= 0 && index < _imageArray.size()) {
        _imageArray.removeAt(index);
    }
}

void AppraiseDetailModel::setCommentIdFromProfileDict() {
    _commentId = foundation::textOf(_profileDict.value(QStringLiteral("id")));
}

void AppraiseDetailModel::setContent(const QString& text) {
    _content = foundation::legacyEscapedUrl(EmojiString::encodeString(text));
}

void AppraiseDetailModel::startUploadingImages() {
    if (_publishing) {
        return;
    }
    _publishing = true;
    // A new number makes completions still arriving from an earlier publish, such as the other
    // uploads of one that failed, be dropped in handleUploadCompletion.
    ++_publish;
    _picUrls.clear();
    _uploadCount = 0;
    // Fixed at the start, so photos added or removed during the uploads don't change when success
    // fires.
    _publishImageCount = imageCount();
    // Without photos success is reported at once, while _publishing stays true until the request's
    // reply.
    if (_imageArray.isEmpty()) {
        if (uploadImageSuccess) {
            uploadImageSuccess();
        }
        return;
    }
    // All uploads start together and may finish in any order, so _picUrls follows completion
    // order, not photo order.
    for (const QByteArray& data : _imageArray) {
        uploadFileWithFileData(data);
    }
}

void AppraiseDetailModel::uploadFileWithFileData(const QByteArray& data) {
    // Each call asks fetchMD5() for the name part, so a value v gives "/comments/v.jpg".
    const QString path = QString::fromLatin1(kPhotoPathFormat).arg(UploadSigning::fetchMD5());
    UploadSigning::uploadData(data, path,
                              [self = shared_from_this(), publish = _publish](
                                  const QString&, const QVariantMap& result, bool completed) {
                                  self->handleUploadCompletion(publish, result, completed);
                              });
}

void AppraiseDetailModel::handleUploadCompletion(int publish, const QVariantMap& result, bool completed) {
    // Drops completions of an earlier publish and those arriving after this one already failed.
    if (publish != _publish || !_publishing) {
        return;
    }
    const QString path = foundation::textOf(result.value(QStringLiteral("path")));
    // The first failure, or a completion with no stored path, ends the publish; the check above
    // then drops its later completions, so the failure is reported once.
    if (!completed || path.isEmpty()) {
        finishPublishing();
        if (uploadImageFailure) {
            uploadImageFailure(uploadFailureText(result));
        }
        return;
    }
    // Counts the stored path toward this publish.
    modifyUserAvatarWithAvatarPath(path);
}

void AppraiseDetailModel::modifyUserAvatarWithAvatarPath(const QString& path) {
    _picUrls.append(path);
    ++_uploadCount;
    if (uploadImageSuccessWithNumber) {
        uploadImageSuccessWithNumber(_uploadCount);
    }
    // Success fires only when the count equals the photos this publish started with: with three
    // photos, the third stored path fires it.
    if (_uploadCount == _publishImageCount && uploadImageSuccess) {
        uploadImageSuccess();
    }
}

void AppraiseDetailModel::startFetchingFromServer() {
    // The token as stored now: a login since the editor opened counts.
    const QVariantMap userInfo = _apiModel.loadUserInfo().value_or(QVariantMap{});
    QVariantMap parameters{
        {QStringLiteral("access_token"), foundation::textOf(userInfo.value(QStringLiteral("accessToken")))},
        {QStringLiteral("comment_id"), _commentId},
        {QStringLiteral("description_score"), _descriptionScore},
        {QStringLiteral("attitude_score"), _attitudeScore},
        {QStringLiteral("environment_score"), _environmentScore},
        {QStringLiteral("content"), _content},
    };
    // A review without stored photos omits the pic_urls key.
    if (!_picUrls.isEmpty()) {
        parameters.insert(QStringLiteral("pic_urls"), _picUrls);
    }
    _apiModel.APICreateComment();
    _apiModel.setParameters(parameters);
    // The captured pointer keeps the model alive until the reply.
    _apiModel.startFetchingFromServerWithHandler(
        [self = shared_from_this()](const QVariant& reply) { self->handleReceivedInfo(reply); });
}

void AppraiseDetailModel::handleReceivedInfo(const QVariant& reply) {
    // The publish ends on any reply, so after a failure startUploadingImages may run again,
    // uploading every photo anew.
    finishPublishing();
    const QVariantMap info = foundation::mapValue(reply);
    if (ServiceReply::isSuccess(info)) {
        if (onSuccess) {
            onSuccess();
        }
    } else if (onFailure) {
        onFailure(ServiceReply::message(info));
    }
}
