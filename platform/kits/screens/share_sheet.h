#pragma once

#include "platform/kits/sharing/share_content.h"
#include "platform/ui/core/view.h"

#include <QList>

namespace ui {
class Button;
class Label;
} // namespace ui

namespace kits {

// The sharing kit's sheet: over the whole window, a panel at the bottom with one button per
// service and "取消". Choosing a service hands the content to its connector; the result, and a
// short notice when asked for, follow. A tap beside the panel cancels. It is a modal layer: a
// dialog named by its title, the keyboard on its first choice and inside it, Escape cancelling.
class ShareSheet : public ui::View {
    Q_OBJECT
public:
    ShareSheet(const QList<ShareService>& services, ShareContent content, bool statusBarTips,
               ShareResult result);

    // Shows it over the key window, or over the anchor's window without one.
    void showOver(ui::View* anchor);
    [[nodiscard]] ui::Button* buttonOfService(ShareService service) const;
    [[nodiscard]] ui::Button* cancelButton() const { return _cancelButton; }
    [[nodiscard]] static ShareSheet* visibleSheet();

    void layoutSubviews() override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void choose(ShareService service);
    void cancel();
    void close();

    QList<ShareService> _services;
    ShareContent _content;
    bool _statusBarTips;
    ShareResult _result;
    ui::View* _panel;
    ui::Label* _titleLabel;
    QList<ui::Button*> _serviceButtons;
    ui::Button* _cancelButton;
};

} // namespace kits
