#pragma once

#include "merchants/interim_detail_screen.h"

#include <QVariantMap>

// The merchant page ("商家详情"); for now it shows the merchant's name, address and phone as it was
// handed over.
class BusinessDetailViewController : public InterimDetailScreen {
    Q_OBJECT

public:
    BusinessDetailViewController();

    [[nodiscard]] const QString& buidString() const { return _buidString; }
    void setBuidString(const QString& buid) { _buidString = buid; }
    [[nodiscard]] const QVariantMap& businessInfoDict() const { return _businessInfoDict; }
    void setBusinessInfoDict(const QVariantMap& business) { _businessInfoDict = business; }

protected:
    [[nodiscard]] QStringList lines() const override;

private:
    QString _buidString;
    QVariantMap _businessInfoDict;
};
