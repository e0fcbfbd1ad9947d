/*
 * Helpers shared by the paying order pages. The scroll view and content view are made ready for
 * constraints, and pinContentToScrollView ties the content to the scroll view's edges and to the
 * main screen's width, so the content's height decides how far it scrolls. refusesToPay checks an
 * order's price before payment. payOrderParameters builds the payment request's fields from the
 * stored user info, the order and the entered password.
 */
#include "orders/order_page.h"

#include "platform/foundation/values.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/lists/scroll_view.h"
#include "widgets/money_text.h"
#include "widgets/prompt_alert.h"

namespace OrderPage {

ui::ScrollView* makeScrollView() {
    auto* scrollView = new ui::ScrollView();
    setUpScrollView(scrollView);
    return scrollView;
}

void setUpScrollView(ui::ScrollView* scrollView) {
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setShowsVerticalScrollIndicator(false);
    scrollView->setTranslatesAutoresizingMaskIntoConstraints(false);
}

ui::View* makeContentView(const QColor& background) {
    auto* content = new ui::View();
    content->setBackgroundColor(background);
    content->setTranslatesAutoresizingMaskIntoConstraints(false);
    return content;
}

void pinContentToScrollView(ui::View* content, ui::ScrollView* scrollView) {
    ui::makeConstraints(content, [scrollView](ui::ConstraintMaker& make) {
        make.edges.equalTo(scrollView);
        // The width is read from the main screen's bounds, not from the scroll view, at the moment
        // the constraints are made.
        make.width.equalTo(ui::Screen::mainScreen().bounds().width());
    });
}

bool refusesToPay(const QVariantMap& order) {
    const auto price = order.constFind(QStringLiteral("price"));
    // A missing price key answers false and lets payment go on; only a price that is present but
    // rejected by MoneyText::isPayable raises the alert.
    if (price == order.constEnd() || MoneyText::isPayable(*price)) {
        return false;
    }
    showPromptAlert(QString::fromUtf8(kWrongAmountMessage));
    return true;
}

QVariantMap payOrderParameters(const QVariantMap& userInfo, const QVariant& orderId,
                               const QVariantMap& orderInfo, const QString& password) {
    // pay_type is always the string "1", and the password is sent exactly as given.
    QVariantMap parameters{{QStringLiteral("access_token"), userInfo.value(QStringLiteral("accessToken"))},
                           {QStringLiteral("order_id"), orderId},
                           {QStringLiteral("pay_type"), QStringLiteral("1")},
                           {QStringLiteral("pay_pwd"), password}};
    // The price is added, as text from textOf, whenever the key exists, whatever its value.
    if (orderInfo.contains(QStringLiteral("price"))) {
        parameters.insert(QStringLiteral("price"),
                          foundation::textOf(orderInfo.value(QStringLiteral("price"))));
    }
    return parameters;
}

} // namespace OrderPage
