#pragma once

#include "platform/ui/core/view_controller.h"

#include <QImage>
#include <QString>

namespace ui {
class ImageView;
class Label;
class ScrollView;
} // namespace ui

class OrangeButtonView;
class PhotoMaskImageView;

// A merchant's card ("店铺名片"): photo, name and the QR code that leads to the merchant; the code
// alone can be saved to the photo album. The opener sets the three texts before the push; they are
// read once, when the view loads.
class BusinessCardViewController : public ui::ViewController {
    Q_OBJECT

public:
    static constexpr int kCodeSize = 200;

    [[nodiscard]] const QString& photoImageUrlString() const { return _photoImageUrlString; }
    void setPhotoImageUrlString(const QString& url) { _photoImageUrlString = url; }
    [[nodiscard]] const QString& titleString() const { return _titleString; }
    void setTitleString(const QString& title) { _titleString = title; }
    [[nodiscard]] const QString& buidString() const { return _buidString; }
    void setBuidString(const QString& buid) { _buidString = buid; }

    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    // The text of the merchant's code: the scan address of the service's web host.
    [[nodiscard]] QString QRCodeContent() const;
    [[nodiscard]] static QImage generateQRCodeWithString(const QString& text);
    void handleSavePhotoButton();
    void imageDidFinishSavingWithError(const QString& error);

    [[nodiscard]] ui::ScrollView* scrollView();
    [[nodiscard]] ui::View* contentView();
    [[nodiscard]] ui::View* whiteBackgroundView();
    [[nodiscard]] PhotoMaskImageView* photoImageView();
    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::Label* descLabel();
    [[nodiscard]] ui::ImageView* QRCodeImageView();
    [[nodiscard]] OrangeButtonView* orangeButtonView();

private:
    QString _photoImageUrlString;
    QString _titleString;
    QString _buidString;
    QImage _QRCodeImage;
    ui::ScrollView* _scrollView = nullptr;
    ui::View* _contentView = nullptr;
    ui::View* _whiteBackgroundView = nullptr;
    PhotoMaskImageView* _photoImageView = nullptr;
    ui::Label* _titleLabel = nullptr;
    ui::Label* _descLabel = nullptr;
    ui::ImageView* _QRCodeImageView = nullptr;
    OrangeButtonView* _orangeButtonView = nullptr;
    bool _didSetupConstraints = false;
};
