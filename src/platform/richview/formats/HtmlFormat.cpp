#include "platform/richview/formats/HtmlFormat.h"

#include "platform/richview/formats/RVHtmlFile.h"
#include "platform/richview/formats/internal/Css.h"
#include "platform/richview/formats/internal/PropSet.h"
#include "platform/richview/model/RVData.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/RVHistory.h"
#include "platform/richview/model/TVBItemInfo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

// ----- template class names

QString StyleTemplateClassName(const QString &name)
{
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar ch = name.at(i);
        const bool plain = (ch.unicode() < 128 && ch.isLetterOrNumber()) || ch == u'-';
        // A class name may not start with a digit or a hyphen.
        if (plain && !(out.isEmpty() && !ch.isLetter())) {
            out += ch;
            continue;
        }
        if (ch == u' ') {
            // "_" alone is a blank unless four hex digits follow, which would read as a code.
            const QString next = name.mid(i + 1, 4);
            static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{4}"));
            if (!hex.match(next).hasMatch() && !out.isEmpty()) {
                out += u'_';
                continue;
            }
        }
        out += QStringLiteral("_%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out;
}

QString StyleTemplateNameOfClass(const QString &className)
{
    QString out;
    for (qsizetype i = 0; i < className.size(); ++i) {
        const QChar ch = className.at(i);
        if (ch != u'_') {
            out += ch;
            continue;
        }
        bool ok = false;
        const uint code = className.mid(i + 1, 4).toUInt(&ok, 16);
        if (ok && className.mid(i + 1, 4).size() == 4) {
            out += QChar(char16_t(code));
            i += 4;
        } else {
            out += u' ';
        }
    }
    return out;
}

namespace {

// ----- writing

const std::uint64_t kAllText = (PropertyBit(rvfiBackColor) << 1) - 1;
const std::uint64_t kAllPara = (PropertyBit(rvpiBackground_Color) << 1) - 1;

class THtmlExport
{
public:
    THtmlExport(TRVDocument &doc, const QString &title,
                std::function<void(qint64, qint64)> progress)
        : fDoc(doc)
        , fTitle(title)
        , fProgress(std::move(progress))
    {}

    QByteArray Run();

private:
    QString TemplateClass(int templateId, bool text) const;
    QString TextClass(int styleNo) const;
    QString ParaClass(int paraNo) const;
    void WriteBlocks(QString &out, TRVData data, bool body);
    void WriteParagraph(QString &out, TRVData data, int first, int last);
    void WriteItem(QString &out, TRVData data, int itemNo);
    void WriteTable(QString &out, const TRVTable &table);
    void CloseLists(QString &out, int level);

    struct TOpenList
    {
        int ListNo;
        int Level;
        bool Numbered;
    };

    TRVDocument &fDoc;
    QString fTitle;
    std::function<void(qint64, qint64)> fProgress;
    std::vector<TOpenList> fLists;
};

QString THtmlExport::TemplateClass(int templateId, bool text) const
{
    const TRVStyleTemplate *t = fDoc.Style().StyleTemplates.FindById(templateId);
    if (!t || (t->Kind == rvstkText) != text) {
        return {};
    }
    return StyleTemplateClassName(t->Name);
}

QString THtmlExport::TextClass(int styleNo) const
{
    QString classes = QStringLiteral("rvts%1").arg(styleNo);
    const QString templ = TemplateClass(fDoc.Style().TextStyle(styleNo).StyleTemplateId, true);
    if (!templ.isEmpty()) {
        classes += u' ' + templ;
    }
    return classes;
}

QString THtmlExport::ParaClass(int paraNo) const
{
    QString classes = QStringLiteral("rvps%1").arg(paraNo);
    const QString templ = TemplateClass(fDoc.Style().ParaStyle(paraNo).StyleTemplateId, false);
    if (!templ.isEmpty()) {
        classes += u' ' + templ;
    }
    return classes;
}

QString Escape(const QString &text)
{
    QString out = text.toHtmlEscaped();
    out.replace(QChar(0x00A0), QLatin1String("&nbsp;"));
    return out;
}

void THtmlExport::WriteItem(QString &out, TRVData data, int itemNo)
{
    const int style = data.GetItemStyle(itemNo);
    const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(itemNo);
    if (!item || style == rvsListMarker) {
        return;
    }
    if (data.IsFromNewLine(itemNo) && !data.IsParaStart(itemNo)) {
        out += QLatin1String("<br>");
    }
    if (data.IsItemHidden(itemNo)) {
        return; // a page has no hidden text
    }
    const int textStyle = style >= 0 ? style : data.GetItemTextStyle(itemNo);
    const QString tag = data.GetItemTag(itemNo);
    const bool link = !tag.isEmpty() && fDoc.Style().TextStyle(textStyle).Jump;
    const auto checkpoint = data.GetItemCheckpoint(itemNo);
    const bool wrapped = link || checkpoint;
    if (wrapped) {
        out += QLatin1String("<a");
        if (checkpoint) {
            out += QStringLiteral(" name=\"%1\" id=\"%1\"").arg(Escape(checkpoint->Name));
        }
        if (link) {
            out += QStringLiteral(" href=\"%1\"").arg(Escape(tag));
        }
        out += u'>';
    }
    auto span = [&](const QString &content) {
        out += QStringLiteral("<span class=\"%1\">%2</span>").arg(TextClass(textStyle), content);
    };
    if (style >= 0) {
        span(Escape(data.GetItemText(itemNo)));
    } else if (style == rvsTab) {
        span(QStringLiteral("<span style=\"white-space: pre\">&#9;</span>"));
    } else if (auto *picture = dynamic_cast<TRVGraphicItemInfo *>(item.get())) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!picture->Image.isNull() && picture->Image.save(&buffer, "PNG")) {
            const int width = picture->Width > 0 ? picture->Width : picture->Image.width();
            const int height = picture->Height > 0 ? picture->Height : picture->Image.height();
            out += QStringLiteral("<img src=\"data:image/png;base64,%1\" alt=\"%2\" width=\"%3\" "
                                  "height=\"%4\">")
                       .arg(QString::fromLatin1(png.toBase64()), Escape(picture->AltText))
                       .arg(width)
                       .arg(height);
        }
    } else if (auto *field = dynamic_cast<TRVPageNumberItemInfo *>(item.get())) {
        span(Escape(field->GetTextForPrinting(1, 1)));
    } else if (auto *seq = dynamic_cast<TRVSeqItemInfo *>(item.get())) {
        span(Escape(seq->GetDisplayString(data.GetSeqNumber(itemNo))));
    } else if (auto *label = dynamic_cast<TRVLabelItemInfo *>(item.get())) {
        span(Escape(label->Text));
    } else if (auto *math = dynamic_cast<TRVMathItemInfo *>(item.get())) {
        span(Escape(math->LaTeX));
    }
    if (wrapped) {
        out += QLatin1String("</a>");
    }
}

QString ListStyleType(const TRVListLevel &level)
{
    switch (level.ListType) {
    case rvlstDecimal:
        return QStringLiteral("decimal");
    case rvlstLowerAlpha:
        return QStringLiteral("lower-alpha");
    case rvlstUpperAlpha:
        return QStringLiteral("upper-alpha");
    case rvlstLowerRoman:
        return QStringLiteral("lower-roman");
    case rvlstUpperRoman:
        return QStringLiteral("upper-roman");
    case rvlstBullet:
        break;
    }
    const QString bullet = level.FormatString;
    if (bullet == QStringLiteral("\u25CB") || bullet == QLatin1String("o")) {
        return QStringLiteral("circle");
    }
    if (bullet == QStringLiteral("\u25AA") || bullet == QStringLiteral("\u25A0")) {
        return QStringLiteral("square");
    }
    return QStringLiteral("disc");
}

void THtmlExport::CloseLists(QString &out, int level)
{
    while (static_cast<int>(fLists.size()) > level) {
        out += fLists.back().Numbered ? QLatin1String("</ol>\n") : QLatin1String("</ul>\n");
        fLists.pop_back();
    }
}

void THtmlExport::WriteParagraph(QString &out, TRVData data, int first, int last)
{
    const int paraNo = data.GetItemPara(first);
    const TParaInfo &para = fDoc.Style().ParaStyle(paraNo);
    QString style;
    if (data.PageBreakBefore(first)) {
        style = QStringLiteral("page-break-before: always");
    }
    QString tag = para.OutlineLevel >= 1 && para.OutlineLevel <= 6
                      ? QStringLiteral("h%1").arg(para.OutlineLevel)
                      : QStringLiteral("p");
    int begin = first;
    if (data.GetItemStyle(first) == rvsListMarker) {
        const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(first);
        const auto *marker = dynamic_cast<const TRVMarkerItemInfo *>(item.get());
        const QList<TRVListInfo> &lists = fDoc.Style().ListStyles;
        if (marker && marker->ListNo >= 0 && marker->ListNo < lists.size()) {
            const int depth = std::clamp(marker->Level, 0, 8) + 1;
            // Lists of other styles or restarted numbering at this depth end first.
            while (!fLists.empty()
                   && (static_cast<int>(fLists.size()) > depth
                       || (static_cast<int>(fLists.size()) == depth
                           && (fLists.back().ListNo != marker->ListNo || marker->Reset)))) {
                CloseLists(out, static_cast<int>(fLists.size()) - 1);
            }
            const TRVListInfo &list = lists.at(marker->ListNo);
            while (static_cast<int>(fLists.size()) < depth) {
                const int level = static_cast<int>(fLists.size());
                const TRVListLevel info
                    = list.Levels.value(std::min<int>(level, list.Levels.size() - 1));
                const bool numbered = info.IsNumbered();
                out += numbered ? QLatin1String("<ol") : QLatin1String("<ul");
                out += QStringLiteral(" style=\"list-style-type: %1\"").arg(ListStyleType(info));
                const int start
                    = level + 1 == depth && marker->Reset ? marker->StartFrom : info.StartFrom;
                if (numbered && start != 1) {
                    out += QStringLiteral(" start=\"%1\"").arg(start);
                }
                out += QLatin1String(">\n");
                fLists.push_back({marker->ListNo, level, numbered});
            }
            tag = QStringLiteral("li");
            if (const auto checkpoint = data.GetItemCheckpoint(first)) {
                out += QStringLiteral("<a name=\"%1\" id=\"%1\"></a>")
                           .arg(Escape(checkpoint->Name));
            }
            begin = first + 1;
        }
    } else {
        CloseLists(out, 0);
    }
    const bool empty = begin > last
                       || (begin == last && data.GetItemStyle(last) >= 0
                           && data.GetItemText(last).isEmpty() && !data.GetItemCheckpoint(last));
    if (empty) {
        style += QStringLiteral("%1-qt-paragraph-type: empty").arg(style.isEmpty() ? "" : "; ");
    }
    out += QStringLiteral("<%1 class=\"%2\"").arg(tag, ParaClass(paraNo));
    if (!style.isEmpty()) {
        out += QStringLiteral(" style=\"%1\"").arg(style);
    }
    out += u'>';
    if (empty) {
        out += QLatin1String("<br>");
    } else {
        for (int i = begin; i <= last; ++i) {
            WriteItem(out, data, i);
        }
    }
    out += QStringLiteral("</%1>\n").arg(tag);
}

void THtmlExport::WriteTable(QString &out, const TRVTable &table)
{
    const TRVTable::Properties p = table.GetProperties();
    out += QStringLiteral("<table border=\"%1\" cellpadding=\"%2\" cellspacing=\"%3\"")
               .arg(p.BorderWidth)
               .arg(p.CellPadding)
               .arg(p.CellSpacing);
    if (p.BestWidth > 0) {
        out += QStringLiteral(" width=\"%1\"").arg(p.BestWidth);
    } else if (p.BestWidth < 0) {
        out += QStringLiteral(" width=\"%1%\"").arg(-p.BestWidth);
    }
    if (p.HAlign == 1) {
        out += QLatin1String(" align=\"center\"");
    } else if (p.HAlign == 2) {
        out += QLatin1String(" align=\"right\"");
    }
    if (p.Color.isValid()) {
        out += QStringLiteral(" bgcolor=\"%1\"").arg(p.Color.ToQColor().name());
    }
    out += QStringLiteral(" style=\"border-collapse: collapse%1\">\n")
               .arg(p.BorderColor.isValid()
                        ? QStringLiteral("; border-color: %1").arg(p.BorderColor.ToQColor().name())
                        : QString());
    for (int r = 0; r < table.RowCount(); ++r) {
        if (r == 0 && p.HeadingRowCount > 0) {
            out += QLatin1String("<thead>");
        }
        out += QLatin1String("<tr>");
        for (int c = 0; c < table.ColCount(); ++c) {
            if (!table.HasCell(r, c)) {
                continue;
            }
            const TRVTable::CellProperties cell = table.GetCellProperties(r, c);
            const QString name
                = r < p.HeadingRowCount ? QStringLiteral("th") : QStringLiteral("td");
            out += u'<' + name;
            if (table.ColSpan(r, c) > 1) {
                out += QStringLiteral(" colspan=\"%1\"").arg(table.ColSpan(r, c));
            }
            if (table.RowSpan(r, c) > 1) {
                out += QStringLiteral(" rowspan=\"%1\"").arg(table.RowSpan(r, c));
            }
            if (cell.BestWidth > 0) {
                out += QStringLiteral(" width=\"%1\"").arg(cell.BestWidth);
            }
            if (cell.VAlign == 1) {
                out += QLatin1String(" valign=\"middle\"");
            } else if (cell.VAlign == 2) {
                out += QLatin1String(" valign=\"bottom\"");
            } else {
                out += QLatin1String(" valign=\"top\"");
            }
            if (cell.Color.isValid()) {
                out += QStringLiteral(" bgcolor=\"%1\"").arg(cell.Color.ToQColor().name());
            }
            out += u'>';
            std::vector<TOpenList> outer;
            outer.swap(fLists);
            WriteBlocks(out, table.Cell(r, c), false);
            CloseLists(out, 0);
            fLists.swap(outer);
            out += QStringLiteral("</%1>").arg(name);
        }
        out += QLatin1String("</tr>\n");
        if (r + 1 == std::min(p.HeadingRowCount, table.RowCount())) {
            out += QLatin1String("</thead>\n");
        }
    }
    out += QLatin1String("</table>\n");
}

void THtmlExport::WriteBlocks(QString &out, TRVData data, bool body)
{
    const int count = data.ItemCount();
    for (int i = 0; i < count;) {
        if (body) {
            fProgress(i, count);
        }
        const int style = data.GetItemStyle(i);
        if (style == rvsTable) {
            CloseLists(out, 0);
            if (const auto checkpoint = data.GetItemCheckpoint(i)) {
                out += QStringLiteral("<a name=\"%1\" id=\"%1\"></a>")
                           .arg(Escape(checkpoint->Name));
            }
            WriteTable(out, data.GetTable(i));
            ++i;
            continue;
        }
        if (style == rvsBreak) {
            CloseLists(out, 0);
            const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(i);
            const auto *rule = dynamic_cast<const TRVBreakItemInfo *>(item.get());
            out += QStringLiteral("<hr class=\"%1\"").arg(ParaClass(data.GetItemPara(i)));
            if (rule && rule->Color.isValid()) {
                out += QStringLiteral(" color=\"%1\"").arg(rule->Color.name());
            }
            out += QLatin1String(">\n");
            ++i;
            continue;
        }
        const int last = std::max(i, data.GetLastParaItem(i));
        WriteParagraph(out, data, i, last);
        i = last + 1;
    }
    CloseLists(out, 0);
}

QByteArray THtmlExport::Run()
{
    QString css;
    const TRVStyle &style = fDoc.Style();
    // A style without a background says nothing of one: "transparent" would cover the cells
    // and pages it stands on.
    // The newer properties are written only where they differ from plain text and plain
    // paragraphs, so the classes of plain styles stay short.
    for (int i = 0; i < style.TextStyles.size(); ++i) {
        const TFontInfo &font = style.TextStyles.at(i);
        const std::uint64_t bits
            = (font.BackColor.isValid() ? kAllText : kAllText & ~PropertyBit(rvfiBackColor))
              | (DifferingTextProperties(font, TFontInfo()) & ~kAllText & ~PropertyBit(rvfiJump));
        css += QStringLiteral(".rvts%1 { %2 }\n").arg(i).arg(FontCss(font, bits));
        const QString hover = font.Jump ? HoverCss(font, bits) : QString();
        if (!hover.isEmpty()) {
            css += QStringLiteral("a.rvts%1:hover { %2 }\n").arg(i).arg(hover);
        }
    }
    for (int i = 0; i < style.ParaStyles.size(); ++i) {
        const TParaInfo &para = style.ParaStyles.at(i);
        const std::uint64_t bits
            = (para.BackColor.isValid() ? kAllPara : kAllPara & ~PropertyBit(rvpiBackground_Color))
              | (DifferingParaProperties(para, TParaInfo()) & ~kAllPara);
        css += QStringLiteral(".rvps%1 { %2 }\n").arg(i).arg(ParaCss(para, bits));
    }
    for (const TRVStyleTemplate &t : style.StyleTemplates.Items()) {
        const bool text = t.Kind == rvstkText;
        QStringList declarations;
        if (!text) {
            const QString para = ParaCss(t.ParaStyle, t.ValidParaProperties);
            if (!para.isEmpty()) {
                declarations.append(para);
            }
        }
        const QString font = FontCss(t.TextStyle, t.ValidTextProperties & ~PropertyBit(rvfiJump));
        if (!font.isEmpty()) {
            declarations.append(font);
        }
        css += QStringLiteral("%1.%2 { %3 }\n")
                   .arg(text ? QStringLiteral("span") : QStringLiteral("p"),
                        StyleTemplateClassName(t.Name), declarations.join(QStringLiteral("; ")));
        const QString hover = HoverCss(t.TextStyle, t.ValidTextProperties);
        if (!hover.isEmpty()) {
            css += QStringLiteral("a.%1:hover { %2 }\n").arg(StyleTemplateClassName(t.Name), hover);
        }
    }
    QString body;
    WriteBlocks(body, fDoc.Body(), true);
    const QString html
        = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                         "<title>%1</title>\n<style type=\"text/css\">\n%2</style>\n"
                         "</head>\n<body>\n%3</body>\n</html>\n")
              .arg(Escape(fTitle), css, body);
    return html.toUtf8();
}

// ----- reading

// A file the page names, when it lies below the page's folder; nothing else is read.
std::optional<QByteArray> LocalFile(const QString &base, const QString &name)
{
    if (base.isEmpty() || name.isEmpty()) {
        return std::nullopt;
    }
    const QUrl url(name);
    if (!url.scheme().isEmpty() && url.scheme() != QLatin1String("file")) {
        return std::nullopt; // nothing is fetched from the network
    }
    const QString path
        = url.scheme().isEmpty() ? QUrl::fromPercentEncoding(name.toUtf8()) : url.toLocalFile();
    if (QDir::isAbsolutePath(path)) {
        return std::nullopt;
    }
    const QString root = QDir(base).canonicalPath();
    const QString full = QFileInfo(QDir(root).filePath(path)).canonicalFilePath();
    if (root.isEmpty() || full.isEmpty() || !full.startsWith(root + u'/')) {
        return std::nullopt;
    }
    QFile file(full);
    if (!file.open(QIODevice::ReadOnly) || file.size() > (16LL << 20)) {
        return std::nullopt;
    }
    return file.readAll();
}

// The page's style sheets: its <style> elements and the local files it links.
QStringList StyleSheetsOf(const QString &html, const QString &baseFolder)
{
    QStringList sheets;
    static const QRegularExpression style(QStringLiteral("<style\\b[^>]*>(.*?)</style>"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    for (auto it = style.globalMatch(html); it.hasNext();) {
        sheets.append(it.next().captured(1));
    }
    static const QRegularExpression link(QStringLiteral("<link\\b[^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression href(QStringLiteral("\\bhref\\s*=\\s*(\"([^\"]*)\"|'([^']*)')"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (auto it = link.globalMatch(html); it.hasNext();) {
        const QString tag = it.next().captured();
        if (!tag.contains(QLatin1String("stylesheet"), Qt::CaseInsensitive)) {
            continue;
        }
        const QRegularExpressionMatch m = href.match(tag);
        if (const auto css = LocalFile(baseFolder, m.captured(2) + m.captured(3))) {
            sheets.append(QString::fromUtf8(*css));
        }
    }
    return sheets;
}

// Style templates from the class rules of the page's style sheets; our own style classes
// are styles, not templates.
TRVStyleTemplateCollection TemplatesOf(const QStringList &sheets)
{
    TRVStyleTemplateCollection templates;
    static const QRegularExpression selector(
        QStringLiteral("^([A-Za-z][A-Za-z0-9]*)?\\.([A-Za-z_][A-Za-z0-9_-]*)$"));
    static const QRegularExpression ours(QStringLiteral("^rv(ts|ps)\\d+$"));
    for (const QString &sheet : sheets) {
        for (const TCssRule &rule : ParseCss(sheet)) {
            const QRegularExpressionMatch m = selector.match(rule.Selector);
            if (!m.hasMatch() || ours.match(m.captured(2)).hasMatch()) {
                continue;
            }
            const QString element = m.captured(1).toLower();
            const bool text = element == QLatin1String("span") || element == QLatin1String("a")
                              || element == QLatin1String("em")
                              || element == QLatin1String("strong");
            TRVStyleTemplate templ = CssProps(rule.Declarations, !text);
            templ.Name = NormalizeStyleName(StyleTemplateNameOfClass(m.captured(2)));
            if (templ.Name.isEmpty() || templates.FindByName(templ.Name)) {
                continue;
            }
            templ.Kind = text ? rvstkText : templ.ValidTextProperties ? rvstkParaText : rvstkPara;
            if (text) {
                templ.ValidParaProperties = 0;
            }
            static const QRegularExpression heading(QStringLiteral("^heading ([1-9])$"));
            const QRegularExpressionMatch h = heading.match(templ.Name);
            if (!text && h.hasMatch() && !templ.DefinesPara(rvpiOutlineLevel)) {
                templ.ParaStyle.OutlineLevel = h.captured(1).toInt();
                Define(templ, rvpiOutlineLevel);
            }
            templ.Id = -1;
            templates.Add(templ);
        }
    }
    return templates;
}

} // namespace

bool TRVHtmlWriter::SaveToData(const TRVDocument &constDocument, QByteArray &data)
{
    ClearError();
    // Only read: the model reaches its item lists through handles it hands out non-const.
    TRVDocument &document = const_cast<TRVDocument &>(constDocument);
    BeginProgress(rvloHTMLWrite, ProgressSize(document));
    THtmlExport out(document, fTitle, ProgressReporter());
    data = out.Run();
    EndProgress();
    return true;
}

bool TRVHtmlReader::LoadFromFile(const QString &fileName, TRVDocument &document)
{
    ClearError();
    QByteArray data;
    if (!ReadWholeFile(fileName, data)) {
        return false;
    }
    BeginProgress(rvloHTMLRead, data.size());
    QStringDecoder decoder = QStringDecoder::decoderForHtml(data);
    const QString html = decoder.isValid() ? decoder.decode(data) : QString::fromUtf8(data);
    TRVLoadTarget target(document);
    TRVDocument &fresh = target.Document();
    ReportProgress(1, 10);
    // The content through the page reader of the document model, which also refuses a page
    // nested too deep before its style sheets are looked for.
    TRVHtmlFile page;
    if (!page.Load(fileName, fresh)) {
        EndProgress();
        return Fail(page.ErrorCode(), page.Error());
    }
    fresh.Style().StyleTemplates
        = TemplatesOf(StyleSheetsOf(html, QFileInfo(fileName).absolutePath()));
    target.Finish();
    EndProgress();
    return true;
}
