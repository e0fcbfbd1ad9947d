#pragma once

#include "platform/ui/controls/edge_insets.h"
#include "platform/ui/controls/responder.h"
#include "platform/ui/controls/weak_delegate.h"
#include "platform/ui/core/view.h"

#include <QFlags>
#include <vector>

class QKeyEvent;
class QMouseEvent;
class QPlainTextEdit;

namespace ui {

// What a text view that is not editable turns into tappable links.
enum class DataDetectorType {
    None = 0,
    PhoneNumber = 1 << 0,
    Link = 1 << 1,
    All = PhoneNumber | Link,
};
Q_DECLARE_FLAGS(DataDetectorTypes, DataDetectorType)
Q_DECLARE_OPERATORS_FOR_FLAGS(DataDetectorTypes)

// A detected span of the text and the URL a tap on it opens.
struct DetectedLink {
    int start = 0;
    int length = 0;
    QString url;

    bool operator==(const DetectedLink&) const = default;
};

[[nodiscard]] std::vector<DetectedLink> detectLinks(const QString& text, DataDetectorTypes types);

class TextView;

// Optional methods: the defaults allow everything and do nothing.
class TextViewDelegate : public Delegate {
public:
    virtual bool textViewShouldBeginEditing(TextView* /*textView*/) { return true; }
    virtual void textViewDidBeginEditing(TextView* /*textView*/) {}
    virtual bool textViewShouldEndEditing(TextView* /*textView*/) { return true; }
    virtual void textViewDidEndEditing(TextView* /*textView*/) {}
    // Asked before typed, pasted or deleted text changes the view; not for setText.
    virtual bool textViewShouldChangeTextInRangeReplacementText(TextView* /*textView*/, TextRange /*range*/,
                                                                const QString& /*text*/) {
        return true;
    }
    // After each change the user makes; not for setText.
    virtual void textViewDidChange(TextView* /*textView*/) {}
};

// Plain multi-line text that scrolls vertically, editable unless switched off. Its font is the
// widget's font (system 12 by default); the text sits inside the text container insets.
class TextView : public View, public Responder {
    Q_OBJECT

public:
    explicit TextView(const QRectF& frame = {});
    ~TextView() override;

    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    // What the accessibility bus reads as typed: the text, unless a subclass shows other text in it
    // (a placeholder written into the view).
    [[nodiscard]] virtual QString accessibleText() const { return text(); }
    [[nodiscard]] QColor textColor() const { return _textColor; }
    void setTextColor(const QColor& color);
    [[nodiscard]] bool isEditable() const { return _editable; }
    void setEditable(bool editable);
    // Detected spans show as links and open through the URL opener while the view is not editable.
    [[nodiscard]] DataDetectorTypes dataDetectorTypes() const { return _dataDetectorTypes; }
    void setDataDetectorTypes(DataDetectorTypes types);
    [[nodiscard]] const std::vector<DetectedLink>& detectedLinks() const { return _detectedLinks; }
    [[nodiscard]] EdgeInsets textContainerInset() const { return _textContainerInset; }
    void setTextContainerInset(const EdgeInsets& insets);
    [[nodiscard]] TextViewDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(TextViewDelegate* delegate) { _delegate = delegate; }
    // An edit from outside the keyboard (an assistive tool setting the text): it starts editing and
    // is checked and reported as typing is. False when the view or its delegate refuses it.
    bool replaceCharactersInRange(TextRange range, const QString& replacement);

    void layoutSubviews() override;
    // The text edit that takes the typing.
    [[nodiscard]] QPlainTextEdit* editor() const { return _editor; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* responderWidget() override { return this; }
    QWidget* editorWidget() override;
    bool canBeginEditing() override;
    void didBeginEditing() override;
    bool canEndEditing() override;
    void didEndEditing() override;

private:
    [[nodiscard]] bool refusesKey(QKeyEvent* event);
    void layoutEditor();
    void updateDetectedLinks();
    void updateWrapMode(const QString& text);
    [[nodiscard]] const DetectedLink* linkAt(const QPoint& viewportPoint) const;
    void openLinkAt(QMouseEvent* event);

    QPlainTextEdit* _editor;
    QColor _textColor;
    bool _editable = true;
    bool _settingText = false;
    DataDetectorTypes _dataDetectorTypes = DataDetectorType::None;
    std::vector<DetectedLink> _detectedLinks;
    EdgeInsets _textContainerInset{8, 0, 8, 0};
    WeakDelegate<TextViewDelegate> _delegate;
};

} // namespace ui
