#include "platform/richview/formats/RVHtmlFile.h"

#include "platform/imaging/PictureFile.h"
#include "platform/richview/formats/HtmlNesting.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/internal/FormatProps.h"
#include "platform/richview/model/internal/Formats.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <vector>

namespace {

struct Replacement
{
    int Position;
    int Length;
    QTextCharFormat Format; // applied to the range
    bool Remove = false;
    QString Text; // inserted in place of the range when not empty
};

void Apply(QTextDocument *doc, std::vector<Replacement> &replacements)
{
    // From the end, so earlier positions stay valid.
    for (auto it = replacements.rbegin(); it != replacements.rend(); ++it) {
        QTextCursor cursor(doc);
        cursor.setPosition(it->Position);
        cursor.setPosition(it->Position + it->Length, QTextCursor::KeepAnchor);
        if (it->Remove) {
            cursor.removeSelectedText();
        } else if (!it->Text.isEmpty()) {
            cursor.insertText(it->Text, it->Format);
        } else {
            cursor.setCharFormat(it->Format);
        }
    }
}

QString BulletOf(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListCircle:
        return QStringLiteral("\u25CB");
    case QTextListFormat::ListSquare:
        return QStringLiteral("\u25AA");
    default:
        return QStringLiteral("\u2022");
    }
}

// The first number of every list of the page that holds an item, in the order of the lists'
// first items: a list's start attribute, else 1. The page reader keeps no start of its own and
// makes no list of a list without items, so those are left out here too. Comments are no
// markup.
QList<int> ListStartsOf(const QString &html)
{
    static const QRegularExpression tag(
        QStringLiteral("<!--.*?-->|<(/?)(ol|ul|li|dir|menu)\\b([^>]*)>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression start(QStringLiteral("\\bstart\\s*=\\s*[\"']?\\s*(-?\\d+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    struct TOpenList
    {
        int Start = 1;
        qsizetype Index = -1; // in `starts` once it has an item
    };
    QList<int> starts;
    std::vector<TOpenList> open;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(2).toLower();
        if (name.isEmpty()) {
            continue; // a comment
        }
        if (name == QLatin1String("li")) {
            if (m.captured(1).isEmpty() && !open.empty() && open.back().Index < 0) {
                open.back().Index = starts.size();
                starts.append(open.back().Start);
            }
        } else if (m.captured(1).isEmpty()) {
            const QRegularExpressionMatch value = start.match(m.captured(3));
            const bool ordered = name == QLatin1String("ol");
            open.push_back({ordered && value.hasMatch() ? value.captured(1).toInt() : 1});
        } else if (!open.empty()) {
            open.pop_back();
        }
    }
    return starts;
}

// The quotation marks of a language, outer and inner, for the page's quotations (<q>).
struct TQuoteMarks
{
    const char16_t *Open;
    const char16_t *Close;
    const char16_t *InnerOpen;
    const char16_t *InnerClose;
};

TQuoteMarks QuoteMarksOf(const QString &language)
{
    const QString primary = language.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
    struct TEntry
    {
        const char *Language;
        TQuoteMarks Marks;
    };
    static const TEntry kMarks[] = {
        {"de", {u"\u201E", u"\u201C", u"\u201A", u"\u2018"}},
        {"cs", {u"\u201E", u"\u201C", u"\u201A", u"\u2018"}},
        {"sk", {u"\u201E", u"\u201C", u"\u201A", u"\u2018"}},
        {"pl", {u"\u201E", u"\u201D", u"\u00AB", u"\u00BB"}},
        {"nl", {u"\u201C", u"\u201D", u"\u2018", u"\u2019"}},
        {"fr", {u"\u00AB\u00A0", u"\u00A0\u00BB", u"\u201C", u"\u201D"}},
        {"es", {u"\u00AB", u"\u00BB", u"\u201C", u"\u201D"}},
        {"it", {u"\u00AB", u"\u00BB", u"\u201C", u"\u201D"}},
        {"pt", {u"\u00AB", u"\u00BB", u"\u201C", u"\u201D"}},
        {"ru", {u"\u00AB", u"\u00BB", u"\u201E", u"\u201C"}},
        {"sv", {u"\u201D", u"\u201D", u"\u2019", u"\u2019"}},
        {"fi", {u"\u201D", u"\u201D", u"\u2019", u"\u2019"}},
        {"da", {u"\u00BB", u"\u00AB", u"\u203A", u"\u2039"}},
        {"nb", {u"\u00AB", u"\u00BB", u"\u2018", u"\u2019"}},
        {"no", {u"\u00AB", u"\u00BB", u"\u2018", u"\u2019"}},
    };
    for (const TEntry &entry : kMarks) {
        if (primary == QLatin1String(entry.Language)) {
            return entry.Marks;
        }
    }
    return {u"\u201C", u"\u201D", u"\u2018", u"\u2019"}; // English and the rest
}

// The page with every quotation (<q>) written out in the quotation marks of the page's
// language, inner quotations in the inner marks; the page reader drops the element and its
// marks with it.
QString WithQuotationMarks(const QString &html)
{
    static const QRegularExpression tag(QStringLiteral("<!--.*?-->|<(/?)q(\\s[^>]*)?>"),
                                        QRegularExpression::CaseInsensitiveOption
                                            | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression lang(
        QStringLiteral("<html\\b[^>]*\\blang\\s*=\\s*[\"']?([A-Za-z_-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    if (!html.contains(QLatin1String("<q"), Qt::CaseInsensitive)) {
        return html;
    }
    const TQuoteMarks marks = QuoteMarksOf(lang.match(html).captured(1));
    QString result;
    result.reserve(html.size() + 64);
    qsizetype done = 0;
    int depth = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<!--"))) {
            continue;
        }
        result += QStringView(html).mid(done, m.capturedStart() - done);
        done = m.capturedEnd();
        if (m.captured(1).isEmpty()) {
            result += QString::fromUtf16(depth % 2 == 0 ? marks.Open : marks.InnerOpen);
            ++depth;
        } else if (depth > 0) {
            --depth;
            result += QString::fromUtf16(depth % 2 == 0 ? marks.Close : marks.InnerClose);
        }
    }
    result += QStringView(html).mid(done);
    return result;
}

// The bytes a data URL carries ("data:image/png;base64,...").
QVariant DataUrlPayload(const QUrl &url)
{
    const QString path = url.path(QUrl::FullyEncoded);
    const int comma = int(path.indexOf(u','));
    if (comma < 0) {
        return QByteArray();
    }
    const QByteArray payload = QByteArray::fromPercentEncoding(path.mid(comma + 1).toLatin1());
    return path.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)
               ? QByteArray::fromBase64(payload)
               : payload;
}

// A document that loads no resource but the data URLs written into the page.
class TNoFetchDocument : public QTextDocument
{
protected:
    QVariant loadResource(int, const QUrl &name) override
    {
        return name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0
                   ? DataUrlPayload(name)
                   : QVariant(QByteArray());
    }
};

// The page's text in the encoding it states, else UTF-8.
QString DecodedPage(const QByteArray &bytes)
{
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    return decoder.isValid() ? decoder.decode(bytes) : QString::fromUtf8(bytes);
}

} // namespace

bool TRVHtmlFile::Load(const QString &fileName, TRVDocument &document)
{
    ClearError();
    QByteArray bytes;
    if (!ReadWholeFile(fileName, bytes)) {
        return false;
    }
    const TProgressScope progress(*this, rvloHTMLRead, bytes.size());
    return ReadHtml(DecodedPage(bytes), QFileInfo(fileName).absolutePath(), document);
}

bool TRVHtmlFile::NestedTooDeep(const QString &fileName)
{
    TRVHtmlFile file;
    QByteArray bytes;
    return file.ReadWholeFile(fileName, bytes)
           && HtmlNestingDepth(DecodedPage(bytes)) > kHtmlNestingLimit;
}

bool TRVHtmlFile::LoadFromString(const QString &html, TRVDocument &document)
{
    ClearError();
    return ReadHtml(html, QString(), document);
}

bool TRVHtmlFile::ReadHtml(const QString &page, const QString &folder, TRVDocument &document)
{
    const std::optional<QString> importable = HtmlForImporter(page);
    if (!importable) {
        return Fail(rvfeTooDeep,
                    QStringLiteral("elements nested more than %1 deep").arg(kHtmlNestingLimit));
    }
    const QString html = WithQuotationMarks(*importable);
    TRVDocument scratch;
    scratch.Style() = document.Style();
    QTextDocument *doc = scratch.TextDocument(rvdpBody);
    // Where pictures are looked up: the page's own document, or one that fetches nothing.
    const QTextDocument *resources = doc;
    TNoFetchDocument noFetch;
    if (folder.isEmpty()) {
        // Nothing is fetched, not even a local file or style sheet: only pictures written
        // into the page itself (data URLs) come in.
        noFetch.setHtml(html);
        QTextCursor cursor(doc);
        cursor.insertFragment(QTextDocumentFragment(&noFetch));
        cursor.setPosition(0);
        TakeFirstBlockFormats(cursor, noFetch.begin(), 0, noFetch.characterCount());
        resources = &noFetch;
    } else {
        // Relative pictures are local files beside the page; other schemes are not fetched.
        doc->setBaseUrl(QUrl::fromLocalFile(folder + u'/'));
        doc->setHtml(html);
    }

    // Links, pictures and list markers in the model's terms.
    std::vector<Replacement> replacements;
    const QList<int> listStarts = ListStartsOf(html);
    QList<const QTextList *> listsSeen;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                const QVariant resource
                    = resources->resource(QTextDocument::ImageResource, QUrl(image.name()));
                TRVGraphicItemInfo picture;
                if (resource.typeId() == QMetaType::QByteArray) {
                    // Undecoded bytes are measured before they are decoded.
                    const QByteArray bytes = resource.toByteArray();
                    if (DecodePicture(bytes, picture.Image, &picture.ImageFormat)
                        == TPictureStatus::Ok) {
                        picture.ImageBytes = bytes;
                    }
                } else {
                    picture.Image = resource.typeId() == QMetaType::QPixmap
                                        ? resource.value<QPixmap>().toImage()
                                        : resource.value<QImage>();
                }
                picture.Width = qRound(image.width());
                picture.AltText = image.stringProperty(QTextFormat::ImageAltText);
                picture.Height = qRound(image.height());
                QTextCharFormat objectFormat = format;
                objectFormat.clearProperty(QTextFormat::ImageName);
                objectFormat.clearProperty(QTextFormat::ImageWidth);
                objectFormat.clearProperty(QTextFormat::ImageHeight);
                picture.WriteFormat(objectFormat);
                replacements.push_back(
                    {fragment.position(), fragment.length(), objectFormat, false, QString()});
                continue;
            }
            if (format.isAnchor() && !format.anchorHref().isEmpty()) {
                format.setProperty(RVProp::Jump, true);
                format.setProperty(RVProp::Tag, format.anchorHref());
                replacements.push_back(
                    {fragment.position(), fragment.length(), format, false, QString()});
            }
        }
        if (QTextList *list = block.textList()) {
            // One list style per kind of list, with nine levels of that kind; the nesting
            // depth is the marker's level.
            const QTextListFormat listFormat = list->format();
            const TRVListType type = ListTypeOf(listFormat.style());
            const QString suffix = listFormat.numberSuffix().isEmpty() ? QStringLiteral(".")
                                                                       : listFormat.numberSuffix();
            TRVListInfo info;
            for (int n = 0; n < 9; ++n) {
                TRVListLevel level;
                level.ListType = type;
                level.FormatString
                    = type == rvlstBullet
                          ? BulletOf(listFormat.style())
                          : listFormat.numberPrefix() + QStringLiteral("%%1:s").arg(n) + suffix;
                level.LeftIndent = 24 * (n + 1);
                info.Levels.append(level);
            }
            const int listNo = scratch.Style().FindOrAddListStyle(
                info,
                type == rvlstBullet ? QStringLiteral("Bullets") : QStringLiteral("Numbering"));
            QTextCursor cursor(block);
            QTextBlockFormat blockFormat = block.blockFormat();
            blockFormat.setProperty(RVProp::MarkerListNo, listNo);
            blockFormat.setProperty(RVProp::MarkerLevel, std::clamp(listFormat.indent() - 1, 0, 8));
            // Every list of the page numbers from its own start, though lists of one kind
            // share a list style.
            if (!listsSeen.contains(list)) {
                blockFormat.setProperty(RVProp::MarkerReset, true);
                blockFormat.setProperty(RVProp::MarkerStartFrom,
                                        listStarts.value(int(listsSeen.size()), 1));
                listsSeen.append(list);
            }
            cursor.setBlockFormat(blockFormat);
        }
    }
    Apply(doc, replacements);
    // The empty blocks Qt keeps around tables are no paragraphs of the document.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block.length() > 1 || block.textList()
            || block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
            continue;
        }
        QTextFrame *frame = doc->frameAt(block.position());
        const QTextBlock next = block.next();
        const QTextBlock previous = block.previous();
        const bool beforeTable = next.isValid() && doc->frameAt(next.position()) != frame
                                 && qobject_cast<QTextTable *>(doc->frameAt(next.position()));
        const bool afterTable = previous.isValid() && doc->frameAt(previous.position()) != frame;
        if (beforeTable || afterTable) {
            QTextCursor cursor(block);
            QTextBlockFormat format = block.blockFormat();
            format.setProperty(RVProp::Phantom, true);
            cursor.setBlockFormat(format);
        }
    }

    TRVData source = scratch.Body();
    const int count = source.ItemCount();
    document.Style() = scratch.Style();
    TRVData body = document.Body();
    body.Clear();
    if (count > 0) {
        body.InsertItemsFrom(source, 0, count - 1, 0);
    }
    return true;
}

bool TRVHtmlFile::Save(const QString &fileName, const TRVDocument &constDocument)
{
    ClearError();
    const TProgressScope progress(*this, rvloHTMLWrite, 0);
    TRVDocument &document = const_cast<TRVDocument &>(constDocument);
    QTextDocument copy;
    {
        QTextCursor cursor(&copy);
        QTextDocument *body = document.TextDocument(rvdpBody);
        cursor.insertFragment(QTextDocumentFragment(body));
        cursor.setPosition(0);
        TakeFirstBlockFormats(cursor, body->begin(), 0, body->characterCount());
    }
    // Items become what HTML can show.
    std::vector<Replacement> replacements;
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            if (format.boolProperty(RVProp::Hidden)) {
                replacements.push_back(
                    {fragment.position(), fragment.length(), format, true, QString()});
                continue;
            }
            if (format.objectType() == RVObjectType) {
                const int styleNo = format.intProperty(RVProp::ItemStyleNo);
                auto item = CreateItemInfo(styleNo, format);
                QTextCharFormat textFormat = format;
                textFormat.clearProperty(QTextFormat::ObjectType);
                if (auto *picture = dynamic_cast<TRVGraphicItemInfo *>(item.get())) {
                    QByteArray png;
                    QBuffer buffer(&png);
                    buffer.open(QIODevice::WriteOnly);
                    picture->Image.save(&buffer, "PNG");
                    QTextImageFormat image;
                    image.setName(QStringLiteral("data:image/png;base64,")
                                  + QString::fromLatin1(png.toBase64()));
                    image.setWidth(picture->Width > 0 ? picture->Width : picture->Image.width());
                    image.setHeight(picture->Height > 0 ? picture->Height
                                                        : picture->Image.height());
                    replacements.push_back(
                        {fragment.position(), fragment.length(), image, false, QString()});
                } else {
                    QString text;
                    if (auto *field = dynamic_cast<TRVPageNumberItemInfo *>(item.get())) {
                        text = field->GetTextForPrinting(1, 1);
                    } else if (auto *seq = dynamic_cast<TRVSeqItemInfo *>(item.get())) {
                        text = seq->GetDisplayString(
                            SequenceNumberAt(&copy, fragment.position(), seq->SeqName));
                    } else if (auto *label = dynamic_cast<TRVLabelItemInfo *>(item.get())) {
                        text = label->Text;
                    } else if (auto *math = dynamic_cast<TRVMathItemInfo *>(item.get())) {
                        text = math->LaTeX;
                    }
                    if (text.isEmpty()) {
                        replacements.push_back(
                            {fragment.position(), fragment.length(), format, true, QString()});
                    } else {
                        replacements.push_back(
                            {fragment.position(), fragment.length(), textFormat, false, text});
                    }
                }
                continue;
            }
            const bool link = format.boolProperty(RVProp::Jump)
                              && !format.stringProperty(RVProp::Tag).isEmpty();
            if (link || HasCheckpoint(format)) {
                // Qt writes names and targets only for anchors.
                format.setAnchor(true);
                if (link) {
                    format.setAnchorHref(format.stringProperty(RVProp::Tag));
                }
                replacements.push_back(
                    {fragment.position(), fragment.length(), format, false, QString()});
            }
        }
    }
    Apply(&copy, replacements);
    return SaveWholeFile(fileName, copy.toHtml().toUtf8());
}
