#pragma once

#include "platform/ui/controls/image_view.h"
#include "platform/ui/lists/scroll_view.h"

// The views the welcome pages' interface file is made of. The generated form creates them with
// their parent widget, as it creates any widget, and sets their geometry afterwards; the screen
// that loads the form calls adoptInterfaceFrames once the form is set up.

class WelcomeScrollView : public ui::ScrollView {
    Q_OBJECT

public:
    explicit WelcomeScrollView(QWidget* parent);
};

// A page picture, named as the bundled images are; it fills the page and keeps its proportions.
class WelcomePageView : public ui::ImageView {
    Q_OBJECT

public:
    explicit WelcomePageView(QWidget* parent);

    [[nodiscard]] QString imageName() const { return _imageName; }
    void setImageName(const QString& name);

private:
    QString _imageName;
};

// Makes the frames of `root` and of every view below it those the form gave their widgets.
void adoptInterfaceFrames(ui::View* root);
