/*
 * Drives the review editor end to end through the test driver and the stub server. SetUp records
 * three list-update notifications in `posted`, then pushes an AppraiseDetailViewController for one
 * pending item over a plain root screen in a navigation controller. The helpers score the three
 * star rows, read the photo cells, pick photo files through the camera cell, and publish while
 * taking the alert that follows. Each test checks one behaviour through what the UI shows and what
 * `requestsTo` recorded. TearDown removes the observers before anything else, because their
 * lambdas capture the fixture.
 */
#include "goods/snatch_goods_detail_view_controller.h"
#include "platform/foundation/notification_center.h"
#include "platform/net/http/requests_in_flight.h"
#include "platform/ui/accessibility/focus_chain.h"
#include "platform/ui/accessibility/keyboard_navigation.h"
#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/lists/scroll_view.h"
#include "reviews/appraise_detail_grade_bar.h"
#include "reviews/appraise_detail_grade_view.h"
#include "reviews/appraise_detail_model.h"
#include "reviews/appraise_detail_view_controller.h"
#include "reviews/appraise_detail_views.h"
#include "tests/reviews/reviews_fixture.h"
#include "tests/support/driver/driver.h"
#include "tests/support/driver/photo_library.h"

#include <QAccessible>
#include <QApplication>
#include <QTemporaryDir>

namespace {

// The order matters: tests compare `posted` against this list with EXPECT_EQ, so a successful
// publish must post exactly these three names in this order.
const QStringList kNotifications{"UPDATE_WAITING_LIST", "UPDATE_ALREADY_LIST", "UPDATE_WHOLE_LIST"};

// The editor pushed over a plain root screen for one pending item, with photo files to pick.
class AppraiseDetailEditorTest : public ReviewsTest {
protected:
    // Observers are added before the editor exists, so any notification posted while the screen is
    // built is also recorded.
    void SetUp() override {
        ReviewsTest::SetUp();
        for (const QString& name : kNotifications) {
            // Each lambda captures its own name by value, so `posted` keeps the order in which the
            // notifications arrived.
            _tokens.append(foundation::NotificationCenter::defaultCenter().addObserver(
                name, [this, name] { posted.append(name); }));
        }
        editor = ui::ViewController::create<AppraiseDetailViewController>();
        // Tests later check that `id` comes back as comment_id "77" and that `product_id` reaches
        // the goods screen as the string "1005". `index_pic_url` points at the stub server's
        // origin, so the header picture is loaded from it.
        editor->setProfileDict({{"id", 77},
                                {"product_id", 1005},
                                {"pname", "法式美甲单色"},
                                {"price", 29},
                                {"old_price", 128},
                                {"index_pic_url", QString(server.origin() + "/p.png")},
                                {"created_at", 1700000000}});
        root = ui::ViewController::create<ui::ViewController>();
        navigation = ui::ViewController::create<ui::NavigationController>(root);
        window = driver::showWindow(navigation);
        // The push is not animated, and settle() lets layout finish before any test reads geometry
        // or visible texts.
        navigation->pushViewController(editor, false);
        driver::settle();
    }
    void TearDown() override {
        // The tokens must go first: a notification posted after the fixture is torn down would
        // otherwise append to `posted` through a dangling `this`.
        for (const auto& token : _tokens) {
            foundation::NotificationCenter::defaultCenter().removeObserver(token);
        }
        window.reset();
        navigation.reset();
        ReviewsTest::TearDown();
    }

    // The score is 1-based: a score of 5 taps starArray().at(4). A score outside 1 to
    // starArray().size() is not a valid argument.
    static void tapStar(AppraiseDetailGradeView* row, int score) {
        driver::tap(row->starArray().at(score - 1));
    }
    // These are the scores 5, 4 and 3 that the create-comment tests expect as description_score,
    // attitude_score and environment_score.
    void scoreAll() {
        tapStar(editor->descriptionGradeView(), 5);
        tapStar(editor->attitudeGradeView(), 4);
        tapStar(editor->environmentGradeView(), 3);
    }
    // The result is null when the item's cell is not a CommentCollectionViewCell.
    [[nodiscard]] CommentCollectionViewCell* cellAt(int item) const {
        return dynamic_cast<CommentCollectionViewCell*>(
            editor->commentCollectionView()->cellForItemAtIndexPath(
                ui::IndexPath::forItemInSection(item, 0)));
    }
    // Walks every item of section 0 in order and assumes each one has a cell, because cellAt is
    // dereferenced without a check.
    [[nodiscard]] QList<int> cellTypes() const {
        QList<int> types;
        for (int item = 0; item < editor->commentCollectionView()->numberOfItemsInSection(0); ++item) {
            types.append(cellAt(item)->getCurrentCellType());
        }
        return types;
    }
    // Taps the camera cell and picks a new photo file of that colour.
    void pickPhoto(Qt::GlobalColor color) {
        // The picker opens only from the camera cell, which has to be the last item; with three
        // photos there is none, so a fourth pick fails here.
        const QList<int> types = cellTypes();
        ASSERT_EQ(types.last(), CommentCollectionViewCell::CameraCell);
        driver::tap(cellAt(int(types.size()) - 1));
        ASSERT_NE(editor->imagePicker(), nullptr);
        // The counter gives every pick its own file, e.g. the third call writes photo-3.jpg into
        // the temporary directory.
        const QString file = _photos.filePath(QStringLiteral("photo-%1.jpg").arg(++_photoCount));
        // The image is 120 by 90 on purpose, so a test can see the editor keep a 90 by 90 centred
        // square.
        QImage image(120, 90, QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(file));
        ASSERT_TRUE(driver::chooseInPhotoLibrary(window.get(), file));
    }
    // When no alert appears, the sentinel is returned instead of an empty string, so the
    // comparison fails with a readable value. The alert is dismissed before returning, so the next
    // call starts without one.
    [[nodiscard]] QString publishAndTakeAlert() {
        driver::tap(editor->rightBarButton());
        if (!driver::waitFor([] { return driver::visibleAlert() != nullptr; })) {
            return QStringLiteral("<no alert>");
        }
        const QString message = driver::visibleAlert()->message();
        driver::tapAlertButton(QStringLiteral("确定"));
        return message;
    }
    // This holds both after a successful publish and after cancelling, since either leaves the
    // root on top.
    [[nodiscard]] bool editorClosed() const { return navigation->topViewController() == root.get(); }

    std::shared_ptr<AppraiseDetailViewController> editor;
    ui::ViewControllerPtr root;
    std::shared_ptr<ui::NavigationController> navigation;
    std::unique_ptr<ui::Window> window;
    // Notification names in arrival order, appended by the observers added in SetUp.
    QStringList posted;

private:
    QList<foundation::NotificationCenter::Token> _tokens;
    // Holds the photo files that pickPhoto writes; the directory goes away with the fixture.
    QTemporaryDir _photos;
    int _photoCount = 0;
};

} // namespace

// Checks the header texts, the placeholder, and that the header arrow opens the goods screen for
// the profile's product.
TEST_F(AppraiseDetailEditorTest, ShowsTheProductAndOpensItFromTheArrow) {
    driver::saveScreenshot(window.get(), "review-editor-empty");
    const QStringList shown = driver::visibleTexts(editor->view());
    for (const char* text :
         {"法式美甲单色", "29元", "128元", "给商家评分", "描述相符", "服务态度", "店内环境"}) {
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    }
    // While empty and unfocused, the text view shows the placeholder as its text.
    EXPECT_EQ(editor->commentTextView()->text(), AppraiseDetailCommentTextView::placeholder());
    EXPECT_EQ(AppraiseDetailCommentTextView::placeholder().size(), 46);

    driver::tap(editor->profileView()->arrowImageView());
    // The push is waited for rather than checked at once, so a pending push or animation does not
    // make the test fail.
    ASSERT_TRUE(driver::waitFor([this] {
        return dynamic_cast<SnatchGoodsDetailViewController*>(navigation->topViewController()) != nullptr;
    }));
    EXPECT_EQ(dynamic_cast<SnatchGoodsDetailViewController*>(navigation->topViewController())->productId(),
              "1005");
}

// Publish checks the form in a fixed order: description score, attitude score, environment score,
// then empty text, then the length minimum. Each missing item stops the publish with its own
// alert.
TEST_F(AppraiseDetailEditorTest, ChecksScoresAndTextInFormOrderCountingUtf16Units) {
    EXPECT_EQ(publishAndTakeAlert(), "请给描述相符打分");
    tapStar(editor->descriptionGradeView(), 5);
    EXPECT_EQ(publishAndTakeAlert(), "请给服务态度打分");
    tapStar(editor->attitudeGradeView(), 4);
    EXPECT_EQ(publishAndTakeAlert(), "请给店内环境打分");
    tapStar(editor->environmentGradeView(), 3);
    EXPECT_EQ(editor->environmentGradeView()->scoreString(), "3");
    EXPECT_EQ(publishAndTakeAlert(), "请输入评论内容");

    // An emoji counts as two units: eight characters, nine units.
    driver::typeText(editor->commentTextView(), QString::fromUtf8("好吃😀好吃😀好"));
    // Nine UTF-16 units are below the minimum of ten, so the alert appears and no request is sent.
    EXPECT_EQ(publishAndTakeAlert(), "请至少输入10个字");
    EXPECT_TRUE(requestsTo(kCreateComment).isEmpty());

    // One more character gives ten units, which passes, so this time the tap sends the review and
    // closes the editor.
    driver::typeText(editor->commentTextView(), QString::fromUtf8("吃"));
    driver::tap(editor->rightBarButton());
    ASSERT_TRUE(driver::waitFor([this] { return editorClosed(); }));
    const QMultiMap<QString, QString> sent = requestsTo(kCreateComment).first().formFields;
    // The content goes out emoji-escaped and then percent-escaped: the emoji becomes its table
    // name between %02 and %03 instead of its UTF-8 bytes.
    EXPECT_EQ(sent.value("content"),
              "%E5%A5%BD%E5%90%83%02faceGrinningFace%03%E5%A5%BD%E5%90%83%02faceGrinningFace%03"
              "%E5%A5%BD%E5%90%83");
    EXPECT_EQ(sent.value("description_score"), "5");
    EXPECT_EQ(sent.value("attitude_score"), "4");
    EXPECT_EQ(sent.value("environment_score"), "3");
    EXPECT_EQ(sent.value("comment_id"), "77");
    // Success posts all three list-update notifications, in the order of kNotifications.
    EXPECT_EQ(posted, kNotifications);
}

// Focusing clears the placeholder, grows the scroll content by kKeyboardRoom and scrolls it by
// kTextLift. Ending the edit restores all three.
TEST_F(AppraiseDetailEditorTest, FocusClearsThePlaceholderAndLiftsTheText) {
    ui::ScrollView* scroll = editor->scrollView();
    const double height = scroll->contentSize().height();
    driver::tap(editor->commentTextView());
    driver::settle();
    EXPECT_EQ(editor->commentTextView()->text(), "");
    EXPECT_EQ(scroll->contentSize().height(), height + AppraiseDetailViewController::kKeyboardRoom);
    EXPECT_EQ(scroll->contentOffset().y(), AppraiseDetailViewController::kTextLift);

    // A tap on the content's empty area keeps the keyboard; one on a row's title ends editing.
    driver::tapBackground(editor->contentView());
    EXPECT_TRUE(editor->commentTextView()->isFirstResponder());
    // A tap on a row's title is what ends editing, unlike the tap on the empty area just above.
    driver::tap(editor->environmentGradeView()->titleLabel());
    driver::settle();
    EXPECT_FALSE(editor->commentTextView()->isFirstResponder());
    EXPECT_EQ(editor->commentTextView()->text(), AppraiseDetailCommentTextView::placeholder());
    EXPECT_EQ(scroll->contentOffset().y(), 0);
    // The height returns to the value read before focusing, so the keyboard room is added only
    // once and taken away again.
    EXPECT_EQ(scroll->contentSize().height(), height);
}

// The list starts with the camera cell alone. Each picked photo goes in before the camera cell,
// showing a dustbin badge.
TEST_F(AppraiseDetailEditorTest, PhotosComeFromFilesAndATapRemovesOne) {
    EXPECT_EQ(cellTypes(), QList<int>({CommentCollectionViewCell::CameraCell}));
    pickPhoto(Qt::red);
    EXPECT_EQ(cellTypes(),
              QList<int>({CommentCollectionViewCell::PhotoCell, CommentCollectionViewCell::CameraCell}));
    EXPECT_TRUE(cellAt(0)->isDustbinShow());
    EXPECT_EQ(cellAt(0)->dustbinLayer()->geometry(), QRect(59, 60, 21, 20));
    pickPhoto(Qt::green);
    pickPhoto(Qt::blue);
    EXPECT_EQ(editor->appraiseDetailModel()->imageCount(), 3);
    // After three photos the camera cell is gone and only photo cells remain, so no further photo
    // can be picked from the list.
    EXPECT_EQ(cellTypes(), QList<int>(3, CommentCollectionViewCell::PhotoCell));
    // The editor keeps the picker's centred square, as JPEG.
    const QImage kept = QImage::fromData(editor->appraiseDetailModel()->imageDataAtIndex(0), "JPEG");
    // The picked file is 120 by 90, so the kept square is 90 by 90.
    EXPECT_EQ(kept.size(), QSize(90, 90));

    // A tap on a photo cell removes that photo, and the camera cell comes back at the end.
    driver::tap(cellAt(0));
    driver::settle();
    EXPECT_EQ(editor->appraiseDetailModel()->imageCount(), 2);
    EXPECT_EQ(cellTypes(),
              QList<int>({CommentCollectionViewCell::PhotoCell, CommentCollectionViewCell::PhotoCell,
                          CommentCollectionViewCell::CameraCell}));
    const QImage first = QImage::fromData(editor->appraiseDetailModel()->imageDataAtIndex(0), "JPEG");
    // The red photo at index 0 was removed, so index 0 now holds the green one; its centre pixel
    // has a strong green channel.
    EXPECT_GT(qGreen(first.pixel(45, 45)), 200);
}

// Publishing with two photos shows an overlay that counts the uploads and disables publish. The
// review is sent once both paths are in, then the overlay goes away and the editor closes.
TEST_F(AppraiseDetailEditorTest, PublishingTwoPhotosCountsTheUploadsThenSendsAndCloses) {
    scoreAll();
    driver::typeText(editor->commentTextView(), QString::fromUtf8("做得很精致，颜色也很好看"));
    // The title tap ends text editing before the photos are picked.
    driver::tap(editor->environmentGradeView()->titleLabel());
    pickPhoto(Qt::red);
    pickPhoto(Qt::darkCyan);
    driver::saveScreenshot(window.get(), "review-editor-filled");
    queueStored("/comments/one.jpg");
    // The second upload answers after a delay, which keeps the overlay up long enough to be read.
    queueStored("/comments/two.jpg", 1200);

    driver::tap(editor->rightBarButton());
    UploadProgressView* overlay = editor->uploadProgressView();
    ASSERT_TRUE(driver::waitFor([&] { return overlay->superview() != nullptr; }));
    driver::settle();
    EXPECT_EQ(overlay->textLabel()->text(), "当前正在上传第1张");
    EXPECT_TRUE(overlay->activityIndicator()->isAnimating());
    EXPECT_FALSE(editor->rightBarButton()->isEnabled());
    // The button is disabled, so this second tap must not start another publish; the single
    // create-comment request below confirms it.
    driver::tap(editor->rightBarButton());
    driver::saveScreenshot(window.get(), "review-editor-uploading");

    ASSERT_TRUE(driver::waitFor([this] { return editorClosed(); }));
    EXPECT_EQ(overlay->superview(), nullptr);
    EXPECT_EQ(requestsTo(kStorage).size(), 2);
    const QList<teststub::RecordedRequest> sent = requestsTo(kCreateComment);
    ASSERT_EQ(sent.size(), 1);
    // The review carries one pic_urls[] entry per uploaded photo.
    EXPECT_EQ(sent.first().formFields.values("pic_urls[]").size(), 2);
    EXPECT_EQ(posted, kNotifications);
}

// The product opened from the header while the photo uploads stays on top: the review's success
// takes the editor itself out of the stack, not the screen above it.
TEST_F(AppraiseDetailEditorTest, SuccessRemovesTheEditorWhereverItStands) {
    scoreAll();
    driver::typeText(editor->commentTextView(), QStringLiteral("0123456789"));
    driver::tap(editor->environmentGradeView()->titleLabel());
    driver::finishAnimations();
    pickPhoto(Qt::red);
    // The upload is slow, so the publish is still running when the arrow pushes the goods screen
    // above the editor.
    queueStored("/comments/slow.jpg", 600);
    driver::tap(editor->rightBarButton());
    driver::tap(editor->profileView()->arrowImageView());
    // Three controllers at this point: the root, the editor and the goods screen.
    ASSERT_TRUE(driver::waitFor([this] { return navigation->viewControllers().size() == 3; }));
    const ui::ViewControllerPtr detail = navigation->viewControllers().back();
    ASSERT_NE(dynamic_cast<SnatchGoodsDetailViewController*>(detail.get()), nullptr);

    ASSERT_TRUE(driver::waitFor([this] { return posted == kNotifications; }));
    driver::settle();
    // Success removed the editor from the middle of the stack and left the goods screen on top of
    // the root.
    EXPECT_EQ(navigation->viewControllers(), (std::vector<ui::ViewControllerPtr>{root, detail}));
    EXPECT_EQ(editor->parentViewController(), nullptr);
    EXPECT_TRUE(detail->view()->isVisible());
    // With the editor already gone, one pop goes straight back to the root.
    navigation->popViewController(false);
    driver::settle();
    EXPECT_EQ(navigation->topViewController(), root.get());
}

// The second upload is refused. The alert shows and the overlay goes away, publish is enabled
// again, both photos are kept, and no review is sent. A second publish uploads both photos afresh.
TEST_F(AppraiseDetailEditorTest, AFailedUploadTakesTheOverlayAwayAndAllowsAnotherPublish) {
    scoreAll();
    driver::typeText(editor->commentTextView(), QStringLiteral("0123456789"));
    pickPhoto(Qt::red);
    pickPhoto(Qt::blue);
    queueStored("/comments/ok.jpg");
    // The refusal answers the second upload request, after the first one stored its path.
    queueRefused(400);
    driver::tap(editor->rightBarButton());
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    EXPECT_FALSE(driver::visibleAlert()->message().isEmpty());
    driver::tapAlertButton(QStringLiteral("确定"));
    EXPECT_EQ(editor->uploadProgressView()->superview(), nullptr);
    EXPECT_TRUE(editor->rightBarButton()->isEnabled());
    EXPECT_EQ(editor->appraiseDetailModel()->imageCount(), 2);
    EXPECT_TRUE(requestsTo(kCreateComment).isEmpty());

    queueStored("/comments/again-1.jpg");
    queueStored("/comments/again-2.jpg");
    driver::tap(editor->rightBarButton());
    ASSERT_TRUE(driver::waitFor([this] { return editorClosed(); }));
    // The paths are sorted because the order in which uploads complete is not fixed.
    QStringList paths = requestsTo(kCreateComment).first().formFields.values("pic_urls[]");
    paths.sort();
    EXPECT_EQ(paths, QStringList({"/comments/again-1.jpg", "/comments/again-2.jpg"}));
}

// The callbacks hold the editor weakly: an upload that completes after the editor was closed
// finds nobody to send the review, and nothing shows.
TEST_F(AppraiseDetailEditorTest, APublishWhoseEditorWasClosedSendsNoReview) {
    scoreAll();
    driver::typeText(editor->commentTextView(), QStringLiteral("0123456789"));
    pickPhoto(Qt::red);
    queueStored("/comments/late.jpg", 300);
    driver::tap(editor->rightBarButton());
    // Cancel is tapped while the delayed upload is still pending.
    driver::tap(editor->leftBarButton());
    ASSERT_TRUE(driver::waitFor([this] { return editorClosed(); }));
    // This drops the test's own reference to the editor, so the callbacks holding it weakly find
    // nothing once the upload completes.
    editor.reset();
    ASSERT_TRUE(driver::waitFor([this] { return !requestsTo(kStorage).isEmpty(); }));
    // Waits until the upload has been answered and no request is left in flight, so any review it
    // could trigger would already have been recorded.
    ASSERT_TRUE(driver::waitFor([] { return net::requestsInFlight() == 0; }));
    driver::settle();
    EXPECT_TRUE(requestsTo(kCreateComment).isEmpty());
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_EQ(driver::visibleAlert(), nullptr);
}

TEST_F(AppraiseDetailEditorTest, ARefusedReviewShowsTheMessageAndKeepsTheEntry) {
    // The service refuses the review with its own status and message.
    server.setJsonReply(kCreateComment, R"({"status":10040,"msg":"该商品不在待评价列表中"})");
    scoreAll();
    driver::typeText(editor->commentTextView(), QStringLiteral("0123456789"));
    // The alert shows the service's message as is.
    EXPECT_EQ(publishAndTakeAlert(), "该商品不在待评价列表中");
    EXPECT_FALSE(editorClosed());
    // getText() is read rather than text(), and it still holds the typed entry after the refusal.
    EXPECT_EQ(editor->commentTextView()->getText(), "0123456789");
    EXPECT_TRUE(editor->rightBarButton()->isEnabled());
    EXPECT_TRUE(posted.isEmpty());
}

// Each row of stars is one stop of the keyboard and one slider on the bus, named by its title and
// telling its score; Left and Right take a star away or light one more (the first star stays lit once
// lit). (accessibility_bus_e2e_test.py hears the changes told over the real bus.)
TEST_F(AppraiseDetailEditorTest, EachRowOfStarsIsOneSliderThatTheArrowsMove) {
    // Keyboard navigation is installed before the focus chain is read.
    ui::installKeyboardNavigation();
    AppraiseDetailGradeView* rows[] = {editor->descriptionGradeView(), editor->attitudeGradeView(),
                                       editor->environmentGradeView()};
    const QList<ui::View*> chain = ui::keyboardFocusChain(window.get());
    for (AppraiseDetailGradeView* row : rows) {
        // Each row appears in the chain exactly once, and none of its stars is a stop of its own.
        EXPECT_EQ(chain.count(row), 1) << row->titleLabel()->text().toStdString();
        for (ui::Button* star : row->starArray()) {
            EXPECT_FALSE(chain.contains(star)) << "a star of its own is a stop";
        }
    }
    AppraiseDetailGradeView* description = rows[0];
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(description);
    ASSERT_NE(node, nullptr);
    // Before any tap, the row's value reads zero stars and its maximum is 5.
    EXPECT_EQ(node->role(), QAccessible::Slider);
    EXPECT_EQ(node->text(QAccessible::Name), "描述相符");
    EXPECT_EQ(node->text(QAccessible::Value), "0星");
    EXPECT_EQ(node->childCount(), 0);
    ASSERT_NE(node->valueInterface(), nullptr);
    EXPECT_EQ(node->valueInterface()->maximumValue(), 5);

    // The loop is bounded by the chain's size, so a row missing from the chain fails the assert
    // below instead of tabbing forever.
    for (int tabs = 0; tabs < chain.size() && QApplication::focusWidget() != description; ++tabs) {
        driver::pressKey(Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), description);
    const struct {
        Qt::Key key;
        int score;
    } steps[] = {{Qt::Key_Left, 0},  {Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 3},
                 {Qt::Key_Right, 4}, {Qt::Key_Right, 5}, {Qt::Key_Right, 5}, {Qt::Key_Left, 4},
                 {Qt::Key_Left, 3},  {Qt::Key_Left, 2},  {Qt::Key_Left, 1},  {Qt::Key_Left, 1}};
    for (const auto& step : steps) {
        driver::pressKey(step.key);
        EXPECT_EQ(description->score(), step.score);
    }
    EXPECT_EQ(node->text(QAccessible::Value), "1星");
    EXPECT_EQ(QApplication::focusWidget(), description) << "the arrows left the row";
    // Return on a focused row does not change the score.
    driver::pressKey(Qt::Key_Return);
    EXPECT_EQ(description->score(), 1) << "Return is no tap on a star";
    // A tap on the third star updates the accessible value of this row only; the attitude row
    // stays at 0.
    tapStar(description, 3);
    EXPECT_EQ(node->text(QAccessible::Value), "3星");
    EXPECT_EQ(node->valueInterface()->currentValue(), 3);
    EXPECT_EQ(editor->attitudeGradeView()->score(), 0);

    // The accessible increase action lights one more star, from 3 to 4.
    node->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(description->score(), 4) << "the bus's increase lights a star";
}

// Escape goes back as "取消" does, once no alert is up over the editor.
TEST_F(AppraiseDetailEditorTest, EscapeGoesBackAsCancelDoes) {
    ui::installKeyboardNavigation();
    // Nothing is scored yet, so publish brings up the first validation alert.
    driver::tap(editor->rightBarButton());
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    // The first Escape dismisses only the alert, and the editor stays open.
    driver::pressKey(Qt::Key_Escape);
    EXPECT_TRUE(driver::waitFor([] { return driver::visibleAlert() == nullptr; }));
    EXPECT_FALSE(editorClosed()) << "Escape went past the alert";
    // With no alert up, Escape closes the editor as cancel does.
    driver::pressKey(Qt::Key_Escape);
    EXPECT_TRUE(driver::waitFor([this] { return editorClosed(); }));
}
