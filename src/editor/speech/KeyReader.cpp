#include "editor/speech/KeyReader.h"

#include "editor/internal/SpokenFormat.h"
#include "editor/speech/EditorReaders.h"
#include "editor/speech/ReaderHost.h"
#include "editor/speech/SpokenDescriptions.h"
#include "editor/speech/TableNavigator.h"
#include "editor/speech/UIStrings.h"
#include "editor/tabs/EditorDocument.h"
#include "editor/tabs/KeyboardShortcut.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "platform/richview/view/SRichViewEdit.h"
#include "settings/JNSpeaker.h"

#include <algorithm>

namespace {

constexpr Qt::KeyboardModifiers kShortcutModifiers
    = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

constexpr QChar kObjectMarker(TEditorReaders::ObjectMarker);
constexpr QChar kLineEndMarker(TEditorReaders::LineEndMarker);

bool IsMarker(const QString &s)
{
    return s.size() == 1 && (s.at(0) == kObjectMarker || s.at(0) == kLineEndMarker);
}

bool IsObjectMarker(const QString &s)
{
    return s.size() == 1 && s.at(0) == kObjectMarker;
}

Qt::KeyboardModifiers Mods(Qt::KeyboardModifiers shift)
{
    return shift & kShortcutModifiers;
}

QString NewTagOf(const TRVData &data, int itemNo)
{
    if (itemNo < 0 || itemNo >= data.ItemCount() || data.GetItemStyle(itemNo) < 0) {
        return {};
    }
    const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(itemNo);
    const auto *text = dynamic_cast<const TTVBTextItemInfo *>(item.get());
    return text ? text->NewTag : QString();
}

bool Before(int item1, int offs1, int item2, int offs2)
{
    return item1 < item2 || (item1 == item2 && offs1 < offs2);
}

} // namespace

TKeyReader::TKeyReader(IReaderHost &host, TEditorReaders &readers,
                       const TSpokenDescriptions &descriptions, TTableNavigator &tables)
    : fHost(host)
    , fEditor(host.ReaderEdit())
    , fReaders(readers)
    , fDescriptions(descriptions)
    , fTables(tables)
{}

TReaderSelBounds &TKeyReader::SelBounds()
{
    static TReaderSelBounds bounds;
    return bounds;
}

QString TKeyReader::Named(const QString &reading) const
{
    return reading.size() == 1 ? CharName(fHost.UIStrings(), reading.at(0)) : reading;
}

QString TKeyReader::TakePending()
{
    QString pending;
    std::swap(pending, fTables.Pending());
    return pending;
}

void TKeyReader::FetchSelBounds()
{
    TRVInnerEditor *e = fEditor.TopLevelEditor();
    if (!e) {
        return;
    }
    TReaderSelBounds &b = SelBounds();
    e->GetSelectionBounds(b.StartItemNo, b.StartOffs, b.EndItemNo, b.EndOffs, true);
}

int TKeyReader::ItemAtOrAfterCaret(bool &isNext) const
{
    isNext = false;
    TRVInnerEditor *e = fEditor.TopLevelEditor();
    if (!e) {
        return -1;
    }
    const TRVData d = e->Data();
    int n = e->CurItemNo();
    if (n >= 0 && d.GetItemStyle(n) >= 0 && e->OffsetInCurItem() >= d.GetOffsAfterItem(n)
        && n + 1 < d.ItemCount()) {
        ++n;
        isNext = true;
    }
    return n;
}

// ----- key down

void TKeyReader::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    fPressed.insert(key);
    TRVInnerEditor *e = fEditor.TopLevelEditor();
    if (!e) {
        return;
    }
    const TRVData d = e->Data();
    const Qt::KeyboardModifiers mods = Mods(shift);
    const bool arrow
        = key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
    // An arrow leaves a cell selection into the cell next to its moving end.
    if (arrow && mods == Qt::NoModifier) {
        const int n = e->CurItemNo();
        const TRVTable table = n >= 0 && d.GetItemStyle(n) == rvsTable ? d.GetTable(n) : TRVTable();
        int row = 0;
        int col = 0;
        int rowOffs = 0;
        int colOffs = 0;
        if (table.IsValid() && fEditor.GetCellSelection(table, row, col, rowOffs, colOffs)) {
            row += rowOffs;
            col += colOffs;
            row += key == Qt::Key_Down ? 1 : key == Qt::Key_Up ? -1 : 0;
            col += key == Qt::Key_Right ? 1 : key == Qt::Key_Left ? -1 : 0;
            row = std::clamp(row, 0, table.RowCount() - 1);
            col = std::clamp(col, 0, table.ColCount() - 1);
            int mainRow = row;
            int mainCol = col;
            table.GetMainCell(row, col, mainRow, mainCol);
            fEditor.EditCell(table, mainRow, mainCol);
            key = 0;
            return;
        }
    }
    // Tab and Shift+Tab in a cell go to the next or previous cell, as word processors do;
    // there is none after the last cell or before the first.
    if ((key == Qt::Key_Tab && mods == Qt::NoModifier)
        || (key == Qt::Key_Backtab && (mods & ~Qt::ShiftModifier) == Qt::NoModifier)) {
        if (e->IsCell()) {
            fTabFromRow = e->Row();
            const TRVTable table = e->Table();
            const int cols = table.ColCount();
            const int count = table.RowCount() * cols;
            const int step = key == Qt::Key_Tab ? 1 : -1;
            for (int at = e->Row() * cols + e->Col() + step; at >= 0 && at < count; at += step) {
                if (table.HasCell(at / cols, at % cols)) {
                    fEditor.EditCell(table, at / cols, at % cols);
                    break;
                }
            }
            key = 0;
            return;
        }
    }
    QString reading;
    if (key == Qt::Key_Delete && mods == Qt::NoModifier) {
        reading = fReaders.CurrentChar();
    } else if (key == Qt::Key_Backspace && mods == Qt::NoModifier) {
        reading = QString(fReaders.PriorChar());
    } else if (key == Qt::Key_Backspace && mods == Qt::ControlModifier) {
        reading = fReaders.PriorWord();
    }
    if (IsObjectMarker(reading)) {
        bool isNext = false;
        const int n = key == Qt::Key_Delete ? ItemAtOrAfterCaret(isNext) : e->CurItemNo();
        reading = fDescriptions.DescribeObject(d, n, TSpokenDescriptions::dmShort);
    }
    // The table and sentence keys act on key-up; the editor must not move on them.
    const bool ctrlAlt = mods == (Qt::ControlModifier | Qt::AltModifier);
    const bool alt = mods == Qt::AltModifier;
    if ((ctrlAlt
         && (key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Left
             || key == Qt::Key_Right))
        || (alt && arrow)) {
        key = 0;
        return;
    }
    // A typed web address becomes a link when a word ends; Enter inside a link follows it.
    if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space
        || key == Qt::Key_Semicolon || key == Qt::Key_Comma) {
        fEditor.DetectURL();
        fEditor.TerminateHyperlink();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
            TRVInnerEditor *inner = fEditor.TopLevelEditor();
            const TRVData data = inner->Data();
            const int n = inner->CurItemNo();
            const int o = inner->OffsetInCurItem();
            if (n >= 0 && fEditor.IsHyperlink(data, n) && o > data.GetOffsBeforeItem(n)
                && o < data.GetOffsAfterItem(n)) {
                key = 0;
                fEditor.GoToLink(data.GetItemTag(n));
                return;
            }
        }
    }
    if (reading.isEmpty() || IsObjectMarker(reading)) {
        return;
    }
    reading = Named(reading);
    if (key == Qt::Key_Delete) {
        reading = fHost.UIStrings().stDelete + QLatin1Char(' ') + reading;
    }
    ScreenReader().SpeakText(reading);
}

void TKeyReader::CaretGetOut(TRVGetOutDirection direction)
{
    switch (direction) {
    case rvdLeft:
    case rvdUp:
        caretGetOut = true;
        ScreenReader().SpeakText(fHost.UIStrings().stTopDoc);
        break;
    case rvdRight:
    case rvdDown:
        caretGetOut = true;
        ScreenReader().SpeakText(fHost.UIStrings().stEndDoc);
        break;
    default:
        break;
    }
}

// ----- key up

bool TKeyReader::ReadShortcut(int &key, Qt::KeyboardModifiers shift, QString &reading,
                              bool &matched)
{
    const TKeyboardShortcut &k = fHost.KeyboardShortcuts();
    const TShortCut sc(Mods(shift), Qt::Key(key));
    matched = true;
    // Table moves, spoken once the event loop runs them.
    const std::pair<TShortCut, int> moves[]
        = {{k.GotoLeftCell(), tnLeft},     {k.GotoRightCell(), tnRight},
           {k.GotoAboveCell(), tnUp},      {k.GotoBelowCell(), tnDown},
           {k.GotoFirstRow(), tnFirstRow}, {k.GotoLastRow(), tnLastRow},
           {k.GotoFirstCol(), tnFirstCol}, {k.GotoLastCol(), tnLastCol}};
    for (const auto &[shortcut, code] : moves) {
        if (sc == shortcut) {
            fTables.PostTableNav(code);
            return true;
        }
    }
    const std::pair<TShortCut, int> selections[] = {{k.SelectToFirstCol(), 3},
                                                    {k.SelectToLastCol(), 4},
                                                    {k.SelectToFirstRow(), 1},
                                                    {k.SelectToLastRow(), 2}};
    for (const auto &[shortcut, code] : selections) {
        if (sc == shortcut) {
            key = 0;
            if (fTables.SelectCells(code)) {
                return true;
            }
            break;
        }
    }
    const Qt::KeyboardModifiers mods = Mods(shift);
    if (mods == Qt::ShiftModifier
        && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up
            || key == Qt::Key_Down)) {
        matched = false;
        return false;
    }
    const TUIStrings &s = fHost.UIStrings();
    TRVInnerEditor *e = fEditor.TopLevelEditor();
    const TRVData d = e->Data();
    if (sc == k.GotoPriorSentence()) {
        reading = fReaders.PriorSentence() ? fReaders.CurrentSentence() : s.stTopDoc;
    } else if (sc == k.GotoNextSentence()) {
        reading = fReaders.NextSentence() ? fReaders.CurrentSentence() : s.stEndDoc;
    } else if (sc == k.GotoPriorPara()) {
        reading = fReaders.PriorParagraph() ? fReaders.CurrentParaText() : s.stTopDoc;
    } else if (sc == k.GotoNextPara()) {
        reading = fReaders.NextParagraph() ? fReaders.CurrentParaText() : s.stEndDoc;
    } else if (sc == k.SpeakDocument()) {
        reading = fReaders.AllText();
    } else if (sc == k.SpeakSelText()) {
        reading = fReaders.SelectionText();
    } else if (sc == k.SpeakFontPara()) {
        const bool nameSize = fHost.DocType() == dtPrintRich || fHost.DocType() == dtBrailleRich;
        reading = fDescriptions.GetFontInfo(nameSize) + QLatin1Char(' ')
                  + fDescriptions.GetStyleInfo(e->CurItemNo(), 15);
    } else if (sc == k.SpeakLine()) {
        reading = fReaders.CurrentLine();
    } else if (sc == k.SpeakSentence()) {
        reading = fReaders.CurrentSentence();
    } else if (sc == k.SpeakPara()) {
        reading = fReaders.CurrentParaText();
    } else if (sc == k.SpeakChar() || sc == k.SpeakWord()) {
        reading = sc == k.SpeakChar() ? fReaders.CurrentChar() : fReaders.CurrentWord();
        if (IsObjectMarker(reading)) {
            bool isNext = false;
            const int n = ItemAtOrAfterCaret(isNext);
            if (!(isNext && d.IsFromNewLine(n))) {
                reading = fDescriptions.DescribeObject(d, n, TSpokenDescriptions::dmShort);
            }
        }
    } else if (sc == k.SpeakTable()) {
        reading = fTables.GetTableText(fTables.CurrentTable());
    } else if (sc == k.SpeakRow()) {
        reading = fTables.GetRowText(fTables.EditedTable());
    } else if (sc == k.SpeakCol()) {
        reading = fTables.GetColumnText(fTables.EditedTable());
    } else if (sc == k.SpeakCell()) {
        reading = fTables.GetCellText(fTables.EditedTable());
    } else if (sc == k.SpeakObject()) {
        bool isNext = false;
        const int n = ItemAtOrAfterCaret(isNext);
        if (n >= 0 && d.GetItemStyle(n) < 0) {
            reading = fDescriptions.DescribeObject(d, n, TSpokenDescriptions::dmRequest);
        }
    } else {
        matched = false;
    }
    return matched;
}

void TKeyReader::KeyUp(int &key, Qt::KeyboardModifiers shift, const QString &text)
{
    // A key whose press went elsewhere (a command's shortcut, a window that has closed since)
    // is not read: its command already answered it.
    if (!fPressed.remove(key)) {
        return;
    }
    TRVInnerEditor *e = fEditor.TopLevelEditor();
    if (!e) {
        return;
    }
    QString reading;
    TSelMark mark = smNone;
    QString fontInfo;
    bool matched = false;
    ReadShortcut(key, shift, reading, matched);
    if (matched) {
        Speak(reading, mark, fontInfo);
        return;
    }
    e = fEditor.TopLevelEditor();
    const Qt::KeyboardModifiers mods = Mods(shift);
    const bool shiftHeld = mods & Qt::ShiftModifier;
    const bool altHeld = mods & Qt::AltModifier;
    const bool ctrlHeld = mods & Qt::ControlModifier;
    if (!shiftHeld) {
        FetchSelBounds();
        if (!e->SelectionExists()) {
            selection = 0;
        }
    }
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        ReadLeftRight(key, shift, reading, mark, fontInfo);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        ReadUpDown(key, shift, reading, mark);
        caretGetOut = false;
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (shiftHeld) {
            mark = smSelected;
            if (e->SelectionExists()) {
                reading = fReaders.SelectionText();
            }
        } else {
            ResetSelBounds();
            if (mods == Qt::ControlModifier) {
                reading = fReaders.CurrentLine();
            } else if (mods == Qt::NoModifier) {
                reading
                    = key == Qt::Key_Home ? fReaders.CurrentChar() : QString(fReaders.PriorChar());
                if (IsObjectMarker(reading)) {
                    reading = fDescriptions.DescribeObject(e->Data(), e->CurItemNo(),
                                                           TSpokenDescriptions::dmShort);
                }
            }
        }
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        ResetSelBounds();
        reading = fReaders.CurrentLine();
        const TRVData d = e->Data();
        const QString tag = NewTagOf(d, e->CurItemNo());
        if (tag == QLatin1String("BeginPic")) {
            reading = fHost.UIStrings().stBeginGraphic + QLatin1Char(' ') + reading;
        } else if (tag == QLatin1String("EndPic")) {
            reading = fHost.UIStrings().stEndGraphic + QLatin1Char(' ') + reading;
        }
        break;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        ResetSelBounds();
        if (!altHeld && !ctrlHeld) {
            if (e->IsCell()) {
                // The new cell's text, its row when Tab crossed into another row, its column.
                const TUIStrings &s = fHost.UIStrings();
                TakePending();
                reading = fReaders.AllText();
                if (e->Row() != fTabFromRow) {
                    reading = SpokenFormat(QStringLiteral("%s, %s %d"),
                                           {reading, s.stRow, e->Row() + 1});
                }
                reading = SpokenFormat(QStringLiteral("%s, %s %d, "),
                                       {reading, s.stColumn, e->Col() + 1});
            } else {
                reading = fReaders.CurrentLine();
            }
        }
        fTabFromRow = -1;
        break;
    case Qt::Key_Space:
        ResetSelBounds();
        if (!fHost.UseReader()) {
            reading = fReaders.PriorWord();
        }
        break;
    default:
        if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
            ResetSelBounds();
            if (!fHost.UseReader() && !altHeld && !ctrlHeld && !text.isEmpty()
                && text.at(0).isPrint()) {
                reading = text.left(1);
            }
        }
        break;
    }
    Speak(reading, mark, fontInfo);
}

void TKeyReader::ReadLeftRight(int key, Qt::KeyboardModifiers shift, QString &reading,
                               TSelMark &mark, QString &fontInfo)
{
    if (caretGetOut) {
        caretGetOut = false;
        return;
    }
    const TUIStrings &s = fHost.UIStrings();
    const Qt::KeyboardModifiers mods = Mods(shift);
    const bool right = key == Qt::Key_Right;
    const bool shiftHeld = mods & Qt::ShiftModifier;
    const bool altHeld = mods & Qt::AltModifier;
    TRVInnerEditor *e = fEditor.TopLevelEditor();
    TRVData d = e->Data();
    const int n = e->CurItemNo();
    const int o = e->OffsetInCurItem();
    const int count = d.ItemCount();
    if (n < 0 || n >= count) {
        return;
    }
    const bool isText = d.GetItemStyle(n) >= 0;
    const bool nextExists = n + 1 < count;
    const auto isLink
        = [&](int item) { return item >= 0 && item < count && fEditor.IsHyperlink(d, item); };
    if (!shiftHeld || altHeld) {
        ResetSelBounds();
        QString base;
        if (mods == Qt::ControlModifier) {
            base = fReaders.CurrentWord();
        } else if (mods == Qt::NoModifier) {
            base = fReaders.CurrentChar();
        }
        if (isText && !IsObjectMarker(base)) {
            reading = base;
            if (o == d.GetOffsAfterItem(n)) {
                reading = Named(reading);
                if (nextExists && !d.IsFromNewLine(n + 1) && isLink(n + 1)) {
                    reading = (right ? s.stBeginLink : s.stEndLink) + QLatin1Char(' ') + reading;
                }
                if (right && isLink(n)) {
                    reading = s.stEndLink + QStringLiteral(", ") + reading;
                }
            } else if (!right && (o + 1 == d.GetOffsAfterItem(n) || o == d.GetOffsBeforeItem(n))) {
                reading = Named(reading);
                if (isLink(n)) {
                    reading = s.stBeginLink + QLatin1Char(' ') + reading;
                }
            }
            int wordOffset = 0;
            int wordLength = 0;
            if (fEditor.GetMisspelling(d, n, o, wordOffset, wordLength)) {
                const bool leftPlain = !right && mods == Qt::NoModifier;
                if (o == wordOffset) {
                    reading = Named(reading);
                    reading = leftPlain ? reading + QLatin1Char(' ') + s.stEndMisspelled
                                        : s.stMisspelled + QLatin1Char(' ') + reading;
                } else if (o == wordOffset + wordLength - 1) {
                    reading = Named(reading);
                    reading = !right ? s.stMisspelled + QLatin1Char(' ') + reading
                                     : reading + QLatin1Char(' ') + s.stEndMisspelled;
                }
            }
            reading = TakePending() + reading;
            if (fHost.SpeakExtraInfo() && !IsMarker(reading)) {
                fontInfo = fDescriptions.GetFontInfo(false);
            } else if (fHost.UseReader()) {
                reading.clear();
            }
        } else if (isText) {
            reading.clear();
            if (right && isLink(n)) {
                reading = s.stEndLink + QStringLiteral(", ");
            }
            if (o == d.GetOffsAfterItem(n) && nextExists) {
                reading += fDescriptions.DescribeObject(d, n + 1, TSpokenDescriptions::dmShort);
            }
        } else if (d.GetItemStyle(n) == rvsTable) {
            if (mods != Qt::NoModifier) {
                reading = base;
            } else {
                if (right) {
                    fEditor.RightKeyAction();
                } else {
                    fEditor.LeftKeyAction();
                }
                reading = TakePending() + fReaders.AllText();
            }
        } else if (IsObjectMarker(base)) {
            reading = o + 1 > d.GetOffsAfterItem(n) && nextExists
                          ? fDescriptions.DescribeObject(d, n + 1, TSpokenDescriptions::dmShort)
                          : QString();
        } else {
            reading = base;
            if (right) {
                reading = Named(reading);
                if (nextExists && !d.IsFromNewLine(n + 1) && isLink(n + 1)) {
                    reading = s.stBeginLink + QLatin1Char(' ') + reading;
                }
                if (isLink(n)) {
                    reading = s.stEndLink + QStringLiteral(", ") + reading;
                }
            }
            if (right || o == 0) {
                reading = fDescriptions.DescribeObject(d, n, o) + QStringLiteral(", ") + reading;
            }
        }
        return;
    }
    // Extending the selection with Shift.
    FetchSelBounds();
    const bool ctrl = mods & Qt::ControlModifier;
    if (!e->SelectionExists()) {
        ResetSelBounds();
        selection = 0;
        mark = smUnselected;
        if (ctrl) {
            reading = right ? fReaders.PriorWord() : fReaders.CurrentWord();
        } else {
            reading = right ? QString(fReaders.PriorChar()) : fReaders.CurrentChar();
        }
        if (IsObjectMarker(reading)) {
            if (!isText) {
                reading = fDescriptions.DescribeObject(d, n, TSpokenDescriptions::dmShort);
            }
        } else {
            reading = Named(reading);
            const int passed = right || d.IsFromNewLine(n) ? n : (nextExists ? n + 1 : -1);
            if (isLink(passed)) {
                reading = s.stBeginLink + QLatin1Char(' ') + reading;
            }
        }
        if (fHost.UseReader()) {
            reading.clear();
        }
        return;
    }
    int anchorItem = 0;
    int anchorOffs = 0;
    int caretItem = 0;
    int caretOffs = 0;
    e->GetSelectionBounds(anchorItem, anchorOffs, caretItem, caretOffs, false);
    const bool atStart = Before(caretItem, caretOffs, anchorItem, anchorOffs);
    if (atStart) {
        mark = right ? smUnselected : smSelected;
        if (ctrl && !right) {
            if (selection == -1) {
                reading = fReaders.CurrentWord();
            } else {
                reading = fReaders.SelectionText();
                selection = -1;
            }
        } else if (ctrl) {
            reading = fReaders.PriorWord();
        } else {
            reading = right ? QString(fReaders.PriorChar()) : fReaders.CurrentChar();
        }
    } else {
        mark = right ? smSelected : smUnselected;
        if (ctrl && right) {
            if (selection == 1) {
                reading = fReaders.PriorWord();
            } else {
                reading = fReaders.SelectionText();
                selection = 1;
            }
        } else if (ctrl) {
            reading = fReaders.CurrentWord();
        } else {
            reading = right ? QString(fReaders.PriorChar()) : fReaders.CurrentChar();
        }
    }
    const bool atItemEnd = o == d.GetOffsAfterItem(n);
    if (IsObjectMarker(reading)) {
        const int item = !right && atItemEnd && nextExists ? n + 1 : n;
        reading = fDescriptions.DescribeObject(d, item, TSpokenDescriptions::dmShort);
    } else if (atItemEnd) {
        reading = Named(reading);
        if (isLink(right ? n : n + 1)) {
            reading = s.stBeginLink + QLatin1Char(' ') + reading;
        }
    }
    if (fHost.UseReader()) {
        reading.clear();
    }
}

void TKeyReader::ReadUpDown(int key, Qt::KeyboardModifiers shift, QString &reading, TSelMark &mark)
{
    const TUIStrings &s = fHost.UIStrings();
    const Qt::KeyboardModifiers mods = Mods(shift);
    const bool down = key == Qt::Key_Down;
    TRVInnerEditor *e = fEditor.TopLevelEditor();
    const TRVData d = e->Data();
    if ((mods & Qt::ShiftModifier) && !(mods & Qt::AltModifier)) {
        const TReaderSelBounds old = SelBounds();
        FetchSelBounds();
        const TReaderSelBounds now = SelBounds();
        if (!e->SelectionExists()) {
            if (old.IsSet()
                && !(old.StartItemNo == old.EndItemNo && old.StartOffs == old.EndOffs)) {
                reading = fReaders.GetTextRange(old.StartItemNo, old.StartOffs, old.EndItemNo,
                                                old.EndOffs);
                mark = smUnselected;
            } else {
                ResetSelBounds();
            }
        } else {
            const bool atStart
                = e->CurItemNo() == now.StartItemNo && e->OffsetInCurItem() == now.StartOffs;
            if (atStart) {
                mark = down ? smUnselected : smSelected;
                reading = old.IsSet() ? fReaders.GetTextRange(now.StartItemNo, now.StartOffs,
                                                              old.StartItemNo, old.StartOffs)
                                      : fReaders.GetTextRange(now.StartItemNo, now.StartOffs,
                                                              now.EndItemNo, now.EndOffs);
            } else {
                mark = down ? smSelected : smUnselected;
                reading = old.IsSet() ? fReaders.GetTextRange(old.EndItemNo, old.EndOffs,
                                                              now.EndItemNo, now.EndOffs)
                                      : fReaders.GetTextRange(now.StartItemNo, now.StartOffs,
                                                              now.EndItemNo, now.EndOffs);
            }
        }
        if (reading.isEmpty() && mark != smNone) {
            reading = s.stNewLine;
        }
        return;
    }
    ResetSelBounds();
    if (mods != Qt::NoModifier) {
        return;
    }
    const int n = e->CurItemNo();
    if (n < 0 || n >= d.ItemCount()) {
        return;
    }
    if (d.GetItemStyle(n) == rvsTable) {
        const TRVTable table = d.GetTable(n);
        const bool after = e->OffsetInCurItem() == 1;
        const int row = down ? 0 : table.RowCount() - 1;
        const int col = after ? table.ColCount() - 1 : 0;
        int mainRow = row;
        int mainCol = col;
        table.GetMainCell(row, col, mainRow, mainCol);
        const QString size = fDescriptions.DescribeObject(d, n, TSpokenDescriptions::dmShort);
        fEditor.EditCell(table, mainRow, mainCol);
        TakePending();
        reading = SpokenFormat(
            QStringLiteral("%s, %s, %s %d %s %d"),
            {size, fReaders.AllText(), s.stRow, mainRow + 1, s.stColumn, mainCol + 1});
        return;
    }
    // Lines of a table laid out as Braille text carry no paragraph-style announcement.
    const int firstItem = d.GetFirstParaItem(n);
    readStyleName = firstParaItem != firstItem;
    firstParaItem = firstItem;
    if (fReaders.CurrentLineHasTag(QStringLiteral("tvb_Table"))) {
        readStyleName = false;
    }
    QString line = fReaders.CurrentLine();
    if (readStyleName) {
        const QString styleName = fDescriptions.GetStyleInfo(n, 1);
        if (!styleName.isEmpty()) {
            line = SpokenFormat(QStringLiteral("%s %s"), {styleName, line});
        }
    }
    const QString tag = NewTagOf(d, n);
    if (tag == QLatin1String("BeginPic")) {
        line = s.stBeginBrailleGraphic + QLatin1Char(' ') + line;
    } else if (tag == QLatin1String("EndPic")) {
        line = s.stEndBrailleGraphic + QLatin1Char(' ') + line;
    }
    reading = TakePending() + line;
}

void TKeyReader::Speak(QString reading, TSelMark mark, const QString &fontInfo)
{
    if (reading.size() > 1) {
        const auto trimmed
            = [](QChar ch) { return ch == QLatin1Char(' ') || ch == QLatin1Char(','); };
        qsizetype from = 0;
        qsizetype to = reading.size();
        while (from < to && trimmed(reading.at(from))) {
            ++from;
        }
        while (to > from && trimmed(reading.at(to - 1))) {
            --to;
        }
        reading = reading.mid(from, to - from);
    }
    if (reading.isEmpty()) {
        return;
    }
    const TUIStrings &s = fHost.UIStrings();
    reading = Named(reading);
    if (!fontInfo.isEmpty()) {
        reading = fontInfo + QLatin1Char(' ') + reading;
    }
    if (mark == smUnselected) {
        reading += QLatin1Char(' ') + s.stUnselected;
    } else if (mark == smSelected) {
        reading += QLatin1Char(' ') + s.stSelected;
    }
    TRVInnerEditor *e = fEditor.TopLevelEditor();
    if (e) {
        const int page = fEditor.GetPageNo(e->Data(), e->CurItemNo(), e->OffsetInCurItem());
        if (page != caretPageNo) {
            reading = SpokenFormat(QStringLiteral("%s %d, %s"), {s.stPage, page, reading});
            caretPageNo = page;
        }
    }
    ScreenReader().SpeakText(reading);
}
