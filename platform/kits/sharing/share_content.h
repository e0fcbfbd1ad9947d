#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace kits {

enum class ShareService { SinaWeibo, QZone, QQ, WeChat };

enum class ShareResponseState { Begin = 0, Success = 1, Fail = 2, Cancel = 3 };

constexpr int kShareMediaTypeNews = 2;
constexpr int kShareArrowDirectionUp = 1;

// The picture of a share: a URL the connector fetches, or image bytes (PNG).
struct ShareImage {
    QString url;
    QByteArray data;
};

struct ShareContent {
    QString content;
    QString defaultContent;
    ShareImage image;
    QString title;
    QString url;
    QString description;
    int mediaType = kShareMediaTypeNews;
};

struct ShareError {
    int code = 0;
    QString description;
};

using ShareResult = std::function<void(ShareResponseState state, const ShareError& error)>;

// Where the sheet hangs on a large screen: the tapped view and the arrow's direction.
class ShareContainer {
public:
    void setIPadContainerWithViewArrowDirect(QWidget* view, int arrowDirection);

    [[nodiscard]] QWidget* anchorView() const { return _view; }
    [[nodiscard]] int arrowDirection() const { return _arrowDirection; }

private:
    QPointer<QWidget> _view;
    int _arrowDirection = 0;
};

} // namespace kits
