#include "translation/BrailleToc.h"

#include "translation/BrailleConverter.h"

namespace {

const QString EntryTag = QStringLiteral("#tvbToc");
const QString AnchorName = QStringLiteral("tvbToc");

// Decimal digits only: a number written by the program, never a sign or spaces.
int ReadNumber(const QString &text)
{
    if (text.isEmpty() || text.size() > 9) {
        return -1;
    }
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return -1;
        }
    }
    return text.toInt();
}

QStringList LinesOf(const QString &block)
{
    QStringList lines = block.split(BrailleMark::LineEnd);
    if (block.endsWith(BrailleMark::LineEnd) || block.isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

} // namespace

QString UpdateTocPageText(const QString &text, const QString &pageBraille,
                          const QString &braillePrefix)
{
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab < 0) {
        return text;
    }
    const qsizetype p = braillePrefix.isEmpty() ? -1 : text.lastIndexOf(braillePrefix);
    if (p > tab) {
        return text.left(p) + braillePrefix + pageBraille;
    }
    return text.left(tab) + QLatin1Char('\t') + pageBraille;
}

int GetTocEntryNumber(const QString &tag)
{
    const qsizetype at = tag.indexOf(EntryTag);
    return at < 0 ? -1 : ReadNumber(tag.mid(at + EntryTag.size()));
}

int GetHeadingNumber(const QString &checkpointName)
{
    if (!checkpointName.startsWith(AnchorName) || checkpointName == u"tvbToc>") {
        return -1;
    }
    return ReadNumber(checkpointName.mid(AnchorName.size(), 10));
}

int GetTocEntryLevel(const QString &tag, const QString &newTag)
{
    return tag.startsWith(EntryTag) ? ReadNumber(newTag) : -1;
}

TTocItem &TTocList::Entry(int number)
{
    // Numbers run from 1 without gaps; a larger one is appended at the end.
    if (number > int(fItems.size())) {
        fItems.emplace_back();
        return fItems.back();
    }
    return fItems[std::size_t(number - 1)];
}

void TTocList::UpdateTocEntry(const QString &entryText, int number, int level,
                              const TTocPageTranslator &translate, const QString &braillePrefix)
{
    if (number < 1) {
        return;
    }
    const bool known = number <= int(fItems.size());
    TTocItem &item = Entry(number);
    item.Text = entryText;
    item.Level = level;
    if (known && item.BraillePageNumber > 0) {
        item.Text = UpdateTocPageText(item.Text, translate(item.BraillePageNumber), braillePrefix);
    }
}

void TTocList::SetHeadingPage(int page, int number, const TTocPageTranslator &translate,
                              const QString &braillePrefix)
{
    if (number < 1) {
        return;
    }
    TTocItem &item = Entry(number);
    item.BraillePageNumber = page;
    item.Text = UpdateTocPageText(item.Text, translate(page), braillePrefix);
}

int TocEntryWidth(int cpl, const TTOCOptions &options)
{
    return options.ShowPrintNumberInBraille ? cpl - 12
                                            : cpl - int(options.RightSubtitle.size()) - 1;
}

QString LayoutTocEntry(const TTocLayoutContext &context, const QString &text, int level)
{
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab < 0) {
        // Without page numbers: a plain line of the entry's indentation, so that it is
        // counted like every other line.
        TParaStyle plain;
        plain.ListStyle = -1;
        plain.FirstLine = level > 0 ? (level - 1) * context.Wrap.TocListIndent : 0;
        plain.LeftIndent = plain.FirstLine;
        plain.RightIndent = context.Wrap.TocRightIndent;
        return WrapBrailleText(context.Wrap, plain, baLeft, -1, text, context.CPL,
                               BrailleMark::LineEnd)
               + BrailleMark::LineEnd;
    }
    return WrapBrailleText(context.Wrap, context.Style, context.Alignment, level + 100,
                           text.left(tab + 1), context.EntryWidth, BrailleMark::LineEnd)
           + text.mid(tab + 1) + BrailleMark::LineEnd;
}

QStringList BuildTocLines(const TTocLayoutContext &context, TTocList &entries, int startPage,
                          int startLine, int addedPages)
{
    const int lpp = std::max(context.LPP, 1);
    const int before = startLine - 1;
    int page = startPage;
    TPageHeadFoot heads = context.HeadFoot ? context.HeadFoot(page) : TPageHeadFoot();
    QStringList result;
    if (startLine == 1 && !heads.Header.isEmpty()) {
        result = LinesOf(heads.Header);
    }
    int lastBreak = 0;
    for (TTocItem &entry : entries.Items()) {
        int p = entry.BraillePageNumber;
        if (p > startPage) {
            p += addedPages;
        }
        entry.Text = UpdateTocPageText(entry.Text, context.Translate(p), context.BraillePrefix);
        if (!entry.Text.isEmpty()) {
            result += LinesOf(LayoutTocEntry(context, entry.Text, entry.Level));
        }
        const int v = before + int(result.size());
        const int q = v / lpp;
        const int r = q * lpp - before;
        if (q > 0 && r != lastBreak) {
            lastBreak = r;
            const QStringList footer = LinesOf(heads.Footer);
            int at = std::max(r - int(footer.size()), 0);
            for (const QString &line : footer) {
                result.insert(std::min(at++, int(result.size())), line);
            }
            ++page;
            heads = context.HeadFoot ? context.HeadFoot(page) : TPageHeadFoot();
            at = std::min(r, int(result.size()));
            for (const QString &line : LinesOf(heads.Header)) {
                result.insert(at++, line);
            }
        }
    }
    if (context.HardLines) {
        for (int i = lpp - startLine + 1; i < result.size(); i += lpp) {
            if (i >= 0) {
                result[i].prepend(BrailleMark::FormFeed);
            }
        }
    }
    return result;
}
