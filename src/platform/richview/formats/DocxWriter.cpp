/*
 * Turns a rich-view document into a WordprocessingML package held in memory. SaveToData creates
 * one TDocxExport, whose Run names the styles first, then writes headers and footers, the body,
 * and finally the parts that depend on what the content used. Content flows from WriteBlocks to
 * paragraphs, rules and tables, and a table cell goes back through WriteBlocks. While content is
 * written, relationships gather in the current TPartOut, and list numbers, bookmark ids and
 * picture numbers gather in the exporter, so numbering, relationships and content types must be
 * written after it. Formatting is written as the difference from what the style templates already
 * give.
 */
#include "platform/richview/formats/DocxWriter.h"

#include "platform/richview/formats/internal/FieldInstruction.h"
#include "platform/richview/formats/internal/ListOverrides.h"
#include "platform/richview/formats/internal/MemoryZip.h"
#include "platform/richview/formats/internal/Ooxml.h"
#include "platform/richview/formats/internal/PropSet.h"
#include "platform/richview/formats/internal/XmlOut.h"
#include "platform/richview/model/RVData.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"

#include <QBuffer>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>

using namespace Ooxml;

namespace {

// Element names in the writers spell their prefixes out literally, so a prefix used in content
// also needs its namespace declared in StartRoot.
const char *const kNsW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char *const kNsR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char *const kNsWp = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
const char *const kNsA = "http://schemas.openxmlformats.org/drawingml/2006/main";
const char *const kNsPic = "http://schemas.openxmlformats.org/drawingml/2006/picture";
const char *const kNsV = "urn:schemas-microsoft-com:vml";
const char *const kNsO = "urn:schemas-microsoft-com:office:office";
// Ends with a slash because RelType appends the bare kind, such as "image" or "hyperlink".
const char *const kRelBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// Ends with a dot because Run appends the tail, such as "styles+xml" or "document.main+xml".
const char *const kTypeBase = "application/vnd.openxmlformats-officedocument.wordprocessingml.";

// One link from a part to another part or to an outside address.
struct TRel
{
    // Unique only within the part that owns the list; two parts may both have an rId1.
    QString Id;
    QString Type;
    // Relative to the folder of the owning part: "media/image1.png" in a part under word/ means
    // word/media/image1.png.
    QString Target;
    // Marks a target outside the archive, which RelsXml writes with TargetMode="External".
    bool External = false;
};

// One XML part being written and its relationships.
struct TPartOut
{
    QString Path; // in the archive
    // Grows while the part's content is written, so the .rels file can be made only once that
    // content is complete.
    QList<TRel> Rels;

    // Returns the id of an equal relationship if there is one, so two links to the same address in
    // a part share one entry. Type, target and external flag must all match.
    QString AddRel(const QString &type, const QString &target, bool external = false)
    {
        for (const TRel &rel : Rels) {
            if (rel.Type == type && rel.Target == target && rel.External == external) {
                return rel.Id;
            }
        }
        // The size works as a counter because entries are not removed. In the main part, styles,
        // settings and numbering take rId1 to rId3, so the next new target gets rId4.
        const QString id = QStringLiteral("rId%1").arg(Rels.size() + 1);
        Rels.append({id, type, target, external});
        return id;
    }
};

// Attributes go to the element opened by the last Start or Empty call, so each Attr must directly
// follow the element it belongs to. The other writers here rely on the same order.
QByteArray RelsXml(const QList<TRel> &rels)
{
    TXmlOut x;
    x.Start("Relationships");
    x.Attr("xmlns", "http://schemas.openxmlformats.org/package/2006/relationships");
    for (const TRel &rel : rels) {
        x.Empty("Relationship");
        x.Attr("Id", rel.Id);
        x.Attr("Type", rel.Type);
        x.Attr("Target", rel.Target);
        if (rel.External) {
            x.Attr("TargetMode", "External");
        }
    }
    x.End();
    return x.Finish();
}

QString RelType(const char *name)
{
    return QLatin1String(kRelBase) + QLatin1String(name);
}

// Holds the state of a single export. Counters, ids and the archive build up and are not reset, so
// an instance serves one Run. It keeps references to the document and the properties, which must
// outlive it.
class TDocxExport
{
public:
    // The progress function must be callable: WriteBlocks invokes it for the body without testing
    // it for being empty.
    TDocxExport(TRVDocument &doc, const TRVDocProperties &properties,
                std::function<void(qint64, qint64)> progress)
        : fDoc(doc)
        , fProperties(properties)
        , fProgress(std::move(progress))
    {}

    std::optional<QByteArray> Run(QString &error);

private:
    // ----- content
    void WriteBlocks(TXmlOut &x, TRVData data, TPartOut &part, bool body);
    // The range is inclusive: both `first` and `last` are items of the paragraph.
    void WriteParagraph(TXmlOut &x, TRVData data, int first, int last, TPartOut &part);
    void WriteRule(TXmlOut &x, TRVData data, int itemNo);
    // A markStyleNo below 0 means no formatting for the paragraph mark, and a numId of 0 means the
    // paragraph is not in a list, in which case `level` is ignored.
    void WriteParaProps(TXmlOut &x, const TParaInfo &para, int markStyleNo, bool markHidden,
                        bool pageBreak, int numId, int level);
    void WriteRunProps(TXmlOut &x, int styleNo, bool hidden, const TParaInfo &para);
    void WriteItem(TXmlOut &x, TRVData data, int itemNo, const TParaInfo &para, TPartOut &part);
    void WriteTextRun(TXmlOut &x, const QString &text, int styleNo, bool hidden,
                      const TParaInfo &para);
    void WritePicture(TXmlOut &x, const TRVGraphicItemInfo &picture, int styleNo,
                      const TParaInfo &para, TPartOut &part);
    void WriteField(TXmlOut &x, const TRVPageNumberItemInfo &field, int styleNo, bool hidden,
                    const TParaInfo &para);
    // A field of that instruction showing `result`.
    void WriteFieldRuns(TXmlOut &x, const QString &instr, const QString &result, int styleNo,
                        bool hidden, const TParaInfo &para);
    void WriteBookmark(TXmlOut &x, const QString &name);
    void WriteTable(TXmlOut &x, const TRVTable &table, TPartOut &part);

    // ----- other parts
    QByteArray StylesXml();
    QByteArray NumberingXml();
    QByteArray SettingsXml();
    QByteArray CoreXml();
    QByteArray AppXml();
    QByteArray ContentTypesXml();
    QByteArray PartXml(TRVDocPart part, TPartOut &out, const char *root);
    void StartRoot(TXmlOut &x, const char *root);
    void WriteSection(TXmlOut &x);

    // Gives an empty string for a template that has no entry, so callers check fStyleIds first
    // where the id may be unknown.
    QString StyleIdOf(int templateId) const { return fStyleIds.value(templateId); }
    TFontInfo InheritedFont(int paraTemplateId, int charTemplateId) const;
    TParaInfo InheritedPara(int templateId) const;

    TRVDocument &fDoc;
    const TRVDocProperties &fProperties;
    std::function<void(qint64, qint64)> fProgress;
    TZipWriter fZip;
    // Filled at the start of Run. Writers treat a template missing here as no template at all, so
    // the style reference and the inherited baseline are dropped together.
    QHash<int, QString> fStyleIds; // template id to style id
    // Collects the numbering instances as WriteParagraph meets list markers; NumberingXml then
    // writes one w:num for each.
    TRVListOverrides fListOverrides;
    // Holds the parts that need an entry of their own; relationship files and PNG images are
    // covered by their extension in ContentTypesXml.
    QHash<QString, QString> fContentTypes; // part path to content type
    // Shared by headers, footers, cells and body, so bookmark ids do not repeat across the
    // document.
    int fNextBookmark = 0;
    // Numbers the media files and the drawing ids. It runs on across the parts, so a picture in a
    // header and one in the body cannot claim the same file name.
    int fNextPicture = 1;
    // Width between the page margins. WriteTable needs it for percentage and automatic widths, so
    // Run sets it before writing any content.
    int fTextWidth = 0;                         // pixels
    // Filled by Run as it writes the header and footer parts, and split again at the slash by
    // WriteSection.
    QList<QPair<QString, QString>> fHeaderRefs; // element ("w:headerReference/default"), id
};

// ----- style ids

QString MakeStyleId(const QString &name, QSet<QString> &used)
{
    // Keeps ASCII letters and digits and capitalises the first one after anything dropped: "list
    // bullet" becomes "ListBullet". The display name is kept separately in w:name, so nothing is
    // lost to the reader.
    QString id;
    bool upper = true;
    for (const QChar ch : name) {
        if (ch.isLetterOrNumber() && ch.unicode() < 128) {
            id += upper ? ch.toUpper() : ch;
            upper = false;
        } else {
            upper = true;
        }
    }
    // A name with no usable character becomes "Style", and one that begins with a digit gets it as
    // a prefix: "1st" becomes "Style1st".
    if (id.isEmpty() || id.at(0).isDigit()) {
        id.prepend(QStringLiteral("Style"));
    }
    QString unique = id;
    // Names that reduce to the same id are told apart by a number from 2 on. A second template
    // that yields "Quote" becomes "Quote2", a third "Quote3".
    for (int n = 2; used.contains(unique); ++n) {
        unique = id + QString::number(n);
    }
    used.insert(unique);
    return unique;
}

// Builds the font a run would have with no direct formatting. The character template is applied
// after the paragraph template so that its properties win where both set one. An id of -1 skips
// that layer; with both skipped the result is the model's default font, the same one StylesXml
// takes its document defaults from.
TFontInfo TDocxExport::InheritedFont(int paraTemplateId, int charTemplateId) const
{
    TFontInfo font;
    const TRVStyleTemplateCollection &templates = fDoc.Style().StyleTemplates;
    if (paraTemplateId >= 0) {
        templates.ApplyTextTemplate(paraTemplateId, font);
    }
    if (charTemplateId >= 0) {
        templates.ApplyTextTemplate(charTemplateId, font);
    }
    return font;
}

// The paragraph counterpart of InheritedFont: the model's defaults with the template applied, or
// the bare defaults for -1.
TParaInfo TDocxExport::InheritedPara(int templateId) const
{
    TParaInfo para;
    if (templateId >= 0) {
        fDoc.Style().StyleTemplates.ApplyParaTemplate(templateId, para);
    }
    return para;
}

// ----- properties

const char *UnderlineName(TRVUnderlineType type)
{
    // Indexed by the numeric value of TRVUnderlineType, so the order here must follow that enum.
    static const char *const kNames[]
        = {"single",       "thick",       "double",         "dotted",        "dottedHeavy",
           "dash",         "dashedHeavy", "dashLong",       "dashLongHeavy", "dotDash",
           "dashDotHeavy", "dotDotDash",  "dashDotDotHeavy"};
    // A value outside the table takes the nearest end: with 13 names, 20 is clamped to index 12,
    // "dashDotDotHeavy", and a negative value gives "single".
    return kNames[std::clamp(int(type), 0, int(std::size(kNames)) - 1)];
}

// A paragraph border side: style, width in eighths of a point, distance from the text in
// points.
void WriteBorderSide(TXmlOut &x, const char *side, const TRVBorder &border, int offset)
{
    x.Empty(side);
    const char *style = "single";
    // "None" shares the single line here because WriteParaLayout tests for that style before it
    // writes any side.
    switch (border.Style) {
    case rvbNone:
    case rvbSingle:
        break;
    case rvbDouble:
        style = "double";
        break;
    case rvbTriple:
        style = "triple";
        break;
    case rvbThickInside:
        style = "thickThinSmallGap";
        break;
    case rvbThickOutside:
        style = "thinThickSmallGap";
        break;
    }
    x.Attr("w:val", style);
    // One pixel is 0.75 point, or six eighths, so a 2 pixel line gives 12. The floor of 2 keeps a
    // line of width 0 at a quarter point.
    x.Attr("w:sz", qint64(std::max(2, border.Width * 6)));
    // Pixels to points: an offset of 4 pixels becomes 3 points.
    x.Attr("w:space", qint64(std::lround(offset * 0.75)));
    x.Attr("w:color", border.Color.isValid() ? ColorHex(border.Color) : QStringLiteral("auto"));
}

// Writes the font properties selected by `bits` into a w:rPr the caller has opened. The element
// order follows the schema's sequence, so a new property has to go in at its proper place rather
// than at the end. `hidden` is separate from the bits because it belongs to the item, not to the
// text style.
void WriteFontProps(TXmlOut &x, const TFontInfo &font, std::uint64_t bits, bool hidden)
{
    auto has = [&](TRVFontInfoProperty p) { return (bits & PropertyBit(p)) != 0; };
    if (has(rvfiFontName)) {
        x.Empty("w:rFonts");
        x.Attr("w:ascii", font.FontName);
        x.Attr("w:hAnsi", font.FontName);
        x.Attr("w:cs", font.FontName);
    }
    // An on/off property with no value means on. Turning it off needs an explicit 0, since leaving
    // the element out would let a bold style show through on a run that is not bold.
    auto toggle = [&](const char *name, bool on) {
        x.Empty(name);
        if (!on) {
            x.Attr("w:val", "0");
        }
    };
    if (has(rvfiBold)) {
        toggle("w:b", font.Bold);
    }
    if (has(rvfiItalic)) {
        toggle("w:i", font.Italic);
    }
    if (has(rvfiAllCaps)) {
        toggle("w:caps", font.AllCaps);
    }
    if (has(rvfiStrikeout)) {
        toggle("w:strike", font.StrikeOut);
    }
    if (hidden) {
        x.Empty("w:vanish");
    }
    if (has(rvfiColor)) {
        // An invalid colour stands for the default one and is written as "auto", which also
        // overrides a colour set by the style.
        x.Val("w:color", font.Color.isValid() ? ColorHex(font.Color) : QStringLiteral("auto"));
    }
    if (has(rvfiCharSpacing)) {
        x.Val("w:spacing", qint64(PixelsToTwips(font.CharSpacing)));
    }
    if (has(rvfiCharScale)) {
        x.Val("w:w", qint64(font.CharScale));
    }
    // For example, a shift of 50 percent at 12 points gives 50 * 12 * 2 / 100 = 12 half points, a
    // rise of 6 points.
    if (has(rvfiVShift)) {
        // Word raises text by half points; the model by a percentage of the font height.
        x.Val("w:position", qint64(std::lround(font.VShift * font.Size * 2 / 100.0)));
    }
    if (has(rvfiSize)) {
        // The unit is half a point, so 11 points is written as 22.
        x.Val("w:sz", qint64(std::lround(font.Size * 2)));
    }
    // On/off, line type and colour share one element, so a difference in any of them rewrites the
    // whole underline. "none" cancels an underline inherited from a style.
    if (has(rvfiUnderline) || has(rvfiUnderlineType) || has(rvfiUnderlineColor)) {
        x.Empty("w:u");
        x.Attr("w:val", font.Underline ? UnderlineName(font.UnderlineType) : "none");
        if (font.Underline && font.UnderlineColor.isValid()) {
            x.Attr("w:color", ColorHex(font.UnderlineColor));
        }
    }
    if (has(rvfiBackColor)) {
        x.Empty("w:shd");
        x.Attr("w:val", "clear");
        x.Attr("w:color", "auto");
        x.Attr("w:fill",
               font.BackColor.isValid() ? ColorHex(font.BackColor) : QStringLiteral("auto"));
    }
    // "baseline" is written out when neither applies, so that a run can undo a raised or lowered
    // style.
    if (has(rvfiSubSuperScriptType)) {
        x.Val("w:vertAlign",
              font.SubSuperScriptType == rvsssSuperScript ? QStringLiteral("superscript")
              : font.SubSuperScriptType == rvsssSubscript ? QStringLiteral("subscript")
                                                          : QStringLiteral("baseline"));
    }
    // The default direction has no value to write and is left to inheritance, even when its bit is
    // set.
    if (has(rvfiBiDiMode) && font.BiDiMode != rvbdDefault) {
        toggle("w:rtl", font.BiDiMode == rvbdRightToLeft);
    }
}

const char *LeaderName(const QString &leader)
{
    // The leader must be exactly one of these single characters; anything else, such as "..",
    // gives "none".
    if (leader == QLatin1String(".")) {
        return "dot";
    }
    if (leader == QLatin1String("-")) {
        return "hyphen";
    }
    if (leader == QLatin1String("_")) {
        return "underscore";
    }
    if (leader == QString(QChar(0x00B7))) {
        return "middleDot";
    }
    return "none";
}

// The paragraph properties in `bits`, in the order Word expects them, up to the numbering
// (keepNext, keepLines, pageBreakBefore, widowControl and numPr are written by the caller
// around it).
void WriteParaLayout(TXmlOut &x, const TParaInfo &para, const TParaInfo &inherited,
                     std::uint64_t bits)
{
    auto has = [&](TRVParaInfoProperty p) { return (bits & PropertyBit(p)) != 0; };
    // A mask of the bits from rvpiBorder_Color to rvpiBorder_Vis_Bottom inclusive, which relies on
    // the border properties being consecutive in the enum. If they ran from bit 3 to bit 6, this
    // would be 127 & ~7 = 120.
    const std::uint64_t borderBits
        = (PropertyBit(rvpiBorder_Vis_Bottom + 1) - 1) & ~(PropertyBit(rvpiBorder_Color) - 1);
    // A side carries style, width, distance and colour together, so a change in any border
    // property writes the visible sides in full.
    if ((bits & borderBits) && para.Border.Style != rvbNone) {
        const TRVBorder &b = para.Border;
        x.Start("w:pBdr");
        if (b.VisibleTop) {
            WriteBorderSide(x, "w:top", b, b.Offsets.Top);
        }
        if (b.VisibleLeft) {
            WriteBorderSide(x, "w:left", b, b.Offsets.Left);
        }
        if (b.VisibleBottom) {
            WriteBorderSide(x, "w:bottom", b, b.Offsets.Bottom);
        }
        if (b.VisibleRight) {
            WriteBorderSide(x, "w:right", b, b.Offsets.Right);
        }
        x.End();
    }
    if (has(rvpiBackground_Color)) {
        x.Empty("w:shd");
        x.Attr("w:val", "clear");
        x.Attr("w:color", "auto");
        x.Attr("w:fill",
               para.BackColor.isValid() ? ColorHex(para.BackColor) : QStringLiteral("auto"));
    }
    // Word adds a paragraph's tab stops to those of its style, so an inherited stop the paragraph
    // lacks has to be cleared by name. With stops at 100 and 200 in the style and only 200 in the
    // paragraph, this writes a "clear" at 100 and then the stop at 200.
    if (has(rvpiTabs)) {
        x.Start("w:tabs");
        for (const TRVTabInfo &tab : inherited.Tabs) {
            if (!para.Tabs.contains(tab)) {
                x.Empty("w:tab");
                x.Attr("w:val", "clear");
                x.Attr("w:pos", PixelsToTwips(tab.Position));
            }
        }
        for (const TRVTabInfo &tab : para.Tabs) {
            x.Empty("w:tab");
            x.Attr("w:val", tab.Align == rvtaRight     ? "right"
                            : tab.Align == rvtaCenter  ? "center"
                            : tab.Align == rvtaDecimal ? "decimal"
                                                       : "left");
            if (!tab.Leader.isEmpty()) {
                x.Attr("w:leader", LeaderName(tab.Leader));
            }
            x.Attr("w:pos", PixelsToTwips(tab.Position));
        }
        x.End();
    }
    if (has(rvpiBiDiMode) && para.BiDiMode != rvbdDefault) {
        x.Empty("w:bidi");
        if (para.BiDiMode != rvbdRightToLeft) {
            x.Attr("w:val", "0");
        }
    }
    // The line height needs both its value and its type to make sense, so either bit writes the
    // pair.
    const bool lineSpacing = has(rvpiLineSpacing) || has(rvpiLineSpacingType);
    // Space before, space after and line height are attributes of one element. Only those whose
    // bit is set are written, and the others stay inherited.
    if (has(rvpiSpaceBefore) || has(rvpiSpaceAfter) || lineSpacing) {
        x.Empty("w:spacing");
        if (has(rvpiSpaceBefore)) {
            x.Attr("w:before", PixelsToTwips(para.SpaceBefore));
        }
        if (has(rvpiSpaceAfter)) {
            x.Attr("w:after", PixelsToTwips(para.SpaceAfter));
        }
        if (lineSpacing) {
            // A minimum or exact line height is a length; a space between lines has no field
            // of its own and is written as single spacing.
            switch (para.LineSpacingType) {
            case rvlsLineHeightAtLeast:
            case rvlsLineHeightExact:
                x.Attr("w:line", PixelsToTwips(para.LineSpacing));
                x.Attr("w:lineRule",
                       para.LineSpacingType == rvlsLineHeightExact ? "exact" : "atLeast");
                break;
            case rvlsSpaceBetween:
                // With the "auto" rule the unit is 1/240 of a line, so 240 is single spacing.
                x.Attr("w:line", 240);
                x.Attr("w:lineRule", "auto");
                break;
            case rvlsPercent:
                // A percentage on the same scale: 150 percent gives 360, one and a half lines.
                x.Attr("w:line", qint64(std::lround(para.LineSpacing * 240.0 / 100.0)));
                x.Attr("w:lineRule", "auto");
                break;
            }
        }
    }
    if (has(rvpiLeftIndent) || has(rvpiRightIndent) || has(rvpiFirstIndent)) {
        x.Empty("w:ind");
        if (has(rvpiLeftIndent)) {
            x.Attr("w:left", PixelsToTwips(para.LeftIndent));
        }
        if (has(rvpiRightIndent)) {
            x.Attr("w:right", PixelsToTwips(para.RightIndent));
        }
        if (has(rvpiFirstIndent)) {
            // Word takes a negative first-line indent as a positive "hanging" value: -24 pixels is
            // written as a hanging indent of 24 pixels.
            if (para.FirstIndent < 0) {
                x.Attr("w:hanging", PixelsToTwips(-para.FirstIndent));
            } else {
                x.Attr("w:firstLine", PixelsToTwips(para.FirstIndent));
            }
        }
    }
    if (has(rvpiAlignment)) {
        const char *jc = "left";
        switch (para.Alignment) {
        case rvaLeft:
            break;
        case rvaRight:
            jc = "right";
            break;
        case rvaCenter:
            jc = "center";
            break;
        case rvaJustify:
            // "both" is Word's name for text aligned to both margins.
            jc = "both";
            break;
        case rvaDistribute:
            jc = "distribute";
            break;
        }
        x.Val("w:jc", QLatin1String(jc));
    }
    // The model counts heading levels from 1 and Word from 0, so level 1 becomes 0 and level 9
    // becomes 8. Anything outside 1 to 9 becomes 9, which is Word's value for body text.
    if (has(rvpiOutlineLevel)) {
        x.Val("w:outlineLvl",
              para.OutlineLevel > 0 && para.OutlineLevel <= 9 ? para.OutlineLevel - 1 : 9);
    }
}

// Kept apart from WriteWidowControl because pageBreakBefore has to come between the two. As with
// font toggles, an explicit 0 switches off what a style turned on.
void WriteKeeps(TXmlOut &x, const TParaInfo &para, std::uint64_t bits)
{
    if (bits & PropertyBit(rvpiKeepWithNext)) {
        x.Empty("w:keepNext");
        if (!para.KeepWithNext) {
            x.Attr("w:val", "0");
        }
    }
    if (bits & PropertyBit(rvpiKeepLinesTogether)) {
        x.Empty("w:keepLines");
        if (!para.KeepLinesTogether) {
            x.Attr("w:val", "0");
        }
    }
}

// Belongs after pageBreakBefore and before the numbering.
void WriteWidowControl(TXmlOut &x, const TParaInfo &para, std::uint64_t bits)
{
    if (bits & PropertyBit(rvpiWidowOrphanControl)) {
        x.Empty("w:widowControl");
        if (!para.WidowOrphanControl) {
            x.Attr("w:val", "0");
        }
    }
}

// Writes the whole w:pPr: style reference, the differences from that style, list membership, and
// last the formatting of the paragraph mark. The sequence of the calls is the element order the
// schema asks for.
void TDocxExport::WriteParaProps(TXmlOut &x, const TParaInfo &para, int markStyleNo,
                                 bool markHidden, bool pageBreak, int numId, int level)
{
    const TRVStyleTemplate *templ = fDoc.Style().StyleTemplates.FindById(para.StyleTemplateId);
    // A template for text only is a character style and cannot be named in w:pStyle. Such a
    // paragraph counts as unstyled and is compared with the plain defaults.
    const bool styled = templ && templ->Kind != rvstkText && fStyleIds.contains(templ->Id);
    const TParaInfo inherited = InheritedPara(styled ? templ->Id : -1);
    // Only properties that differ from the template are written, so later edits to the style in
    // Word still reach the paragraphs that follow it.
    const std::uint64_t bits = DifferentParaProps(para, inherited);
    x.Start("w:pPr");
    if (styled) {
        x.Val("w:pStyle", StyleIdOf(templ->Id));
    }
    WriteKeeps(x, para, bits);
    if (pageBreak) {
        x.Empty("w:pageBreakBefore");
    }
    WriteWidowControl(x, para, bits);
    if (numId > 0) {
        x.Start("w:numPr");
        x.Val("w:ilvl", level);
        x.Val("w:numId", numId);
        x.End();
    }
    WriteParaLayout(x, para, inherited, bits);
    // The mark's formatting sets the look of a list number, and the height of a paragraph that has
    // no text.
    if (markStyleNo >= 0) {
        const TFontInfo &font = fDoc.Style().TextStyle(markStyleNo);
        // The mark gets no character style here, so it is compared with the paragraph template
        // alone.
        const TFontInfo base = InheritedFont(styled ? templ->Id : -1, -1);
        // The link flag has no output in WriteFontProps; left in, a difference in it alone would
        // open an empty w:rPr.
        const std::uint64_t fontBits = DifferentTextProps(font, base) & ~PropertyBit(rvfiJump);
        if (fontBits || markHidden) {
            x.Start("w:rPr");
            WriteFontProps(x, font, fontBits, markHidden);
            x.End();
        }
    }
    x.End();
}

// Writes the w:rPr of a run as the difference from its paragraph and character templates. The
// baseline has to match the references written: a template counts towards it only if it was given
// a style id.
void TDocxExport::WriteRunProps(TXmlOut &x, int styleNo, bool hidden, const TParaInfo &para)
{
    const TFontInfo &font = fDoc.Style().TextStyle(styleNo);
    const TRVStyleTemplateCollection &templates = fDoc.Style().StyleTemplates;
    const TRVStyleTemplate *paraTempl = templates.FindById(para.StyleTemplateId);
    const int paraTemplateId = paraTempl && fStyleIds.contains(paraTempl->Id) ? paraTempl->Id : -1;
    const TRVStyleTemplate *charTempl = templates.FindById(font.StyleTemplateId);
    // Only a text template can be named in w:rStyle. With any other kind, the font is compared
    // with the paragraph template alone and the difference becomes direct formatting.
    const int charTemplateId
        = charTempl && charTempl->Kind == rvstkText && fStyleIds.contains(charTempl->Id)
              ? charTempl->Id
              : -1;
    const TFontInfo inherited = InheritedFont(paraTemplateId, charTemplateId);
    const std::uint64_t bits = DifferentTextProps(font, inherited) & ~PropertyBit(rvfiJump);
    // A run that looks just as its paragraph style prescribes needs no properties. A character
    // style still has to be named even when no difference is left.
    if (!bits && !hidden && charTemplateId < 0) {
        return;
    }
    x.Start("w:rPr");
    if (charTemplateId >= 0) {
        // The style reference must be the first child of w:rPr.
        x.Val("w:rStyle", StyleIdOf(charTemplateId));
    }
    WriteFontProps(x, font, bits, hidden);
    x.End();
}

// ----- content

void TDocxExport::WriteBookmark(TXmlOut &x, const QString &name)
{
    // Start and end stand side by side, so the bookmark marks a point and not a stretch of text.
    // The shared id pairs them.
    const int id = fNextBookmark++;
    x.Empty("w:bookmarkStart");
    x.Attr("w:id", id);
    x.Attr("w:name", name);
    x.Empty("w:bookmarkEnd");
    x.Attr("w:id", id);
}

void TDocxExport::WriteTextRun(TXmlOut &x, const QString &text, int styleNo, bool hidden,
                               const TParaInfo &para)
{
    // Empty text leaves no run, so WriteParagraph moves the formatting of an empty paragraph to
    // its mark.
    if (text.isEmpty()) {
        return;
    }
    x.Start("w:r");
    WriteRunProps(x, styleNo, hidden, para);
    x.Start("w:t");
    // Without this, Word drops spaces at the start and end of the text, and words in neighbouring
    // runs would join.
    x.Attr("xml:space", "preserve");
    x.Text(text);
    x.End();
    x.End();
}

void TDocxExport::WriteField(TXmlOut &x, const TRVPageNumberItemInfo &field, int styleNo,
                             bool hidden, const TParaInfo &para)
{
    // The instruction ends with a space so that a format switch can be appended directly, as in "
    // PAGE \* roman ".
    QString instr
        = field.StyleNo == rvsPageCount ? QStringLiteral(" NUMPAGES ") : QStringLiteral(" PAGE ");
    switch (field.NumberType) {
    case rvpntDecimal:
        break;
    case rvpntLowerAlpha:
        instr += QStringLiteral("\\* alphabetic ");
        break;
    case rvpntUpperAlpha:
        instr += QStringLiteral("\\* ALPHABETIC ");
        break;
    case rvpntLowerRoman:
        instr += QStringLiteral("\\* roman ");
        break;
    case rvpntUpperRoman:
        instr += QStringLiteral("\\* ROMAN ");
        break;
    case rvpntDecimalDash:
        instr += QStringLiteral("\\* ArabicDash ");
        break;
    }
    // The page is not known while writing, so the stored result is made for 1 and 1; Word works
    // out the real number when it lays out the pages.
    WriteFieldRuns(x, instr, field.GetTextForPrinting(1, 1), styleNo, hidden, para);
}

void TDocxExport::WriteFieldRuns(TXmlOut &x, const QString &instr, const QString &result,
                                 int styleNo, bool hidden, const TParaInfo &para)
{
    // A field is spread over five runs: begin, instruction, separator, result and end. Each
    // repeats the same properties, so the field looks uniform when Word replaces the result.
    auto run = [&](const std::function<void()> &content) {
        x.Start("w:r");
        WriteRunProps(x, styleNo, hidden, para);
        content();
        x.End();
    };
    run([&] {
        x.Empty("w:fldChar");
        x.Attr("w:fldCharType", "begin");
    });
    run([&] {
        x.Start("w:instrText");
        x.Attr("xml:space", "preserve");
        x.Text(instr);
        x.End();
    });
    // What stands before the separator is the instruction; what stands between it and the end is
    // the result shown until the field is updated.
    run([&] {
        x.Empty("w:fldChar");
        x.Attr("w:fldCharType", "separate");
    });
    run([&] { x.TextElement("w:t", result); });
    run([&] {
        x.Empty("w:fldChar");
        x.Attr("w:fldCharType", "end");
    });
}

// Stores the image in the archive and writes an inline drawing that refers to it through a
// relationship of the current part. A null image, or one that cannot be encoded, leaves neither a
// file nor a run.
void TDocxExport::WritePicture(TXmlOut &x, const TRVGraphicItemInfo &picture, int styleNo,
                               const TParaInfo &para, TPartOut &part)
{
    if (picture.Image.isNull()) {
        return;
    }
    // Images are encoded as PNG whatever they were loaded from, which lets ContentTypesXml cover
    // them with one entry for the extension.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.Image.save(&buffer, "PNG")) {
        return;
    }
    // Taken only after the encoding succeeded, so a skipped picture uses up no number.
    const int number = fNextPicture++;
    const QString media = QStringLiteral("word/media/image%1.png").arg(number);
    fZip.Add(media, png, false);
    const QString relId
        = part.AddRel(RelType("image"), QStringLiteral("media/image%1.png").arg(number));
    // A size set in the item wins; a dimension of 0 or less falls back to the image's own pixels,
    // separately for width and height.
    const int width = picture.Width > 0 ? picture.Width : picture.Image.width();
    const int height = picture.Height > 0 ? picture.Height : picture.Image.height();
    x.Start("w:r");
    WriteRunProps(x, styleNo, picture.Hidden, para);
    x.Start("w:drawing");
    x.Start("wp:inline");
    for (const char *dist : {"distT", "distB", "distL", "distR"}) {
        x.Attr(dist, "0");
    }
    x.Empty("wp:extent");
    // The same size is repeated in a:ext below, and the two have to agree.
    x.Attr("cx", PixelsToEmu(width));
    x.Attr("cy", PixelsToEmu(height));
    x.Empty("wp:docPr");
    x.Attr("id", number);
    x.Attr("name", QStringLiteral("Picture %1").arg(number));
    x.Attr("descr", picture.AltText);
    x.Start("wp:cNvGraphicFramePr");
    x.Empty("a:graphicFrameLocks");
    x.Attr("noChangeAspect", "1");
    x.End();
    x.Start("a:graphic");
    x.Start("a:graphicData");
    x.Attr("uri", "http://schemas.openxmlformats.org/drawingml/2006/picture");
    x.Start("pic:pic");
    x.Start("pic:nvPicPr");
    x.Empty("pic:cNvPr");
    x.Attr("id", "0");
    x.Attr("name", QStringLiteral("image%1.png").arg(number));
    x.Attr("descr", picture.AltText);
    x.Empty("pic:cNvPicPr");
    x.End();
    x.Start("pic:blipFill");
    x.Empty("a:blip");
    x.Attr("r:embed", relId);
    // Stretches the image over the whole rectangle, so a size that differs from the image's own
    // scales it instead of cropping it.
    x.Start("a:stretch");
    x.Empty("a:fillRect");
    x.End();
    x.End();
    x.Start("pic:spPr");
    x.Start("a:xfrm");
    x.Empty("a:off");
    x.Attr("x", "0");
    x.Attr("y", "0");
    x.Empty("a:ext");
    x.Attr("cx", PixelsToEmu(width));
    x.Attr("cy", PixelsToEmu(height));
    x.End();
    x.Start("a:prstGeom");
    x.Attr("prst", "rect");
    x.Empty("a:avLst");
    x.End();
    x.End();
    x.End(); // pic:pic
    x.End(); // a:graphicData
    x.End(); // a:graphic
    x.End(); // wp:inline
    x.End(); // w:drawing
    x.End(); // w:r
}

void TDocxExport::WriteItem(TXmlOut &x, TRVData data, int itemNo, const TParaInfo &para,
                            TPartOut &part)
{
    const int style = data.GetItemStyle(itemNo);
    const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(itemNo);
    if (!item || style == rvsListMarker) {
        return; // the paragraph's numbering; its checkpoint stands before the paragraph
    }
    const bool hidden = data.IsItemHidden(itemNo);
    // An item that starts a new line inside its paragraph becomes a line break, not a new w:p.
    if (data.IsFromNewLine(itemNo) && !data.IsParaStart(itemNo)) {
        x.Start("w:r");
        x.Empty("w:br");
        x.End();
    }
    // Comes before the hyperlink is opened, so a jump to the checkpoint lands just in front of the
    // item.
    if (const auto checkpoint = data.GetItemCheckpoint(itemNo)) {
        WriteBookmark(x, checkpoint->Name);
    }
    // A style of 0 or more is a text item and the number of its text style. A negative one is a
    // code for the kind of item, whose text style has to be asked for separately.
    const int textStyle = style >= 0 ? style : data.GetItemTextStyle(itemNo);
    const QString tag = data.GetItemTag(itemNo);
    // A tag alone does not make a link; the text style must also be marked as a jump.
    const bool link = !tag.isEmpty() && fDoc.Style().TextStyle(textStyle).Jump;
    if (link) {
        x.Start("w:hyperlink");
        // A tag such as "#intro" points inside the document and is written as the anchor "intro",
        // to be matched by a bookmark name. Any other tag becomes an external relationship of the
        // part being written.
        if (tag.startsWith(u'#')) {
            x.Attr("w:anchor", tag.mid(1));
        } else {
            x.Attr("r:id", part.AddRel(RelType("hyperlink"), tag, true));
        }
        x.Attr("w:history", "1");
    }
    if (style >= 0) {
        WriteTextRun(x, data.GetItemText(itemNo), style, hidden, para);
    } else if (style == rvsTab) {
        x.Start("w:r");
        WriteRunProps(x, textStyle, hidden, para);
        x.Empty("w:tab");
        x.End();
    } else if (auto *picture = dynamic_cast<TRVGraphicItemInfo *>(item.get())) {
        WritePicture(x, *picture, textStyle, para, part);
    } else if (auto *field = dynamic_cast<TRVPageNumberItemInfo *>(item.get())) {
        WriteField(x, *field, textStyle, hidden, para);
    } else if (auto *seq = dynamic_cast<TRVSeqItemInfo *>(item.get())) {
        // Written as a live field, with the number the model has now as its stored result.
        WriteFieldRuns(x, SequenceInstruction(seq->SeqName, seq->NumberType),
                       seq->GetDisplayString(data.GetSeqNumber(itemNo)), textStyle, hidden, para);
    } else if (auto *label = dynamic_cast<TRVLabelItemInfo *>(item.get())) {
        WriteTextRun(x, label->Text, textStyle, hidden, para);
    } else if (auto *math = dynamic_cast<TRVMathItemInfo *>(item.get())) {
        // A formula is exported as its LaTeX source in plain text.
        WriteTextRun(x, math->LaTeX, textStyle, hidden, para);
    }
    if (link) {
        x.End();
    }
}

void TDocxExport::WriteParagraph(TXmlOut &x, TRVData data, int first, int last, TPartOut &part)
{
    // The first item's paragraph style stands for the whole paragraph.
    const TParaInfo para = fDoc.Style().ParaStyle(data.GetItemPara(first));
    int numId = 0;
    int level = 0;
    int markStyleNo = -1;
    bool markHidden = false;
    if (data.GetItemStyle(first) == rvsListMarker) {
        const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(first);
        if (auto *marker = dynamic_cast<TRVMarkerItemInfo *>(item.get())) {
            numId = fListOverrides.IdFor(*marker, int(fDoc.Style().ListStyles.size()));
            // Word has nine list levels, 0 to 8; a deeper marker is put on the last one.
            level = std::clamp(marker->Level, 0, 8);
            markStyleNo = marker->TextStyleNo;
        }
    }
    // Empty means a single text item without text, after the marker if there is one. With first =
    // 5 in a list, last must be 6; without a list it must be 5.
    const bool empty = last == first + (numId > 0 ? 1 : 0) && data.GetItemStyle(last) >= 0
                       && data.GetItemText(last).isEmpty();
    // WriteTextRun writes nothing for empty text, so the item's font and hidden state would be
    // lost unless the mark carried them. A list marker's own text style takes precedence.
    if (empty && markStyleNo < 0) {
        markStyleNo = data.GetItemStyle(last);
        markHidden = data.IsItemHidden(last);
    }
    // WriteItem skips the marker along with its checkpoint, so the bookmark is written here.
    if (numId > 0) {
        if (const auto checkpoint = data.GetItemCheckpoint(first)) {
            WriteBookmark(x, checkpoint->Name);
        }
    }
    x.Start("w:p");
    WriteParaProps(x, para, markStyleNo, markHidden, data.PageBreakBefore(first), numId, level);
    for (int i = first; i <= last; ++i) {
        WriteItem(x, data, i, para, part);
    }
    x.End();
}

// A horizontal rule becomes a paragraph of its own with a VML rectangle flagged as a rule by o:hr.
void TDocxExport::WriteRule(TXmlOut &x, TRVData data, int itemNo)
{
    const TParaInfo para = fDoc.Style().ParaStyle(data.GetItemPara(itemNo));
    const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(itemNo);
    // May be null if the item is of another class; the code below then uses a grey line one pixel
    // thick.
    const auto *rule = dynamic_cast<const TRVBreakItemInfo *>(item.get());
    x.Start("w:p");
    WriteParaProps(x, para, -1, false, data.PageBreakBefore(itemNo), 0, 0);
    if (const auto checkpoint = data.GetItemCheckpoint(itemNo)) {
        WriteBookmark(x, checkpoint->Name);
    }
    x.Start("w:r");
    WriteRunProps(x, data.GetItemTextStyle(itemNo), false, para);
    x.Start("w:pict");
    x.Empty("v:rect");
    // Thickness in points: 2 pixels give 1.5pt, and the minimum of one pixel gives 0.75pt. The
    // zero width goes with the o:hr flags, which let Word stretch the rule across the text.
    x.Attr(
        "style",
        QStringLiteral("width:0;height:%1pt").arg(std::max(1, rule ? rule->LineWidth : 1) * 0.75));
    x.Attr("o:hralign", "center");
    x.Attr("o:hrstd", "t");
    x.Attr("o:hr", "t");
    x.Attr("fillcolor", rule && rule->Color.isValid() ? QLatin1Char('#') + ColorHex(rule->Color)
                                                      : QStringLiteral("#a0a0a0"));
    x.Attr("stroked", "f");
    x.End();
    x.End();
    x.End();
}

// Word's kind of border line for a table border style; the light colour has no field.
const char *DocxBorderKind(TRVTable::TBorderStyle style)
{
    switch (style) {
    case TRVTable::rvtbRaised:
    case TRVTable::rvtbRaisedColor:
        return "outset";
    case TRVTable::rvtbLowered:
    case TRVTable::rvtbLoweredColor:
        return "inset";
    case TRVTable::rvtbColor:
        break;
    }
    return "single";
}

// Word's direction of the text in a cell turned by `rotation` degrees; empty for none.
QString DocxTextDirection(int rotation)
{
    // Only quarter turns to either side have a counterpart in Word. Any other angle, 180 included,
    // gives an empty string, and WriteTable then writes no direction.
    return rotation == 90    ? QStringLiteral("btLr")
           : rotation == 270 ? QStringLiteral("tbRl")
                             : QString();
}

// Writes table properties, the column grid and then the rows. The model keeps one cell for a
// merged area, while Word wants an entry in each row the area covers, so the row loop asks
// GetMainCell which cell owns each position.
void TDocxExport::WriteTable(TXmlOut &x, const TRVTable &table, TPartOut &part)
{
    const int rows = table.RowCount();
    const int cols = table.ColCount();
    const TRVTable::Properties p = table.GetProperties();
    x.Start("w:tbl");
    x.Start("w:tblPr");
    // A band of one row or column is Word's default and is left out.
    if (p.RowBandSize != 1) {
        x.Val("w:tblStyleRowBandSize", p.RowBandSize);
    }
    if (p.ColBandSize != 1) {
        x.Val("w:tblStyleColBandSize", p.ColBandSize);
    }
    x.Empty("w:tblW");
    // The sign of a width picks its unit: positive is pixels, negative a percentage, 0 automatic.
    // Percentages are written in fiftieths, so -50 becomes 2500. Cell widths below follow the same
    // convention.
    if (p.BestWidth > 0) {
        x.Attr("w:w", PixelsToTwips(p.BestWidth));
        x.Attr("w:type", "dxa");
    } else if (p.BestWidth < 0) {
        x.Attr("w:w", -p.BestWidth * 50);
        x.Attr("w:type", "pct");
    } else {
        x.Attr("w:w", "0");
        x.Attr("w:type", "auto");
    }
    if (p.HAlign != 0) {
        x.Val("w:jc", p.HAlign == 1 ? QStringLiteral("center") : QStringLiteral("right"));
    }
    if (p.CellSpacing > 0) {
        x.Empty("w:tblCellSpacing");
        x.Attr("w:w", PixelsToTwips(p.CellSpacing));
        x.Attr("w:type", "dxa");
    }
    // Used for the table's outer and inner lines and again for single cells. A width of 0 writes
    // "nil", which states that the side has no line instead of leaving it to inheritance.
    auto border = [&](const char *side, int width, const QColor &color,
                      TRVTable::TBorderStyle style = TRVTable::rvtbColor) {
        x.Empty(side);
        if (width <= 0) {
            x.Attr("w:val", "nil");
            return;
        }
        x.Attr("w:val", DocxBorderKind(style));
        x.Attr("w:sz", width * 6);
        x.Attr("w:space", "0");
        // Plain raised and lowered borders take the system's shades, not a colour.
        const bool plain = style == TRVTable::rvtbRaised || style == TRVTable::rvtbLowered;
        x.Attr("w:color", color.isValid() && !plain ? ColorHex(color) : QStringLiteral("auto"));
    };
    x.Start("w:tblBorders");
    // Word's order of the sides, with the bit of each in VisibleBorders.
    const std::pair<const char *, int> outerSides[]
        = {{"w:top", 1}, {"w:left", 0}, {"w:bottom", 3}, {"w:right", 2}};
    // A VisibleBorders value of 11, binary 1011, has bits 0, 1 and 3 set: left, top and bottom are
    // drawn and the right side becomes "nil".
    for (const auto &[side, bit] : outerSides) {
        border(side, p.VisibleBorders & (1 << bit) ? p.BorderWidth : 0, p.BorderColor,
               p.BorderStyle);
    }
    // Lines between cells use the outer border's colour unless they have their own. The cell
    // borders further down fall back to the same colour.
    const QColor inside = p.CellBorderColor.isValid() ? p.CellBorderColor : p.BorderColor;
    border("w:insideH", p.CellBorderWidth, inside, p.CellBorderStyle);
    border("w:insideV", p.CellBorderWidth, inside, p.CellBorderStyle);
    x.End();
    if (p.Color.isValid()) {
        x.Empty("w:shd");
        x.Attr("w:val", "clear");
        x.Attr("w:color", "auto");
        x.Attr("w:fill", ColorHex(p.Color));
    }
    // Across the cells' left and right sides, down their top and bottom.
    x.Start("w:tblCellMar");
    for (const char *side : {"w:top", "w:left", "w:bottom", "w:right"}) {
        // The character after "w:" tells the sides apart: 't' and 'b' are top and bottom and take
        // the vertical padding.
        const bool down = side[2] == 't' || side[2] == 'b';
        x.Empty(side);
        x.Attr("w:w", PixelsToTwips(down ? p.CellVPadding : p.CellPadding));
        x.Attr("w:type", "dxa");
    }
    x.End();
    x.End(); // tblPr

    // Column widths: a column takes the width of its first single cell that has one; the
    // others share what is left of the table's width.
    int total = p.BestWidth > 0   ? p.BestWidth
                : p.BestWidth < 0 ? fTextWidth * -p.BestWidth / 100
                                  : fTextWidth;
    // 0 stands for a column whose width is not known yet. With 600 pixels in total and one column
    // of 200 out of three, `fixed` is 200, `open` is 2, and the other two get (600 - 200) / 2 =
    // 200 each.
    std::vector<int> widths(cols, 0);
    int fixed = 0;
    int open = 0;
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows && !widths[c]; ++r) {
            // A cell that spans columns says nothing about the width of a single one, so the
            // search goes on in the next row.
            if (table.HasCell(r, c) && table.ColSpan(r, c) == 1) {
                // A percentage is negative and becomes 0 here, so it does not fix the column.
                widths[c] = std::max(0, table.GetCellProperties(r, c).BestWidth);
            }
        }
        fixed += widths[c];
        open += widths[c] ? 0 : 1;
    }
    for (int c = 0; c < cols; ++c) {
        if (!widths[c]) {
            // The floor of 20 pixels keeps a column usable when the fixed ones already fill the
            // table or exceed its width, which would make the share zero or negative.
            widths[c] = std::max(20, (total - fixed) / std::max(1, open));
        }
    }
    x.Start("w:tblGrid");
    for (int c = 0; c < cols; ++c) {
        x.Val("w:gridCol", PixelsToTwips(widths[c]), "w:w");
    }
    x.End();

    for (int r = 0; r < rows; ++r) {
        x.Start("w:tr");
        const TRVTable::RowProperties row = table.GetRowProperties(r);
        // Word has no table-wide "rows may not break": every row is kept together instead.
        const bool keep = row.KeepTogether || !p.RowsSplit;
        // The properties element is written only when it would have content.
        if (keep || row.MinHeight > 0 || r < p.HeadingRowCount) {
            x.Start("w:trPr");
            if (keep) {
                x.Empty("w:cantSplit");
            }
            if (row.MinHeight > 0) {
                x.Empty("w:trHeight");
                x.Attr("w:val", PixelsToTwips(row.MinHeight));
                x.Attr("w:hRule", "atLeast");
            }
            // Heading rows are the first HeadingRowCount rows, which Word repeats at the top of
            // each page.
            if (r < p.HeadingRowCount) {
                x.Empty("w:tblHeader");
            }
            x.End();
        }
        // The step is the width of the cell, not 1. For a 2 by 2 merged cell at the top left, row
        // 0 writes it with gridSpan 2 and a vertical "restart", then moves to column 2. Row 1
        // finds the same main cell, writes a continuation of the same width and also moves to
        // column 2.
        for (int c = 0; c < cols;) {
            int mainRow = r;
            int mainCol = c;
            table.GetMainCell(r, c, mainRow, mainCol);
            const int span = std::max(1, table.ColSpan(mainRow, mainCol));
            const bool main = mainRow == r && mainCol == c;
            if (!main && mainRow == r) {
                ++c; // covered from the left: already written
                continue;
            }
            // Taken from the main cell, so that a continuation repeats its width, borders and
            // colour.
            const TRVTable::CellProperties cell = table.GetCellProperties(mainRow, mainCol);
            x.Start("w:tc");
            x.Start("w:tcPr");
            x.Empty("w:tcW");
            if (cell.BestWidth > 0) {
                x.Attr("w:w", PixelsToTwips(cell.BestWidth));
                x.Attr("w:type", "dxa");
            } else if (cell.BestWidth < 0) {
                x.Attr("w:w", -cell.BestWidth * 50);
                x.Attr("w:type", "pct");
            } else {
                x.Attr("w:w", "0");
                x.Attr("w:type", "auto");
            }
            if (span > 1) {
                x.Val("w:gridSpan", span);
            }
            if (!main) {
                // Without a value, w:vMerge continues the cell above; "restart" begins a new
                // merged cell.
                x.Empty("w:vMerge");
            } else if (table.RowSpan(r, c) > 1) {
                x.Val("w:vMerge", QStringLiteral("restart"));
            }
            // The table-wide borders suffice unless the cell hides a side or has its own colour;
            // 0xF means that its four sides are visible.
            if (cell.VisibleBorders != 0xF || cell.BorderColor.isValid()) {
                x.Start("w:tcBorders");
                const char *sides[] = {"w:top", "w:left", "w:bottom", "w:right"};
                const int bits[] = {1, 0, 3, 2};
                for (int k = 0; k < 4; ++k) {
                    const bool visible = cell.VisibleBorders & (1 << bits[k]);
                    // A visible side is at least one pixel wide here, even if the table's inner
                    // lines have width 0.
                    border(sides[k], visible ? std::max(1, p.CellBorderWidth) : 0,
                           cell.BorderColor.isValid() ? cell.BorderColor.ToQColor() : inside,
                           p.CellBorderStyle);
                }
                x.End();
            }
            if (cell.Color.isValid()) {
                x.Empty("w:shd");
                x.Attr("w:val", "clear");
                x.Attr("w:color", "auto");
                x.Attr("w:fill", ColorHex(cell.Color));
            }
            if (const QString direction = DocxTextDirection(cell.Rotation); !direction.isEmpty()) {
                x.Val("w:textDirection", direction);
            }
            // A cell on the row's alignment takes the row's: Word aligns cells only.
            const int vAlign = cell.VAlign == TRVTable::rvcVDefault
                                   ? table.GetRowProperties(mainRow).VAlign
                                   : cell.VAlign;
            // Top is Word's default and needs no element.
            if (vAlign == TRVTable::rvcMiddle || vAlign == TRVTable::rvcBottom) {
                x.Val("w:vAlign", vAlign == TRVTable::rvcMiddle ? QStringLiteral("center")
                                                                : QStringLiteral("bottom"));
            }
            x.End(); // tcPr
            if (main) {
                // A cell holds a full list of blocks, so tables nested in it are written by the
                // same path and add to the relationships of the same part.
                WriteBlocks(x, table.Cell(r, c), part, false);
            } else {
                // Word requires a paragraph in each cell, including one that only continues a
                // merge.
                x.Empty("w:p");
            }
            x.End(); // tc
            c = mainCol + span;
        }
        x.End(); // tr
    }
    x.End(); // tbl
}

// Walks the items and hands each block to its writer: a table, a rule, or the run of items that
// make up one paragraph. `body` only turns on progress reports, which count the body's top-level
// items.
void TDocxExport::WriteBlocks(TXmlOut &x, TRVData data, TPartOut &part, bool body)
{
    const int count = data.ItemCount();
    // An empty list is treated like one that ends with a table, so it too gets the closing
    // paragraph.
    bool endsWithTable = count == 0;
    for (int i = 0; i < count;) {
        if (body) {
            fProgress(i, count);
        }
        const int style = data.GetItemStyle(i);
        endsWithTable = false;
        if (style == rvsTable) {
            // A table has no run to hold its checkpoint, so the bookmark is placed between blocks,
            // ahead of the table.
            if (const auto checkpoint = data.GetItemCheckpoint(i)) {
                WriteBookmark(x, checkpoint->Name);
            }
            WriteTable(x, data.GetTable(i), part);
            endsWithTable = true;
            ++i;
            continue;
        }
        if (style == rvsBreak) {
            WriteRule(x, data, i);
            ++i;
            continue;
        }
        // The lower bound of i makes sure that the loop moves on by at least one item.
        const int last = std::max(i, data.GetLastParaItem(i));
        WriteParagraph(x, data, i, last, part);
        i = last + 1;
    }
    if (endsWithTable) {
        // Word ends every cell and document with a paragraph.
        x.Empty("w:p");
    }
}

// ----- parts

void TDocxExport::StartRoot(TXmlOut &x, const char *root)
{
    // Leaves the root element open for the caller to fill and end. The attributes have to be
    // written before any child element.
    x.Start(root);
    x.Attr("xmlns:w", kNsW);
    x.Attr("xmlns:r", kNsR);
    x.Attr("xmlns:wp", kNsWp);
    x.Attr("xmlns:a", kNsA);
    x.Attr("xmlns:pic", kNsPic);
    x.Attr("xmlns:v", kNsV);
    x.Attr("xmlns:o", kNsO);
}

// Writes the page setup as the last child of the body. The header references come first because
// the schema wants them ahead of the page size, and Run must have filled fHeaderRefs by then.
void TDocxExport::WriteSection(TXmlOut &x)
{
    const TRVPageProperties &page = fDoc.PageProperties();
    x.Start("w:sectPr");
    for (const auto &[element, id] : fHeaderRefs) {
        const QStringList parts = element.split(u'/');
        x.Empty(parts.at(0).toLatin1().constData());
        x.Attr("w:type", parts.at(1));
        x.Attr("r:id", id);
    }
    x.Empty("w:pgSz");
    const int w = MmToTwips(page.PageWidth);
    const int h = MmToTwips(page.PageHeight);
    // The model keeps the size as for an upright page and Word expects it as turned: A4, 210 by
    // 297 mm, is written in landscape with the 297 side as its width.
    x.Attr("w:w", page.Landscape ? h : w);
    x.Attr("w:h", page.Landscape ? w : h);
    if (page.Landscape) {
        x.Attr("w:orient", "landscape");
    }
    x.Empty("w:pgMar");
    x.Attr("w:top", MmToTwips(page.TopMargin));
    x.Attr("w:right", MmToTwips(page.RightMargin));
    x.Attr("w:bottom", MmToTwips(page.BottomMargin));
    x.Attr("w:left", MmToTwips(page.LeftMargin));
    x.Attr("w:header", MmToTwips(page.HeaderY));
    x.Attr("w:footer", MmToTwips(page.FooterY));
    x.Attr("w:gutter", "0");
    if (page.PageNumbersStart != 1) {
        x.Val("w:pgNumType", page.PageNumbersStart, "w:start");
    }
    // Without this flag Word ignores the first-page header and footer even if they are referenced.
    if (page.TitlePage) {
        x.Empty("w:titlePg");
    }
    x.End();
}

bool PartIsEmpty(TRVData data)
{
    // One text item without text counts as empty. A lone picture or table has a negative style and
    // so counts as content.
    return data.ItemCount() == 0
           || (data.ItemCount() == 1 && data.GetItemStyle(0) >= 0 && data.GetItemText(0).isEmpty());
}

// Writes a header or footer as a complete XML part. Its relationships gather in `out`, so the
// caller can write them only after this returns.
QByteArray TDocxExport::PartXml(TRVDocPart part, TPartOut &out, const char *root)
{
    TXmlOut x;
    StartRoot(x, root);
    WriteBlocks(x, fDoc.Part(part), out, false);
    x.End();
    return x.Finish();
}

QByteArray TDocxExport::StylesXml()
{
    TXmlOut x;
    StartRoot(x, "w:styles");
    // The document defaults are the model's own defaults, which the direct formatting of
    // every run and paragraph is written against.
    x.Start("w:docDefaults");
    x.Start("w:rPrDefault");
    x.Start("w:rPr");
    const TFontInfo font;
    // Only name, size and colour are stated; the other properties are left at Word's own defaults.
    WriteFontProps(
        x, font, PropertyBit(rvfiFontName) | PropertyBit(rvfiSize) | PropertyBit(rvfiColor), false);
    x.End();
    x.End();
    x.Start("w:pPrDefault");
    x.Start("w:pPr");
    x.Empty("w:spacing");
    x.Attr("w:before", "0");
    x.Attr("w:after", "0");
    x.Attr("w:line", "240");
    x.Attr("w:lineRule", "auto");
    x.End();
    x.End();
    x.End();
    const TRVStyleTemplateCollection &templates = fDoc.Style().StyleTemplates;
    for (const TRVStyleTemplate &templ : templates.Items()) {
        const bool character = templ.Kind == rvstkText;
        x.Start("w:style");
        x.Attr("w:type", character ? "character" : "paragraph");
        // Marks the paragraph style that Word gives to paragraphs naming none.
        if (!character && templ.Name == QLatin1String("Normal")) {
            x.Attr("w:default", "1");
        }
        x.Attr("w:styleId", StyleIdOf(templ.Id));
        x.Val("w:name", templ.Name);
        // A parent or next style that was not exported is left out, so that no reference points to
        // a missing id.
        if (fStyleIds.contains(templ.ParentId)) {
            x.Val("w:basedOn", StyleIdOf(templ.ParentId));
        }
        if (!character && fStyleIds.contains(templ.NextId)) {
            x.Val("w:next", StyleIdOf(templ.NextId));
        }
        if (templ.QuickAccess) {
            x.Empty("w:qFormat");
        }
        // A template writes the properties it declares itself, not a difference; Word follows
        // w:basedOn for the rest.
        if (!character && templ.ValidParaProperties) {
            x.Start("w:pPr");
            WriteKeeps(x, templ.ParaStyle, templ.ValidParaProperties);
            WriteWidowControl(x, templ.ParaStyle, templ.ValidParaProperties);
            TParaInfo none;
            // WriteParaLayout would write a "clear" for each inherited tab stop the template
            // lacks; an empty list prevents that.
            none.Tabs.clear();
            WriteParaLayout(x, templ.ParaStyle, none, templ.ValidParaProperties);
            x.End();
        }
        if (templ.ValidTextProperties || templ.Kind == rvstkParaText) {
            x.Start("w:rPr");
            WriteFontProps(x, templ.TextStyle, templ.ValidTextProperties & ~PropertyBit(rvfiJump),
                           false);
            x.End();
        }
        x.End();
    }
    x.End();
    return x.Finish();
}

const char *NumFormatName(TRVListType type)
{
    switch (type) {
    case rvlstBullet:
        return "bullet";
    case rvlstDecimal:
        return "decimal";
    case rvlstLowerAlpha:
        return "lowerLetter";
    case rvlstUpperAlpha:
        return "upperLetter";
    case rvlstLowerRoman:
        return "lowerRoman";
    case rvlstUpperRoman:
        return "upperRoman";
    }
    // Reached only for a value outside the enum.
    return "decimal";
}

// Writes one abstract definition for each list style, then the instances the paragraphs refer to.
// It has to run after headers, footers and body, because their markers create the instances. The
// schema wants the definitions ahead of the instances.
QByteArray TDocxExport::NumberingXml()
{
    TXmlOut x;
    StartRoot(x, "w:numbering");
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+):s"));
    const QList<TRVListInfo> &lists = fDoc.Style().ListStyles;
    for (int listNo = 0; listNo < lists.size(); ++listNo) {
        const TRVListInfo &list = lists.at(listNo);
        x.Start("w:abstractNum");
        // The position in ListStyles is the id; the w:num entries below refer back to it through
        // ListNo.
        x.Attr("w:abstractNumId", listNo);
        x.Val("w:multiLevelType", QStringLiteral("multilevel"));
        if (!list.Name.isEmpty()) {
            x.Val("w:name", list.Name);
        }
        for (int i = 0; i < std::min<qsizetype>(list.Levels.size(), 9); ++i) {
            const TRVListLevel &level = list.Levels.at(i);
            x.Start("w:lvl");
            x.Attr("w:ilvl", i);
            x.Val("w:start", level.StartFrom);
            x.Val("w:numFmt", QLatin1String(NumFormatName(level.ListType)));
            QString text = level.FormatString;
            // The model numbers its placeholders from 0 and Word from 1: "%0:s.%1:s" becomes
            // "%1.%2". A bullet's text is literal and stays unchanged.
            if (level.IsNumbered()) {
                QString converted;
                int last = 0;
                for (auto it = placeholder.globalMatch(text); it.hasNext();) {
                    const QRegularExpressionMatch m = it.next();
                    // Copies the literal text between the previous placeholder and this one.
                    converted += text.mid(last, m.capturedStart() - last);
                    converted += u'%' + QString::number(m.captured(1).toInt() + 1);
                    last = int(m.capturedEnd());
                }
                text = converted + text.mid(last);
            }
            x.Val("w:lvlText", text);
            x.Val("w:lvlJc", QStringLiteral("left"));
            x.Start("w:pPr");
            x.Empty("w:ind");
            x.Attr("w:left", PixelsToTwips(level.LeftIndent));
            if (level.FirstIndent < 0) {
                x.Attr("w:hanging", PixelsToTwips(-level.FirstIndent));
            } else {
                x.Attr("w:firstLine", PixelsToTwips(level.FirstIndent));
            }
            x.End();
            x.Start("w:rPr");
            // Compared with the model's default font, so the number carries only what its level
            // sets differently.
            WriteFontProps(x, level.Font,
                           DifferentTextProps(level.Font, TFontInfo()) & ~PropertyBit(rvfiJump),
                           false);
            x.End();
            x.End(); // lvl
        }
        x.End();
    }
    const QList<TRVListOverrides::TOverride> &nums = fListOverrides.Overrides();
    for (int i = 0; i < nums.size(); ++i) {
        x.Start("w:num");
        // Ids begin at 1 because 0 means "no list" in a paragraph, so an instance's id is its
        // position plus one.
        x.Attr("w:numId", i + 1);
        x.Val("w:abstractNumId", nums.at(i).ListNo);
        // Each entry maps a level to the number at which this instance starts it again, while the
        // shared definition stays as it is.
        for (auto it = nums.at(i).StartOverrides.begin(); it != nums.at(i).StartOverrides.end();
             ++it) {
            x.Start("w:lvlOverride");
            x.Attr("w:ilvl", it.key());
            x.Val("w:startOverride", it.value());
            x.End();
        }
        x.End();
    }
    x.End();
    return x.Finish();
}

QByteArray TDocxExport::SettingsXml()
{
    TXmlOut x;
    StartRoot(x, "w:settings");
    if (fDoc.PageProperties().MirrorMargins) {
        x.Empty("w:mirrorMargins");
    }
    // In twips, 1440 to the inch, so half an inch.
    x.Val("w:defaultTabStop", 720);
    // Word uses the even-page headers and footers only with this setting on.
    if (fDoc.PageProperties().FacingPages) {
        x.Empty("w:evenAndOddHeaders");
    }
    x.End();
    return x.Finish();
}

// Writes the document's metadata; empty texts and invalid dates are left out rather than written
// as blank elements.
QByteArray TDocxExport::CoreXml()
{
    TXmlOut x;
    x.Start("cp:coreProperties");
    x.Attr("xmlns:cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties");
    x.Attr("xmlns:dc", "http://purl.org/dc/elements/1.1/");
    x.Attr("xmlns:dcterms", "http://purl.org/dc/terms/");
    x.Attr("xmlns:dcmitype", "http://purl.org/dc/dcmitype/");
    x.Attr("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    auto text = [&](const char *name, const QString &value) {
        if (!value.isEmpty()) {
            x.TextElement(name, value);
        }
    };
    text("dc:title", fProperties.Title);
    text("dc:subject", fProperties.Subject);
    text("dc:creator", fProperties.Author);
    text("cp:keywords", fProperties.Keywords);
    text("dc:description", fProperties.Comments);
    text("dc:language", fProperties.Language);
    text("dc:identifier", fProperties.Identifier);
    auto date = [&](const char *name, const QDateTime &value) {
        if (value.isValid()) {
            x.Start(name);
            // The package format requires this type on both dates.
            x.Attr("xsi:type", "dcterms:W3CDTF");
            // Converted to UTC first, so the text ends in "Z" and does not depend on the local
            // time zone: 12:00 at two hours ahead is written as 10:00.
            x.Text(value.toUTC().toString(Qt::ISODate));
            x.End();
        }
    };
    date("dcterms:created", fProperties.Created);
    date("dcterms:modified", fProperties.Modified);
    x.End();
    return x.Finish();
}

// The publisher has no field among the core properties written above and goes into "Company". The
// part is written even when there is none, since the package relationships name it.
QByteArray TDocxExport::AppXml()
{
    TXmlOut x;
    x.Start("Properties");
    x.Attr("xmlns", "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties");
    if (!fProperties.Publisher.isEmpty()) {
        x.TextElement("Company", fProperties.Publisher);
    }
    x.End();
    return x.Finish();
}

// Lists types by file extension, then by part name where the extension is too general. It reads
// fContentTypes, so it has to run after the other parts are registered; the order of the hash does
// not matter.
QByteArray TDocxExport::ContentTypesXml()
{
    TXmlOut x;
    x.Start("Types");
    x.Attr("xmlns", "http://schemas.openxmlformats.org/package/2006/content-types");
    x.Empty("Default");
    x.Attr("Extension", "rels");
    x.Attr("ContentType", "application/vnd.openxmlformats-package.relationships+xml");
    x.Empty("Default");
    x.Attr("Extension", "xml");
    x.Attr("ContentType", "application/xml");
    x.Empty("Default");
    x.Attr("Extension", "png");
    x.Attr("ContentType", "image/png");
    for (auto it = fContentTypes.begin(); it != fContentTypes.end(); ++it) {
        x.Empty("Override");
        // Part names here start at the root of the package with a slash, while the archive paths
        // have none.
        x.Attr("PartName", u'/' + it.key());
        x.Attr("ContentType", it.value());
    }
    x.End();
    return x.Finish();
}

// Builds the archive and returns its bytes, or nothing with `error` set if the archive cannot be
// finished. The order of the steps matters: style ids and text width before content, headers
// before the section that refers to them, and numbering, relationships and content types after the
// content that feeds them.
std::optional<QByteArray> TDocxExport::Run(QString &error)
{
    // Style ids for the templates.
    QSet<QString> usedIds;
    for (const TRVStyleTemplate &templ : fDoc.Style().StyleTemplates.Items()) {
        fStyleIds.insert(templ.Id, MakeStyleId(templ.Name, usedIds));
    }
    const TRVPageProperties &page = fDoc.PageProperties();
    const double textMm
        = (page.Landscape ? page.PageHeight : page.PageWidth) - page.LeftMargin - page.RightMargin;
    // Millimetres to pixels at 96 to the inch: 170 mm of text gives 643. The floor of 100 keeps
    // tables usable when the margins leave little or nothing of the page.
    fTextWidth = std::max(100, int(std::lround(textMm * 96.0 / 25.4)));

    TPartOut main;
    main.Path = QStringLiteral("word/document.xml");
    // These three can be registered ahead because their names are fixed; the parts themselves are
    // written further down.
    main.AddRel(RelType("styles"), QStringLiteral("styles.xml"));
    main.AddRel(RelType("settings"), QStringLiteral("settings.xml"));
    main.AddRel(RelType("numbering"), QStringLiteral("numbering.xml"));

    // Headers and footers first: their relationship ids go into the section.
    struct HeaderPart
    {
        TRVDocPart Part;
        const char *Element;
        const char *Type;
    };
    const HeaderPart headers[] = {
        {rvdpHeader, "w:headerReference", "default"},
        {rvdpFirstPageHeader, "w:headerReference", "first"},
        {rvdpEvenPageHeader, "w:headerReference", "even"},
        {rvdpFooter, "w:footerReference", "default"},
        {rvdpFirstPageFooter, "w:footerReference", "first"},
        {rvdpEvenPageFooter, "w:footerReference", "even"},
    };
    // Counts only the parts that are written: if the default header is empty and the first-page
    // one is not, the latter becomes header1.xml.
    int headerNo = 0;
    int footerNo = 0;
    for (const HeaderPart &h : headers) {
        if (PartIsEmpty(fDoc.Part(h.Part))) {
            continue;
        }
        const bool isHeader
            = h.Part == rvdpHeader || h.Part == rvdpFirstPageHeader || h.Part == rvdpEvenPageHeader;
        const QString name = isHeader ? QStringLiteral("header%1.xml").arg(++headerNo)
                                      : QStringLiteral("footer%1.xml").arg(++footerNo);
        // Each header or footer has its own relationships, so a picture in it must not be
        // registered with the main document.
        TPartOut out;
        out.Path = QStringLiteral("word/") + name;
        const QByteArray xml = PartXml(h.Part, out, isHeader ? "w:hdr" : "w:ftr");
        fZip.Add(out.Path, xml);
        // A part without pictures or outside links needs no relationship file.
        if (!out.Rels.isEmpty()) {
            fZip.Add(QStringLiteral("word/_rels/%1.rels").arg(name), RelsXml(out.Rels));
        }
        fContentTypes.insert(out.Path, QLatin1String(kTypeBase)
                                           + QLatin1String(isHeader ? "header+xml" : "footer+xml"));
        const QString id = main.AddRel(RelType(isHeader ? "header" : "footer"), name);
        fHeaderRefs.append({QLatin1String(h.Element) + u'/' + QLatin1String(h.Type), id});
    }

    TXmlOut x;
    StartRoot(x, "w:document");
    x.Start("w:body");
    WriteBlocks(x, fDoc.Body(), main, true);
    // Must be the last child of the body, after the content.
    WriteSection(x);
    x.End();
    x.End();
    fZip.Add(main.Path, x.Finish());
    fContentTypes.insert(main.Path, QLatin1String(kTypeBase) + QLatin1String("document.main+xml"));

    fZip.Add(QStringLiteral("word/styles.xml"), StylesXml());
    fContentTypes.insert(QStringLiteral("word/styles.xml"),
                         QLatin1String(kTypeBase) + QLatin1String("styles+xml"));
    // Comes after the body and the headers, which have by now registered the list instances they
    // use.
    fZip.Add(QStringLiteral("word/numbering.xml"), NumberingXml());
    fContentTypes.insert(QStringLiteral("word/numbering.xml"),
                         QLatin1String(kTypeBase) + QLatin1String("numbering+xml"));
    fZip.Add(QStringLiteral("word/settings.xml"), SettingsXml());
    fContentTypes.insert(QStringLiteral("word/settings.xml"),
                         QLatin1String(kTypeBase) + QLatin1String("settings+xml"));
    // Written after the body, whose pictures and outside links have added to this list.
    fZip.Add(QStringLiteral("word/_rels/document.xml.rels"), RelsXml(main.Rels));

    fZip.Add(QStringLiteral("docProps/core.xml"), CoreXml());
    fContentTypes.insert(
        QStringLiteral("docProps/core.xml"),
        QStringLiteral("application/vnd.openxmlformats-package.core-properties+xml"));
    fZip.Add(QStringLiteral("docProps/app.xml"), AppXml());
    fContentTypes.insert(
        QStringLiteral("docProps/app.xml"),
        QStringLiteral("application/vnd.openxmlformats-officedocument.extended-properties+xml"));
    // The entry point of the package: Word finds the main document and the two property parts
    // through these.
    const QList<TRel> packageRels{
        {QStringLiteral("rId1"), RelType("officeDocument"), QStringLiteral("word/document.xml")},
        {QStringLiteral("rId2"),
         QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
                        "core-properties"),
         QStringLiteral("docProps/core.xml")},
        {QStringLiteral("rId3"), RelType("extended-properties"),
         QStringLiteral("docProps/app.xml")},
    };
    fZip.Add(QStringLiteral("_rels/.rels"), RelsXml(packageRels));
    fZip.Add(QStringLiteral("[Content_Types].xml"), ContentTypesXml());

    // Nothing comes back if the archive reported a failure; its message is then passed on to the
    // caller.
    std::optional<QByteArray> bytes = fZip.Finish();
    if (!bytes) {
        error = fZip.Error();
    }
    return bytes;
}

} // namespace

// Exports into memory and assigns `data` only on success, so a failed export leaves the caller's
// bytes untouched.
bool TRVDocxWriter::SaveToData(const TRVDocument &constDocument, QByteArray &data)
{
    ClearError();
    // Only read: the model reaches its item lists through handles it hands out non-const.
    TRVDocument &document = const_cast<TRVDocument &>(constDocument);
    BeginProgress(rvloDocXWrite, ProgressSize(document));
    TDocxExport out(document, fProperties, ProgressReporter());
    QString error;
    std::optional<QByteArray> bytes = out.Run(error);
    // Ends the progress before the result is tested, so that it is closed on failure as well.
    EndProgress();
    if (!bytes) {
        return Fail(rvfeCannotWrite,
                    QStringLiteral("cannot build the Word document: %1").arg(error));
    }
    data = *bytes;
    return true;
}
