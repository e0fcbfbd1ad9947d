#pragma once

#include "merchants/merchant_views.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/controls/image_view.h"

class DeleteLineLabel;
class MenuBarView;

namespace ui {
class Label;
} // namespace ui

// The views the home page builds its sections and its city button from. They only lay out what
// the page puts in their labels and image views; the page gives every tile its tap recogniser.

// One goods tile: a square picture, the name in up to two lines, the price and the struck old price.
class HomeImageView : public ui::Control {
    Q_OBJECT

public:
    static constexpr double kHeight = 175;

    HomeImageView();

    [[nodiscard]] ui::ImageView* imageView();
    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::Label* moneyLabel();
    [[nodiscard]] DeleteLineLabel* oldMoneyLabel();

    void updateConstraints() override;

private:
    ui::ImageView* _imageView = nullptr;
    ui::Label* _titleLabel = nullptr;
    ui::Label* _moneyLabel = nullptr;
    DeleteLineLabel* _oldMoneyLabel = nullptr;
    bool _didSetupConstraints = false;
};

// Three goods tiles side by side, each a third of the row.
class HomeImageViews : public ui::View {
    Q_OBJECT

public:
    HomeImageViews();

    [[nodiscard]] HomeImageView* homeImageView_1();
    [[nodiscard]] HomeImageView* homeImageView_2();
    [[nodiscard]] HomeImageView* homeImageView_3();

    void updateConstraints() override;

private:
    HomeImageView* _homeImageView_1 = nullptr;
    HomeImageView* _homeImageView_2 = nullptr;
    HomeImageView* _homeImageView_3 = nullptr;
    bool _didSetupConstraints = false;
};

// A goods section: a bar with the section's title (its detail text shows the promotion) over two
// rows of goods tiles.
class HomeGoodsSectionView : public ui::View {
    Q_OBJECT

public:
    [[nodiscard]] MenuBarView* menuBarView();
    [[nodiscard]] HomeImageViews* homeImageViews_1();
    [[nodiscard]] HomeImageViews* homeImageViews_2();

    void updateConstraints() override;

protected:
    explicit HomeGoodsSectionView(const QString& title);

private:
    MenuBarView* _menuBarView = nullptr;
    HomeImageViews* _homeImageViews_1 = nullptr;
    HomeImageViews* _homeImageViews_2 = nullptr;
    bool _didSetupConstraints = false;
};

// The gift section "抢赠品".
class HomeSnatchGoodsView : public HomeGoodsSectionView {
    Q_OBJECT

public:
    HomeSnatchGoodsView();
};

// The coupon section "抢优惠券".
class HomeSnatchCouponView : public HomeGoodsSectionView {
    Q_OBJECT

public:
    HomeSnatchCouponView();
};

// One activity tile: the name in bold, a description in up to two lines, and a round picture at the right.
class HomeActivityView : public ui::Control {
    Q_OBJECT

public:
    static constexpr double kImageSize = 54;

    HomeActivityView();

    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::Label* descLabel();
    [[nodiscard]] PhotoMaskImageView* imageView();

    void updateConstraints() override;

private:
    ui::Label* _titleLabel = nullptr;
    ui::Label* _descLabel = nullptr;
    PhotoMaskImageView* _imageView = nullptr;
    bool _didSetupConstraints = false;
};

// Two activity tiles side by side with 1-point gaps.
class HomeActivityViews : public ui::View {
    Q_OBJECT

public:
    HomeActivityViews();

    [[nodiscard]] HomeActivityView* homeActivityView_1();
    [[nodiscard]] HomeActivityView* homeActivityView_2();

    void updateConstraints() override;

private:
    HomeActivityView* _homeActivityView_1 = nullptr;
    HomeActivityView* _homeActivityView_2 = nullptr;
    bool _didSetupConstraints = false;
};

// The activity section: two rows of activity tiles, without a bar.
class HomeFourActivityView : public ui::View {
    Q_OBJECT

public:
    HomeFourActivityView();

    [[nodiscard]] HomeActivityViews* homeActivityViews_1();
    [[nodiscard]] HomeActivityViews* homeActivityViews_2();

    void updateConstraints() override;

private:
    HomeActivityViews* _homeActivityViews_1 = nullptr;
    HomeActivityViews* _homeActivityViews_2 = nullptr;
    bool _didSetupConstraints = false;
};

// The current-city button of the home page's bar: the city's name in white and a small arrow after it.
class HomeLeftBarView : public ui::Control {
    Q_OBJECT

public:
    explicit HomeLeftBarView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* textLabel();
    [[nodiscard]] ui::ImageView* arrowImageView();

    void updateConstraints() override;

private:
    ui::Label* _textLabel = nullptr;
    ui::ImageView* _arrowImageView = nullptr;
    bool _didSetupConstraints = false;
};
