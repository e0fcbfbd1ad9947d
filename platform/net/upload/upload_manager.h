#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace net {

// The cloud-storage upload client: one signed multipart POST of the file to
// "<storage/host>/<bucket>" with its Base64 policy and MD5 signature.
class UploadManager : public std::enable_shared_from_this<UploadManager> {
public:
    static constexpr qint64 kBlockSize = 102400;

    using Progress = std::function<void(qint64 bytesSent, qint64 bytesTotal)>;
    // `completed` is true exactly when the service stored the file; `result` is its decoded
    // answer (with `path`), `error` a description otherwise.
    using Completion = std::function<void(const QString& error, const QVariantMap& result, bool completed)>;

    // file_blocks (102400-byte blocks, at least 1), file_hash (lower-case hex MD5), file_size.
    [[nodiscard]] static QVariantMap fileInfo(const QByteArray& data);
    [[nodiscard]] static std::shared_ptr<UploadManager> managerWithBucket(const QString& bucket);

    [[nodiscard]] QString bucket() const { return _bucket; }

    // Callable from any thread; progress and completion run on the main thread. The upload
    // holds the callbacks until it ends; it is never cancelled.
    void upload(const QByteArray& data, const QString& policy, const QString& signature, Progress progress,
                Completion completion);

    // The stored file's name: the last component of the policy's `path`.
    [[nodiscard]] static QString fileNameOfPolicy(const QString& policy);

private:
    explicit UploadManager(QString bucket);
    void start(const QByteArray& data, const QString& policy, const QString& signature, Progress progress,
               Completion completion) const;

    QString _bucket;
};

} // namespace net
