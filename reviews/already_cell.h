#pragma once

#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/layout_constraint.h"
#include "platform/ui/lists/table_view_cell.h"
#include "reviews/review_picture_strip.h"

#include <QList>
#include <QUrl>

// The header of a written review: an icon, the product's name and the review's date.
class AlreadyCellBar : public ui::View {
    Q_OBJECT

public:
    AlreadyCellBar();

    [[nodiscard]] ui::ImageView* barImageView();
    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::Label* timeLabel();

    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    void updateConstraints() override;

private:
    ui::ImageView* _barImageView = nullptr;
    ui::Label* _titleLabel = nullptr;
    ui::Label* _timeLabel = nullptr;
    bool _didSetupConstraints = false;
};

// The body of a written review: its text, the strip of its pictures when it has any, and the
// shop's name at the right below them.
class AlreadyCellContent : public ui::View {
    Q_OBJECT

public:
    AlreadyCellContent();

    [[nodiscard]] ui::Label* contentLabel();
    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::CollectionView* imageCollection() const { return _strip.collectionView(); }
    [[nodiscard]] const QList<QUrl>& images() const { return _strip.images(); }
    void setImages(const QList<QUrl>& images) { _strip.setImages(images); }
    [[nodiscard]] bool isImageCollectionShown() const { return _strip.isShownIn(this); }

    void showImageCollection();
    void hideImageCollection();
    void reloadData();

    void updateConstraints() override;
    void layoutSubviews() override;

private:
    ui::Label* _contentLabel = nullptr;
    ui::Label* _titleLabel = nullptr;
    ReviewPictureStrip _strip;
    bool _didSetupConstraints = false;
};

// One review the user has written: the header above the body. It reacts to no tap.
class AlreadyCell : public ui::TableViewCell {
    Q_OBJECT

public:
    static constexpr auto kReuseIdentifier = "Cell";

    explicit AlreadyCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                         const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));

    [[nodiscard]] AlreadyCellBar* cellBar();
    [[nodiscard]] AlreadyCellContent* cellContent();

    void setBarTitle(const QString& title);
    void setBarTime(const QString& time);
    void setContent(const QString& content);
    void setContentTitle(const QString& title);
    void setContentImages(const QList<QUrl>& images);
    void showImageCollection();
    void hideImageCollection();
    void reloadData();

    void updateConstraints() override;
    void layoutSubviews() override;

private:
    AlreadyCellBar* _cellBar = nullptr;
    AlreadyCellContent* _cellContent = nullptr;
    bool _didSetupConstraints = false;
};
