#pragma once

#include "goods/snatch_detail_appraise_view.h"
#include "platform/ui/core/view_controller.h"

#include <QPointer>

// The full review list of a product ("全部评价"), page by page.
class SnatchDetailAppraiseViewController : public ui::ViewController {
    Q_OBJECT

public:
    [[nodiscard]] const QString& productId() const { return _productId; }
    // Must be set before the screen's view loads.
    void setProductId(const QString& productId) { _productId = productId; }
    [[nodiscard]] SnatchDetailAppraiseView* appraiseView();

    void viewDidLoad() override;
    void updateViewConstraints() override;

private:
    QString _productId;
    QPointer<SnatchDetailAppraiseView> _appraiseView;
    bool _didSetupConstraints = false;
};
