#pragma once

#include "widgets/check_box.h"

// The check box drawn in the platform's orange: the registration screen's agreement box and the
// address editor's default-address box.
class OrangeCheckBox : public CheckBox {
    Q_OBJECT

public:
    explicit OrangeCheckBox(const QRectF& frame = {});

protected:
    void drawCheckBox(QPainter& painter, const QRectF& frame, bool checked) override;
};
