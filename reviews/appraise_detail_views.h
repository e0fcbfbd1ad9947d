#pragma once

#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/text_view.h"
#include "platform/ui/lists/collection_view.h"

#include <QByteArray>
#include <QString>
#include <functional>

class DeleteLineLabel;
namespace ui {
class ActivityIndicatorView;
}

// The review editor's product header: picture, name, price and old price, and an arrow that opens
// the product.
class AppraiseDetailProfileView : public ui::View {
    Q_OBJECT

public:
    static constexpr double kHeight = 100;

    AppraiseDetailProfileView();

    [[nodiscard]] ui::ImageView* imageView();
    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::Label* moneyLabel();
    [[nodiscard]] DeleteLineLabel* oldMoneyLabel();
    [[nodiscard]] ui::ImageView* arrowImageView();
    std::function<void()> arrowDidClicked;

    void updateConstraints() override;

private:
    ui::ImageView* _imageView = nullptr;
    ui::Label* _titleLabel = nullptr;
    ui::Label* _moneyLabel = nullptr;
    DeleteLineLabel* _oldMoneyLabel = nullptr;
    ui::ImageView* _arrowImageView = nullptr;
    bool _didSetupConstraints = false;
};

// The review text; it starts with a placeholder that editing clears and an empty text brings back.
class AppraiseDetailCommentTextView : public ui::TextView, public ui::TextViewDelegate {
    Q_OBJECT

public:
    static const QString& placeholder();

    AppraiseDetailCommentTextView();

    // The typed text; a null text while it is empty or the placeholder.
    [[nodiscard]] QString getText() const;
    // The placeholder shown as text is not read out as typed.
    [[nodiscard]] QString accessibleText() const override;

    std::function<void()> textViewDidBeginEditingBlock;
    std::function<void()> textViewDidEndEditingBlock;

    void textViewDidBeginEditing(ui::TextView* textView) override;
    void textViewDidEndEditing(ui::TextView* textView) override;
};

// One item of the photo strip: a photo with a dustbin in its corner, or the camera that adds one.
class CommentCollectionViewCell : public ui::CollectionViewCell {
    Q_OBJECT

public:
    static constexpr auto kReuseIdentifier = "Cell";
    enum CellType { CameraCell = 0, PhotoCell = 1 };

    explicit CommentCollectionViewCell(const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));

    [[nodiscard]] ui::ImageView* imageView();
    [[nodiscard]] ui::ImageView* dustbinLayer();
    void showCamera();
    void hideCamera();
    void loadImageWithData(const QByteArray& data);
    void showDustbin();
    void hideDustbin();
    [[nodiscard]] bool isDustbinShow() const;
    [[nodiscard]] int getCurrentCellType() const;

    void updateConstraints() override;
    void layoutSubviews() override;

private:
    ui::ImageView* _imageView = nullptr;
    ui::ImageView* _dustbinLayer = nullptr;
    bool _didSetupConstraints = false;
};

// The card shown while photos upload: a spinner and which photo is being sent.
class UploadProgressView : public ui::View {
    Q_OBJECT

public:
    static constexpr double kWidth = 150;
    static constexpr double kHeight = 80;

    UploadProgressView();

    [[nodiscard]] ui::View* backgroundView();
    [[nodiscard]] ui::ActivityIndicatorView* activityIndicator();
    [[nodiscard]] ui::Label* textLabel();
    void startAnimating();
    void stopAnimating();
    void setFixTitleWithUploadNumber(qint64 number);

    [[nodiscard]] QSizeF intrinsicContentSize() const override { return {kWidth, kHeight}; }
    void updateConstraints() override;

private:
    ui::View* _backgroundView = nullptr;
    ui::ActivityIndicatorView* _activityIndicator = nullptr;
    ui::Label* _textLabel = nullptr;
    bool _didSetupConstraints = false;
};
