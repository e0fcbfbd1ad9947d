/*
 * Builds the Me tab's menu as a fixed list of sections, each a list of title and image maps, and
 * answers section counts, row counts and single rows by index.
 */
#include "orders/me_table_model.h"

namespace {

QVariantMap row(const char* title, const char* image) {
    return {{QStringLiteral("title"), QString::fromUtf8(title)},
            {QStringLiteral("image"), QLatin1String(image)}};
}

} // namespace

// Four sections of two, two, one and one rows.
MeTableModel::MeTableModel()
    : _meArray{
          QVariantList{row("全部订单", "MeWholeBill"), row("我的赠品", "MeGift")},
          QVariantList{row("我的钱包", "MeWallet"), row("关注日历", "MeCalendar")},
          QVariantList{row("我的评价", "MeFeedback")},
          QVariantList{row("意见反馈", "MeFeedback")},
      } {}

int MeTableModel::sections() const {
    return int(_meArray.size());
}

int MeTableModel::rowsInSection(int section) const {
    return int(_meArray.at(section).toList().size());
}

// Section and row must be below sections() and rowsInSection(section).
QVariantMap MeTableModel::fetchTableContentWithSectionInRow(int section, int row) const {
    return _meArray.at(section).toList().at(row).toMap();
}
