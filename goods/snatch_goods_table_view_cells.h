#pragma once

#include "platform/ui/controls/weak_delegate.h"
#include "platform/ui/lists/table_view_cell.h"
#include "widgets/delete_line_label.h"
#include "widgets/orange_button_view.h"

#include <QVariantMap>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// What the two goods-list rows share: the product's picture, name, price and struck-through old
// price on the left and top, and an orange button. A row is filled from one product entry of the
// list's reply; every text is set anew, so a reused cell shows nothing of its earlier row.
class SnatchGoodsProductTableViewCell : public ui::TableViewCell {
    Q_OBJECT

public:
    [[nodiscard]] ui::ImageView* cellImageView();
    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::Label* priceLabel();
    [[nodiscard]] DeleteLineLabel* oldPriceLabel();
    [[nodiscard]] OrangeButtonView* orangeButton();

    void fillWithProduct(const QVariantMap& product);
    void updateConstraints() override;

    // "￥" and the price with at most two decimals (9.9 -> "￥9.9"); empty for a price that cannot be.
    [[nodiscard]] static QString priceText(const QVariant& price);
    // "%@份" with the count's text; empty for a count that cannot be.
    [[nodiscard]] static QString countText(const QVariant& count);

protected:
    SnatchGoodsProductTableViewCell(ui::TableViewCellStyle style, const QString& reuseIdentifier,
                                    const QString& buttonTitle);

    // A small label for constraints with an optional fixed text.
    [[nodiscard]] static ui::Label* makeLabel(double fontSize, const QColor& color, const QString& text = {},
                                              bool hugs = true);
    // The cell's own part of the row, below or beside the shared part.
    virtual void fillDetailsWithProduct(const QVariantMap& product) = 0;
    virtual void installDetailConstraints() = 0;
    virtual void handleOrangeButton() = 0;

private:
    ui::ImageView* _cellImageView = nullptr;
    ui::Label* _titleLabel = nullptr;
    ui::Label* _priceLabel = nullptr;
    DeleteLineLabel* _oldPriceLabel = nullptr;
    OrangeButtonView* _orangeButton = nullptr;
    QString _buttonTitle;
    bool _didSetupConstraints = false;
};

class SnatchGoodsRunningTableViewCell;
class SnatchGoodsTableViewCell;

class SnatchGoodsRunningTableViewCellDelegate : public ui::Delegate {
public:
    virtual void didSelectSnatchWithCell(SnatchGoodsRunningTableViewCell* /*cell*/) {}
};

class SnatchGoodsTableViewCellDelegate : public ui::Delegate {
public:
    virtual void didSelectAddToCalendarWithCell(SnatchGoodsTableViewCell* /*cell*/) {}
};

// A product whose snatching runs now: how many were snatched of how many, and "马上抢".
class SnatchGoodsRunningTableViewCell : public SnatchGoodsProductTableViewCell {
    Q_OBJECT

public:
    static constexpr auto kReuseIdentifier = "RunningCell";

    explicit SnatchGoodsRunningTableViewCell(
        ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
        const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));

    [[nodiscard]] ui::Label* alreadyGrantFixLabel() const { return _alreadyGrantFixLabel; }
    [[nodiscard]] ui::Label* alreadyGrantLabel() const { return _alreadyGrantLabel; }
    [[nodiscard]] ui::Label* grantFixLabel() const { return _grantFixLabel; }
    [[nodiscard]] ui::Label* grantLabel() const { return _grantLabel; }

    void setSnatchGoodsRunningTableViewCellDelegate(SnatchGoodsRunningTableViewCellDelegate* delegate) {
        _delegate = delegate;
    }

protected:
    void fillDetailsWithProduct(const QVariantMap& product) override;
    void installDetailConstraints() override;
    void handleOrangeButton() override;

private:
    ui::Label* _alreadyGrantFixLabel;
    ui::Label* _alreadyGrantLabel;
    ui::Label* _grantFixLabel;
    ui::Label* _grantLabel;
    ui::WeakDelegate<SnatchGoodsRunningTableViewCellDelegate> _delegate;
};

// A product that starts later: its start time, how many are given out, and "添加到关注日历".
class SnatchGoodsTableViewCell : public SnatchGoodsProductTableViewCell {
    Q_OBJECT

public:
    static constexpr auto kReuseIdentifier = "Cell";
    // Month and day, three spaces, then the 24-hour clock.
    static constexpr auto kStartTimeFormat = "MM-dd   HH:mm:ss";

    explicit SnatchGoodsTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                      const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));

    [[nodiscard]] ui::Label* snatchTimeFixLabel() const { return _snatchTimeFixLabel; }
    [[nodiscard]] ui::Label* snatchTimeLabel() const { return _snatchTimeLabel; }
    [[nodiscard]] ui::Label* grantFixLabel() const { return _grantFixLabel; }
    [[nodiscard]] ui::Label* grantLabel() const { return _grantLabel; }

    void setSnatchGoodsTableViewCellDelegate(SnatchGoodsTableViewCellDelegate* delegate) {
        _delegate = delegate;
    }

protected:
    void fillDetailsWithProduct(const QVariantMap& product) override;
    void installDetailConstraints() override;
    void handleOrangeButton() override;

private:
    ui::Label* _snatchTimeFixLabel;
    ui::Label* _snatchTimeLabel;
    ui::Label* _grantFixLabel;
    ui::Label* _grantLabel;
    ui::WeakDelegate<SnatchGoodsTableViewCellDelegate> _delegate;
};
