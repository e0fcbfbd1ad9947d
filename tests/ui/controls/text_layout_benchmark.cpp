#include "platform/ui/controls/font.h"
#include "platform/ui/controls/text_layout.h"
#include "platform/ui/controls/text_view.h"

#include <QApplication>
#include <QTextLayout>
#include <benchmark/benchmark.h>

namespace {

// Line width in points, shared by the engine baseline and ui::TextLayout so both wrap to the same
// width.
constexpr qreal kWidth = 238;

// One unbroken word of `length` characters, so word-boundary wrapping never finds a break.
QString oneWord(int length) {
    return QString(length, QLatin1Char('x'));
}

// Repeats a Latin and CJK sentence ending in a space, then cuts to exactly `length` characters, so
// the last copy may stop mid-sentence.
QString ordinaryText(int length) {
    const QString sentence =
        QStringLiteral("The flash sale starts at ten, shake to snatch one. 秒杀十点开始，摇一摇抢购。 ");
    QString text;
    while (text.size() < length) {
        text += sentence;
    }
    text.truncate(length);
    return text;
}

// The piece is 12 characters; for length 1024 the loop appends 86 copies (1032 characters) and
// truncate keeps 85 whole numbers plus a four-digit tail.
QString phoneNumbers(int length) {
    QString text;
    while (text.size() < length) {
        text += QStringLiteral("13800138000 ");
    }
    text.truncate(length);
    return text;
}

ui::TextStyle wrappingStyle() {
    ui::TextStyle style;
    style.font = ui::Font::systemFontOfSize(13);
    style.numberOfLines = 0;
    return style;
}

void layOut(benchmark::State& state, const QString& text) {
    for (auto _ : state) {
        // A fresh layout each iteration times the whole wrap; DoNotOptimize on its size keeps the
        // construction from being discarded.
        const ui::TextLayout layout(ui::AttributedString(text), wrappingStyle(), kWidth);
        benchmark::DoNotOptimize(layout.size());
    }
    // N is the requested length, which the generators match exactly, so Complexity() fits against
    // character count.
    state.SetComplexityN(state.range(0));
}

// The baseline: the paragraph in one engine layout, as the text layout did before it worked in
// windows.
void layOutInOneEngineLayout(benchmark::State& state, const QString& text,
                             QTextOption::WrapMode mode = QTextOption::WrapAtWordBoundaryOrAnywhere) {
    const ui::TextStyle style = wrappingStyle();
    for (auto _ : state) {
        QTextLayout layout(text, style.font);
        QTextOption option;
        option.setWrapMode(mode);
        layout.setTextOption(option);
        layout.beginLayout();
        // createLine returns an invalid line once the text is used up, so this loop wraps the
        // whole paragraph in one engine pass.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(kWidth);
        }
        layout.endLayout();
        benchmark::DoNotOptimize(layout.lineCount());
    }
    state.SetComplexityN(state.range(0));
}

void BaselineOneWord(benchmark::State& state) {
    layOutInOneEngineLayout(state, oneWord(int(state.range(0))));
}
// Sizes 4096, 16384, 65536 and 102400; the upper bound is run as the last size.
BENCHMARK(BaselineOneWord)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 100 << 10)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void AnywhereOneWord(benchmark::State& state) {
    // Same text as BaselineOneWord but WrapAnywhere, so the gap between the two is the cost of
    // word-boundary mode on a word with no boundary.
    layOutInOneEngineLayout(state, oneWord(int(state.range(0))), QTextOption::WrapAnywhere);
}
BENCHMARK(AnywhereOneWord)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 100 << 10)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BaselineOrdinaryText(benchmark::State& state) {
    layOutInOneEngineLayout(state, ordinaryText(int(state.range(0))));
}
BENCHMARK(BaselineOrdinaryText)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 100 << 10)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void LayOutOneWord(benchmark::State& state) {
    layOut(state, oneWord(int(state.range(0))));
}
BENCHMARK(LayOutOneWord)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 100 << 10)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void LayOutOrdinaryText(benchmark::State& state) {
    layOut(state, ordinaryText(int(state.range(0))));
}
BENCHMARK(LayOutOrdinaryText)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 100 << 10)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void showInTextView(benchmark::State& state, const QString& text) {
    // Set up once outside the loop, so only setText, repaint and event processing are timed.
    ui::TextView view(QRectF(0, 0, 304, 480));
    view.setEditable(false);
    view.setDataDetectorTypes(ui::DataDetectorType::PhoneNumber | ui::DataDetectorType::Link);
    view.show();
    for (auto _ : state) {
        view.setText(text);
        view.repaint();
        QApplication::processEvents();
    }
    state.SetComplexityN(state.range(0));
}

void TextViewWithPhoneNumbers(benchmark::State& state) {
    showInTextView(state, phoneNumbers(int(state.range(0))));
}
// Sizes 1024, 4096, 16384 and 65536.
BENCHMARK(TextViewWithPhoneNumbers)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 64 << 10)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void TextViewWithOneWord(benchmark::State& state) {
    showInTextView(state, oneWord(int(state.range(0))));
}
BENCHMARK(TextViewWithOneWord)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 64 << 10)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
