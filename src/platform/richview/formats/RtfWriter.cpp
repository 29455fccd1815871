/*
 * Turns a rich document into a single RTF byte string. Headers, footers and body are written first
 * into buffers of their own, and the fonts, colours and lists met on the way are registered and
 * numbered; the font, colour, style and list tables are then built from what was gathered and
 * placed before the text. WriteBlocks walks a list of items and hands paragraphs to WriteParagraph
 * and tables to WriteTable, which calls WriteBlocks again for the content of its cells. SaveToData
 * is the way in, and Run fixes the order of the steps, on which the numbering depends.
 */
#include "platform/richview/formats/RtfWriter.h"

#include "platform/os/CodePage.h"
#include "platform/richview/formats/internal/FieldInstruction.h"
#include "platform/richview/formats/internal/ListOverrides.h"
#include "platform/richview/formats/internal/PropSet.h"
#include "platform/richview/formats/internal/RtfCommon.h"
#include "platform/richview/model/RVData.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"

#include <QBuffer>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QTextDocument>

namespace {

// Text as RTF: the characters RTF reserves escaped, other characters as \u with an ANSI stand-in.
QByteArray EncodeText(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        switch (u) {
        case u'\\':
            out += "\\\\";
            continue;
        case u'{':
            out += "\\{";
            continue;
        case u'}':
            out += "\\}";
            continue;
        case u'\t':
            // The space ends the control word and is swallowed by the reader; without it a letter
            // that follows would be read as part of the word. The symbol escapes below, such as
            // \~, need no such space.
            out += "\\tab ";
            continue;
        case 0x00A0:
            out += "\\~";
            continue;
        case 0x00AD:
            out += "\\-";
            continue;
        case 0x2011:
            out += "\\_";
            continue;
        default:
            break;
        }
        // Other control characters, line feeds among them, are dropped. A caller that wants line
        // breaks has to split the text and write \line itself, as WriteItemText does.
        if (u < 0x20) {
            continue;
        }
        if (u < 0x80) {
            out += char(u);
            continue;
        }
        out += "\\u" + QByteArray::number(int(u) > 32767 ? int(u) - 65536 : int(u));
        bool lossless = false;
        const QByteArray ansi = UnicodeToAnsi(QStringView(&ch, 1), &lossless);
        if (lossless && ansi.size() == 1 && uchar(ansi.at(0)) >= 0x80) {
            out += "\\'" + QByteArray::number(uchar(ansi.at(0)), 16).rightJustified(2, '0');
        } else {
            out += '?';
        }
    }
    return out;
}

QByteArray Num(const char *word, int value);

// \sl and \slmult for a paragraph's line spacing: a multiple of single spacing in 240ths,
// or a minimum (positive) or exact (negative) line height in twips. A space between lines
// has no control word and is written as single spacing.
QByteArray LineSpacingWords(const TParaInfo &para)
{
    // \slmult settles how \sl is read: 0 takes it as a height, 1 as a multiple of single spacing.
    // The two words therefore have to be written as a pair.
    switch (para.LineSpacingType) {
    case rvlsLineHeightAtLeast:
        return Num("sl", RtfPixelsToTwips(para.LineSpacing)) + "\\slmult0";
    case rvlsLineHeightExact:
        return Num("sl", -RtfPixelsToTwips(para.LineSpacing)) + "\\slmult0";
    case rvlsSpaceBetween:
        return Num("sl", 240) + "\\slmult1";
    case rvlsPercent:
        break;
    }
    // 150 percent gives 150 * 240 / 100 = 360, so \sl360\slmult1.
    return Num("sl", int(std::lround(para.LineSpacing * 240.0 / 100.0))) + "\\slmult1";
}

QByteArray Num(const char *word, int value)
{
    // No space is added after the number. The next thing written must be another control word, a
    // brace or a semicolon, or the caller must add the space, or digits of the text would run into
    // the value.
    return QByteArray("\\") + word + QByteArray::number(value);
}

// The state of one export. It keeps references to the document and its properties, so both must
// outlive it, and its number tables grow while content is written, so an object is meant for a
// single Run.
class TRtfExport
{
public:
    TRtfExport(TRVDocument &doc, const TRVDocProperties &properties,
               std::function<void(qint64, qint64)> progress)
        : fDoc(doc)
        , fProperties(properties)
        , fProgress(std::move(progress))
    {}

    QByteArray Run();

private:
    int FontIndex(const TFontInfo &font);
    int ColorIndex(const QColor &color);
    QByteArray CharProps(int styleNo, bool hidden, bool withTemplate = true);
    QByteArray ExtraCharProps(const TFontInfo &font);
    QByteArray ParaProps(const TParaInfo &para, bool withTemplate = true);
    QByteArray ParaBorderWords(const TRVBorder &border);
    QByteArray DefinedCharProps(const TRVStyleTemplate &t);
    QByteArray DefinedParaProps(const TRVStyleTemplate &t);

    void WriteBlocks(QByteArray &out, TRVData data, int level, bool body);
    void WriteParagraph(QByteArray &out, TRVData data, int first, int last, int level,
                        const QByteArray &end);
    void WriteItem(QByteArray &out, TRVData data, int itemNo);
    void WriteRun(QByteArray &out, int styleNo, bool hidden, const QByteArray &content);
    void WritePicture(QByteArray &out, const TRVGraphicItemInfo &picture, int styleNo);
    void WriteTable(QByteArray &out, const TRVTable &table, int level);
    QByteArray RowDef(const TRVTable &table, int row, const std::vector<int> &rights);

    QByteArray FontTable();
    QByteArray ColorTable();
    QByteArray StyleSheet();
    QByteArray ListTables();
    QByteArray Info();
    QByteArray PageSetup();

    // Not const because the model hands out its item lists through non-const access; the export
    // only reads it.
    TRVDocument &fDoc;
    const TRVDocProperties &fProperties;
    std::function<void(qint64, qint64)> fProgress;
    // The position in this list is the \f number, so entries are appended and never moved or
    // removed.
    QList<QPair<QString, int>> fFonts; // name, character set
    // The position is the number used by \cf, \chcbpat and the other colour words, so the order
    // must stay as it is once a number has been written.
    QList<QColor> fColors{QColor()};   // index 0: automatic
    // Filled by Run before any content is written. Paragraph and character templates share one
    // range of numbers, and a template id that is absent here gets no style word.
    QHash<int, int> fStyleNumbers;     // template id to \s or \cs number
    // Gathers the list numberings while paragraphs are written; ListTables turns them into the
    // override table afterwards.
    TRVListOverrides fListOverrides;
    // The space between the page margins, set by Run before content is written. Tables without a
    // width of their own fill it, and percentage widths are taken from it.
    int fTextWidth = 9000; // twips
};

// Finds the font by name and character set together and adds it on first use. The same name with
// another character set is a separate entry, because the character set is stated per font in the
// font table.
int TRtfExport::FontIndex(const TFontInfo &font)
{
    const QPair<QString, int> key{font.FontName, font.Charset};
    int index = int(fFonts.indexOf(key));
    if (index < 0) {
        fFonts.append(key);
        index = int(fFonts.size()) - 1;
    }
    return index;
}

// Finds or adds a colour and returns its place in the colour table. An invalid colour means no
// colour and gives 0, the automatic entry.
int TRtfExport::ColorIndex(const QColor &color)
{
    if (!color.isValid()) {
        return 0;
    }
    // RTF colours have no alpha, so it is removed before the search; shades that differ only in
    // transparency share one entry.
    const QColor opaque = QColor::fromRgb(color.rgb());
    int index = int(fColors.indexOf(opaque));
    // Place 0 is kept for the automatic colour, so a match there does not count and a valid colour
    // gets a number of 1 or more.
    if (index <= 0) {
        fColors.append(opaque);
        index = int(fColors.size()) - 1;
    }
    return index;
}

QByteArray UnderlineWord(TRVUnderlineType type)
{
    // The words stand in the order of TRVUnderlineType, whose value is the index; a new underline
    // kind needs its word at the same place. Values outside the table are clamped to its first or
    // last word.
    static const char *const kWords[]
        = {"\\ul",        "\\ulth",     "\\uldb",      "\\uld",       "\\ulthd",
           "\\uldash",    "\\ulthdash", "\\ulldash",   "\\ulthldash", "\\uldashd",
           "\\ulthdashd", "\\uldashdd", "\\ulthdashdd"};
    return kWords[std::clamp(int(type), 0, int(std::size(kWords)) - 1)];
}

// Every character property is written out, so that a run needs no \plain: some readers take
// \plain for the end of a table cell's paragraph.
QByteArray TRtfExport::CharProps(int styleNo, bool hidden, bool withTemplate)
{
    // Gives the full state of a run, on or off, and ends with a space. With withTemplate false the
    // \cs word is left out, as WriteParagraph wants for the text of a list marker.
    const TFontInfo &font = fDoc.Style().TextStyle(styleNo);
    // \fs counts half points, so a size of 10.5 is written as \fs21.
    QByteArray out = Num("f", FontIndex(font)) + Num("fs", int(std::lround(font.Size * 2)));
    out += font.Bold ? "\\b" : "\\b0";
    out += font.Italic ? "\\i" : "\\i0";
    out += font.Underline ? UnderlineWord(font.UnderlineType) : QByteArray("\\ulnone");
    out += font.StrikeOut ? "\\strike" : "\\strike0";
    // Black text is written as the automatic colour, so it needs no entry in the colour table and
    // follows the reader's default text colour.
    out += Num(
        "cf", font.Color.isValid() && font.Color != QColor(Qt::black) ? ColorIndex(font.Color) : 0);
    out += Num("chcbpat", ColorIndex(font.BackColor));
    out += ExtraCharProps(font);
    out += hidden ? "\\v" : "\\v0";
    // \cs may refer only to a character style. A run whose template is of another kind gets no
    // style word here; paragraph templates are named by \s in ParaProps.
    if (withTemplate && fStyleNumbers.contains(font.StyleTemplateId)) {
        const TRVStyleTemplate *t = fDoc.Style().StyleTemplates.FindById(font.StyleTemplateId);
        if (t && t->Kind == rvstkText) {
            out += Num("cs", fStyleNumbers.value(font.StyleTemplateId));
        }
    }
    // The closing space ends the last control word. Without it, text starting with a digit would
    // be read as part of that word: \v0 followed by 5 would become \v05.
    return out + ' ';
}

// The properties a run has only now and then, written when they differ from the default:
// each run is a group of its own, so nothing carries over to the next one.
QByteArray TRtfExport::ExtraCharProps(const TFontInfo &font)
{
    QByteArray out;
    if (font.Underline && font.UnderlineColor.isValid()) {
        out += Num("ulc", ColorIndex(font.UnderlineColor));
    }
    if (font.AllCaps) {
        out += "\\caps";
    }
    if (font.SubSuperScriptType == rvsssSuperScript) {
        out += "\\super";
    } else if (font.SubSuperScriptType == rvsssSubscript) {
        out += "\\sub";
    }
    if (font.VShift != 0) {
        // RTF raises text by half points; the model by a percentage of the font height.
        const int halfPoints = int(std::lround(font.VShift * font.Size * 2 / 100.0));
        out += halfPoints >= 0 ? Num("up", halfPoints) : Num("dn", -halfPoints);
    }
    if (font.CharSpacing != 0) {
        out += Num("expndtw", RtfPixelsToTwips(font.CharSpacing));
    }
    if (font.CharScale != 100) {
        out += Num("charscalex", font.CharScale);
    }
    if (font.BiDiMode == rvbdRightToLeft) {
        out += "\\rtlch";
    }
    return out;
}

QByteArray TabProps(const QList<TRVTabInfo> &tabs)
{
    QByteArray out;
    // Alignment and leader words describe the tab that the next \tx sets, so they have to come
    // before it: a right tab with dots is \tqr\tldot\tx and its position. A left tab needs no
    // alignment word, and a leader outside the ones tested is written as none.
    for (const TRVTabInfo &tab : tabs) {
        if (tab.Align == rvtaRight) {
            out += "\\tqr";
        } else if (tab.Align == rvtaCenter) {
            out += "\\tqc";
        } else if (tab.Align == rvtaDecimal) {
            out += "\\tqdec";
        }
        if (tab.Leader == QLatin1String(".")) {
            out += "\\tldot";
        } else if (tab.Leader == QLatin1String("-")) {
            out += "\\tlhyph";
        } else if (tab.Leader == QLatin1String("_")) {
            out += "\\tlul";
        } else if (tab.Leader == QLatin1String("=")) {
            out += "\\tleq";
        } else if (tab.Leader == QString(QChar(0x00B7))) {
            out += "\\tlmdot";
        }
        out += Num("tx", RtfPixelsToTwips(tab.Position));
    }
    return out;
}

QByteArray AlignmentWord(TRVAlignment alignment)
{
    switch (alignment) {
    case rvaLeft:
        return "\\ql";
    case rvaRight:
        return "\\qr";
    case rvaCenter:
        return "\\qc";
    case rvaJustify:
        return "\\qj";
    case rvaDistribute:
        return "\\qd";
    }
    return "\\ql";
}

// The border of a paragraph, one border description per visible side; each side carries its
// own distance from the text.
QByteArray TRtfExport::ParaBorderWords(const TRVBorder &border)
{
    // The line style is found first because all sides share it, as they share width and colour. An
    // empty result, for no border or no visible side, leaves the paragraph without border words.
    QByteArray style;
    switch (border.Style) {
    case rvbNone:
        return {};
    case rvbSingle:
        style = "\\brdrs";
        break;
    case rvbDouble:
        style = "\\brdrdb";
        break;
    case rvbTriple:
        style = "\\brdrtriple";
        break;
    case rvbThickInside:
        style = "\\brdrthtnsg";
        break;
    case rvbThickOutside:
        style = "\\brdrtnthsg";
        break;
    }
    const struct
    {
        bool Visible;
        const char *Word;
        int Offset;
    } sides[] = {{border.VisibleTop, "\\brdrt", border.Offsets.Top},
                 {border.VisibleLeft, "\\brdrl", border.Offsets.Left},
                 {border.VisibleBottom, "\\brdrb", border.Offsets.Bottom},
                 {border.VisibleRight, "\\brdrr", border.Offsets.Right}};
    QByteArray out;
    for (const auto &side : sides) {
        if (!side.Visible) {
            continue;
        }
        // The side word has to come first: the style, width, distance and colour after it apply to
        // the side named last.
        out += side.Word + style + Num("brdrw", RtfPixelsToTwips(border.Width))
               + Num("brsp", RtfPixelsToTwips(side.Offset));
        if (border.Color.isValid()) {
            out += Num("brdrcf", ColorIndex(border.Color));
        }
    }
    return out;
}

// Expects a \pard just before it. That resets the paragraph, so switches such as \keep are written
// only when they are on, and line spacing only when it differs from a fresh TParaInfo.
QByteArray TRtfExport::ParaProps(const TParaInfo &para, bool withTemplate)
{
    QByteArray out;
    // \s may refer only to a paragraph style, so a template of the character kind is passed over.
    // The formatting itself is still written out below, since a reader does not have to apply the
    // style sheet to a paragraph that names a style.
    if (withTemplate && fStyleNumbers.contains(para.StyleTemplateId)) {
        const TRVStyleTemplate *t = fDoc.Style().StyleTemplates.FindById(para.StyleTemplateId);
        if (t && t->Kind != rvstkText) {
            out += Num("s", fStyleNumbers.value(para.StyleTemplateId));
        }
    }
    const TParaInfo defaults;
    out += AlignmentWord(para.Alignment);
    out += Num("li", RtfPixelsToTwips(para.LeftIndent));
    out += Num("ri", RtfPixelsToTwips(para.RightIndent));
    out += Num("fi", RtfPixelsToTwips(para.FirstIndent));
    out += Num("sb", RtfPixelsToTwips(para.SpaceBefore));
    out += Num("sa", RtfPixelsToTwips(para.SpaceAfter));
    if (para.LineSpacing != defaults.LineSpacing
        || para.LineSpacingType != defaults.LineSpacingType) {
        out += LineSpacingWords(para);
    }
    if (para.KeepLinesTogether) {
        out += "\\keep";
    }
    if (para.KeepWithNext) {
        out += "\\keepn";
    }
    if (para.WidowOrphanControl) {
        out += "\\widctlpar";
    }
    if (para.BiDiMode == rvbdRightToLeft) {
        out += "\\rtlpar";
    }
    // The model counts outline levels from 1 and uses 0 for body text, RTF counts from 0: level 1
    // becomes \outlinelevel0. Body text needs no word here because \pard has reset it.
    if (para.OutlineLevel > 0 && para.OutlineLevel <= 9) {
        out += Num("outlinelevel", para.OutlineLevel - 1);
    }
    out += TabProps(para.Tabs);
    if (para.BackColor.isValid()) {
        out += Num("cbpat", ColorIndex(para.BackColor));
    }
    out += ParaBorderWords(para.Border);
    return out;
}

// The character part of a style definition. Only properties the template itself defines are
// written; the rest must stay absent so that they are inherited through \sbasedon.
QByteArray TRtfExport::DefinedCharProps(const TRVStyleTemplate &t)
{
    const TFontInfo &font = t.TextStyle;
    QByteArray out;
    if (t.DefinesText(rvfiFontName)) {
        out += Num("f", FontIndex(font));
    }
    if (t.DefinesText(rvfiSize)) {
        out += Num("fs", int(std::lround(font.Size * 2)));
    }
    // A property that is defined as off is written with a 0, for example \b0. Leaving it out would
    // let a bold parent style show through.
    auto toggle = [&](TRVFontInfoProperty p, const char *word, bool on) {
        if (t.DefinesText(p)) {
            out += QByteArray("\\") + word + (on ? "" : "0");
        }
    };
    toggle(rvfiBold, "b", font.Bold);
    toggle(rvfiItalic, "i", font.Italic);
    toggle(rvfiStrikeout, "strike", font.StrikeOut);
    if (t.DefinesText(rvfiUnderline)) {
        out += font.Underline ? UnderlineWord(font.UnderlineType) : QByteArray("\\ulnone");
    }
    toggle(rvfiAllCaps, "caps", font.AllCaps);
    if (t.DefinesText(rvfiColor)) {
        out += Num("cf", ColorIndex(font.Color));
    }
    if (t.DefinesText(rvfiBackColor)) {
        out += Num("chcbpat", ColorIndex(font.BackColor));
    }
    return out;
}

// The paragraph part of a style definition, under the same rule as DefinedCharProps. It differs
// from ParaProps in that switches are also written when off, because an absent word here means
// inherited and not off.
QByteArray TRtfExport::DefinedParaProps(const TRVStyleTemplate &t)
{
    const TParaInfo &para = t.ParaStyle;
    QByteArray out;
    if (t.DefinesPara(rvpiAlignment)) {
        out += AlignmentWord(para.Alignment);
    }
    if (t.DefinesPara(rvpiLeftIndent)) {
        out += Num("li", RtfPixelsToTwips(para.LeftIndent));
    }
    if (t.DefinesPara(rvpiRightIndent)) {
        out += Num("ri", RtfPixelsToTwips(para.RightIndent));
    }
    if (t.DefinesPara(rvpiFirstIndent)) {
        out += Num("fi", RtfPixelsToTwips(para.FirstIndent));
    }
    if (t.DefinesPara(rvpiSpaceBefore)) {
        out += Num("sb", RtfPixelsToTwips(para.SpaceBefore));
    }
    if (t.DefinesPara(rvpiSpaceAfter)) {
        out += Num("sa", RtfPixelsToTwips(para.SpaceAfter));
    }
    // Value and type only make sense together in RTF, so defining either of them writes both words
    // from the template's settings.
    if (t.DefinesPara(rvpiLineSpacing) || t.DefinesPara(rvpiLineSpacingType)) {
        out += LineSpacingWords(para);
    }
    if (t.DefinesPara(rvpiKeepLinesTogether)) {
        out += para.KeepLinesTogether ? "\\keep" : "\\keep0";
    }
    if (t.DefinesPara(rvpiKeepWithNext)) {
        out += para.KeepWithNext ? "\\keepn" : "\\keepn0";
    }
    if (t.DefinesPara(rvpiWidowOrphanControl)) {
        out += para.WidowOrphanControl ? "\\widctlpar" : "\\nowidctlpar";
    }
    if (t.DefinesPara(rvpiOutlineLevel)) {
        // Body text has to be stated as level 9 here, so that a style based on a heading can leave
        // the outline again. Model level 2 becomes \outlinelevel1.
        out += Num("outlinelevel", para.OutlineLevel > 0 ? para.OutlineLevel - 1 : 9);
    }
    if (t.DefinesPara(rvpiTabs)) {
        out += TabProps(para.Tabs);
    }
    if (t.DefinesPara(rvpiBackground_Color)) {
        out += Num("cbpat", ColorIndex(para.BackColor));
    }
    // The border style alone decides whether the border is written; its width, colour and offsets
    // go along with it.
    if (t.DefinesPara(rvpiBorder_Style)) {
        out += ParaBorderWords(para.Border);
    }
    return out;
}

// ----- content

void TRtfExport::WriteRun(QByteArray &out, int styleNo, bool hidden, const QByteArray &content)
{
    // Nothing to show means no group at all, so empty text items leave no trace in the file. The
    // braces around other content end its formatting with it, which keeps the paragraph's own
    // character formatting in force afterwards.
    if (content.isEmpty()) {
        return;
    }
    out += '{' + CharProps(styleNo, hidden) + content + "}";
}

void TRtfExport::WritePicture(QByteArray &out, const TRVGraphicItemInfo &picture, int styleNo)
{
    // Both early returns come before anything is added to the output, so a null image or a failed
    // PNG conversion is left out whole and leaves no open group behind.
    if (picture.Image.isNull()) {
        return;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.Image.save(&buffer, "PNG")) {
        return;
    }
    // A width or height of 0 or less means the image's own size. \picw and \pich give the pixels
    // of the bitmap, while the goal words give the size shown, in twips.
    const int width = picture.Width > 0 ? picture.Width : picture.Image.width();
    const int height = picture.Height > 0 ? picture.Height : picture.Image.height();
    out += '{' + CharProps(styleNo, picture.Hidden) + "{\\pict";
    if (!picture.AltText.isEmpty()) {
        // The alternative text is stored as a picture property. The \* lets readers that do not
        // know the property group skip it without showing its text.
        out += "{\\*\\picprop{\\sp{\\sn wzDescription}{\\sv " + EncodeText(picture.AltText) + "}}}";
    }
    out += "\\picscalex100\\picscaley100" + Num("picw", picture.Image.width())
           + Num("pich", picture.Image.height()) + Num("picwgoal", RtfPixelsToTwips(width))
           + Num("pichgoal", RtfPixelsToTwips(height)) + "\\pngblip\n";
    const QByteArray hex = png.toHex();
    // The hex digits are cut into lines of 128, which is 64 bytes of the PNG. Readers ignore line
    // ends between the digits.
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        out += hex.mid(i, 128) + '\n';
    }
    out += "}}";
}

// The program's own items as RTF has room for them: the picture or label first, then the
// item text after a line break, its lines as lines.
void WriteItemText(QByteArray &out, const QString &itemText, const QByteArray &props)
{
    QString text = itemText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // The added line feed makes the first piece of the split empty, so the text starts with \line
    // below the picture or label. The text "a\r\nb" becomes the pieces "", "a" and "b" and is
    // written as \line a\line b.
    text.prepend(u'\n');
    QByteArray content;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            content += "\\line ";
        }
        content += EncodeText(lines.at(i));
    }
    // The braces keep these properties from reaching the items that follow.
    out += '{' + props + content + '}';
}

// Writes one item: a line break if it starts a new line inside the paragraph, then its bookmark,
// then its content. The content is collected in a buffer of its own because a link has to wrap it
// as the result of a field.
void TRtfExport::WriteItem(QByteArray &out, TRVData data, int itemNo)
{
    const int style = data.GetItemStyle(itemNo);
    const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(itemNo);
    // List markers are passed over here because WriteParagraph has already written them, together
    // with their bookmark.
    if (!item || style == rvsListMarker) {
        return;
    }
    const bool hidden = data.IsItemHidden(itemNo);
    if (data.IsFromNewLine(itemNo) && !data.IsParaStart(itemNo)) {
        out += "\\line ";
    }
    // A checkpoint is a point, not a range, so the start and end of the bookmark are written side
    // by side. Links that begin with # refer to it by this name.
    if (const auto checkpoint = data.GetItemCheckpoint(itemNo)) {
        const QByteArray name = EncodeText(checkpoint->Name);
        out += "{\\*\\bkmkstart " + name + "}{\\*\\bkmkend " + name + '}';
    }
    // Item styles of 0 and above are text styles and mark text items; negative ones are the kinds
    // of other items, whose text style has to be asked for separately.
    const int textStyle = style >= 0 ? style : data.GetItemTextStyle(itemNo);
    const QString tag = data.GetItemTag(itemNo);
    // A tag alone does not make a link; the text style must also be a jump style.
    const bool link = !tag.isEmpty() && fDoc.Style().TextStyle(textStyle).Jump;
    QByteArray content;
    if (style >= 0) {
        WriteRun(content, style, hidden, EncodeText(data.GetItemText(itemNo)));
    } else if (style == rvsTab) {
        // The space after \tab ends the word and is not shown.
        WriteRun(content, textStyle, hidden, "\\tab ");
    } else if (auto *graphic = dynamic_cast<TTVBGraphicItemInfo *>(item.get())) {
        WritePicture(content, *graphic, textStyle);
        WriteItemText(content, graphic->ItemText, CharProps(textStyle, hidden));
    } else if (auto *picture = dynamic_cast<TRVGraphicItemInfo *>(item.get())) {
        WritePicture(content, *picture, textStyle);
    } else if (auto *music = dynamic_cast<TTVBMusicItemInfo *>(item.get())) {
        WriteRun(content, textStyle, hidden, EncodeText(music->Text));
        WriteItemText(content, music->ItemText, CharProps(textStyle, hidden));
    } else if (auto *field = dynamic_cast<TRVPageNumberItemInfo *>(item.get())) {
        // Page number and page count share this branch, and the item style tells which field is
        // meant.
        QByteArray instr = style == rvsPageCount ? " NUMPAGES " : " PAGE ";
        switch (field->NumberType) {
        case rvpntDecimal:
            break;
        case rvpntLowerAlpha:
            // The backslash of a field switch is itself escaped in RTF, so the file holds \\* and
            // the reader sees the switch \* alphabetic. The same goes for the \l of a hyperlink
            // below.
            instr += "\\\\* alphabetic ";
            break;
        case rvpntUpperAlpha:
            instr += "\\\\* ALPHABETIC ";
            break;
        case rvpntLowerRoman:
            instr += "\\\\* roman ";
            break;
        case rvpntUpperRoman:
            instr += "\\\\* ROMAN ";
            break;
        case rvpntDecimalDash:
            instr += "\\\\* ArabicDash ";
            break;
        }
        // A field carries its instruction and a last known result. The result, made here for page
        // 1 of 1, is what shows until the reader works the field out again.
        content += "{\\field{\\*\\fldinst {" + instr + "}}{\\fldrslt "
                   + CharProps(textStyle, hidden) + EncodeText(field->GetTextForPrinting(1, 1))
                   + "}}";
    } else if (auto *seq = dynamic_cast<TRVSeqItemInfo *>(item.get())) {
        // The number comes from the document's own count, so readers that do not update fields
        // still show the right one.
        const QString number = seq->GetDisplayString(data.GetSeqNumber(itemNo));
        content += "{\\field{\\*\\fldinst {"
                   + EncodeText(SequenceInstruction(seq->SeqName, seq->NumberType))
                   + "}}{\\fldrslt " + CharProps(textStyle, hidden) + EncodeText(number) + "}}";
    } else if (auto *label = dynamic_cast<TRVLabelItemInfo *>(item.get())) {
        WriteRun(content, textStyle, hidden, EncodeText(label->Text));
    } else if (auto *math = dynamic_cast<TRVMathItemInfo *>(item.get())) {
        WriteRun(content, textStyle, hidden, EncodeText(math->LaTeX));
    }
    if (link) {
        QByteArray instr = "{HYPERLINK ";
        // A tag of #intro becomes HYPERLINK \l "intro", a jump to a bookmark in this document;
        // other tags are written as the target itself.
        if (tag.startsWith(u'#')) {
            instr += "\\\\l \"" + EncodeText(tag.mid(1)) + '"';
        } else {
            instr += '"' + EncodeText(tag) + '"';
        }
        instr += '}';
        out += "{\\field{\\*\\fldinst " + instr + "}{\\fldrslt " + content + "}}";
    } else {
        out += content;
    }
}

// Writes the items first to last, both included, as one paragraph and closes it with end, which is
// \par or a cell mark. The caller chooses end, because the last paragraph of a cell must not be
// closed by \par as well.
void TRtfExport::WriteParagraph(QByteArray &out, TRVData data, int first, int last, int level,
                                const QByteArray &end)
{
    const TParaInfo para = fDoc.Style().ParaStyle(data.GetItemPara(first));
    out += "\\pard" + ParaProps(para);
    // \itap states the depth of the table the paragraph lies in. It has to come after \pard, which
    // would reset it.
    if (level > 0) {
        out += "\\intbl" + Num("itap", level);
    }
    if (data.PageBreakBefore(first)) {
        out += "\\pagebb";
    }
    // The paragraph mark has formatting too and takes that of the last item. It counts as hidden
    // only if that item is hidden text.
    int markStyle
        = data.GetItemStyle(last) >= 0 ? data.GetItemStyle(last) : data.GetItemTextStyle(last);
    bool markHidden = data.IsItemHidden(last) && data.GetItemStyle(last) >= 0;
    if (data.GetItemStyle(first) == rvsListMarker) {
        const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(first);
        if (auto *marker = dynamic_cast<TRVMarkerItemInfo *>(item.get())) {
            const int ls = fListOverrides.IdFor(*marker, int(fDoc.Style().ListStyles.size()));
            // An id of 0 or less means the marker has no list to refer to; the paragraph then
            // keeps just the marker text below. \ilvl is held to 0 to 8, the nine levels an RTF
            // list has.
            if (ls > 0) {
                out += Num("ls", ls) + Num("ilvl", std::clamp(marker->Level, 0, 8));
            }
            // A list reader formats the number like the paragraph mark, so the marker's text style
            // replaces that of the last item.
            markStyle = marker->TextStyleNo;
            markHidden = false;
            if (const auto checkpoint = data.GetItemCheckpoint(first)) {
                const QByteArray name = EncodeText(checkpoint->Name);
                out += "{\\*\\bkmkstart " + name + "}{\\*\\bkmkend " + name + '}';
            }
            // \listtext holds the marker as ready text for readers that do not know list tables;
            // the others skip it and number the paragraph themselves.
            out += "{\\listtext" + CharProps(marker->TextStyleNo, false, false)
                   + EncodeText(data.GetMarkerText(first)) + "\\tab}";
        }
    }
    // The paragraph's own character formatting: an empty paragraph's font, a list's font.
    out += CharProps(markStyle, markHidden);
    for (int i = first; i <= last; ++i) {
        WriteItem(out, data, i);
    }
    out += end + '\n';
}

// The RTF border line of a table border style; the light colour has no control word.
QByteArray RtfBorderKind(TRVTable::TBorderStyle style)
{
    // Raised and lowered borders differ from their coloured kinds only in the colour, which RowDef
    // decides. Kinds outside the switch become a plain single line.
    switch (style) {
    case TRVTable::rvtbRaised:
    case TRVTable::rvtbRaisedColor:
        return "\\brdroutset";
    case TRVTable::rvtbLowered:
    case TRVTable::rvtbLoweredColor:
        return "\\brdrinset";
    case TRVTable::rvtbColor:
        break;
    }
    return "\\brdrs";
}

// Builds the definition of one row: first the settings of the whole row, then one description per
// cell, closed by \cellx with its right edge. The number and order of the cells must match what
// WriteTable writes for the row. The table-wide settings are repeated in each row because RTF has
// no table object.
QByteArray TRtfExport::RowDef(const TRVTable &table, int r, const std::vector<int> &rights)
{
    const TRVTable::Properties p = table.GetProperties();
    const TRVTable::RowProperties row = table.GetRowProperties(r);
    QByteArray out = "\\trowd" + Num("trgaph", RtfPixelsToTwips(p.CellPadding)) + "\\trleft0";
    if (p.HAlign == 1) {
        out += "\\trqc";
    } else if (p.HAlign == 2) {
        out += "\\trqr";
    }
    if (r < p.HeadingRowCount) {
        out += "\\trhdr";
    }
    // RTF has no table-wide "rows may not break": every row is kept together instead.
    if (row.KeepTogether || !p.RowsSplit) {
        out += "\\trkeep";
    }
    if (row.MinHeight > 0) {
        out += Num("trrh", RtfPixelsToTwips(row.MinHeight));
    }
    // A positive width is in pixels and written in twips, a negative one is a percentage and
    // written in fiftieths of a percent: -50 becomes 2500 with unit 2. The cell widths below
    // follow the same scheme.
    if (p.BestWidth > 0) {
        out += Num("trwWidth", RtfPixelsToTwips(p.BestWidth)) + "\\trftsWidth3";
    } else if (p.BestWidth < 0) {
        out += Num("trwWidth", -p.BestWidth * 50) + "\\trftsWidth2";
    }
    if (p.Color.isValid()) {
        out += Num("trcbpat", ColorIndex(p.Color));
    }
    // Across the cells' left and right sides, down their top and bottom; in twips.
    out += Num("trpaddl", RtfPixelsToTwips(p.CellPadding))
           + Num("trpaddr", RtfPixelsToTwips(p.CellPadding))
           + Num("trpaddt", RtfPixelsToTwips(p.CellVPadding))
           + Num("trpaddb", RtfPixelsToTwips(p.CellVPadding))
           + "\\trpaddfl3\\trpaddfr3\\trpaddft3\\trpaddfb3";
    if (p.CellSpacing > 0 || p.CellVSpacing > 0) {
        const int across = RtfPixelsToTwips(std::max(0, p.CellSpacing));
        const int down = RtfPixelsToTwips(std::max(0, p.CellVSpacing));
        out += Num("trspdl", across) + Num("trspdr", across) + Num("trspdt", down)
               + Num("trspdb", down) + "\\trspdfl3\\trspdfr3\\trspdft3\\trspdfb3";
    }
    // Adds one side with its line. A width of 0 or less is written as an explicit \brdrnone, which
    // keeps the side apart from one that was simply not mentioned.
    auto border
        = [&](const char *side, int width, const QColor &color, TRVTable::TBorderStyle style) {
              out += QByteArray("\\") + side;
              if (width <= 0) {
                  out += "\\brdrnone";
                  return;
              }
              out += RtfBorderKind(style) + Num("brdrw", RtfPixelsToTwips(width));
              // Plain raised and lowered borders take the system's shades, not a colour.
              const bool plain = style == TRVTable::rvtbRaised || style == TRVTable::rvtbLowered;
              if (color.isValid() && !plain) {
                  out += Num("brdrcf", ColorIndex(color));
              }
          };
    // RTF names the sides top, left, bottom, right, while the model's bits run left, top, right,
    // bottom from bit 0. The number beside each word is the bit of that side.
    const std::pair<const char *, int> outerSides[]
        = {{"trbrdrt", 1}, {"trbrdrl", 0}, {"trbrdrb", 3}, {"trbrdrr", 2}};
    for (const auto &[side, bit] : outerSides) {
        border(side, p.VisibleBorders & (1 << bit) ? p.BorderWidth : 0, p.BorderColor,
               p.BorderStyle);
    }
    // Inner lines without a colour of their own take the colour of the outer border.
    const QColor inside = p.CellBorderColor.isValid() ? p.CellBorderColor : p.BorderColor;
    border("trbrdrh", p.CellBorderWidth, inside, p.CellBorderStyle);
    border("trbrdrv", p.CellBorderWidth, inside, p.CellBorderStyle);
    const int cols = table.ColCount();
    for (int c = 0; c < cols;) {
        int mainRow = r;
        int mainCol = c;
        // For a place covered by a merge this gives the top left cell of the merged area. A main
        // row above the current one means the merge continues downwards, a main column to the left
        // means the place is covered sideways.
        table.GetMainCell(r, c, mainRow, mainCol);
        const int span = std::max(1, table.ColSpan(mainRow, mainCol));
        if (mainRow == r && mainCol != c) {
            ++c;
            continue;
        }
        const TRVTable::CellProperties cell = table.GetCellProperties(mainRow, mainCol);
        if (mainRow != r) {
            // A vertical merge is marked in each of its rows: \clvmgf in the first, \clvmrg in the
            // ones below. A sideways merge needs no mark, as it is just one wider cell.
            out += "\\clvmrg";
        } else if (table.RowSpan(r, c) > 1) {
            out += "\\clvmgf";
        }
        // A cell on the row's alignment takes the row's: RTF aligns cells only.
        const int vAlign = cell.VAlign == TRVTable::rvcVDefault
                               ? table.GetRowProperties(mainRow).VAlign
                               : cell.VAlign;
        if (vAlign == TRVTable::rvcMiddle) {
            out += "\\clvertalc";
        } else if (vAlign == TRVTable::rvcBottom) {
            out += "\\clvertalb";
        }
        if (cell.Rotation == 90) {
            out += "\\cltxbtlr";
        } else if (cell.Rotation == 270) {
            out += "\\cltxtbrl";
        }
        if (cell.Color.isValid()) {
            out += Num("clcbpat", ColorIndex(cell.Color));
        }
        const char *sides[] = {"clbrdrl", "clbrdrt", "clbrdrr", "clbrdrb"};
        for (int k = 0; k < 4; ++k) {
            // The words stand in the order of the model's bits, so k serves both. A hidden side is
            // switched off by name, a visible side without its own colour is left to the lines set
            // for the row, and one with its own colour is drawn at least one pixel wide so that it
            // can be seen.
            if (!(cell.VisibleBorders & (1 << k))) {
                out += QByteArray("\\") + sides[k] + "\\brdrnil";
            } else if (cell.BorderColor.isValid()) {
                border(sides[k], std::max(1, p.CellBorderWidth), cell.BorderColor,
                       p.CellBorderStyle);
            }
        }
        if (cell.BestWidth > 0) {
            out += Num("clwWidth", RtfPixelsToTwips(cell.BestWidth)) + "\\clftsWidth3";
        } else if (cell.BestWidth < 0) {
            out += Num("clwWidth", -cell.BestWidth * 50) + "\\clftsWidth2";
        }
        // The edge is that of the last column covered: a cell at column 1 with a span of 2 takes
        // rights[2]. The limit keeps a span that reaches past the table on the last column.
        out += Num("cellx", rights[std::min(cols - 1, mainCol + span - 1)]);
        c = mainCol + span;
    }
    return out;
}

// Writes the table row by row; level is 1 for a table in the text and higher for one inside a
// cell. Outer and nested rows use different marks, and for nested ones the row definition follows
// the cells instead of coming before them.
void TRtfExport::WriteTable(QByteArray &out, const TRVTable &table, int level)
{
    const int rows = table.RowCount();
    const int cols = table.ColCount();
    const TRVTable::Properties p = table.GetProperties();
    const int total = p.BestWidth > 0   ? RtfPixelsToTwips(p.BestWidth)
                      : p.BestWidth < 0 ? fTextWidth * -p.BestWidth / 100
                                        : fTextWidth;
    // Column widths: a column takes the width of its first single cell that has one; the
    // others share what is left.
    std::vector<int> widths(cols, 0);
    int fixed = 0;
    int open = 0;
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows && !widths[c]; ++r) {
            if (table.HasCell(r, c) && table.ColSpan(r, c) == 1) {
                // Percentages are negative and count as 0 here, so such a column joins the ones
                // that share the remaining space.
                widths[c] = RtfPixelsToTwips(std::max(0, table.GetCellProperties(r, c).BestWidth));
            }
        }
        fixed += widths[c];
        open += widths[c] ? 0 : 1;
    }
    std::vector<int> rights(cols, 0);
    int x = 0;
    for (int c = 0; c < cols; ++c) {
        if (!widths[c]) {
            // With a total of 9000 twips, one column fixed at 3000 and two open ones, each open
            // column gets 6000 / 2 = 3000 and the edges are 3000, 6000 and 9000. The minimum of
            // 300 keeps a column visible when the fixed ones use up the space.
            widths[c] = std::max(300, (total - fixed) / std::max(1, open));
        }
        x += widths[c];
        rights[c] = x;
    }
    for (int r = 0; r < rows; ++r) {
        const QByteArray def = RowDef(table, r, rights);
        if (level == 1) {
            out += def + '\n';
        }
        for (int c = 0; c < cols;) {
            int mainRow = r;
            int mainCol = c;
            table.GetMainCell(r, c, mainRow, mainCol);
            const int span = std::max(1, table.ColSpan(mainRow, mainCol));
            // This walk must stay in step with the one in RowDef, so that each \cellx has exactly
            // one cell mark.
            if (mainRow == r && mainCol != c) {
                ++c;
                continue;
            }
            const QByteArray end = level == 1 ? "\\cell" : "\\nestcell";
            // A cell covered from above has no content of its own but still needs its mark, or the
            // cells after it would move one place to the left.
            if (mainRow != r) {
                out += "\\pard\\intbl" + Num("itap", level) + " " + end + '\n';
            } else {
                TRVData cell = table.Cell(r, c);
                const int count = cell.ItemCount();
                if (count == 0) {
                    // WriteBlocks writes nothing for an empty list of items, so the cell mark has
                    // to be added here.
                    out += "\\pard\\intbl" + Num("itap", level) + " " + end + '\n';
                } else {
                    // No mark is added after this call: WriteBlocks closes the last block of the
                    // cell with it.
                    WriteBlocks(out, cell, level, false);
                }
            }
            c = mainCol + span;
        }
        if (level == 1) {
            out += "\\row\n";
        } else {
            // A nested row is described after its cells in a group that readers without nested
            // tables skip. Those readers use the \nonesttables part instead, where \par puts the
            // rows on separate lines.
            out += "{\\*\\nesttableprops " + def + "\\nestrow}{\\nonesttables\\par}\n";
        }
    }
}

// Walks the items block by block: a table, a rule or a paragraph. Level 0 is text outside tables,
// where blocks end in \par; inside a cell the last block ends in the cell mark instead. Only the
// body reports progress, so headers and cells do not disturb the count.
void TRtfExport::WriteBlocks(QByteArray &out, TRVData data, int level, bool body)
{
    const int count = data.ItemCount();
    const QByteArray end = level == 0 ? "\\par" : level == 1 ? "\\cell" : "\\nestcell";
    for (int i = 0; i < count;) {
        if (body) {
            fProgress(i, count);
        }
        const bool lastBlock = [&] {
            // A table or a rule is a block of one item; a paragraph reaches to its last item. The
            // block is the last one if nothing follows it.
            const int next = data.GetItemStyle(i) == rvsTable || data.GetItemStyle(i) == rvsBreak
                                 ? i + 1
                                 : data.GetLastParaItem(i) + 1;
            return next >= count;
        }();
        const QByteArray close = lastBlock && level > 0 ? end : QByteArray("\\par");
        const int style = data.GetItemStyle(i);
        if (style == rvsTable) {
            if (const auto checkpoint = data.GetItemCheckpoint(i)) {
                const QByteArray name = EncodeText(checkpoint->Name);
                out += "{\\*\\bkmkstart " + name + "}{\\*\\bkmkend " + name + '}';
            }
            // The table lies one level deeper than the text around it, so a table in the body gets
            // level 1 and one in its cell level 2.
            WriteTable(out, data.GetTable(i), level + 1);
            if (lastBlock && level > 0) {
                // The cell ends after the table in it.
                out += "\\pard\\intbl" + Num("itap", level) + " " + end + '\n';
            }
            ++i;
            continue;
        }
        if (style == rvsBreak) {
            const TParaInfo para = fDoc.Style().ParaStyle(data.GetItemPara(i));
            const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(i);
            const auto *rule = dynamic_cast<const TRVBreakItemInfo *>(item.get());
            // RTF has no horizontal rule, so it is written as an empty paragraph with a bottom
            // border. If the item is not a TRVBreakItemInfo, a solid line one pixel wide is drawn.
            out += "\\pard" + ParaProps(para);
            if (level > 0) {
                out += "\\intbl" + Num("itap", level);
            }
            if (data.PageBreakBefore(i)) {
                out += "\\pagebb";
            }
            if (const auto checkpoint = data.GetItemCheckpoint(i)) {
                const QByteArray name = EncodeText(checkpoint->Name);
                out += "{\\*\\bkmkstart " + name + "}{\\*\\bkmkend " + name + '}';
            }
            // The border's own dotted and dashed kinds keep those line styles.
            const TRVBreakStyle lineStyle = rule ? rule->Style : rvbsLine;
            out += lineStyle == rvbsDotted   ? "\\brdrb\\brdrdot"
                   : lineStyle == rvbsDashed ? "\\brdrb\\brdrdash"
                                             : "\\brdrb\\brdrs";
            out += Num("brdrw", RtfPixelsToTwips(rule ? rule->LineWidth : 1));
            if (rule && rule->Color.isValid()) {
                out += Num("brdrcf", ColorIndex(rule->Color));
            }
            out += CharProps(data.GetItemTextStyle(i), false) + close + '\n';
            ++i;
            continue;
        }
        // The result is at least i, so the loop moves on by one item or more.
        const int last = std::max(i, data.GetLastParaItem(i));
        WriteParagraph(out, data, i, last, level, close);
        i = last + 1;
    }
}

// ----- the tables before the text

QByteArray TRtfExport::FontTable()
{
    QByteArray out = "{\\fonttbl";
    for (int i = 0; i < fFonts.size(); ++i) {
        out += "{" + Num("f", i) + "\\fnil" + Num("fcharset", fFonts.at(i).second) + ' '
               + EncodeText(fFonts.at(i).first) + ";}";
    }
    return out + "}\n";
}

QByteArray TRtfExport::ColorTable()
{
    // The semicolon right after the word is entry 0, left empty for the automatic colour, so the
    // loop starts at 1.
    QByteArray out = "{\\colortbl;";
    for (int i = 1; i < fColors.size(); ++i) {
        const QColor &c = fColors.at(i);
        out += Num("red", c.red()) + Num("green", c.green()) + Num("blue", c.blue()) + ';';
    }
    return out + "}\n";
}

// Writes the templates as styles under the numbers Run gave them. Because all numbers are known
// beforehand, a style can name a parent or a follower that comes later in the sheet. It can add
// fonts and colours and so must run before their tables are built.
QByteArray TRtfExport::StyleSheet()
{
    const TRVStyleTemplateCollection &templates = fDoc.Style().StyleTemplates;
    if (templates.Count() == 0) {
        return {};
    }
    QByteArray out = "{\\stylesheet";
    for (const TRVStyleTemplate &t : templates.Items()) {
        const int number = fStyleNumbers.value(t.Id);
        const bool character = t.Kind == rvstkText;
        // Character styles stand in a \* group and are marked additive, so they are laid over the
        // paragraph's formatting. They have no next style and no paragraph properties.
        out += character ? "{\\*" + Num("cs", number) + "\\additive" : "{" + Num("s", number);
        if (fStyleNumbers.contains(t.ParentId)) {
            out += Num("sbasedon", fStyleNumbers.value(t.ParentId));
        }
        if (!character && fStyleNumbers.contains(t.NextId)) {
            out += Num("snext", fStyleNumbers.value(t.NextId));
        }
        if (!character) {
            out += DefinedParaProps(t);
        }
        out += DefinedCharProps(t) + ' ' + EncodeText(t.Name) + ";}\n";
    }
    return out + "}\n";
}

// Writes two linked tables: the lists with their levels, and the overrides that the \ls of a
// paragraph refers to. It must run after all content, because the overrides are gathered there.
// Without list styles both are left out.
QByteArray TRtfExport::ListTables()
{
    const QList<TRVListInfo> &lists = fDoc.Style().ListStyles;
    if (lists.isEmpty()) {
        return {};
    }
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+):s"));
    QByteArray out = "{\\*\\listtable";
    for (int listNo = 0; listNo < lists.size(); ++listNo) {
        out += "{\\list" + Num("listtemplateid", listNo + 1);
        const TRVListInfo &list = lists.at(listNo);
        // An RTF list has at most nine levels; further ones are not written, in line with the
        // limit on \ilvl in WriteParagraph.
        for (int i = 0; i < std::min<qsizetype>(list.Levels.size(), 9); ++i) {
            const TRVListLevel &level = list.Levels.at(i);
            int nfc = 23;
            switch (level.ListType) {
            case rvlstBullet:
                nfc = 23;
                break;
            case rvlstDecimal:
                nfc = 0;
                break;
            case rvlstUpperRoman:
                nfc = 1;
                break;
            case rvlstLowerRoman:
                nfc = 2;
                break;
            case rvlstUpperAlpha:
                nfc = 3;
                break;
            case rvlstLowerAlpha:
                nfc = 4;
                break;
            }
            // The level text: its length, then the text with the numbers of levels as the
            // characters 0 to 8; \levelnumbers gives where they stand.
            QByteArray text;
            QByteArray numbers;
            int length = 0;
            if (level.IsNumbered()) {
                int lastEnd = 0;
                // For the format "%0:s.%1:s." the text becomes \'00.\'01. with a length of 4, and
                // the numbers stand at places 1 and 3, so \levelnumbers holds \'01\'03. Places
                // count from 1 because the length byte takes place 0.
                for (auto it = placeholder.globalMatch(level.FormatString); it.hasNext();) {
                    const QRegularExpressionMatch m = it.next();
                    const QString before
                        = level.FormatString.mid(lastEnd, m.capturedStart() - lastEnd);
                    text += EncodeText(before);
                    length += int(before.size());
                    const int levelNo = std::clamp(m.captured(1).toInt(), 0, 8);
                    text += "\\'0" + QByteArray::number(levelNo);
                    ++length;
                    // Taken after the count has been raised, so it is the place of the number just
                    // added.
                    numbers += "\\'" + QByteArray::number(length, 16).rightJustified(2, '0');
                    lastEnd = int(m.capturedEnd());
                }
                const QString after = level.FormatString.mid(lastEnd);
                text += EncodeText(after);
                length += int(after.size());
            } else {
                text = EncodeText(level.FormatString);
                length = int(level.FormatString.size());
            }
            out += "{\\listlevel" + Num("levelnfc", nfc) + Num("levelnfcn", nfc)
                   + "\\leveljc0\\leveljcn0\\levelfollow0" + Num("levelstartat", level.StartFrom)
                   + "{\\leveltext\\'" + QByteArray::number(length, 16).rightJustified(2, '0')
                   + text + ";}{\\levelnumbers" + numbers + ";}"
                   + Num("fi", RtfPixelsToTwips(level.FirstIndent))
                   + Num("li", RtfPixelsToTwips(level.LeftIndent)) + "}";
        }
        // The list id is the list's index plus one, and the override table below refers to it in
        // the same way.
        out += "{\\listname " + EncodeText(list.Name) + ";}" + Num("listid", listNo + 1) + "}\n";
    }
    out += "}\n{\\*\\listoverridetable";
    const QList<TRVListOverrides::TOverride> &overrides = fListOverrides.Overrides();
    for (int i = 0; i < overrides.size(); ++i) {
        const TRVListOverrides::TOverride &num = overrides.at(i);
        out += "{\\listoverride" + Num("listid", num.ListNo + 1)
               + Num("listoverridecount",
                     num.StartOverrides.isEmpty() ? 0 : num.StartOverrides.lastKey() + 1);
        if (!num.StartOverrides.isEmpty()) {
            // Entries belong to levels by their order, so levels without a new start are filled
            // with empty ones. A new start on level 2 alone gives three entries, the first two
            // empty.
            for (int level = 0; level <= num.StartOverrides.lastKey(); ++level) {
                if (num.StartOverrides.contains(level)) {
                    out += "{\\lfolevel\\listoverridestartat"
                           + Num("levelstartat", num.StartOverrides.value(level)) + "}";
                } else {
                    out += "{\\lfolevel}";
                }
            }
        }
        // The place plus one is the \ls number, which has to agree with the ids WriteParagraph
        // wrote into the paragraphs.
        out += Num("ls", i + 1) + "}\n";
    }
    return out + "}\n";
}

QByteArray TRtfExport::Info()
{
    QByteArray out = "{\\info";
    // Properties without a value leave no group, so a reader can tell them from ones that were
    // set.
    auto text = [&](const char *word, const QString &value) {
        if (!value.isEmpty()) {
            out += QByteArray("{\\") + word + ' ' + EncodeText(value) + '}';
        }
    };
    text("title", fProperties.Title);
    text("subject", fProperties.Subject);
    text("author", fProperties.Author);
    text("keywords", fProperties.Keywords);
    text("doccomm", fProperties.Comments);
    if (!fProperties.Publisher.isEmpty()) {
        out += "{\\*\\company " + EncodeText(fProperties.Publisher) + '}';
    }
    auto date = [&](const char *word, const QDateTime &value) {
        if (value.isValid()) {
            // RTF dates carry no time zone, so they are written in UTC, down to the minute.
            const QDateTime utc = value.toUTC();
            out += QByteArray("{\\") + word + Num("yr", utc.date().year())
                   + Num("mo", utc.date().month()) + Num("dy", utc.date().day())
                   + Num("hr", utc.time().hour()) + Num("min", utc.time().minute()) + '}';
        }
    };
    date("creatim", fProperties.Created);
    date("revtim", fProperties.Modified);
    return out + "}\n";
}

QByteArray TRtfExport::PageSetup()
{
    const TRVPageProperties &page = fDoc.PageProperties();
    // 210 mm is 210 * 1440 / 25.4 = 11905.5, rounded to 11906 twips.
    auto twips = [](double mm) { return int(std::lround(mm * 1440.0 / 25.4)); };
    const int w = twips(page.PageWidth);
    const int h = twips(page.PageHeight);
    // The model keeps width and height as for an upright page, so they are exchanged for
    // landscape; RTF wants the size of the page as it is used. Run does the same for the text
    // width.
    QByteArray out = Num("paperw", page.Landscape ? h : w) + Num("paperh", page.Landscape ? w : h)
                     + Num("margl", twips(page.LeftMargin)) + Num("margr", twips(page.RightMargin))
                     + Num("margt", twips(page.TopMargin)) + Num("margb", twips(page.BottomMargin));
    if (page.Landscape) {
        out += "\\landscape";
    }
    if (page.FacingPages) {
        out += "\\facingp";
    }
    if (page.MirrorMargins) {
        out += "\\margmirror";
    }
    // \sectd resets the section, so the words that belong to it, from the header distance to the
    // page number start, have to come after it.
    out += "\n\\sectd" + Num("headery", twips(page.HeaderY)) + Num("footery", twips(page.FooterY));
    if (page.TitlePage) {
        out += "\\titlepg";
    }
    if (page.PageNumbersStart != 1) {
        out += "\\pgnrestart" + Num("pgnstarts", page.PageNumbersStart);
    }
    return out + '\n';
}

bool PartIsEmpty(TRVData data)
{
    // A part holding a single text item without text counts as empty too. Writing it would give
    // the page an empty header or footer paragraph.
    return data.ItemCount() == 0
           || (data.ItemCount() == 1 && data.GetItemStyle(0) >= 0 && data.GetItemText(0).isEmpty());
}

// Fixes the order everything relies on: style numbers and text width first, then the content, then
// the tables filled by it, and last the file put together with those tables in front.
QByteArray TRtfExport::Run()
{
    // Style numbers: Normal is style 0, the others follow in the collection's order.
    const TRVStyleTemplateCollection &templates = fDoc.Style().StyleTemplates;
    // 0 stays reserved if there is a Normal template. A collection of Heading, Normal and Emphasis
    // gets the numbers 1, 0 and 2.
    int next = templates.NormalStyleTemplate() ? 1 : 0;
    for (const TRVStyleTemplate &t : templates.Items()) {
        const bool normal = t.Name == QLatin1String("Normal") && t.Kind != rvstkText;
        fStyleNumbers.insert(t.Id, normal ? 0 : next++);
    }
    const TRVPageProperties &page = fDoc.PageProperties();
    const double textMm
        = (page.Landscape ? page.PageHeight : page.PageWidth) - page.LeftMargin - page.RightMargin;
    // With a page 210 mm wide and margins of 20 mm, 170 mm remain, which is 9638 twips. The
    // minimum of one inch keeps table columns usable when the margins take up the page.
    fTextWidth = std::max(1440, int(std::lround(textMm * 1440.0 / 25.4)));
    // Has to be the first font registered, because the file names font 0 as its default with
    // \deff0.
    FontIndex(TFontInfo()); // the default font is font 0

    QByteArray parts;
    const bool facing = page.FacingPages;
    // With facing pages the ordinary header and footer serve the right-hand pages and need their
    // own words. The even and first page parts are written whenever they have content, whatever
    // the page switches say.
    const QPair<TRVDocPart, const char *> headers[] = {
        {rvdpHeader, facing ? "headerr" : "header"},
        {rvdpEvenPageHeader, "headerl"},
        {rvdpFirstPageHeader, "headerf"},
        {rvdpFooter, facing ? "footerr" : "footer"},
        {rvdpEvenPageFooter, "footerl"},
        {rvdpFirstPageFooter, "footerf"},
    };
    for (const auto &[part, word] : headers) {
        if (PartIsEmpty(fDoc.Part(part))) {
            continue;
        }
        QByteArray content;
        WriteBlocks(content, fDoc.Part(part), 0, false);
        parts += QByteArray("{\\") + word + '\n' + content + "}\n";
    }
    QByteArray body;
    WriteBlocks(body, fDoc.Body(), 0, true);
    // The style sheet and lists are built before the statement below, since the style sheet can
    // register more fonts and colours, and the font and colour tables must be complete when they
    // are written.
    const QByteArray styles = StyleSheet();
    const QByteArray lists = ListTables();
    const QByteArray info = Info();
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n" + FontTable() + ColorTable() + styles + lists
           + info + PageSetup() + parts + body + "}\n";
}

} // namespace

bool TRVRtfWriter::SaveToData(const TRVDocument &constDocument, QByteArray &data)
{
    ClearError();
    // Only read: the model reaches its item lists through handles it hands out non-const.
    TRVDocument &document = const_cast<TRVDocument &>(constDocument);
    BeginProgress(rvloRTFWrite, ProgressSize(document));
    TRtfExport out(document, fProperties, ProgressReporter());
    // The old content of data is replaced, not added to. The result is true in each case, since
    // the export itself reports no failure and leaves out pictures it cannot convert.
    data = out.Run();
    EndProgress();
    return true;
}
