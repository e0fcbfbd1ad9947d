#include "platform/kits/core/call_recorder.h"
#include "platform/kits/screens/share_sheet.h"
#include "platform/kits/sharing/share_kit.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace kits;

namespace {

bool tap(QWidget* view, QPoint at = {}) {
    if (view == nullptr || !view->isVisible()) {
        return false;
    }
    QTest::mouseClick(view, Qt::LeftButton, {}, at.isNull() ? view->rect().center() : at);
    return true;
}

bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition);
}

void settle() {
    QCoreApplication::processEvents();
}

QStringList sheetTitles(ShareSheet* sheet) {
    QStringList titles;
    for (const auto* label : sheet->findChildren<ui::Label*>()) {
        if (label->isVisible()) {
            titles << label->text();
        }
    }
    return titles;
}

class ShareSheetTest : public testing::Test {
protected:
    void SetUp() override {
        ShareKit::connectSinaWeibo("123456789", "secret", "");
        ShareKit::connectQZone("987654321", "key", "QQApi", "QQAuth");
        ShareKit::connectQQ("987654321", "QQApi", "QQAuth");
        ShareKit::connectWeChat("wx0123456789abcdef", "secret", "WeChatApi");
        _screen = ui::ViewController::create();
        _window = std::make_unique<ui::Window>();
        _window->setRootViewController(_screen);
        _window->makeKeyAndVisible();
        _window->layoutIfNeeded();
        _shareButton = new ui::Button();
        _shareButton->setFrame({280, 30, 18, 18});
        _screen->view()->addSubview(_shareButton);
        CallRecorder::shared().clear();
    }

    // The goods detail's share of a product.
    void share() {
        ShareContainer container = ShareKit::container();
        container.setIPadContainerWithViewArrowDirect(_shareButton, kShareArrowDirectionUp);
        const ShareContent content{"秋季新品-Quellary", "",    ShareKit::imageWithUrl(QString()),
                                   "秋季新品-Quellary", kLink, "",
                                   kShareMediaTypeNews};
        ShareKit::showShareActionSheet(
            container, {}, content, true, {}, {},
            [this](ShareResponseState state, const ShareError&) { _states << state; });
        settle();
    }

    static constexpr auto kLink = "http://127.0.0.1:8080/activity/product/getByID/42";
    ui::ViewControllerPtr _screen;
    std::unique_ptr<ui::Window> _window;
    ui::Button* _shareButton = nullptr;
    QList<ShareResponseState> _states;
};

} // namespace

TEST_F(ShareSheetTest, SheetShowsTheConnectedServicesAndRecordsTheContent) {
    share();
    ShareSheet* sheet = ShareSheet::visibleSheet();
    ASSERT_NE(sheet, nullptr);
    const QStringList texts = sheetTitles(sheet);
    for (const char* title : {"分享到", "新浪微博", "QQ空间", "QQ", "微信", "取消"}) {
        EXPECT_TRUE(texts.contains(title)) << title;
    }

    const auto calls = CallRecorder::shared().callsOf("sharing");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "setIPadContainerWithViewArrowDirect");
    EXPECT_EQ(calls[0].arguments.at(1), kShareArrowDirectionUp);
    EXPECT_EQ(calls[1].name, "showShareActionSheet");
    EXPECT_EQ(calls[1].arguments.mid(2),
              QVariantList({"秋季新品-Quellary", "", "", "秋季新品-Quellary", kLink, "", kShareMediaTypeNews,
                            true, QVariantMap(), QVariantMap()}));
}

TEST_F(ShareSheetTest, ChosenServiceCopiesTextAndLinkReportsSuccessAndShowsTheNotice) {
    share();
    ASSERT_TRUE(tap(ShareSheet::visibleSheet()->buttonOfService(ShareService::WeChat)));
    ASSERT_TRUE(waitFor([&] { return !_states.isEmpty(); }));
    EXPECT_EQ(_states, QList<ShareResponseState>({ShareResponseState::Success}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("秋季新品-Quellary\n") + kLink);
    EXPECT_TRUE(waitFor([] { return ShareSheet::visibleSheet() == nullptr; }));
    const auto labels = _window->findChildren<ui::Label*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const ui::Label* label) {
        return label->isVisible() && label->text() == "分享成功";
    }));
}

TEST_F(ShareSheetTest, CancelOrATapBesideThePanelReportsCancel) {
    share();
    ASSERT_TRUE(tap(ShareSheet::visibleSheet()->cancelButton()));
    EXPECT_TRUE(waitFor([] { return ShareSheet::visibleSheet() == nullptr; }));
    share();
    ASSERT_TRUE(tap(ShareSheet::visibleSheet(), {160, 100}));
    EXPECT_TRUE(waitFor([] { return ShareSheet::visibleSheet() == nullptr; }));
    EXPECT_EQ(_states, QList<ShareResponseState>({ShareResponseState::Cancel, ShareResponseState::Cancel}));
}
