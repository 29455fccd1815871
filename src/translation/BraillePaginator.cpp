#include "translation/BraillePaginator.h"

#include "translation/BrailleText.h"

#include <QStringList>

namespace {

struct TPictureTag
{
    int Line; // within the block
    bool Begin;
    int GraphicRes;
};

// Takes the picture marks out of a block and says on which of its lines they stood.
QList<TPictureTag> TakePictureTags(QString &block)
{
    QList<TPictureTag> tags;
    for (qsizetype i = 0; i < block.size(); ++i) {
        const QChar c = block.at(i);
        if (c != BrailleMark::PictureBegin && c != BrailleMark::PictureEnd) {
            continue;
        }
        TPictureTag tag{int(block.left(i).count(BrailleMark::LineEnd)),
                        c == BrailleMark::PictureBegin, 0};
        qsizetype length = 1;
        if (tag.Begin && i + 1 < block.size() && block.at(i + 1).isDigit()) {
            tag.GraphicRes = block.at(i + 1).digitValue();
            length = 2;
        }
        block.remove(i, length);
        --i;
        tags.append(tag);
    }
    return tags;
}

} // namespace

TBraillePaginator::TBraillePaginator(const TPaginatorOptions &options,
                                     std::function<TPageHeadFoot(int)> headFoot,
                                     std::function<QString(const QString &)> convert)
    : fOptions(options)
    , fHeadFoot(std::move(headFoot))
    , fConvert(std::move(convert))
{}

bool TBraillePaginator::LastLineBlank() const
{
    return fLines.empty() || fLines.back().Text.trimmed().isEmpty();
}

void TBraillePaginator::TakeLines(int upTo, const std::function<void(TBrailleLine &)> &sink)
{
    const int count = std::min(upTo, LineCount() - 1) - fTaken;
    if (count <= 0) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        fTakenDisplayLines += fLines[i].DisplayLines;
        sink(fLines[i]);
    }
    fLines.erase(fLines.begin(), fLines.begin() + count);
    fTaken += count;
}

void TBraillePaginator::StartPage()
{
    ++fPage;
    fUsed = 0;
    fHeads = fHeadFoot ? fHeadFoot(fPage) : TPageHeadFoot();
    fHfLines = fHeads.HFLines;
    if (!fHeads.Header.isEmpty()) {
        AddBlock(fHeads.Header);
    }
}

void TBraillePaginator::BeginParagraph()
{
    if (fRemaining < 1) {
        StartPage();
    }
}

void TBraillePaginator::CloseFullPage()
{
    if (!fHeads.Footer.isEmpty()) {
        AddBlock(fHeads.Footer);
    }
    fNewPage = true;
}

void TBraillePaginator::PageBreakBefore()
{
    if (fRemaining < 1 || LineCount() == 0) {
        return;
    }
    AddBlock(RepeatString(BrailleMark::LineEnd, fRemaining));
    CloseFullPage();
    StartPage();
    fRemaining = RoomAfter(0);
}

bool TBraillePaginator::DropTopBlankLine()
{
    if (!fOptions.RemoveTopBlankLines || fUsed != 0) {
        return false;
    }
    fRemaining = RoomAfter(0);
    return true;
}

void TBraillePaginator::PlaceSegment(const QString &segment, bool keep, bool keepRows)
{
    QString rest = segment;
    while (!rest.isEmpty()) {
        QString block;
        const qsizetype mark = rest.indexOf(BrailleMark::RowLine);
        if (mark >= 0) {
            block = rest.left(mark);
            rest = rest.mid(mark + BrailleMark::RowLine.size());
            keep = keepRows;
        } else {
            block = rest;
            rest.clear();
        }
        const int n = CountBrailleLines(block);
        fRemaining = RoomAfter(n);
        if (fRemaining >= 0) {
            AddBlock(block);
            fUsed += n;
            if (fRemaining == 0) {
                CloseFullPage();
                if (!rest.isEmpty()) {
                    StartPage();
                }
            }
            continue;
        }
        // The block does not fit. A block kept together starts the next page, unless it
        // already stands at the top of one.
        if (keep && LineCount() > 0 && fUsed > 0) {
            AddBlock(RepeatString(BrailleMark::LineEnd, fOptions.LPP - fUsed - fHfLines));
            CloseFullPage();
            StartPage();
        }
        // Split it line by line over the pages.
        while (!block.isEmpty()) {
            const int limit = std::max(fOptions.LPP - (fUsed + fHfLines), 1);
            int counted = 0;
            qsizetype cut = block.size();
            for (qsizetype i = 0; i < block.size(); ++i) {
                const QChar c = block.at(i);
                if (c == QLatin1Char('\r') || c == BrailleMark::SoftLineStart) {
                    ++counted;
                }
                if (counted == limit || i >= block.size() - 2) {
                    cut = std::min(i + 2, block.size());
                    break;
                }
            }
            AddBlock(block.left(cut));
            block = block.mid(cut);
            fUsed += counted;
            if (block.isEmpty()) {
                if (fUsed + fHfLines >= fOptions.LPP) {
                    CloseFullPage();
                }
            } else {
                CloseFullPage();
                StartPage();
            }
        }
        // The next block (or paragraph) goes on after the lines just written.
        fRemaining = RoomAfter(0);
        if (fRemaining <= 0 && !rest.isEmpty()) {
            StartPage();
        }
    }
}

void TBraillePaginator::Finish()
{
    if (fPage == 0 || fNewPage || fHeads.Footer.isEmpty()) {
        return;
    }
    AddBlock(RepeatString(BrailleMark::LineEnd, fOptions.LPP - fUsed - fHfLines));
    QString footer = fHeads.Footer;
    if (footer.endsWith(BrailleMark::LineEnd)) {
        footer.chop(BrailleMark::LineEnd.size());
    }
    while (footer.endsWith(QLatin1Char(' '))) {
        footer.chop(1);
    }
    AddBlock(footer);
    fUsed = fOptions.LPP - fHfLines;
    fNewPage = true;
}

void TBraillePaginator::AddBlock(const QString &input)
{
    // The lines as the target shows them: soft line ends join the pieces of a paragraph.
    QStringList pieces = input.split(BrailleMark::LineEnd);
    if (input.endsWith(BrailleMark::LineEnd)) {
        pieces.removeLast();
    }
    if (pieces.isEmpty()) {
        return;
    }
    const std::size_t first = fLines.size();
    QString block = input;
    block.remove(BrailleMark::SoftLineEnd);
    const QList<TPictureTag> tags = TakePictureTags(block);

    const qsizetype mark = block.indexOf(BrailleMark::Caret);
    int caretPiece = -1;
    if (mark >= 0) {
        caretPiece = int(block.left(mark).count(BrailleMark::LineEnd));
        const qsizetype lineStart = block.lastIndexOf(BrailleMark::LineEnd, mark);
        fCaretLine = fTaken + int(first) + caretPiece;
        fCaretColumn = int(mark - (lineStart < 0 ? 0 : lineStart + 2)) + 1;
        if (fHiddenChar.isNull()) {
            block.remove(mark, 1);
        } else {
            block[mark] = fHiddenChar;
        }
    }
    if (fConvert) {
        block = fConvert(block);
    }
    QStringList lines = block.split(BrailleMark::LineEnd);
    if (block.endsWith(BrailleMark::LineEnd)) {
        lines.removeLast();
    }
    if (fNewPage) {
        fNewPage = false;
        if (fOptions.HardLines && fOptions.BrMode != bcmBRA && fOptions.BrMode != bcmBRL
            && !lines.isEmpty()) {
            lines[0].prepend(BrailleMark::FormFeed);
            if (caretPiece == 0) {
                ++fCaretColumn;
            }
        }
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        TBrailleLine line;
        line.Text = lines[i];
        if (i < pieces.size()) {
            const QString &piece = pieces[i];
            line.DisplayLines
                = std::max<int>(int(piece.count(BrailleMark::SoftLineEnd))
                                    + (piece.endsWith(BrailleMark::SoftLineEnd) ? 0 : 1),
                                1);
        }
        fLines.push_back(line);
    }
    for (const TPictureTag &tag : tags) {
        const std::size_t at = first + std::size_t(tag.Line);
        if (at >= fLines.size()) {
            continue;
        }
        TBrailleLine &line = fLines[at];
        const QString name = tag.Begin ? QStringLiteral("BeginPic") : QStringLiteral("EndPic");
        // A line holds one tag: a graphic of a single line goes untagged, as text, rather than
        // leave the embosser in graphics mode.
        line.NewTag = line.NewTag.isEmpty() ? name : QString();
        line.GraphicRes = tag.Begin ? tag.GraphicRes : line.GraphicRes;
    }
}
