#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace ui {
class ScrollView;
class View;
} // namespace ui

// What the two order pages that pay (the confirmation and the detail) share: a scrolling content as
// wide as the screen, and the payment request.
namespace OrderPage {

[[nodiscard]] ui::ScrollView* makeScrollView();
// Gives a page's scroll view what makeScrollView gives its own: no indicators, placed by constraints.
void setUpScrollView(ui::ScrollView* scrollView);
[[nodiscard]] ui::View* makeContentView(const QColor& background);
// The content fills the scroll view and is as wide as the screen, so its height sets the scrolling.
void pinContentToScrollView(ui::View* content, ui::ScrollView* scrollView);

inline constexpr auto kWrongAmountMessage = "订单金额有误";

// For an order whose price is there but cannot be paid (not a positive amount within reason):
// says so in the alert and answers true. An order without a price is left to the service.
bool refusesToPay(const QVariantMap& order);

// The fields of "/order/payOrder": the order's own price goes along only when it is known.
[[nodiscard]] QVariantMap payOrderParameters(const QVariantMap& userInfo, const QVariant& orderId,
                                             const QVariantMap& orderInfo, const QString& password);

} // namespace OrderPage
