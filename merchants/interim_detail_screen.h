#pragma once

#include "platform/ui/controls/label.h"
#include "platform/ui/core/view_controller.h"

#include <QStringList>

// A plain screen with a title and a few lines of text, for the merchant screens that other screens
// already open while the merchant pages are on their way.
class InterimDetailScreen : public ui::ViewController {
    Q_OBJECT

public:
    void viewDidLoad() override;
    void updateViewConstraints() override;

    [[nodiscard]] ui::Label* linesLabel();

protected:
    explicit InterimDetailScreen(QString title);
    // The lines shown, read when the view loads.
    [[nodiscard]] virtual QStringList lines() const = 0;

private:
    QString _screenTitle;
    ui::Label* _linesLabel = nullptr;
    bool _didSetupConstraints = false;
};
