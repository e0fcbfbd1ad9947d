#pragma once

#include "platform/ui/controls/alert_view.h"
#include "platform/ui/core/view.h"

#include <QString>
#include <functional>

namespace ui {
class Button;
class ImageView;
class Label;
class TapGestureRecognizer;
} // namespace ui

// One labelled row of the job detail: a fixed title and the content beside it; the merchant row
// also shows the licence note, "点击查看商家简介" and an arrow. Which extras a row shows is settled
// before its constraints are installed.
class BusinessRecruitDetailContentView : public ui::View {
    Q_OBJECT

public:
    BusinessRecruitDetailContentView();

    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::Label* contentLabel();
    [[nodiscard]] ui::Button* arrowButton();
    [[nodiscard]] ui::Label* businessLicenseLabel();
    [[nodiscard]] ui::Button* seekBusinessProfileButton();

    // Run by the arrow and by "点击查看商家简介".
    void setHandleBusiness(std::function<void()> block) { _handleBusiness = std::move(block); }
    // Run by a tap on the content, with the text it shows.
    void setHandleContentTapGesture(std::function<void(const QString&)> block);
    void setContentLabelColor(const QColor& color);
    void showBusinessLicense();
    void showArrow();

    void updateConstraints() override;

private:
    void handleBusinessProfile();

    ui::Label* _titleLabel = nullptr;
    ui::Label* _contentLabel = nullptr;
    ui::Button* _arrowButton = nullptr;
    ui::Label* _businessLicenseLabel = nullptr;
    ui::Button* _seekBusinessProfileButton = nullptr;
    std::function<void()> _handleBusiness;
    std::function<void(const QString&)> _handleContentTapGesture;
    ui::TapGestureRecognizer* _contentTap = nullptr;
    bool _didSetupConstraints = false;
};

// The head of the job detail: a speaker icon, the job's title and its release time.
class BusinessRecruitDetailHeadView : public ui::View {
    Q_OBJECT

public:
    BusinessRecruitDetailHeadView();

    [[nodiscard]] ui::ImageView* speakerImageView();
    [[nodiscard]] ui::Label* headLabel();
    [[nodiscard]] ui::Label* releaseTimeLabel();

    void updateConstraints() override;

private:
    ui::ImageView* _speakerImageView = nullptr;
    ui::Label* _headLabel = nullptr;
    ui::Label* _releaseTimeLabel = nullptr;
    bool _didSetupConstraints = false;
};

// The confirmation before calling or writing: it carries the number or address it confirms.
class BusinessRecruitDetailAlertView : public ui::AlertView {
    Q_OBJECT

public:
    enum Type { Phone = 0, Mail = 1 };

    using ui::AlertView::AlertView;

    [[nodiscard]] const QString& infoString() const { return _infoString; }
    void setInfoString(const QString& info) { _infoString = info; }
    [[nodiscard]] int type() const { return _type; }
    void setType(int type) { _type = type; }

private:
    QString _infoString;
    int _type = Phone;
};
