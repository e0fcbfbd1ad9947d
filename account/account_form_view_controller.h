#pragma once

#include "platform/ui/controls/text_field.h"
#include "platform/ui/core/view_controller.h"
#include "service/api_model.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariantMap>
#include <functional>

// The frame of the account's small screens (password, nickname, avatar, phone): a light-grey page
// whose fields give up the keyboard on the return key or a touch on the background, and one request
// object whose replies arrive with the progress overlay hidden.
class AccountFormViewController : public ui::ViewController, public ui::TextFieldDelegate {
    Q_OBJECT

public:
    explicit AccountFormViewController(QString title);

    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    bool textFieldShouldReturn(ui::TextField* textField) override;
    // A touch on the screen outside the fields.
    void touchesBegan();

    [[nodiscard]] APIModel& apiModel() { return _apiModel; }

protected:
    // Adds the screen's views to the root view, in the order they are listed.
    virtual void addFormViews(ui::View* root) = 0;
    // Installs the screen's constraints; runs once.
    virtual void installFormConstraints(ui::View* root) = 0;

    // Full-width rows of `height`, the first 8 below the top layout guide, each next 1 below the last.
    void stackRowsBelowTopLayoutGuide(const QList<ui::View*>& rows, double height);
    // A button of `size` centred horizontally, `spacing` below `above`.
    void placeButtonBelow(ui::View* button, ui::View* above, double spacing, const QSizeF& size);

    // Sends the endpoint selected on apiModel() with `fields` under the progress overlay and hands
    // the reply to `handle` once the overlay is hidden. The request keeps the screen until then, so a
    // reply that comes after a pop is still handled.
    void startFetching(const QVariantMap& fields, std::function<void(const QVariantMap& reply)> handle);
    // A reply that succeeded runs `store` and pops the screen; any other shows its "msg".
    void finishWithReply(const QVariantMap& reply, const std::function<void()>& store);

private:
    APIModel _apiModel;
    bool _didSetupConstraints = false;
};
