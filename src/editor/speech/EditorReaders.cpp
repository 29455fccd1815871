#include "editor/speech/EditorReaders.h"

#include "editor/speech/ReaderHost.h"
#include "editor/speech/SpokenDescriptions.h"
#include "editor/speech/UIStrings.h"
#include "editor/tabs/EditorDocument.h"
#include "editor/tabs/KeyboardShortcut.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "platform/richview/view/RVPageLayout.h"
#include "platform/richview/view/SRichViewEdit.h"
#include "translation/QtgGraphic.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

// Blanks and control characters off both ends.
QString TrimSpoken(const QString &s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to
           && (s.at(from) == QLatin1Char(' ') || s.at(from).category() == QChar::Other_Control)) {
        ++from;
    }
    while (
        to > from
        && (s.at(to - 1) == QLatin1Char(' ') || s.at(to - 1).category() == QChar::Other_Control)) {
        --to;
    }
    return s.mid(from, to - from);
}

} // namespace

TRVInnerEditor *TEditorReaders::E() const
{
    return fEditor.TopLevelEditor();
}

TRVData TEditorReaders::D() const
{
    TRVInnerEditor *editor = E();
    return editor ? editor->Data() : TRVData();
}

bool TEditorReaders::IsText(const TRVData &d, int itemNo) const
{
    return itemNo >= 0 && itemNo < d.ItemCount() && d.GetItemStyle(itemNo) >= 0;
}

bool TEditorReaders::IsLink(const TRVData &d, int itemNo) const
{
    return itemNo >= 0 && itemNo < d.ItemCount() && fEditor.IsHyperlink(d, itemNo);
}

bool TEditorReaders::IsHyperLinkItem(int itemNo) const
{
    return IsLink(D(), itemNo);
}

bool TEditorReaders::IsDelimiter(QChar ch) const
{
    return IsWordDelimiter(fHost.DocType(), ch);
}

bool TEditorReaders::IsEndOfSentencePunctuation(QChar ch)
{
    static constexpr char16_t single[]
        = {0x0021, 0x002E, 0x003F, 0x0589, 0x061F, 0x06D4, 0x07F9, 0x0964, 0x0965, 0x104A, 0x104B,
           0x1362, 0x1367, 0x1368, 0x166E, 0x1803, 0x1809, 0x1944, 0x1945, 0x1B5A, 0x1B5B, 0x1B5E,
           0x1B5F, 0x1C3B, 0x1C3C, 0x1C7E, 0x1C7F, 0x203C, 0x203D, 0x2E2E, 0x3002, 0xA4FF, 0xA60E,
           0xA60F, 0xA6F3, 0xA6F7, 0xA876, 0xA877, 0xA8CE, 0xA8CF, 0xA92F, 0xA9C8, 0xA9C9, 0xAAF0,
           0xAAF1, 0xABEB, 0xFE52, 0xFE56, 0xFE57, 0xFF01, 0xFF0E, 0xFF1F, 0xFF61};
    static constexpr std::pair<char16_t, char16_t> ranges[]
        = {{0x0700, 0x0702}, {0x1AA8, 0x1AAB}, {0x2047, 0x2049}, {0xAA5D, 0xAA5F}};
    const char16_t c = ch.unicode();
    if (std::find(std::begin(single), std::end(single), c) != std::end(single)) {
        return true;
    }
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [c](const auto &r) { return c >= r.first && c <= r.second; });
}

bool TEditorReaders::IsSpace(QChar ch)
{
    return ch.isSpace() || ch.unicode() == 0;
}

// ----- characters

QString TEditorReaders::CharAt(int direction) const
{
    TRVInnerEditor *editor = E();
    const TRVData d = D();
    if (!editor || !d.IsValid() || d.ItemCount() == 0) {
        return {};
    }
    int n = editor->CurItemNo();
    const int o = editor->OffsetInCurItem();
    if (d.GetItemStyle(n) == rvsTable) {
        return {};
    }
    if (direction == 0 && n == 0 && o <= d.GetOffsBeforeItem(0)) {
        return {}; // nothing stands before the first place
    }
    int a = o + direction;
    const int last = d.ItemCount() - 1;
    if (a > d.GetOffsAfterItem(n)) {
        if (n == last) {
            return QString(QChar(LineEndMarker));
        }
        int k = n + 1;
        for (; k <= last; ++k) {
            if (d.IsFromNewLine(k)) {
                return QString(QChar(LineEndMarker));
            }
            if (!IsText(d, k) && d.IsItemHidden(k)) {
                continue;
            }
            break;
        }
        if (k > last) {
            return QString(QChar(LineEndMarker));
        }
        n = k;
        a = d.GetOffsBeforeItem(k);
    } else if (a - 1 < d.GetOffsBeforeItem(n) && n > 0) {
        return QString(QChar(LineEndMarker));
    }
    a = std::max(a - 1, 1);
    if (IsText(d, n)) {
        const QString text = d.GetItemText(n);
        const int index = a - 1;
        if (index >= text.size()) {
            return {};
        }
        // One user-perceived character: a surrogate pair, or a base with its combining marks.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        finder.setPosition(index);
        const qsizetype end = finder.toNextBoundary();
        return text.mid(index, end > index ? end - index : 1);
    }
    const int style = d.GetItemStyle(n);
    if (style == rvsPageNumber || style == rvsPageCount) {
        const std::unique_ptr<TCustomRVItemInfo> item = d.GetItem(n);
        if (const auto *field = dynamic_cast<const TRVPageNumberItemInfo *>(item.get())) {
            return field->GetTextForPrinting(fEditor.CurrentPage(), fEditor.PageCount());
        }
    }
    if (style == rvsSequence) {
        const std::unique_ptr<TCustomRVItemInfo> item = d.GetItem(n);
        if (const auto *seq = dynamic_cast<const TRVSeqItemInfo *>(item.get())) {
            return seq->GetDisplayString(d.GetSeqNumber(n));
        }
    }
    return {};
}

QString TEditorReaders::CurrentChar() const
{
    const QString result = CharAt(1);
    return result.isEmpty() ? QString(QChar(ObjectMarker)) : result;
}

QChar TEditorReaders::PriorChar() const
{
    const QString result = CharAt(0);
    return result.isEmpty() ? QChar(ObjectMarker) : result.at(0);
}

// ----- words

QString TEditorReaders::GetCurrentWordItemNo(int &itemNo1, int &itemNo2, int &offs1,
                                             int &offs2) const
{
    itemNo1 = itemNo2 = offs1 = offs2 = -1;
    TRVInnerEditor *editor = E();
    const TRVData d = D();
    if (!editor || !d.IsValid() || d.ItemCount() == 0) {
        return {};
    }
    int c = editor->CurItemNo();
    int p = editor->OffsetInCurItem();
    const int last = d.ItemCount() - 1;
    if (!IsText(d, c) && p == 0) {
        return QString(QChar(ObjectMarker));
    }
    if (p >= d.GetOffsAfterItem(c)) {
        if (c == last) {
            itemNo2 = c;
            offs2 = p;
            return QString(QChar(LineEndMarker));
        }
        int k = c + 1;
        if (d.IsFromNewLine(k)) {
            itemNo2 = k;
            offs2 = p;
            return QString(QChar(LineEndMarker));
        }
        while (k < last && d.IsItemHidden(k)) {
            ++k;
        }
        c = k;
        p = d.GetOffsBeforeItem(k);
        if (!IsText(d, c)) {
            return QString(QChar(ObjectMarker));
        }
    }
    const int startItem = c;
    const int startOffs = p;
    // Right part, from the caret on.
    QString right;
    int item = c;
    int pos = p;
    for (;;) {
        const QString text = d.GetItemText(item);
        while (pos - 1 < text.size() && !IsDelimiter(text.at(pos - 1))) {
            right += text.at(pos - 1);
            ++pos;
        }
        const int next = item + 1;
        if (pos - 1 >= text.size() && !IsLink(d, item) && next <= last && !d.IsFromNewLine(next)
            && IsText(d, next) && !IsLink(d, next)) {
            item = next;
            pos = d.GetOffsBeforeItem(next);
            continue;
        }
        break;
    }
    itemNo2 = item;
    offs2 = pos;
    if (right.isEmpty()) {
        // The caret stands before a delimiter: a blank is read as such, anything else not.
        const QString text = d.GetItemText(startItem);
        const bool blank
            = startOffs - 1 < text.size() && text.at(startOffs - 1) == QLatin1Char(' ');
        return blank ? QStringLiteral(" ") : QString();
    }
    // Left part, before the caret.
    QString left;
    item = startItem;
    pos = startOffs;
    if (!IsLink(d, startItem)) {
        for (;;) {
            const QString text = d.GetItemText(item);
            while (pos >= 2 && !IsDelimiter(text.at(pos - 2))) {
                left.prepend(text.at(pos - 2));
                --pos;
            }
            const int prev = item - 1;
            if (pos < 2 && !d.IsFromNewLine(item) && prev >= 0 && IsText(d, prev)
                && !IsLink(d, prev)) {
                item = prev;
                pos = d.GetOffsAfterItem(prev);
                continue;
            }
            break;
        }
    }
    itemNo1 = item;
    offs1 = pos;
    return left + right;
}

QString TEditorReaders::CurrentWord() const
{
    int i1 = -1;
    int i2 = -1;
    int o1 = -1;
    int o2 = -1;
    return GetCurrentWordItemNo(i1, i2, o1, o2);
}

QString TEditorReaders::PriorWord() const
{
    TRVInnerEditor *editor = E();
    const TRVData d = D();
    if (!editor || !d.IsValid() || d.ItemCount() == 0) {
        return {};
    }
    int item = editor->CurItemNo();
    int pos = editor->OffsetInCurItem();
    if (!IsText(d, item)) {
        return QString(QChar(ObjectMarker));
    }
    QString text = d.GetItemText(item);
    if (text.isEmpty()) {
        return QString(QChar(LineEndMarker));
    }
    const auto isWordChar = [this](QChar ch) { return !IsDelimiter(ch); };
    // The character after the caret, across into the next run of the same line.
    QChar after(QLatin1Char(' '));
    if (pos - 1 < text.size()) {
        after = text.at(pos - 1);
    } else if (item + 1 < d.ItemCount() && IsText(d, item + 1) && !d.IsFromNewLine(item + 1)
               && !IsLink(d, item) && !IsLink(d, item + 1)) {
        const QString next = d.GetItemText(item + 1);
        if (!next.isEmpty()) {
            after = next.at(0);
        }
    }
    // Inside a word: back to its start first.
    if (pos >= 2 && isWordChar(text.at(pos - 2)) && isWordChar(after)) {
        for (;;) {
            while (pos >= 2 && isWordChar(text.at(pos - 2))) {
                --pos;
            }
            if (pos >= 2 || d.IsFromNewLine(item)) {
                break;
            }
            int prev = item - 1;
            while (prev > 0 && d.IsItemHidden(prev)) {
                --prev;
            }
            if (prev < 0) {
                break;
            }
            if (!IsText(d, prev)) {
                return QString(QChar(ObjectMarker));
            }
            item = prev;
            text = d.GetItemText(item);
            pos = d.GetOffsAfterItem(item);
        }
    }
    // Back over the delimiters.
    for (;;) {
        while (pos >= 2 && !isWordChar(text.at(pos - 2))) {
            --pos;
        }
        if (pos >= 2) {
            break;
        }
        if (d.IsFromNewLine(item) || item == 0) {
            return QString(QChar(LineEndMarker));
        }
        const int prev = item - 1;
        if (IsLink(d, prev)) {
            return QStringLiteral(" ");
        }
        if (!IsText(d, prev)) {
            return QString(QChar(ObjectMarker));
        }
        item = prev;
        text = d.GetItemText(item);
        pos = d.GetOffsAfterItem(item);
    }
    // The word that ends here.
    QString word;
    for (;;) {
        while (pos >= 2 && isWordChar(text.at(pos - 2))) {
            word.prepend(text.at(pos - 2));
            --pos;
        }
        const int prev = item - 1;
        if (pos < 2 && !d.IsFromNewLine(item) && prev >= 0 && IsText(d, prev) && !IsLink(d, prev)
            && !IsLink(d, item)) {
            item = prev;
            text = d.GetItemText(item);
            pos = d.GetOffsAfterItem(item);
            continue;
        }
        break;
    }
    return word;
}

// ----- item texts

QString TEditorReaders::MarkMisspellings(const TRVData &d, int itemNo, int from, int to) const
{
    const QString text = d.GetItemText(itemNo);
    from = std::max(from, 1);
    to = std::min(to, int(text.size()) + 1);
    if (to <= from) {
        return {};
    }
    if (!fEditor.SpellChecker()) {
        return text.mid(from - 1, to - from);
    }
    QString out;
    for (int k = from; k < to; ++k) {
        int wordOffset = 0;
        int wordLength = 0;
        if (fEditor.GetMisspelling(d, itemNo, k, wordOffset, wordLength)
            && (wordOffset == k || k == from)) {
            out += fHost.UIStrings().stMisspelled + QLatin1Char(' ');
        }
        out += text.at(k - 1);
    }
    return out;
}

QString TEditorReaders::ItemPart(const TRVData &d, int itemNo, int from, int to,
                                 bool describe) const
{
    if (IsText(d, itemNo)) {
        return MarkMisspellings(d, itemNo, from, to);
    }
    return describe ? fDescriptions.DescribeObject(d, itemNo, TSpokenDescriptions::dmShort)
                    : QString();
}

// ----- lines

void TEditorReaders::GetCurrentLineItemNo(int &itemNo1, int &itemNo2, int &offs1, int &offs2) const
{
    itemNo1 = itemNo2 = offs1 = offs2 = -1;
    TRVInnerEditor *editor = E();
    const TRVData d = D();
    if (!editor || !d.IsValid() || d.ItemCount() == 0 || !fEditor.Layout()) {
        return;
    }
    const QList<TRVDrawItem> line
        = fEditor.Layout()->LineDrawItems(d, editor->CurItemNo(), editor->OffsetInCurItem());
    if (line.isEmpty()) {
        return;
    }
    itemNo1 = line.first().ItemNo;
    offs1 = line.first().Offset;
    itemNo2 = line.last().ItemNo;
    offs2 = line.last().Offset + line.last().Length;
}

QString TEditorReaders::CurrentLine() const
{
    TRVInnerEditor *editor = E();
    const TRVData d = D();
    if (!editor || !d.IsValid() || d.ItemCount() == 0 || !fEditor.Layout()) {
        return fHost.UIStrings().stNewLine;
    }
    const QList<TRVDrawItem> line
        = fEditor.Layout()->LineDrawItems(d, editor->CurItemNo(), editor->OffsetInCurItem());
    QString result;
    for (const TRVDrawItem &piece : line) {
        if (!IsText(d, piece.ItemNo)) {
            result += fDescriptions.DescribeObject(d, piece.ItemNo, TSpokenDescriptions::dmShort);
            continue;
        }
        QString part = MarkMisspellings(d, piece.ItemNo, piece.Offset, piece.Offset + piece.Length);
        if (IsLink(d, piece.ItemNo)) {
            part = fHost.UIStrings().stBeginLink + QLatin1Char(' ') + part;
        }
        result += part;
    }
    result = TrimSpoken(result);
    return result.isEmpty() ? fHost.UIStrings().stNewLine : result;
}

bool TEditorReaders::CurrentLineHasTag(const QString &tag) const
{
    TRVInnerEditor *editor = E();
    const TRVData d = D();
    if (!editor || !d.IsValid() || d.ItemCount() == 0 || !fEditor.Layout()) {
        return false;
    }
    const QList<TRVDrawItem> line
        = fEditor.Layout()->LineDrawItems(d, editor->CurItemNo(), editor->OffsetInCurItem());
    return std::any_of(line.begin(), line.end(),
                       [&](const TRVDrawItem &piece) { return d.GetItemTag(piece.ItemNo) == tag; });
}

QString TEditorReaders::GetLineTextAt(const TRVData &rvd, int itemNo, int offset, int &nextItemNo,
                                      int &nextOffset) const
{
    nextItemNo = -1;
    nextOffset = -1;
    if (!rvd.IsValid() || itemNo < 0 || itemNo >= rvd.ItemCount() || !fEditor.Layout()) {
        return {};
    }
    const QList<TRVDrawItem> line = fEditor.Layout()->LineDrawItems(rvd, itemNo, offset);
    QString result;
    for (const TRVDrawItem &piece : line) {
        const int style = rvd.GetItemStyle(piece.ItemNo);
        if (style >= 0) {
            result += rvd.GetItemText(piece.ItemNo).mid(piece.Offset - 1, piece.Length);
            continue;
        }
        const std::unique_ptr<TCustomRVItemInfo> item = rvd.GetItem(piece.ItemNo);
        switch (style) {
        case rvsTab:
            result += QChar(0x0009);
            break;
        case rvsListMarker:
            result += rvd.GetMarkerText(piece.ItemNo);
            break;
        case rvsTactileGraphic:
            if (const auto *graphic = dynamic_cast<const TTVBGraphicItemInfo *>(item.get())) {
                TQtgGraphic qtg;
                qtg.SetPicRes(GraphicResPixels[std::clamp(graphic->GraphicRes, 0, 2)]);
                qtg.SetUnicode(fHost.BrailleUnicode());
                result += qtg.BitmapToString(graphic->Image);
            }
            break;
        case rvsPageNumber:
            result += QStringLiteral("<pg>");
            break;
        case rvsPageCount:
            if (const auto *field = dynamic_cast<const TRVPageNumberItemInfo *>(item.get())) {
                result += field->Text;
            }
            break;
        case rvsMusic:
            if (const auto *label = dynamic_cast<const TRVLabelItemInfo *>(item.get())) {
                result += label->Text;
            }
            break;
        default:
            break;
        }
    }
    if (line.isEmpty()) {
        return result;
    }
    const TRVDrawItem &lastPiece = line.last();
    nextItemNo = lastPiece.ItemNo;
    nextOffset = lastPiece.Offset + lastPiece.Length + 1;
    if (nextOffset > rvd.GetOffsAfterItem(nextItemNo)) {
        nextOffset = 1;
        nextItemNo += 1;
    }
    return result;
}

// ----- sentences

QString TEditorReaders::CurrentSentence() const
{
    TRVInnerEditor *editor = E();
    const TRVData d = D();
    if (!editor || !d.IsValid() || d.ItemCount() == 0) {
        return fHost.UIStrings().stNewLine;
    }
    const int c = editor->CurItemNo();
    const int p = editor->OffsetInCurItem();
    const int last = d.ItemCount() - 1;
    // Forward, from the caret up to the sentence's end.
    QString forward;
    for (int item = c; item <= last; ++item) {
        if (item != c && d.IsParaStart(item)) {
            break;
        }
        if (!IsText(d, item)) {
            if (item != c || p == 0) {
                forward += fDescriptions.DescribeObject(d, item, TSpokenDescriptions::dmShort);
            }
            continue;
        }
        const QString text = d.GetItemText(item);
        if (text.isEmpty()) {
            break;
        }
        const int from = item == c ? p : 1;
        int to = from;
        while (to - 1 < text.size() && !IsEndOfSentencePunctuation(text.at(to - 1))) {
            ++to;
        }
        forward += MarkMisspellings(d, item, from, to);
        if (to - 1 < text.size()) {
            break;
        }
    }
    // Backward, from the character after the caret towards the sentence's start.
    QString backward;
    const bool atEnd = IsText(d, c) && p - 1 < d.GetItemText(c).size()
                       && IsEndOfSentencePunctuation(d.GetItemText(c).at(p - 1));
    if (!atEnd) {
        for (int item = c; item >= 0; --item) {
            if (!IsText(d, item)) {
                if (item != c) {
                    backward.prepend(
                        fDescriptions.DescribeObject(d, item, TSpokenDescriptions::dmShort));
                }
                if (d.IsParaStart(item)) {
                    break;
                }
                continue;
            }
            const QString text = d.GetItemText(item);
            if (text.isEmpty()) {
                break;
            }
            const int to = item == c ? p : int(text.size()) + 1;
            int from = to;
            while (from >= 2 && !IsEndOfSentencePunctuation(text.at(from - 2))) {
                --from;
            }
            backward.prepend(MarkMisspellings(d, item, from, to));
            if (from >= 2 || d.IsParaStart(item)) {
                break;
            }
        }
    }
    const QString sentence = backward + forward;
    return sentence.isEmpty() ? fHost.UIStrings().stNewLine : sentence;
}

bool TEditorReaders::NextSentence()
{
    TRVInnerEditor *editor = E();
    const TRVData d = D();
    if (!editor || !d.IsValid() || d.ItemCount() == 0) {
        return false;
    }
    const int c = editor->CurItemNo();
    const int p = editor->OffsetInCurItem();
    bool boundary = false;
    for (int item = c; item < d.ItemCount(); ++item) {
        if (item != c && d.IsParaStart(item)) {
            boundary = true;
        }
        if (!IsText(d, item)) {
            continue;
        }
        const QString text = d.GetItemText(item);
        for (int index = item == c ? p - 1 : 0; index < text.size(); ++index) {
            const QChar ch = text.at(index);
            if (IsEndOfSentencePunctuation(ch)) {
                boundary = true;
            } else if (boundary && !IsDelimiter(ch)) {
                editor->SetCaret(item, index + 1);
                return true;
            }
        }
        if (boundary && text.isEmpty()) {
            editor->SetCaret(item, d.GetOffsBeforeItem(item));
            return true;
        }
    }
    GoBottom();
    return false;
}

bool TEditorReaders::PriorSentence()
{
    TRVInnerEditor *editor = E();
    const TRVData d = D();
    if (!editor || !d.IsValid() || d.ItemCount() == 0) {
        return false;
    }
    const int c = editor->CurItemNo();
    const int p = editor->OffsetInCurItem();
    int boundaries = 0;
    TRVItemPos start{c, p};
    for (int item = c; item >= 0; --item) {
        if (!IsText(d, item)) {
            continue;
        }
        const QString text = d.GetItemText(item);
        if (text.isEmpty() && ++boundaries == 2) {
            editor->SetCaret(start.ItemNo, start.Offset);
            return true;
        }
        const int first = item == c ? std::min(p - 1, int(text.size()) - 1) : int(text.size()) - 1;
        for (int index = first; index >= 0; --index) {
            const QChar ch = text.at(index);
            if (IsEndOfSentencePunctuation(ch)) {
                if (++boundaries == 2) {
                    editor->SetCaret(start.ItemNo, start.Offset);
                    return true;
                }
            } else if (!IsSpace(ch)) {
                start = {item, index + 1};
            }
        }
        if (d.IsParaStart(item) && ++boundaries == 2) {
            editor->SetCaret(start.ItemNo, start.Offset);
            return true;
        }
    }
    GoTop();
    return false;
}

// ----- paragraphs

QString TEditorReaders::CurrentParaText() const
{
    TRVInnerEditor *editor = E();
    const TRVData d = D();
    if (!editor || !d.IsValid() || d.ItemCount() == 0) {
        return fHost.UIStrings().stNewLine;
    }
    int si = 0;
    int so = 0;
    int ei = 0;
    int eo = 0;
    editor->GetSelectionBounds(si, so, ei, eo, true);
    const int first = d.GetFirstParaItem(si);
    const int last = d.GetLastParaItem(ei);
    QString result;
    for (int item = first; item <= last; ++item) {
        if (item != first && d.IsFromNewLine(item)) {
            result += QStringLiteral("\r\n");
        }
        result += ItemPart(d, item, 1, d.GetOffsAfterItem(item), true);
    }
    return result.isEmpty() ? fHost.UIStrings().stNewLine : result;
}

QString TEditorReaders::GetParaTextByItemNo(int itemNo, int &nextItemNo, bool includeObj) const
{
    const TRVData d = D();
    nextItemNo = -1;
    if (!d.IsValid() || itemNo < 0 || itemNo >= d.ItemCount()) {
        return fHost.UIStrings().stNewLine;
    }
    const int first = d.GetFirstParaItem(itemNo);
    const int last = d.GetLastParaItem(itemNo);
    QString result;
    for (int item = first; item <= last; ++item) {
        if (IsText(d, item)) {
            result += d.GetItemText(item);
        } else if (includeObj) {
            result += fDescriptions.DescribeObject(d, item, TSpokenDescriptions::dmShort);
        }
    }
    nextItemNo = last + 1;
    return result.isEmpty() ? fHost.UIStrings().stNewLine : result;
}

bool TEditorReaders::NextParagraph()
{
    TRVInnerEditor *editor = E();
    const TRVData d = D();
    if (!editor || !d.IsValid()) {
        return false;
    }
    for (int item = editor->CurItemNo() + 1; item < d.ItemCount(); ++item) {
        if (d.IsParaStart(item)) {
            editor->SetCaret(item, d.GetOffsBeforeItem(item));
            return true;
        }
    }
    return false;
}

bool TEditorReaders::PriorParagraph()
{
    TRVInnerEditor *editor = E();
    const TRVData d = D();
    if (!editor || !d.IsValid()) {
        return false;
    }
    int starts = 0;
    for (int item = editor->CurItemNo(); item >= 0; --item) {
        if (d.IsParaStart(item) && ++starts == 2) {
            editor->SetCaret(item, d.GetOffsBeforeItem(item));
            return true;
        }
    }
    return false;
}

void TEditorReaders::GoTop()
{
    if (TRVInnerEditor *editor = E()) {
        editor->GoTop();
    }
}

void TEditorReaders::GoBottom()
{
    if (TRVInnerEditor *editor = E()) {
        editor->GoBottom();
    }
}

// ----- selection and ranges

QString TEditorReaders::ReadRange(const TRVData &d, int item1, int offs1, int item2, int offs2,
                                  bool lineBreaks, bool describeEnds) const
{
    if (item1 == item2) {
        if (IsText(d, item1)) {
            return MarkMisspellings(d, item1, offs1, offs2);
        }
        return (describeEnds || (offs1 == 0 && offs2 >= 1)) ? ItemPart(d, item1, 0, 1, true)
                                                            : QString();
    }
    QString result;
    for (int item = item1; item <= item2; ++item) {
        if (lineBreaks && item != item1 && d.IsParaStart(item)) {
            result += QStringLiteral("\r\n");
        }
        if (IsText(d, item)) {
            const int from = item == item1 ? offs1 : 1;
            const int to = item == item2 ? offs2 : d.GetOffsAfterItem(item);
            result += MarkMisspellings(d, item, from, to);
            continue;
        }
        const bool whole = (item != item1 || offs1 == 0) && (item != item2 || offs2 >= 1);
        if (describeEnds || whole) {
            result += ItemPart(d, item, 0, 1, true);
        }
    }
    return result;
}

QString TEditorReaders::SelectionText() const
{
    TRVInnerEditor *editor = E();
    const TRVData d = D();
    if (!editor || !d.IsValid() || d.ItemCount() == 0) {
        return fHost.UIStrings().stNewLine;
    }
    int si = 0;
    int so = 0;
    int ei = 0;
    int eo = 0;
    editor->GetSelectionBounds(si, so, ei, eo, true);
    QString result;
    if (d.GetItemStyle(si) == rvsTable) {
        if (fSelectedCells) {
            for (const QString &entry : *fSelectedCells) {
                result += entry.mid(entry.indexOf(QLatin1Char('=')) + 1) + QStringLiteral(". ");
            }
        }
    } else {
        result = ReadRange(d, si, so, ei, eo, true, false);
    }
    return result.isEmpty() ? fHost.UIStrings().stNewLine : result;
}

QString TEditorReaders::GetTextRange(int itemNo1, int offset1, int itemNo2, int offset2) const
{
    const TRVData d = D();
    if (!d.IsValid() || d.ItemCount() == 0) {
        return {};
    }
    if (itemNo1 > itemNo2 || (itemNo1 == itemNo2 && offset1 > offset2)) {
        std::swap(itemNo1, itemNo2);
        std::swap(offset1, offset2);
    }
    itemNo1 = std::clamp(itemNo1, 0, d.ItemCount() - 1);
    itemNo2 = std::clamp(itemNo2, 0, d.ItemCount() - 1);
    return ReadRange(d, itemNo1, offset1, itemNo2, offset2, false, true);
}

QString TEditorReaders::AllText() const
{
    const TRVData d = D();
    if (!d.IsValid() || d.ItemCount() == 0) {
        return {};
    }
    QString result;
    for (int item = 0; item < d.ItemCount(); ++item) {
        if (item > 0 && d.IsParaStart(item)) {
            result += QStringLiteral("\r\n");
        }
        result += ItemPart(d, item, 1, d.GetOffsAfterItem(item), true);
    }
    return TrimSpoken(result).isEmpty() ? fHost.UIStrings().stNewLine : result;
}

// ----- checkpoints

void TEditorReaders::EnumCheckpoints(const TRVData &rvData, QList<TReaderCheckpoint> &cpList) const
{
    for (int item = 0; item < rvData.ItemCount(); ++item) {
        if (rvData.GetItemStyle(item) == rvsTable) {
            const TRVTable table = rvData.GetTable(item);
            for (int r = 0; r < table.RowCount(); ++r) {
                for (int c = 0; c < table.ColCount(); ++c) {
                    if (table.HasCell(r, c)) {
                        EnumCheckpoints(table.Cell(r, c), cpList);
                    }
                }
            }
            continue;
        }
        if (const std::optional<TRVCheckpointInfo> cp = rvData.GetItemCheckpoint(item)) {
            cpList.append({cp->Name, rvData, item, *cp});
        }
    }
}
