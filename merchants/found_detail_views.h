#pragma once

#include "platform/ui/core/layout_constraint.h"
#include "platform/ui/core/view.h"
#include "platform/ui/lists/table_view_cell.h"

#include <QVariantMap>

namespace ui {
class ImageView;
class Label;
} // namespace ui

class DeleteLineLabel;
class GradientView;
class PhotoMaskImageView;

// The head picture of an activity: the cover darkening towards its bottom, the author's masked
// photo with the activity's name, author and publishing time, and the view and favourite counts.
class FoundImageDetailHeadView : public ui::View {
    Q_OBJECT

public:
    FoundImageDetailHeadView();

    [[nodiscard]] ui::ImageView* foundHeadImageView();
    [[nodiscard]] GradientView* blackBackgroundView();
    [[nodiscard]] PhotoMaskImageView* authorImageView();
    [[nodiscard]] ui::Label* nameLabel();
    [[nodiscard]] ui::Label* authorNameLabel();
    [[nodiscard]] ui::Label* publishLabel();
    [[nodiscard]] ui::ImageView* viewCountImageView();
    [[nodiscard]] ui::Label* viewCountLabel();
    [[nodiscard]] ui::ImageView* favCountImageView();
    [[nodiscard]] ui::Label* favCountLabel();

    void updateConstraints() override;

private:
    ui::ImageView* _foundHeadImageView = nullptr;
    GradientView* _blackBackgroundView = nullptr;
    PhotoMaskImageView* _authorImageView = nullptr;
    ui::Label* _nameLabel = nullptr;
    ui::Label* _authorNameLabel = nullptr;
    ui::Label* _publishLabel = nullptr;
    ui::ImageView* _viewCountImageView = nullptr;
    ui::Label* _viewCountLabel = nullptr;
    ui::ImageView* _favCountImageView = nullptr;
    ui::Label* _favCountLabel = nullptr;
    bool _didSetupConstraints = false;
};

// The first row of an activity: its head picture and its text.
class FoundDetailHeadTableViewCell : public ui::TableViewCell {
    Q_OBJECT

public:
    static constexpr auto kReuseIdentifier = "HeadCell";

    explicit FoundDetailHeadTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                          const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));

    [[nodiscard]] FoundImageDetailHeadView* foundImageDetailHeadView();
    [[nodiscard]] ui::Label* detailLabel();

    void updateConstraints() override;
    void layoutSubviews() override;

private:
    FoundImageDetailHeadView* _foundImageDetailHeadView = nullptr;
    ui::Label* _detailLabel = nullptr;
    bool _didSetupConstraints = false;
};

// An item's picture; a goods item also gets a dark bar with the product's name and prices and the
// sale count at the top right. The bar is added and removed in the block's own constraint pass.
class FoundImageDetailContentView : public ui::View {
    Q_OBJECT

public:
    FoundImageDetailContentView();
    ~FoundImageDetailContentView() override;

    [[nodiscard]] ui::ImageView* mainImageView();
    [[nodiscard]] ui::View* barView();
    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::Label* salePriceLabel();
    [[nodiscard]] DeleteLineLabel* saleOldPriceLabel();
    [[nodiscard]] ui::Label* saleCountLabel();

    [[nodiscard]] bool isShowDetails() const { return _isShowDetails; }
    void setIsShowDetails(bool show) { _isShowDetails = show; }

    void updateConstraints() override;

private:
    void autoInstallBarViewConstraints();
    void autoRemoveBarViewConstraints();

    ui::ImageView* _mainImageView = nullptr;
    ui::View* _barView = nullptr;
    ui::Label* _titleLabel = nullptr;
    ui::Label* _salePriceLabel = nullptr;
    DeleteLineLabel* _saleOldPriceLabel = nullptr;
    ui::Label* _saleCountLabel = nullptr;
    ui::Constraints _constraintsArray;
    bool _isShowDetails = false;
    bool _didSetupConstraints = false;
};

// A row of an activity's items: a goods item's text above and below its picture, or the picture alone.
class FoundImageDetailContentTableViewCell : public ui::TableViewCell {
    Q_OBJECT

public:
    static constexpr auto kReuseIdentifier = "DetailCell";

    explicit FoundImageDetailContentTableViewCell(
        ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
        const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));

    [[nodiscard]] ui::Label* shortTitleLabel();
    [[nodiscard]] FoundImageDetailContentView* foundImageDetailContentView();
    [[nodiscard]] ui::Label* detailLabel();

    // Shows the item's texts (and bar, for a goods item); the picture is loaded separately.
    void fillWithItem(const QVariantMap& item);

    void updateConstraints() override;
    void layoutSubviews() override;

private:
    ui::Label* _shortTitleLabel = nullptr;
    FoundImageDetailContentView* _foundImageDetailContentView = nullptr;
    ui::Label* _detailLabel = nullptr;
    bool _didSetupConstraints = false;
};
