// The paged editor's live spelling: misspelled words of the visible text marked through the
// spelling checker, and the misspelled word at a place in item terms.
#include "platform/richview/view/RVSpell.h"
#include "platform/richview/view/SRichViewEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>

// Finds misspelled words through a marks object tied to the current document and checker, and
// shows them as extra selections over the visible blocks. Setting a checker rebuilds that object
// first and then requests a redraw, since the redraw request gives up when there are neither marks
// nor old selections. With a null checker the marks are gone, but selections still on screen let
// the redraw run and clear them. Lookups by item use the same marks, so they need no redraw.
void TSRichViewEdit::SetSpellChecker(TRVSpellChecker *checker)
{
    fSpellChecker = checker;
    CreateSpellMarks();
    UpdateSpellMarks();
}

void TSRichViewEdit::CreateSpellMarks()
{
    fSpellMarks.reset();
    if (!fSpellChecker || !fDocument) {
        return;
    }
    fSpellMarks = std::make_unique<TRVSpellMarks>(fDocument.data(), fSpellChecker);
    // The handler is read at each check, so one assigned later takes effect without rebuilding the
    // marks.
    fSpellMarks->SetOnCheck([this](const QString &word, int styleNo, bool &misspelled) {
        if (fOnSpellingCheck) {
            fOnSpellingCheck(word, styleNo, misspelled);
        }
    });
}

// Gives the part of the misspelled word that lies inside the item, with wordOffset counted from 1.
// Both outputs are 0 when the result is false.
bool TSRichViewEdit::GetMisspelling(const TRVData &data, int itemNo, int offset, int &wordOffset,
                                    int &wordLength) const
{
    wordOffset = 0;
    wordLength = 0;
    if (!fSpellMarks || itemNo < 0 || itemNo >= data.ItemCount() || data.GetItemStyle(itemNo) < 0) {
        return false;
    }
    const int position = data.ItemPosition(itemNo, offset);
    const int itemStart = data.ItemPosition(itemNo, data.GetOffsBeforeItem(itemNo));
    const QTextBlock block = data.TextDocument()->findBlock(position);
    for (const auto &[start, length] : fSpellMarks->Misspellings(block)) {
        const int from = block.position() + start;
        // The end is exclusive: a place right behind the last letter does not count as in the
        // word.
        if (position >= from && position < from + length) {
            // A word can run across several items, so it is cut to this one. If the item covers 20
            // to 23 and the word 17 to 25, first is 20, wordOffset 1 and wordLength 3.
            const int first = std::max(from, itemStart);
            const int itemEnd = data.ItemPosition(itemNo, data.GetOffsAfterItem(itemNo));
            wordOffset = first - itemStart + 1;
            wordLength = std::min(from + length, itemEnd) - first;
            return true;
        }
    }
    return false;
}

bool TSRichViewEdit::IsMisspelled(const TRVData &data, int itemNo, int offset) const
{
    int wordOffset = 0;
    int wordLength = 0;
    return GetMisspelling(data, itemNo, offset, wordOffset, wordLength);
}

// Requests made before the event loop runs again are merged into one pass, so this can be called
// on every change at little cost. The timer is bound to the editor and does not fire once the
// editor is destroyed.
void TSRichViewEdit::UpdateSpellMarks()
{
    if (fSpellUpdatePending) {
        return;
    }
    if (!fSpellMarks && fSpellSelections.isEmpty()) {
        return;
    }
    fSpellUpdatePending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared first, so a request made during the pass queues a new one.
        fSpellUpdatePending = false;
        QList<QTextEdit::ExtraSelection> selections;
        if (fSpellMarks && fDocument && fViewMode == srvvmNormal) {
            QTextDocument *doc = document();
            QAbstractTextDocumentLayout *layout = doc->documentLayout();
            const double top = verticalScrollBar()->value();
            const double bottom = top + viewport()->height();
            // The fuzzy hit finds the nearest text even when the top edge falls between lines; a
            // result of -1 is raised to 0, the first block.
            int position = layout->hitTest(QPointF(0, top), Qt::FuzzyHit);
            QTextBlock block = doc->findBlock(std::max(0, position));
            QTextCharFormat mark;
            mark.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
            mark.setUnderlineColor(Qt::red);
            for (; block.isValid(); block = block.next()) {
                const QRectF rect = layout->blockBoundingRect(block);
                // Blocks follow each other downwards, so the first one below the viewport ends the
                // work.
                if (rect.top() > bottom) {
                    break;
                }
                for (const auto &[start, length] : fSpellMarks->Misspellings(block)) {
                    QTextEdit::ExtraSelection selection;
                    selection.cursor = QTextCursor(doc);
                    selection.cursor.setPosition(block.position() + start);
                    selection.cursor.setPosition(block.position() + start + length,
                                                 QTextCursor::KeepAnchor);
                    selection.format = mark;
                    selections.append(selection);
                }
            }
        }
        // Assigned even when empty, which is how old marks disappear after the checker or view
        // mode changes.
        fSpellSelections = selections;
        ShowExtraSelections();
    });
}
