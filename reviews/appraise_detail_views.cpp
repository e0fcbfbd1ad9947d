/*
 * Builds the editor's parts: a product header whose arrow reports taps through a callback, a text
 * view that keeps a placeholder as real text, a photo cell that switches between camera and photo,
 * and an upload card with a spinner and a count. Each part makes its subviews lazily through
 * getters. Each installs its constraints once, in its updateConstraints, behind a
 * _didSetupConstraints flag. A photo cell's kind is read back from whether its dustbin is hidden,
 * so showCamera and hideCamera are the only switch between the two kinds.
 */
#include "reviews/appraise_detail_views.h"

#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/tap_gesture_recognizer.h"
#include "platform/ui/core/constraint_maker.h"
#include "reviews/reviews_style.h"
#include "widgets/delete_line_label.h"

#include <QPixmap>
#include <QPlainTextEdit>

namespace {

// Product header.
constexpr double kInset = 8;
// The header's height comes from the image alone: 8 above, 80 of image and 12 below, so 100.
constexpr double kImageSide = 80;
constexpr double kImageBottom = 12;
constexpr double kOldMoneySpacing = 12;
constexpr QSizeF kArrowSize{8, 12};

// Text view.
constexpr ui::EdgeInsets kTextInsets{10, 8, 10, 8};

// Photo cell.
constexpr double kCellSide = 80;
// In an 80-sided cell the dustbin's origin is (80 - 21, 80 - 20), that is (59, 60), its
// bottom-right corner.
constexpr QSizeF kDustbinSize{21, 20};

// What the editor's text area and picture strip are read out as.
constexpr auto kCommentName = "评价内容";
constexpr auto kProductName = "查看商品详情";
constexpr auto kCameraName = "添加照片";
constexpr auto kPhotoName = "删除照片";
constexpr auto kDustbinName = "删除";

// Upload card.
constexpr double kCardCornerRadius = 12;
// On the upload card the spinner sits 12 below the top, and the text 8 below the spinner and 8 in
// from each side.
constexpr double kIndicatorTop = 12;
constexpr double kTextSpacing = 8;

// Returns the same pointer so it can wrap a new expression directly.
template <class T> T* autoLayoutView(T* view) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    return view;
}

// The labels it makes are already set up for auto layout.
ui::Label* makeLabel(double fontSize, const QColor& color) {
    auto* label = autoLayoutView(new ui::Label());
    label->setFont(ReviewsStyle::systemFont(fontSize));
    label->setTextColor(color);
    return label;
}

} // namespace

// Only adds the subviews; they are placed in updateConstraints.
AppraiseDetailProfileView::AppraiseDetailProfileView() {
    setBackgroundColor(ReviewsStyle::white());
    addSubview(imageView());
    addSubview(titleLabel());
    addSubview(moneyLabel());
    addSubview(oldMoneyLabel());
    addSubview(arrowImageView());
}

ui::ImageView* AppraiseDetailProfileView::imageView() {
    if (!_imageView) {
        _imageView = autoLayoutView(new ui::ImageView());
    }
    return _imageView;
}

// At most two lines, with the tail cut when the title is longer.
ui::Label* AppraiseDetailProfileView::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = makeLabel(ReviewsStyle::kProfileFontSize, ReviewsStyle::gray());
        _titleLabel->setNumberOfLines(2);
        _titleLabel->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    }
    return _titleLabel;
}

ui::Label* AppraiseDetailProfileView::moneyLabel() {
    if (!_moneyLabel) {
        _moneyLabel = makeLabel(ReviewsStyle::kProfileFontSize, ReviewsStyle::orange());
    }
    return _moneyLabel;
}

// Shows the old price struck through.
DeleteLineLabel* AppraiseDetailProfileView::oldMoneyLabel() {
    if (!_oldMoneyLabel) {
        _oldMoneyLabel = autoLayoutView(new DeleteLineLabel());
        _oldMoneyLabel->setFont(ReviewsStyle::systemFont(ReviewsStyle::kOldMoneyFontSize));
        _oldMoneyLabel->setTextColor(ReviewsStyle::gray());
        _oldMoneyLabel->setIsWithDeleteLine(true);
    }
    return _oldMoneyLabel;
}

// Interaction is enabled so the tap recognizer gets touches on the image view. The callback runs
// only when the tap ends and only if one was set.
ui::ImageView* AppraiseDetailProfileView::arrowImageView() {
    if (!_arrowImageView) {
        _arrowImageView = autoLayoutView(new ui::ImageView(ui::imageNamed(QStringLiteral("ArrowBlack"))));
        _arrowImageView->setUserInteractionEnabled(true);
        ui::setAccessibilityLabel(_arrowImageView, QString::fromUtf8(kProductName));
        auto* tap = new ui::TapGestureRecognizer([this](ui::TapGestureRecognizer* recognizer) {
            if (recognizer->state() == ui::GestureRecognizerState::Ended && arrowDidClicked) {
                arrowDidClicked();
            }
        });
        tap->addToView(_arrowImageView);
    }
    return _arrowImageView;
}

// The image is pinned top and bottom, so it sets the header's height. The price sits at the
// image's bottom, in line with the title's leading edge; the old price follows 12 to its right,
// and the arrow is centred on the price row at the trailing edge.
void AppraiseDetailProfileView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(imageView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(this).offset(kInset);
            make.leading.equalTo(this).offset(kInset);
            make.bottom.equalTo(this).offset(-kImageBottom);
            make.size.equalTo(QSizeF(kImageSide, kImageSide));
        });
        ui::makeConstraints(titleLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(imageView());
            make.leading.equalTo(imageView()->trailing()).offset(kInset);
            make.trailing.equalTo(this).offset(-kInset);
        });
        ui::makeConstraints(moneyLabel(), [this](ui::ConstraintMaker& make) {
            make.bottom.equalTo(imageView());
            make.leading.equalTo(titleLabel());
        });
        ui::makeConstraints(oldMoneyLabel(), [this](ui::ConstraintMaker& make) {
            make.bottom.equalTo(moneyLabel());
            make.leading.equalTo(moneyLabel()->trailing()).offset(kOldMoneySpacing);
        });
        ui::makeConstraints(arrowImageView(), [this](ui::ConstraintMaker& make) {
            make.size.equalTo(kArrowSize);
            make.centerY.equalTo(moneyLabel());
            make.trailing.equalTo(this).offset(-kInset);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

// Built once and shared. The hint is pushed down with seven newlines and indented with seven tabs,
// and because it is real text, getText and the editing hooks compare the text against it.
const QString& AppraiseDetailCommentTextView::placeholder() {
    static const QString text = QStringLiteral("让您满意是我们的服务宗旨，快来写下您的意见吧！") +
                                QString(7, u'\n') + QString(7, u'\t') + QStringLiteral("加油，至少10个字");
    return text;
}

AppraiseDetailCommentTextView::AppraiseDetailCommentTextView() {
    setTranslatesAutoresizingMaskIntoConstraints(false);
    setBackgroundColor(ReviewsStyle::lineGray());
    setTextContainerInset(kTextInsets);
    setFont(ReviewsStyle::systemFont(ReviewsStyle::kCommentFontSize));
    setTextColor(ReviewsStyle::gray());
    // The text view starts with the placeholder, so an untouched text view is not empty.
    setText(placeholder());
    ui::setAccessibilityLabel(this, QString::fromUtf8(kCommentName));
    ui::setAccessibilityHint(this, placeholder());
    setDelegate(this);
    // A phone's text view shows no scroll bar at rest; the placeholder's blank lines would bring one.
    editor()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Returns an empty string for both the placeholder and real emptiness. Example: a user who never
// types gets "", and validation then asks for content; typing exactly the placeholder also counts
// as empty.
QString AppraiseDetailCommentTextView::getText() const {
    const QString current = text();
    return current.isEmpty() || current == placeholder() ? QString() : current;
}

// Reads the entered text, never the placeholder, which is given as the hint instead.
QString AppraiseDetailCommentTextView::accessibleText() const {
    return getText();
}

// The controller's hook runs before the placeholder is cleared.
void AppraiseDetailCommentTextView::textViewDidBeginEditing(ui::TextView* /*textView*/) {
    if (textViewDidBeginEditingBlock) {
        textViewDidBeginEditingBlock();
    }
    if (text() == placeholder()) {
        setText(QString());
    }
}

// Leaving the text view empty puts the placeholder back, so the next getText still returns "".
void AppraiseDetailCommentTextView::textViewDidEndEditing(ui::TextView* /*textView*/) {
    if (textViewDidEndEditingBlock) {
        textViewDidEndEditingBlock();
    }
    if (text().isEmpty()) {
        setText(placeholder());
    }
}

// The dustbin is a child of the image view, so it moves with it; its frame is set by hand in
// layoutSubviews.
CommentCollectionViewCell::CommentCollectionViewCell(const QString& reuseIdentifier)
    : ui::CollectionViewCell(reuseIdentifier) {
    contentView()->addSubview(imageView());
    imageView()->addSubview(dustbinLayer());
}

ui::ImageView* CommentCollectionViewCell::imageView() {
    if (!_imageView) {
        _imageView =
            autoLayoutView(new ui::ImageView(ui::imageNamed(QStringLiteral("UserPhotoImagePlaceholder"))));
    }
    return _imageView;
}

// Placed by hand in the image view's corner; it takes no touches, so a tap on it is the cell's.
ui::ImageView* CommentCollectionViewCell::dustbinLayer() {
    if (!_dustbinLayer) {
        _dustbinLayer = new ui::ImageView(ui::imageNamed(QStringLiteral("dustbin")));
        _dustbinLayer->setFrame({QPointF(), kDustbinSize});
        ui::setAccessibilityLabel(_dustbinLayer, QString::fromUtf8(kDustbinName));
    }
    return _dustbinLayer;
}

// Hiding the dustbin is what makes getCurrentCellType report a camera cell.
void CommentCollectionViewCell::showCamera() {
    imageView()->setImage(ui::imageNamed(QStringLiteral("camera")));
    ui::setAccessibilityLabel(this, QString::fromUtf8(kCameraName));
    hideDustbin();
}

// Shows the placeholder image until loadImageWithData replaces it, and turns the cell into a photo
// cell by showing the dustbin.
void CommentCollectionViewCell::hideCamera() {
    imageView()->setImage(ui::imageNamed(QStringLiteral("UserPhotoImagePlaceholder")));
    ui::setAccessibilityLabel(this, QString::fromUtf8(kPhotoName));
    showDustbin();
}

// A failed decode is not reported; the image view then gets a null pixmap.
void CommentCollectionViewCell::loadImageWithData(const QByteArray& data) {
    QPixmap image;
    image.loadFromData(data);
    imageView()->setImage(image);
}

void CommentCollectionViewCell::showDustbin() {
    dustbinLayer()->setHidden(false);
}

void CommentCollectionViewCell::hideDustbin() {
    dustbinLayer()->setHidden(true);
}

// Reads the member directly; the constructor has already created the dustbin through its getter.
bool CommentCollectionViewCell::isDustbinShow() const {
    return !_dustbinLayer->isHidden();
}

int CommentCollectionViewCell::getCurrentCellType() const {
    return isDustbinShow() ? PhotoCell : CameraCell;
}

// The image fills the cell's content view.
void CommentCollectionViewCell::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(imageView(),
                            [this](ui::ConstraintMaker& make) { make.edges.equalTo(contentView()); });
        _didSetupConstraints = true;
    }
    ui::CollectionViewCell::updateConstraints();
}

// The position uses the 80 cell side, not the current bounds: (80 - 21, 80 - 20) = (59, 60). A
// hidden dustbin is left where it is.
void CommentCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    if (isDustbinShow()) {
        dustbinLayer()->setFrame(
            {QPointF(kCellSide - kDustbinSize.width(), kCellSide - kDustbinSize.height()), kDustbinSize});
    }
}

// The card is placed by the controller; its parts are placed in updateConstraints.
UploadProgressView::UploadProgressView() {
    setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(backgroundView());
    addSubview(activityIndicator());
    addSubview(textLabel());
}

ui::View* UploadProgressView::backgroundView() {
    if (!_backgroundView) {
        _backgroundView = autoLayoutView(new ui::View());
        _backgroundView->setBackgroundColor(ReviewsStyle::uploadCardBackground());
        _backgroundView->setCornerRadius(kCardCornerRadius);
        _backgroundView->setClipsToBounds(true);
    }
    return _backgroundView;
}

ui::ActivityIndicatorView* UploadProgressView::activityIndicator() {
    if (!_activityIndicator) {
        _activityIndicator = autoLayoutView(new ui::ActivityIndicatorView());
    }
    return _activityIndicator;
}

ui::Label* UploadProgressView::textLabel() {
    if (!_textLabel) {
        _textLabel = makeLabel(ReviewsStyle::kUploadFontSize, ReviewsStyle::white());
        _textLabel->setTextAlignment(ui::TextAlignment::Center);
    }
    return _textLabel;
}

void UploadProgressView::startAnimating() {
    activityIndicator()->startAnimating();
}

void UploadProgressView::stopAnimating() {
    activityIndicator()->stopAnimating();
}

// The number is formatted into the label's text as given, with no check of its range.
void UploadProgressView::setFixTitleWithUploadNumber(qint64 number) {
    textLabel()->setText(QStringLiteral("当前正在上传第%1张").arg(number));
}

// The rounded background fills the card. The spinner is centred 12 below the top and the label
// sits 8 below the spinner, with 8 in from each side.
void UploadProgressView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(backgroundView(),
                            [this](ui::ConstraintMaker& make) { make.edges.equalTo(this); });
        ui::makeConstraints(activityIndicator(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(this).offset(kIndicatorTop);
            make.centerX.equalTo(this);
        });
        ui::makeConstraints(textLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(activityIndicator()->bottom()).offset(kTextSpacing);
            make.leading.equalTo(this).offset(kTextSpacing);
            make.trailing.equalTo(this).offset(-kTextSpacing);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
