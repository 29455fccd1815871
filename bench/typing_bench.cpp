// Typing latency: one key press at the middle of a document of about 500 pages, from the key
// event to the repainted view, in the paged editor (BM_TypeInPagedEditor) beside the same key
// in a bare QTextEdit holding the same text (BM_TypeInBareTextEdit). Goal: at most 2 times
// the bare edit.

#include "BenchRatio.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/view/SRichViewEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <benchmark/benchmark.h>

namespace {

constexpr int Pages = 500;

QString Paragraph(int n)
{
    static const QStringList sentences = {
        "The children of the village went to school every morning with their books.",
        "Knowledge of the world grows through reading, and reading grows with practice.",
        "Through the window they could see the mountains, the river and the old mill.",
        "Braille readers move their fingers along each line from left to right.",
    };
    QString text;
    for (int i = 0; i < 4; ++i) {
        text += sentences.at((n + i) % sentences.size()) + u' ';
    }
    return text + QString::number(n);
}

// About 3,000 characters a page, in paragraphs of about 330.
constexpr int ParagraphCount = Pages * 9;

// Presses and releases one letter key in `widget`, then paints it at once.
void TypeKey(QWidget *target, QWidget *painted)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(target, &release);
    painted->repaint();
}

void BM_TypeInPagedEditor(benchmark::State &state)
{
    TRVDocument doc;
    TRVData body = doc.Body();
    body.Clear();
    for (int n = 0; n < ParagraphCount; ++n) {
        body.AddText(Paragraph(n), 0, 0);
    }
    TSRichViewEdit edit;
    // The window follows inserted items of Braille documents: each key then reads the items
    // around the caret.
    edit.SetOnItemAction([](TRVItemAction, const TRVData &, int) {});
    edit.SetDocument(&doc);
    edit.resize(900, 700);
    edit.show();
    edit.Format();
    QApplication::processEvents();
    const int middle = body.ItemCount() / 2;
    edit.RichViewEdit()->SetCaret(middle, 10);
    edit.ScrollToCaret();
    QApplication::processEvents();
    for (auto _ : state) {
        TypeKey(&edit, edit.viewport());
    }
    state.counters["pages"] = edit.PageCount();
}
BENCHMARK(BM_TypeInPagedEditor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_TypeInBareTextEdit(benchmark::State &state)
{
    QTextEdit edit;
    QTextCursor cursor(edit.document());
    for (int n = 0; n < ParagraphCount; ++n) {
        if (n > 0) {
            cursor.insertBlock();
        }
        cursor.insertText(Paragraph(n));
    }
    edit.resize(900, 700);
    edit.show();
    QApplication::processEvents();
    QTextCursor middle(edit.document()->findBlockByNumber(ParagraphCount / 2));
    middle.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 9);
    edit.setTextCursor(middle);
    edit.ensureCursorVisible();
    QApplication::processEvents();
    for (auto _ : state) {
        TypeKey(&edit, edit.viewport());
    }
}
BENCHMARK(BM_TypeInBareTextEdit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    RunWithRatios(&argc, argv, {{"BM_TypeInPagedEditor", "BM_TypeInBareTextEdit", 2.0}});
    return 0;
}
