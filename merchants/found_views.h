#pragma once

#include "platform/ui/core/view.h"
#include "platform/ui/lists/table_view_cell.h"

#include <QVariantMap>

namespace ui {
class ImageView;
class Label;
} // namespace ui

class PhotoMaskImageView;

// An activity's picture block in the discovery feed: the cover, its name on a dark band with the
// "Hot" mark, view and favourite counts and the picture count at the top right, and the author's
// masked photo at the bottom right.
class FoundImageInfoView : public ui::View {
    Q_OBJECT

public:
    FoundImageInfoView();

    [[nodiscard]] ui::ImageView* imageView();
    [[nodiscard]] ui::View* nameBackgroundView();
    [[nodiscard]] ui::ImageView* hotImageView();
    [[nodiscard]] ui::Label* nameLabel();
    [[nodiscard]] ui::ImageView* viewCountImageView();
    [[nodiscard]] ui::Label* viewCountLabel();
    [[nodiscard]] ui::ImageView* favCountImageView();
    [[nodiscard]] ui::Label* favCountLabel();
    [[nodiscard]] ui::Label* picCountLabel();
    [[nodiscard]] ui::Label* picCountFixLabel();
    [[nodiscard]] PhotoMaskImageView* authorImageView();

    void updateConstraints() override;

private:
    ui::ImageView* _imageView = nullptr;
    ui::View* _nameBackgroundView = nullptr;
    ui::ImageView* _hotImageView = nullptr;
    ui::Label* _nameLabel = nullptr;
    ui::ImageView* _viewCountImageView = nullptr;
    ui::Label* _viewCountLabel = nullptr;
    ui::ImageView* _favCountImageView = nullptr;
    ui::Label* _favCountLabel = nullptr;
    ui::Label* _picCountLabel = nullptr;
    ui::Label* _picCountFixLabel = nullptr;
    PhotoMaskImageView* _authorImageView = nullptr;
    bool _didSetupConstraints = false;
};

// The strip "推荐专题活动" above a recommended activity.
class FoundRecommendView : public ui::View {
    Q_OBJECT

public:
    FoundRecommendView();

    [[nodiscard]] ui::View* boxView();
    [[nodiscard]] ui::Label* recommendLabel();

    void updateConstraints() override;

private:
    ui::View* _boxView = nullptr;
    ui::Label* _recommendLabel = nullptr;
    bool _didSetupConstraints = false;
};

// A row of the discovery feed: the picture block and the activity's short text under it.
class FoundActivityCell : public ui::TableViewCell {
    Q_OBJECT

public:
    [[nodiscard]] FoundImageInfoView* foundImageInfoView();
    [[nodiscard]] ui::Label* detailLabel();

    // Shows the activity; the favourite count carries "次" when `favCountWithUnit`.
    void fillWithActivity(const QVariantMap& activity, bool favCountWithUnit);

    void layoutSubviews() override;

protected:
    FoundActivityCell(ui::TableViewCellStyle style, const QString& reuseIdentifier);

private:
    FoundImageInfoView* _foundImageInfoView = nullptr;
    ui::Label* _detailLabel = nullptr;
};

// A recommended activity: the recommend strip above the picture.
class FoundTableViewCell : public FoundActivityCell {
    Q_OBJECT

public:
    static constexpr auto kReuseIdentifier = "Cell";

    explicit FoundTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));

    [[nodiscard]] FoundRecommendView* foundRecommendView();

    void updateConstraints() override;

private:
    FoundRecommendView* _foundRecommendView = nullptr;
    bool _didSetupConstraint = false;
};

// Any other activity.
class FoundTableViewWithNoRecommendViewCell : public FoundActivityCell {
    Q_OBJECT

public:
    static constexpr auto kReuseIdentifier = "CellWithoutRecommend";

    explicit FoundTableViewWithNoRecommendViewCell(
        ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
        const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));

    void updateConstraints() override;

private:
    bool _didSetupConstraint = false;
};
