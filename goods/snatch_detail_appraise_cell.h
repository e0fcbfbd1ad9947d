#pragma once

#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/strong_view.h"
#include "platform/ui/lists/collection_view.h"
#include "platform/ui/lists/table_view_cell.h"
#include "reviews/appraise_detail_grade_view.h"
#include "reviews/review_picture_strip.h"

#include <QList>
#include <QUrl>

// The header of a review: the reviewer's round picture, name, date and stars.
class SnatchDetailAppraiseCellBar : public ui::View {
    Q_OBJECT

public:
    SnatchDetailAppraiseCellBar();

    [[nodiscard]] ui::ImageView* imageView();
    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::Label* timeLabel();
    [[nodiscard]] AppraiseDetailGradeSmallView* gradeView();

    void setPhotoWithURL(const QUrl& url);
    void setTitle(const QString& title);
    void setTime(const QString& time);
    void setGrade(int grade);

    void updateConstraints() override;
    void layoutSubviews() override;

private:
    ui::ImageView* _imageView = nullptr;
    ui::Label* _titleLabel = nullptr;
    ui::Label* _timeLabel = nullptr;
    AppraiseDetailGradeSmallView* _gradeView = nullptr;
    bool _didSetupConstraints = false;
};

// The body of a review: its text, and below it a sideways strip of its pictures when it has any.
class SnatchDetailAppraiseCellContent : public ui::View {
    Q_OBJECT

public:
    SnatchDetailAppraiseCellContent();

    [[nodiscard]] ui::Label* contentLabel();
    [[nodiscard]] ui::CollectionView* imageCollection() const { return _strip.collectionView(); }
    [[nodiscard]] const QList<QUrl>& images() const { return _strip.images(); }
    void setImages(const QList<QUrl>& images) { _strip.setImages(images); }
    [[nodiscard]] bool isImageCollectionShown() const { return _strip.isShownIn(this); }

    void showImageCollection();
    void hideImageCollection();
    void reloadData();
    // The height its constraints give it at `width` with its text, with or without the strip.
    [[nodiscard]] double heightForWidth(double width, bool withStrip);

    void updateConstraints() override;

private:
    ui::Label* _contentLabel = nullptr;
    ReviewPictureStrip _strip;
    bool _didSetupConstraints = false;
};

// One product review in the review lists: the header above the body. It reacts to no tap.
class SnatchDetailAppraiseCell : public ui::TableViewCell {
    Q_OBJECT

public:
    static constexpr auto kReuseIdentifier = "Cell";

    explicit SnatchDetailAppraiseCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                      const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));

    [[nodiscard]] SnatchDetailAppraiseCellBar* cellBar();
    [[nodiscard]] SnatchDetailAppraiseCellContent* cellContent();

    void setUserPhotoWithUrl(const QUrl& url);
    void setBarTitle(const QString& title);
    void setBarTime(const QString& time);
    void setScore(int score);
    void setContent(const QString& content);
    void setContentImages(const QList<QUrl>& images);
    void showImageCollection();
    void hideImageCollection();
    // The height its constraints give its content at a table width for the review text set, with or
    // without pictures. Only the text wraps, so it is summed up rather than solved: a list measures
    // every review this way.
    [[nodiscard]] double contentHeightForWidth(double width, bool withPictures);

    void updateConstraints() override;
    void layoutSubviews() override;

private:
    SnatchDetailAppraiseCellBar* _cellBar = nullptr;
    SnatchDetailAppraiseCellContent* _cellContent = nullptr;
    bool _didSetupConstraints = false;
};
