#include "platform/richview/formats/DocxReader.h"

#include "platform/imaging/PictureFile.h"
#include "platform/richview/formats/internal/FieldInstruction.h"
#include "platform/richview/formats/internal/MemoryZip.h"
#include "platform/richview/formats/internal/Ooxml.h"
#include "platform/richview/formats/internal/PropSet.h"
#include "platform/richview/formats/internal/SymbolFonts.h"
#include "platform/richview/model/RVData.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/RVHistory.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "platform/richview/model/internal/RichViewLog.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <vector>

using namespace Ooxml;

namespace {

constexpr int kMaxTableDepth = 32;
constexpr int kMaxNesting = 400;
constexpr unsigned int pugiFlags = pugi::parse_default | pugi::parse_ws_pcdata_single;

const char *const kRelStyles = "/styles";
const char *const kRelNumbering = "/numbering";
const char *const kRelSettings = "/settings";
const char *const kRelTheme = "/theme";
const char *const kRelCoreProperties = "/core-properties";
const char *const kRelExtendedProperties = "/extended-properties";

// The relationships of one part: id to the target's path in the archive, or to the
// address of an external target.
struct TRels
{
    struct Target
    {
        QString Type;
        QString Path;
        bool External = false;
    };
    QHash<QString, Target> ById;

    // The path of the first internal target whose type ends with `typeSuffix`.
    QString PathOfType(const char *typeSuffix) const
    {
        for (auto it = ById.begin(); it != ById.end(); ++it) {
            if (!it->External && it->Type.endsWith(QLatin1String(typeSuffix))) {
                return it->Path;
            }
        }
        return {};
    }
};

QString FolderOf(const QString &path)
{
    const int slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

QString RelsPathOf(const QString &partPath)
{
    const int slash = partPath.lastIndexOf(u'/');
    return partPath.left(slash + 1) + QStringLiteral("_rels/") + partPath.mid(slash + 1)
           + QStringLiteral(".rels");
}

// One field (PAGE, HYPERLINK, ...) being read: its instruction comes first, then its result.
struct TField : TRVFieldInstruction
{
    QString Instr;
    bool InResult = false;
    bool PushedLink = false;
    bool Emitted = false;
};

// The part of the file being read (the main document, a header or a footer).
struct TPart
{
    QString Path;
    TRels Rels;
};

// Where items go and the state of the paragraph being read there.
struct TContainer
{
    TRVData Data;
    const TPart *Part = nullptr;

    int ParaNo = 0;
    int ParaTemplateId = -1;
    TRVPropSet ParaMarkProps; // the paragraph's own run properties, for an empty paragraph
    bool Started = false;     // the paragraph has an item
    bool NewLine = false;     // the next item starts a line
    bool PageBreak = false;   // the paragraph starts a page
    bool PageBreakNextParagraph = false;
    bool AfterRule = false; // a horizontal line ended the paragraph's items
    QStringList PendingCheckpoints;
    QStringList Links; // hyperlink targets around the current run, innermost last
    std::vector<TField> Fields;
    std::vector<pugi::xml_node> Deferred; // text-box contents, read after the paragraph
    // A drop cap: a paragraph framed beside the next one, holding its first letters.
    pugi::xml_node DropCap;
};

struct TStyleDef
{
    QString Type;
    QString Name;
    QString BasedOn;
    QString Next;
    bool IsDefault = false;
    pugi::xml_node PPr;
    pugi::xml_node RPr;
    pugi::xml_node TblPr;
    int TemplateId = -1;
};

struct TNumDef
{
    int AbstractId = -1;
    QHash<int, int> StartOverrides;            // level to start value
    QHash<int, pugi::xml_node> LevelOverrides; // level to the w:lvl that replaces it
};

class TDocxImport
{
public:
    TDocxImport(TZipReader &zip, TRVDocument &doc, std::function<void(qint64, qint64)> progress)
        : fZip(zip)
        , fDoc(doc)
        , fProgress(std::move(progress))
    {}

    bool Run(QString &error, TRVFileError &code, TRVDocProperties &properties);

private:
    // ----- parts and relationships
    bool LoadXml(const QString &path, pugi::xml_document &xml);
    TRels ReadRels(const QString &partPath);
    QString ResolveTarget(const QString &partPath, const QString &target) const;

    // ----- styles, numbering, theme, settings, properties
    void ReadTheme(const TRels &rels);
    void ReadStyles(const TRels &rels);
    void ReadNumbering(const TRels &rels);
    void ReadSettings(const TRels &rels);
    void ReadProperties(const TRels &packageRels, TRVDocProperties &properties);
    TRVPropSet RunProps(const pugi::xml_node &rPr) const;
    TRVPropSet ParaProps(const pugi::xml_node &pPr) const;
    QString FontOf(const pugi::xml_node &rFonts) const;
    // The list of an abstract numbering with the levels a numbering instance replaces.
    TRVListInfo ListOf(const pugi::xml_node &abstractNum,
                       const QHash<int, pugi::xml_node> &overrides = {}) const;
    int ListNoOfNum(int numId);
    // Walks the style chain of a paragraph style for an element of its pPr.
    pugi::xml_node StylePPrElement(const QString &styleId, const char *local) const;

    // ----- content
    void ReadBlocks(const pugi::xml_node &parent, TContainer &c, bool body = false);
    void ReadParagraph(const pugi::xml_node &p, TContainer &c);
    void ReadInline(const pugi::xml_node &parent, TContainer &c);
    void ReadRun(const pugi::xml_node &r, TContainer &c);
    void ReadRunContent(const pugi::xml_node &parent, TContainer &c, int styleNo, bool hidden,
                        QString &text);
    void ReadTable(const pugi::xml_node &tbl, TContainer &c);
    void ReadPicture(const pugi::xml_node &node, TContainer &c, int styleNo, bool hidden);
    void ReadMath(const pugi::xml_node &math, TContainer &c);
    void ReadSection(const pugi::xml_node &sectPr, bool last);
    void ReadHeaderFooter(const QString &relId, TRVDocPart part);
    void ReadNotes(const TRels &rels);

    void FlushText(TContainer &c, QString &text, int styleNo, bool hidden);
    void AddRule(TContainer &c, int styleNo);
    void AddItem(TContainer &c, TCustomRVItemInfo &item);
    void EndParagraph(TContainer &c);
    int ParaMarkStyle(const TContainer &c);
    void BeginField(TContainer &c);
    void SeparateField(TContainer &c, int styleNo);
    void EndField(TContainer &c, int styleNo);
    void EmitField(TContainer &c, TField &field, int styleNo);
    bool Suppressed(const TContainer &c) const;
    QString CurrentLink(const TContainer &c) const;
    int ParaStyleFor(const pugi::xml_node &pPr, TContainer &c);
    int TextStyleFor(const pugi::xml_node &rPr, const TContainer &c, bool &hidden);
    int SuperscriptOf(int styleNo); // the text style raised above the line

    TZipReader &fZip;
    TRVDocument &fDoc;
    std::function<void(qint64, qint64)> fProgress;

    TPart fMain;
    std::vector<std::unique_ptr<pugi::xml_document>> fKeep; // documents that nodes point into
    QString fMinorFont;
    QString fMajorFont;
    TFontInfo fBaseFont;
    TParaInfo fBasePara;
    QHash<QString, TStyleDef> fStyles;
    QString fDefaultParaStyle;
    QHash<int, pugi::xml_node> fAbstractNums;
    QHash<int, TNumDef> fNums;
    QHash<int, int> fListOfNum;      // numId to list style
    QHash<int, int> fLastNumOfList;  // list style to the numId used last
    QHash<int, int> fAbstractOfList; // list style to the abstract numbering used last
    QSet<int> fSeenNums;
    QSet<QPair<int, int>> fUsedOverrides;
    bool fEvenAndOdd = false;
    QHash<QString, QString> fHeaderRefs; // "header/default" to relationship id
    // Foot- and endnotes: their text follows the body, each after its number, which also
    // stands where the note is referred to.
    QHash<QString, pugi::xml_node> fNotes; // "footnote/2" to the note
    std::vector<std::pair<pugi::xml_node, int>> fNoteQueue;
    int fNoteNumber = 0;
    int fCurrentNote = 0; // the note being read
    int fTableDepth = 0;
    int fNesting = 0;
    QString fTooLarge; // why a part was refused for its size; the document is refused then
    QStringList fWarnings;

public:
    // What the read could not keep as it is, each said once.
    void Warn(const QString &warning)
    {
        if (!fWarnings.contains(warning)) {
            qCWarning(lcRichView).noquote() << "DOCX:" << warning;
            fWarnings.append(warning);
        }
    }
    const QStringList &Warnings() const { return fWarnings; }
};

// ----- parts

bool TDocxImport::LoadXml(const QString &path, pugi::xml_document &xml)
{
    const std::optional<QByteArray> bytes = fZip.Read(path);
    if (!bytes) {
        if (fZip.TooLarge() && fTooLarge.isEmpty()) {
            fTooLarge = fZip.Error();
        }
        return false;
    }
    const pugi::xml_parse_result result
        = xml.load_buffer(bytes->constData(), std::size_t(bytes->size()), pugiFlags);
    if (!result) {
        qCWarning(lcRichView) << "DOCX part" << path << "does not parse:" << result.description();
        return false;
    }
    return true;
}

QString TDocxImport::ResolveTarget(const QString &partPath, const QString &target) const
{
    return ResolveZipPath(FolderOf(partPath), QUrl::fromPercentEncoding(target.toUtf8()));
}

TRels TDocxImport::ReadRels(const QString &partPath)
{
    TRels rels;
    const QString path = partPath.isEmpty() ? QStringLiteral("_rels/.rels") : RelsPathOf(partPath);
    if (!fZip.Contains(path)) {
        return rels;
    }
    pugi::xml_document xml;
    if (!LoadXml(path, xml)) {
        return rels;
    }
    for (pugi::xml_node rel : xml.document_element().children()) {
        if (!Is(rel, "Relationship")) {
            continue;
        }
        TRels::Target target;
        target.Type = AttrText(rel, "Type");
        target.External
            = AttrText(rel, "TargetMode").compare(QLatin1String("External"), Qt::CaseInsensitive)
              == 0;
        const QString raw = AttrText(rel, "Target");
        target.Path = target.External ? raw : ResolveTarget(partPath, raw);
        rels.ById.insert(AttrText(rel, "Id"), target);
    }
    return rels;
}

// ----- theme, styles, numbering

void TDocxImport::ReadTheme(const TRels &rels)
{
    const QString path = rels.PathOfType(kRelTheme);
    pugi::xml_document xml;
    if (path.isEmpty() || !LoadXml(path, xml)) {
        return;
    }
    if (pugi::xml_node minor = Descendant(xml, "minorFont")) {
        fMinorFont = AttrText(Child(minor, "latin"), "typeface");
    }
    if (pugi::xml_node major = Descendant(xml, "majorFont")) {
        fMajorFont = AttrText(Child(major, "latin"), "typeface");
    }
}

QString TDocxImport::FontOf(const pugi::xml_node &rFonts) const
{
    for (const char *name : {"ascii", "hAnsi"}) {
        const QString font = AttrText(rFonts, name);
        if (!font.isEmpty()) {
            return font;
        }
    }
    for (const char *name : {"asciiTheme", "hAnsiTheme"}) {
        const QString theme = AttrText(rFonts, name);
        if (theme.startsWith(QLatin1String("minor")) && !fMinorFont.isEmpty()) {
            return fMinorFont;
        }
        if (theme.startsWith(QLatin1String("major")) && !fMajorFont.isEmpty()) {
            return fMajorFont;
        }
    }
    return {};
}

QColor HighlightColor(const QString &name)
{
    static const QHash<QString, QRgb> colors{
        {QStringLiteral("black"), 0x000000},     {QStringLiteral("blue"), 0x0000FF},
        {QStringLiteral("cyan"), 0x00FFFF},      {QStringLiteral("green"), 0x00FF00},
        {QStringLiteral("magenta"), 0xFF00FF},   {QStringLiteral("red"), 0xFF0000},
        {QStringLiteral("yellow"), 0xFFFF00},    {QStringLiteral("white"), 0xFFFFFF},
        {QStringLiteral("darkBlue"), 0x000080},  {QStringLiteral("darkCyan"), 0x008080},
        {QStringLiteral("darkGreen"), 0x008000}, {QStringLiteral("darkMagenta"), 0x800080},
        {QStringLiteral("darkRed"), 0x800000},   {QStringLiteral("darkYellow"), 0x808000},
        {QStringLiteral("darkGray"), 0x808080},  {QStringLiteral("lightGray"), 0xC0C0C0},
    };
    const auto it = colors.find(name);
    return it == colors.end() ? QColor() : QColor::fromRgb(*it);
}

TRVPropSet TDocxImport::RunProps(const pugi::xml_node &rPr) const
{
    TRVPropSet set;
    if (!rPr) {
        return set;
    }
    TFontInfo &font = set.TextStyle;
    if (pugi::xml_node fonts = Child(rPr, "rFonts")) {
        const QString name = FontOf(fonts);
        if (!name.isEmpty()) {
            font.FontName = name;
            Define(set, rvfiFontName);
        }
    }
    if (pugi::xml_node sz = Child(rPr, "sz")) {
        if (const auto halfPoints = AttrNumber(sz, "val"); halfPoints && *halfPoints > 0) {
            font.Size = FontPointsToModel(*halfPoints, 2);
            Define(set, rvfiSize);
        }
    }
    if (pugi::xml_node b = Child(rPr, "b")) {
        font.Bold = OnOff(b);
        Define(set, rvfiBold);
    }
    if (pugi::xml_node i = Child(rPr, "i")) {
        font.Italic = OnOff(i);
        Define(set, rvfiItalic);
    }
    if (pugi::xml_node u = Child(rPr, "u")) {
        const QString kind = AttrText(u, "val");
        font.Underline = kind != QLatin1String("none") && kind != QLatin1String("0")
                         && kind != QLatin1String("false");
        Define(set, rvfiUnderline);
        static const char *const kKinds[]
            = {"single",       "thick",       "double",         "dotted",        "dottedHeavy",
               "dash",         "dashedHeavy", "dashLong",       "dashLongHeavy", "dotDash",
               "dashDotHeavy", "dotDotDash",  "dashDotDotHeavy"};
        for (int type = 0; type < int(std::size(kKinds)); ++type) {
            if (kind == QLatin1String(kKinds[type])) {
                font.UnderlineType = TRVUnderlineType(type);
                Define(set, rvfiUnderlineType);
            }
        }
        if (const auto color = HexColor(AttrText(u, "color"))) {
            font.UnderlineColor = *color;
            Define(set, rvfiUnderlineColor);
        }
    }
    if (pugi::xml_node caps = Child(rPr, "caps")) {
        font.AllCaps = OnOff(caps);
        Define(set, rvfiAllCaps);
    }
    if (const auto spacing = AttrNumber(Child(rPr, "spacing"), "val")) {
        font.CharSpacing = TwipsToPixels(*spacing);
        Define(set, rvfiCharSpacing);
    }
    if (const auto scale = AttrNumber(Child(rPr, "w"), "val"); scale && *scale > 0) {
        font.CharScale = int(std::lround(*scale));
        Define(set, rvfiCharScale);
    }
    if (const auto position = AttrNumber(Child(rPr, "position"), "val")) {
        font.VShift = int(std::lround(*position * 100.0 / (font.Size * 2)));
        Define(set, rvfiVShift);
    }
    if (pugi::xml_node rtl = Child(rPr, "rtl")) {
        font.BiDiMode = OnOff(rtl) ? rvbdRightToLeft : rvbdLeftToRight;
        Define(set, rvfiBiDiMode);
    }
    const pugi::xml_node strike = Child(rPr, "strike");
    const pugi::xml_node dstrike = Child(rPr, "dstrike");
    if (strike || dstrike) {
        font.StrikeOut = OnOff(strike) || OnOff(dstrike);
        Define(set, rvfiStrikeout);
    }
    if (pugi::xml_node color = Child(rPr, "color")) {
        const QString value = AttrText(color, "val");
        font.Color = HexColor(value).value_or(QColor(Qt::black));
        Define(set, rvfiColor);
    }
    if (pugi::xml_node shd = Child(rPr, "shd")) {
        if (const auto fill = HexColor(AttrText(shd, "fill"))) {
            font.BackColor = *fill;
            Define(set, rvfiBackColor);
        }
    }
    if (pugi::xml_node highlight = Child(rPr, "highlight")) {
        font.BackColor = HighlightColor(AttrText(highlight, "val"));
        Define(set, rvfiBackColor);
    }
    return set;
}

namespace {

// The paragraph border of a pBdr element: the sides it names are the visible ones; style,
// width and colour come from the first of them.
void ReadParaBorder(const pugi::xml_node &borders, TRVPropSet &set)
{
    TRVBorder &border = set.ParaStyle.Border;
    const pugi::xml_node sides[] = {Child(borders, "left"), Child(borders, "top"),
                                    Child(borders, "right"), Child(borders, "bottom")};
    bool any = false;
    bool visible[4] = {};
    int offsets[4] = {};
    for (int i = 0; i < 4; ++i) {
        const QString style = AttrText(sides[i], "val");
        if (!sides[i] || style.isEmpty() || style == QLatin1String("nil")
            || style == QLatin1String("none")) {
            continue;
        }
        visible[i] = true;
        offsets[i] = int(std::lround(AttrNumber(sides[i], "space").value_or(0) / 0.75));
        if (any) {
            continue;
        }
        any = true;
        border.Style = style == QLatin1String("double")              ? rvbDouble
                       : style == QLatin1String("triple")            ? rvbTriple
                       : style == QLatin1String("thickThinSmallGap") ? rvbThickInside
                       : style == QLatin1String("thinThickSmallGap") ? rvbThickOutside
                                                                     : rvbSingle;
        border.Width = std::max(1, int(std::lround(AttrNumber(sides[i], "sz").value_or(6) / 6.0)));
        border.Color = HexColor(AttrText(sides[i], "color")).value_or(QColor(Qt::black));
    }
    if (!any) {
        return;
    }
    border.VisibleLeft = visible[0];
    border.VisibleTop = visible[1];
    border.VisibleRight = visible[2];
    border.VisibleBottom = visible[3];
    border.Offsets = {offsets[0], offsets[1], offsets[2], offsets[3]};
    for (TRVParaInfoProperty p :
         {rvpiBorder_Style, rvpiBorder_Color, rvpiBorder_Width, rvpiBorder_BO_Left,
          rvpiBorder_BO_Top, rvpiBorder_BO_Right, rvpiBorder_BO_Bottom, rvpiBorder_Vis_Left,
          rvpiBorder_Vis_Top, rvpiBorder_Vis_Right, rvpiBorder_Vis_Bottom}) {
        Define(set, p);
    }
}

} // namespace

TRVPropSet TDocxImport::ParaProps(const pugi::xml_node &pPr) const
{
    TRVPropSet set;
    if (!pPr) {
        return set;
    }
    TParaInfo &para = set.ParaStyle;
    if (pugi::xml_node jc = Child(pPr, "jc")) {
        const QString v = AttrText(jc, "val");
        if (v == QLatin1String("center")) {
            para.Alignment = rvaCenter;
        } else if (v == QLatin1String("right") || v == QLatin1String("end")) {
            para.Alignment = rvaRight;
        } else if (v == QLatin1String("both") || v == QLatin1String("justify")) {
            para.Alignment = rvaJustify;
        } else if (v == QLatin1String("distribute")) {
            para.Alignment = rvaDistribute;
        } else {
            para.Alignment = rvaLeft;
        }
        Define(set, rvpiAlignment);
    }
    if (pugi::xml_node ind = Child(pPr, "ind")) {
        if (const auto left
            = AttrNumber(ind, "left") ? AttrNumber(ind, "left") : AttrNumber(ind, "start")) {
            para.LeftIndent = TwipsToPixels(*left);
            Define(set, rvpiLeftIndent);
        }
        if (const auto right
            = AttrNumber(ind, "right") ? AttrNumber(ind, "right") : AttrNumber(ind, "end")) {
            para.RightIndent = TwipsToPixels(*right);
            Define(set, rvpiRightIndent);
        }
        if (const auto hanging = AttrNumber(ind, "hanging")) {
            para.FirstIndent = -TwipsToPixels(*hanging);
            Define(set, rvpiFirstIndent);
        } else if (const auto first = AttrNumber(ind, "firstLine")) {
            para.FirstIndent = TwipsToPixels(*first);
            Define(set, rvpiFirstIndent);
        }
    }
    if (pugi::xml_node spacing = Child(pPr, "spacing")) {
        if (const auto before = AttrNumber(spacing, "before")) {
            para.SpaceBefore = TwipsToPixels(*before);
            Define(set, rvpiSpaceBefore);
        }
        if (const auto after = AttrNumber(spacing, "after")) {
            para.SpaceAfter = TwipsToPixels(*after);
            Define(set, rvpiSpaceAfter);
        }
        const QString rule = AttrText(spacing, "lineRule");
        if (const auto line = AttrNumber(spacing, "line"); line && *line > 0) {
            if (rule.isEmpty() || rule == QLatin1String("auto")) {
                para.LineSpacingType = rvlsPercent;
                para.LineSpacing = ScaleToModel(*line, 100.0, 240.0, kModelPercents);
            } else {
                para.LineSpacingType
                    = rule == QLatin1String("exact") ? rvlsLineHeightExact : rvlsLineHeightAtLeast;
                para.LineSpacing = TwipsToPixels(*line);
            }
            Define(set, rvpiLineSpacing);
            Define(set, rvpiLineSpacingType);
        }
    }
    if (pugi::xml_node outline = Child(pPr, "outlineLvl")) {
        const int level = int(AttrNumber(outline, "val").value_or(9));
        para.OutlineLevel = level >= 0 && level < 9 ? level + 1 : 0;
        Define(set, rvpiOutlineLevel);
    }
    if (pugi::xml_node keep = Child(pPr, "keepLines")) {
        para.KeepLinesTogether = OnOff(keep);
        Define(set, rvpiKeepLinesTogether);
    }
    if (pugi::xml_node keep = Child(pPr, "keepNext")) {
        para.KeepWithNext = OnOff(keep);
        Define(set, rvpiKeepWithNext);
    }
    if (pugi::xml_node widow = Child(pPr, "widowControl")) {
        para.WidowOrphanControl = OnOff(widow);
        Define(set, rvpiWidowOrphanControl);
    }
    if (pugi::xml_node bidi = Child(pPr, "bidi")) {
        para.BiDiMode = OnOff(bidi) ? rvbdRightToLeft : rvbdLeftToRight;
        Define(set, rvpiBiDiMode);
    }
    if (pugi::xml_node borders = Child(pPr, "pBdr")) {
        ReadParaBorder(borders, set);
    }
    if (pugi::xml_node tabs = Child(pPr, "tabs")) {
        for (pugi::xml_node tab : tabs.children()) {
            if (!Is(tab, "tab")) {
                continue;
            }
            const QString kind = AttrText(tab, "val");
            if (kind == QLatin1String("clear") || kind == QLatin1String("bar")) {
                continue;
            }
            TRVTabInfo info;
            info.Position = TwipsToPixels(AttrNumber(tab, "pos").value_or(0));
            info.Align = kind == QLatin1String("right") || kind == QLatin1String("end") ? rvtaRight
                         : kind == QLatin1String("center")                              ? rvtaCenter
                         : kind == QLatin1String("decimal") ? rvtaDecimal
                                                            : rvtaLeft;
            const QString leader = AttrText(tab, "leader");
            if (leader == QLatin1String("dot")) {
                info.Leader = QStringLiteral(".");
            } else if (leader == QLatin1String("hyphen")) {
                info.Leader = QStringLiteral("-");
            } else if (leader == QLatin1String("underscore") || leader == QLatin1String("heavy")) {
                info.Leader = QStringLiteral("_");
            } else if (leader == QLatin1String("middleDot")) {
                info.Leader = QString(QChar(0x00B7));
            }
            para.Tabs.append(info);
        }
        Define(set, rvpiTabs);
    }
    if (pugi::xml_node shd = Child(pPr, "shd")) {
        if (const auto fill = HexColor(AttrText(shd, "fill"))) {
            para.BackColor = *fill;
            Define(set, rvpiBackground_Color);
        }
    }
    return set;
}

void TDocxImport::ReadStyles(const TRels &rels)
{
    const QString path = rels.PathOfType(kRelStyles);
    auto xml = std::make_unique<pugi::xml_document>();
    if (path.isEmpty() || !LoadXml(path, *xml)) {
        return;
    }
    const pugi::xml_node root = xml->document_element();
    if (pugi::xml_node defaults = Child(root, "docDefaults")) {
        ApplyTextProps(RunProps(Child(Child(defaults, "rPrDefault"), "rPr")), fBaseFont);
        ApplyParaProps(ParaProps(Child(Child(defaults, "pPrDefault"), "pPr")), fBasePara);
    }
    QStringList order;
    for (pugi::xml_node style : root.children()) {
        if (!Is(style, "style")) {
            continue;
        }
        TStyleDef def;
        def.Type = AttrText(style, "type");
        const QString id = AttrText(style, "styleId");
        def.Name = NormalizeStyleName(AttrText(Child(style, "name"), "val"));
        if (def.Name.isEmpty()) {
            def.Name = id;
        }
        def.BasedOn = AttrText(Child(style, "basedOn"), "val");
        def.Next = AttrText(Child(style, "next"), "val");
        const QString isDefault = AttrText(style, "default");
        def.IsDefault = isDefault == QLatin1String("1") || isDefault == QLatin1String("true")
                        || isDefault == QLatin1String("on");
        def.PPr = Child(style, "pPr");
        def.RPr = Child(style, "rPr");
        def.TblPr = Child(style, "tblPr");
        if (id.isEmpty() || fStyles.contains(id)) {
            continue;
        }
        if (def.Type == QLatin1String("paragraph") && def.IsDefault) {
            fDefaultParaStyle = id;
        }
        fStyles.insert(id, def);
        order.append(id);
    }
    TRVStyleTemplateCollection templates;
    QSet<QString> names;
    for (const QString &id : order) {
        TStyleDef &def = fStyles[id];
        const bool paragraph = def.Type == QLatin1String("paragraph");
        const bool character = def.Type == QLatin1String("character");
        // The default character style only says "no character style".
        if (!(paragraph || (character && !def.IsDefault)) || names.contains(def.Name)) {
            continue;
        }
        TRVStyleTemplate templ = RunProps(def.RPr);
        const TRVPropSet para = ParaProps(def.PPr);
        templ.ParaStyle = para.ParaStyle;
        templ.ValidParaProperties = paragraph ? para.ValidParaProperties : 0;
        static const QRegularExpression heading(QStringLiteral("^heading ([1-9])$"));
        const QRegularExpressionMatch match = heading.match(def.Name);
        if (paragraph && match.hasMatch() && !templ.DefinesPara(rvpiOutlineLevel)) {
            templ.ParaStyle.OutlineLevel = match.captured(1).toInt();
            Define(templ, rvpiOutlineLevel);
        }
        templ.Id = -1;
        templ.Name = def.Name;
        templ.Kind = character ? rvstkText : def.RPr ? rvstkParaText : rvstkPara;
        def.TemplateId = templates.Add(templ);
        names.insert(def.Name);
    }
    for (const QString &id : order) {
        const TStyleDef &def = fStyles[id];
        const int index = templates.IndexOfId(def.TemplateId);
        if (def.TemplateId < 0 || index < 0) {
            continue;
        }
        TRVStyleTemplate &templ = templates.Item(index);
        if (fStyles.contains(def.BasedOn)) {
            templ.ParentId = fStyles.value(def.BasedOn).TemplateId;
        }
        if (fStyles.contains(def.Next) && def.Next != id) {
            templ.NextId = fStyles.value(def.Next).TemplateId;
        }
    }
    fDoc.Style().StyleTemplates = templates;
    fKeep.push_back(std::move(xml));
}

pugi::xml_node TDocxImport::StylePPrElement(const QString &styleId, const char *local) const
{
    QString id = styleId;
    for (int depth = 0; depth < 20 && fStyles.contains(id); ++depth) {
        const TStyleDef &def = fStyles[id];
        if (pugi::xml_node element = Child(def.PPr, local)) {
            return element;
        }
        id = def.BasedOn;
    }
    return {};
}

TRVListInfo TDocxImport::ListOf(const pugi::xml_node &abstractNum,
                                const QHash<int, pugi::xml_node> &overrides) const
{
    TRVListInfo list;
    list.Name = AttrText(Child(abstractNum, "name"), "val");
    QMap<int, pugi::xml_node> levels;
    for (pugi::xml_node lvl : abstractNum.children()) {
        if (Is(lvl, "lvl")) {
            const int ilvl = int(AttrNumber(lvl, "ilvl").value_or(0));
            if (ilvl >= 0 && ilvl < 9 && !levels.contains(ilvl)) {
                levels.insert(ilvl, lvl);
            }
        }
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        if (it.key() >= 0 && it.key() < 9) {
            levels.insert(it.key(), it.value());
        }
    }
    const int count = levels.isEmpty() ? 1 : levels.lastKey() + 1;
    static const QRegularExpression placeholder(QStringLiteral("%([1-9])"));
    for (int i = 0; i < count; ++i) {
        TRVListLevel level;
        level.Font = fBaseFont;
        level.LeftIndent = 24 * (i + 1);
        level.FirstIndent = -24;
        level.MarkerIndent = level.LeftIndent + level.FirstIndent;
        const pugi::xml_node lvl = levels.value(i);
        if (!lvl) {
            list.Levels.append(level);
            continue;
        }
        level.StartFrom = int(AttrNumber(Child(lvl, "start"), "val").value_or(1));
        const QString format = AttrText(Child(lvl, "numFmt"), "val");
        QString text = AttrText(Child(lvl, "lvlText"), "val");
        if (format == QLatin1String("bullet") || format == QLatin1String("none")) {
            level.ListType = rvlstBullet;
            if (format == QLatin1String("none")) {
                text.clear();
            }
            // Symbol-font bullets sit in the private use area.
            const QString font = FontOf(Child(Child(lvl, "rPr"), "rFonts"));
            for (QChar &ch : text) {
                if (const QChar mapped = SymbolFontChar(font, ch.unicode()); !mapped.isNull()) {
                    ch = mapped;
                } else if (ch.unicode() == 0xF0B7 || ch.unicode() == 0xF0A7) {
                    ch = QChar(0x2022);
                } else if (ch.unicode() >= 0xF020 && ch.unicode() <= 0xF0FF) {
                    ch = QChar(0x25AA);
                }
            }
            level.FormatString = text;
        } else {
            level.ListType = format == QLatin1String("lowerLetter")   ? rvlstLowerAlpha
                             : format == QLatin1String("upperLetter") ? rvlstUpperAlpha
                             : format == QLatin1String("lowerRoman")  ? rvlstLowerRoman
                             : format == QLatin1String("upperRoman")  ? rvlstUpperRoman
                                                                      : rvlstDecimal;
            QString converted;
            int last = 0;
            for (auto it = placeholder.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                converted += text.mid(last, m.capturedStart() - last);
                converted += QStringLiteral("%%1:s").arg(m.captured(1).toInt() - 1);
                last = int(m.capturedEnd());
            }
            converted += text.mid(last);
            level.FormatString = converted;
        }
        if (pugi::xml_node ind = Child(Child(lvl, "pPr"), "ind")) {
            if (const auto left
                = AttrNumber(ind, "left") ? AttrNumber(ind, "left") : AttrNumber(ind, "start")) {
                level.LeftIndent = TwipsToPixels(*left);
            }
            if (const auto hanging = AttrNumber(ind, "hanging")) {
                level.FirstIndent = -TwipsToPixels(*hanging);
            } else if (const auto first = AttrNumber(ind, "firstLine")) {
                level.FirstIndent = TwipsToPixels(*first);
            }
            level.MarkerIndent = level.LeftIndent + level.FirstIndent;
        }
        ApplyTextProps(RunProps(Child(lvl, "rPr")), level.Font);
        list.Levels.append(level);
    }
    return list;
}

void TDocxImport::ReadNumbering(const TRels &rels)
{
    const QString path = rels.PathOfType(kRelNumbering);
    auto xml = std::make_unique<pugi::xml_document>();
    if (path.isEmpty() || !LoadXml(path, *xml)) {
        return;
    }
    for (pugi::xml_node node : xml->document_element().children()) {
        if (Is(node, "abstractNum")) {
            fAbstractNums.insert(int(AttrNumber(node, "abstractNumId").value_or(-1)), node);
        } else if (Is(node, "num")) {
            TNumDef num;
            num.AbstractId = int(AttrNumber(Child(node, "abstractNumId"), "val").value_or(-1));
            for (pugi::xml_node override : node.children()) {
                if (!Is(override, "lvlOverride")) {
                    continue;
                }
                const int level = int(AttrNumber(override, "ilvl").value_or(0));
                // A level that only restarts keeps the rest of its definition.
                const pugi::xml_node lvl = Child(override, "lvl");
                if (Child(lvl, "numFmt") || Child(lvl, "lvlText")) {
                    num.LevelOverrides.insert(level, lvl);
                }
                if (const auto start = AttrNumber(Child(override, "startOverride"), "val")) {
                    num.StartOverrides.insert(level, int(*start));
                } else if (const auto start
                           = AttrNumber(Child(Child(override, "lvl"), "start"), "val")) {
                    num.StartOverrides.insert(level, int(*start));
                }
            }
            fNums.insert(int(AttrNumber(node, "numId").value_or(-1)), num);
        }
    }
    fKeep.push_back(std::move(xml));
}

int TDocxImport::ListNoOfNum(int numId)
{
    if (const auto it = fListOfNum.find(numId); it != fListOfNum.end()) {
        return *it;
    }
    const auto num = fNums.find(numId);
    if (num == fNums.end() || !fAbstractNums.contains(num->AbstractId)) {
        return -1;
    }
    TRVListInfo list = ListOf(fAbstractNums.value(num->AbstractId), num->LevelOverrides);
    const QString name = list.Name.isEmpty()
                             ? QStringLiteral("List %1").arg(fDoc.Style().ListStyles.size() + 1)
                             : list.Name;
    const int listNo = fDoc.Style().FindOrAddListStyle(list, name);
    fListOfNum.insert(numId, listNo);
    return listNo;
}

void TDocxImport::ReadSettings(const TRels &rels)
{
    const QString path = rels.PathOfType(kRelSettings);
    pugi::xml_document xml;
    if (path.isEmpty() || !LoadXml(path, xml)) {
        return;
    }
    const pugi::xml_node root = xml.document_element();
    fEvenAndOdd = OnOff(Child(root, "evenAndOddHeaders"));
    fDoc.PageProperties().MirrorMargins = OnOff(Child(root, "mirrorMargins"));
}

void TDocxImport::ReadProperties(const TRels &packageRels, TRVDocProperties &properties)
{
    pugi::xml_document core;
    const QString corePath = packageRels.PathOfType(kRelCoreProperties);
    if (!corePath.isEmpty() && LoadXml(corePath, core)) {
        for (pugi::xml_node node : core.document_element().children()) {
            const QString text = QString::fromUtf8(node.text().get()).trimmed();
            const char *name = LocalName(node.name());
            if (!std::strcmp(name, "title")) {
                properties.Title = text;
            } else if (!std::strcmp(name, "subject")) {
                properties.Subject = text;
            } else if (!std::strcmp(name, "creator")) {
                properties.Author = text;
            } else if (!std::strcmp(name, "keywords")) {
                properties.Keywords = text;
            } else if (!std::strcmp(name, "description")) {
                properties.Comments = text;
            } else if (!std::strcmp(name, "language")) {
                properties.Language = text;
            } else if (!std::strcmp(name, "identifier")) {
                properties.Identifier = text;
            } else if (!std::strcmp(name, "created")) {
                properties.Created = QDateTime::fromString(text, Qt::ISODate);
            } else if (!std::strcmp(name, "modified")) {
                properties.Modified = QDateTime::fromString(text, Qt::ISODate);
            }
        }
    }
    pugi::xml_document app;
    const QString appPath = packageRels.PathOfType(kRelExtendedProperties);
    if (!appPath.isEmpty() && LoadXml(appPath, app)) {
        properties.Publisher
            = QString::fromUtf8(Child(app.document_element(), "Company").text().get()).trimmed();
    }
}

void TDocxImport::ReadNotes(const TRels &rels)
{
    for (const char *kind : {"footnote", "endnote"}) {
        const QString path = rels.PathOfType(kind[0] == 'f' ? "/footnotes" : "/endnotes");
        auto xml = std::make_unique<pugi::xml_document>();
        if (path.isEmpty() || !LoadXml(path, *xml)) {
            continue;
        }
        for (pugi::xml_node note : xml->document_element().children()) {
            const QString type = AttrText(note, "type");
            if (Is(note, kind) && (type.isEmpty() || type == QLatin1String("normal"))) {
                fNotes.insert(QLatin1String(kind) + u'/' + AttrText(note, "id"), note);
            }
        }
        fKeep.push_back(std::move(xml));
    }
}

// ----- sections, headers and footers

void TDocxImport::ReadSection(const pugi::xml_node &sectPr, bool last)
{
    for (pugi::xml_node ref : sectPr.children()) {
        const bool header = Is(ref, "headerReference");
        if (!header && !Is(ref, "footerReference")) {
            continue;
        }
        QString type = AttrText(ref, "type");
        if (type.isEmpty()) {
            type = QStringLiteral("default");
        }
        fHeaderRefs.insert((header ? QStringLiteral("header/") : QStringLiteral("footer/")) + type,
                           AttrText(ref, "id"));
    }
    if (!last) {
        return;
    }
    TRVPageProperties &page = fDoc.PageProperties();
    if (pugi::xml_node size = Child(sectPr, "pgSz")) {
        const double w = AttrNumber(size, "w").value_or(MmToTwips(page.PageWidth));
        const double h = AttrNumber(size, "h").value_or(MmToTwips(page.PageHeight));
        page.Landscape = AttrText(size, "orient") == QLatin1String("landscape") || w > h;
        page.PageWidth = TwipsToMm(std::min(w, h));
        page.PageHeight = TwipsToMm(std::max(w, h));
        struct Paper
        {
            TRVPaperFormat Format;
            double Width;
            double Height;
        };
        static const Paper papers[] = {{rvpfA4, 210, 297},
                                       {rvpfLetter, 215.9, 279.4},
                                       {rvpfLegal, 215.9, 355.6},
                                       {rvpfA5, 148, 210}};
        page.PaperFormat = rvpfCustom;
        for (const Paper &paper : papers) {
            if (std::abs(paper.Width - page.PageWidth) < 0.6
                && std::abs(paper.Height - page.PageHeight) < 0.6) {
                page.PaperFormat = paper.Format;
            }
        }
    }
    if (pugi::xml_node margins = Child(sectPr, "pgMar")) {
        auto read = [&](const char *name, double &mm) {
            if (const auto twips = AttrNumber(margins, name)) {
                mm = TwipsToMm(std::abs(*twips));
            }
        };
        read("left", page.LeftMargin);
        read("right", page.RightMargin);
        read("top", page.TopMargin);
        read("bottom", page.BottomMargin);
        read("header", page.HeaderY);
        read("footer", page.FooterY);
    }
    page.TitlePage = OnOff(Child(sectPr, "titlePg"));
    if (const auto start = AttrNumber(Child(sectPr, "pgNumType"), "start")) {
        page.PageNumbersStart = int(*start);
    }
}

void TDocxImport::ReadHeaderFooter(const QString &relId, TRVDocPart part)
{
    const auto target = fMain.Rels.ById.find(relId);
    if (relId.isEmpty() || target == fMain.Rels.ById.end() || target->External) {
        return;
    }
    auto xml = std::make_unique<pugi::xml_document>();
    if (!LoadXml(target->Path, *xml)) {
        return;
    }
    TPart headerPart;
    headerPart.Path = target->Path;
    headerPart.Rels = ReadRels(target->Path);
    TContainer c;
    c.Data = fDoc.Part(part);
    c.Part = &headerPart;
    c.Data.Clear();
    ReadBlocks(xml->document_element(), c);
    if (c.Data.ItemCount() == 0) {
        c.Data.AddText(QString(), 0, 0);
    }
    fKeep.push_back(std::move(xml));
}

// ----- content

QString TDocxImport::CurrentLink(const TContainer &c) const
{
    return c.Links.isEmpty() ? QString() : c.Links.last();
}

bool TDocxImport::Suppressed(const TContainer &c) const
{
    for (const TField &field : c.Fields) {
        if (!field.InResult || field.IsItemField()) {
            return true;
        }
    }
    return false;
}

void TDocxImport::AddItem(TContainer &c, TCustomRVItemInfo &item)
{
    if (!c.Started) {
        c.Data.AddItem(item, c.ParaNo);
        c.Started = true;
        if (c.PageBreak) {
            c.Data.SetPageBreakBefore(c.Data.ItemCount() - 1, true);
            c.PageBreak = false;
        }
    } else if (c.NewLine) {
        c.Data.SetAddParagraphMode(false);
        c.Data.AddItem(item, c.ParaNo);
        c.Data.SetAddParagraphMode(true);
    } else {
        c.Data.AddItem(item, -1);
    }
    c.NewLine = false;
    c.AfterRule = false;
    if (!c.PendingCheckpoints.isEmpty()) {
        const int itemNo = c.Data.ItemCount() - 1;
        if (itemNo >= 0 && !c.Data.GetItemCheckpoint(itemNo)) {
            c.Data.SetItemCheckpoint(itemNo, {c.PendingCheckpoints.first(), QString()});
        }
        c.PendingCheckpoints.clear();
    }
}

void TDocxImport::AddRule(TContainer &c, int styleNo)
{
    // A horizontal line is a paragraph of its own; text after it starts another one.
    TRVBreakItemInfo rule;
    rule.TextStyleNo = styleNo;
    c.Data.AddItem(rule, c.ParaNo);
    const int itemNo = c.Data.ItemCount() - 1;
    if (c.PageBreak) {
        c.Data.SetPageBreakBefore(itemNo, true);
        c.PageBreak = false;
    }
    if (!c.PendingCheckpoints.isEmpty()) {
        c.Data.SetItemCheckpoint(itemNo, {c.PendingCheckpoints.first(), QString()});
        c.PendingCheckpoints.clear();
    }
    c.Started = false;
    c.NewLine = false;
    c.AfterRule = true;
}

void TDocxImport::FlushText(TContainer &c, QString &text, int styleNo, bool hidden)
{
    if (text.isEmpty()) {
        return;
    }
    const QString link = CurrentLink(c);
    const QStringList pieces = text.split(u'\t');
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            TRVTabItemInfo tab;
            tab.TextStyleNo = styleNo;
            tab.Hidden = hidden;
            tab.Tag = link;
            AddItem(c, tab);
        }
        if (pieces.at(i).isEmpty()) {
            continue;
        }
        TTVBTextItemInfo run(styleNo);
        run.ItemText = pieces.at(i);
        run.Hidden = hidden;
        run.Tag = link;
        AddItem(c, run);
    }
    text.clear();
}

int TDocxImport::ParaStyleFor(const pugi::xml_node &pPr, TContainer &c)
{
    QString styleId = AttrText(Child(pPr, "pStyle"), "val");
    if (!fStyles.contains(styleId)) {
        styleId = fDefaultParaStyle;
    }
    TParaInfo para = fBasePara;
    c.ParaTemplateId = fStyles.value(styleId).TemplateId;
    if (c.ParaTemplateId >= 0) {
        fDoc.Style().StyleTemplates.ApplyParaTemplate(c.ParaTemplateId, para);
        para.StyleTemplateId = c.ParaTemplateId;
    }
    ApplyParaProps(ParaProps(pPr), para);
    c.ParaMarkProps = RunProps(Child(pPr, "rPr"));
    if (OnOff(Child(pPr, "pageBreakBefore"))
        || (!Child(pPr, "pageBreakBefore") && OnOff(StylePPrElement(styleId, "pageBreakBefore")))) {
        c.PageBreak = true;
    }
    return fDoc.Style().FindOrAddParaStyle(para);
}

int TDocxImport::TextStyleFor(const pugi::xml_node &rPr, const TContainer &c, bool &hidden)
{
    TFontInfo font = fBaseFont;
    const TRVStyleTemplateCollection &templates = fDoc.Style().StyleTemplates;
    if (c.ParaTemplateId >= 0) {
        templates.ApplyTextTemplate(c.ParaTemplateId, font);
        font.ParaStyleTemplateId = c.ParaTemplateId;
    }
    const QString charStyle = AttrText(Child(rPr, "rStyle"), "val");
    hidden = OnOff(Child(rPr, "vanish"));
    if (fStyles.contains(charStyle) && fStyles.value(charStyle).TemplateId >= 0) {
        const TStyleDef &def = fStyles[charStyle];
        templates.ApplyTextTemplate(def.TemplateId, font);
        font.StyleTemplateId = def.TemplateId;
        if (!Child(rPr, "vanish")) {
            hidden = OnOff(Child(def.RPr, "vanish"));
        }
    }
    ApplyTextProps(RunProps(rPr), font);
    if (!CurrentLink(c).isEmpty()) {
        font.Jump = true;
    }
    const QString vertAlign = AttrText(Child(rPr, "vertAlign"), "val");
    if (vertAlign == QLatin1String("superscript")) {
        font.SubSuperScriptType = rvsssSuperScript;
    } else if (vertAlign == QLatin1String("subscript")) {
        font.SubSuperScriptType = rvsssSubscript;
    }
    return fDoc.Style().FindOrAddTextStyle(font);
}

int TDocxImport::SuperscriptOf(int styleNo)
{
    TFontInfo font = fDoc.Style().TextStyle(styleNo);
    font.SubSuperScriptType = rvsssSuperScript;
    return fDoc.Style().FindOrAddTextStyle(font);
}

// Counts the nesting of the reading functions; content nested deeper than any document
// needs is passed over rather than overflowing the stack.
struct TNesting
{
    explicit TNesting(int &depth)
        : Depth(++depth)
    {}
    ~TNesting() { --Depth; }
    bool TooDeep() const { return Depth > kMaxNesting; }
    int &Depth;
};

// A paragraph in a drop-cap frame: the large first letters of the paragraph after it.
bool IsDropCap(const pugi::xml_node &p)
{
    const QString kind = AttrText(Child(Child(p, "pPr"), "framePr"), "dropCap");
    return kind == QLatin1String("drop") || kind == QLatin1String("margin");
}

void TDocxImport::ReadBlocks(const pugi::xml_node &parent, TContainer &c, bool body)
{
    const TNesting nesting(fNesting);
    if (nesting.TooDeep()) {
        return;
    }
    const int total = body ? int(std::distance(parent.begin(), parent.end())) : 0;
    int index = 0;
    bool afterTable = false;
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling(), ++index) {
        if (body) {
            fProgress(index, total);
        }
        if (Is(node, "p")) {
            // Word ends every cell and document with a paragraph; an empty one right after a
            // table is only that closing mark.
            const bool closing
                = afterTable && !Descendant(node, "r") && !Descendant(node, "bookmarkStart")
                  && !Child(Child(node, "pPr"), "sectPr") && ![&] {
                         for (pugi::xml_node n = node.next_sibling(); n; n = n.next_sibling()) {
                             if (!Is(n, "sectPr") && !Is(n, "bookmarkEnd")) {
                                 return true;
                             }
                         }
                         return false;
                     }();
            if (!closing && IsDropCap(node) && Is(node.next_sibling(), "p")) {
                // Its letters begin the paragraph it stands beside.
                c.DropCap = node;
            } else if (!closing) {
                ReadParagraph(node, c);
            }
            afterTable = false;
        } else if (Is(node, "tbl")) {
            ReadTable(node, c);
            afterTable = true;
        } else if (Is(node, "sdt")) {
            ReadBlocks(Child(node, "sdtContent"), c);
        } else if (Is(node, "customXml") || Is(node, "ins") || Is(node, "moveTo")
                   || Is(node, "smartTag")) {
            ReadBlocks(node, c);
        } else if (Is(node, "AlternateContent")) {
            pugi::xml_node choice = Child(node, "Choice");
            ReadBlocks(choice ? choice : Child(node, "Fallback"), c);
        } else if (Is(node, "bookmarkStart")) {
            const QString name = AttrText(node, "name");
            if (!name.isEmpty() && name != QLatin1String("_GoBack")) {
                c.PendingCheckpoints.append(name);
            }
        } else if (Is(node, "sectPr")) {
            ReadSection(node, body);
        }
    }
}

void TDocxImport::ReadParagraph(const pugi::xml_node &p, TContainer &c)
{
    const pugi::xml_node pPr = Child(p, "pPr");
    c.Started = false;
    c.NewLine = false;
    c.AfterRule = false;
    if (c.PageBreakNextParagraph) {
        c.PageBreak = true;
        c.PageBreakNextParagraph = false;
    }
    c.ParaNo = ParaStyleFor(pPr, c);

    // The list, from the paragraph or its style.
    pugi::xml_node numPr = Child(pPr, "numPr");
    if (!numPr) {
        QString styleId = AttrText(Child(pPr, "pStyle"), "val");
        numPr = StylePPrElement(fStyles.contains(styleId) ? styleId : fDefaultParaStyle, "numPr");
    }
    if (numPr) {
        const int numId = int(AttrNumber(Child(numPr, "numId"), "val").value_or(0));
        const int level
            = std::clamp(int(AttrNumber(Child(numPr, "ilvl"), "val").value_or(0)), 0, 8);
        const int listNo = numId > 0 ? ListNoOfNum(numId) : -1;
        if (listNo >= 0) {
            const TNumDef &num = fNums[numId];
            TRVMarkerItemInfo marker;
            marker.ListNo = listNo;
            marker.Level = level;
            const QList<TRVListLevel> &levels = fDoc.Style().ListStyles.at(listNo).Levels;
            marker.StartFrom = levels.value(level).StartFrom;
            if (num.StartOverrides.contains(level) && !fUsedOverrides.contains({numId, level})) {
                marker.Reset = true;
                marker.StartFrom = num.StartOverrides.value(level);
                fUsedOverrides.insert({numId, level});
            } else if (!fSeenNums.contains(numId) && fLastNumOfList.contains(listNo)
                       && fAbstractOfList.value(listNo) != num.AbstractId) {
                marker.Reset = true;
            }
            fSeenNums.insert(numId);
            fLastNumOfList.insert(listNo, numId);
            fAbstractOfList.insert(listNo, num.AbstractId);
            marker.TextStyleNo = ParaMarkStyle(c);
            AddItem(c, marker);
        }
    }

    if (const pugi::xml_node dropCap = std::exchange(c.DropCap, pugi::xml_node())) {
        ReadInline(dropCap, c);
    }
    ReadInline(p, c);
    EndParagraph(c);

    if (pugi::xml_node sectPr = Child(pPr, "sectPr")) {
        ReadSection(sectPr, false);
        c.PageBreakNextParagraph
            = AttrText(Child(sectPr, "type"), "val") != QLatin1String("continuous");
    }
    // Text boxes anchored in the paragraph follow it.
    std::vector<pugi::xml_node> deferred;
    deferred.swap(c.Deferred);
    for (const pugi::xml_node &box : deferred) {
        ReadBlocks(box, c);
    }
}

void TDocxImport::EndParagraph(TContainer &c)
{
    if (c.Started || (c.AfterRule && c.PendingCheckpoints.isEmpty() && !c.PageBreak)) {
        return;
    }
    // An empty paragraph is one empty text item in the paragraph mark's font.
    TTVBTextItemInfo empty(ParaMarkStyle(c));
    AddItem(c, empty);
}

int TDocxImport::ParaMarkStyle(const TContainer &c)
{
    TFontInfo font = fBaseFont;
    if (c.ParaTemplateId >= 0) {
        fDoc.Style().StyleTemplates.ApplyTextTemplate(c.ParaTemplateId, font);
        font.ParaStyleTemplateId = c.ParaTemplateId;
    }
    ApplyTextProps(c.ParaMarkProps, font);
    return fDoc.Style().FindOrAddTextStyle(font);
}

void TDocxImport::ReadInline(const pugi::xml_node &parent, TContainer &c)
{
    const TNesting nesting(fNesting);
    if (nesting.TooDeep()) {
        return;
    }
    for (pugi::xml_node node : parent.children()) {
        if (Is(node, "r")) {
            ReadRun(node, c);
        } else if (Is(node, "hyperlink")) {
            QString tag;
            const QString relId = AttrText(node, "id");
            const QString anchor = AttrText(node, "anchor");
            if (!relId.isEmpty() && c.Part->Rels.ById.contains(relId)) {
                tag = c.Part->Rels.ById.value(relId).Path;
            }
            if (!anchor.isEmpty()) {
                tag += u'#' + anchor;
            }
            c.Links.append(tag);
            ReadInline(node, c);
            c.Links.removeLast();
        } else if (Is(node, "fldSimple")) {
            c.Fields.push_back(TField());
            c.Fields.back().Instr = AttrText(node, "instr");
            SeparateField(c, -1);
            ReadInline(node, c);
            EndField(c, -1);
        } else if (Is(node, "bookmarkStart")) {
            const QString name = AttrText(node, "name");
            if (!name.isEmpty() && name != QLatin1String("_GoBack")) {
                c.PendingCheckpoints.append(name);
            }
        } else if (Is(node, "smartTag") || Is(node, "customXml") || Is(node, "ins")
                   || Is(node, "moveTo") || Is(node, "dir") || Is(node, "bdo")) {
            ReadInline(node, c);
        } else if (Is(node, "sdt")) {
            ReadInline(Child(node, "sdtContent"), c);
        } else if (Is(node, "AlternateContent")) {
            pugi::xml_node choice = Child(node, "Choice");
            ReadInline(choice ? choice : Child(node, "Fallback"), c);
        } else if (Is(node, "oMath") || Is(node, "oMathPara")) {
            ReadMath(node, c);
        }
    }
}

namespace {

QString OmmlToLatex(const pugi::xml_node &node, int depth = 0);

// A LaTeX group of an argument: braces unless it is a single character.
QString Group(const pugi::xml_node &node, int depth)
{
    const QString text = OmmlToLatex(node, depth + 1);
    return text.size() == 1 ? text : u'{' + text + u'}';
}

QString CharOf(const pugi::xml_node &properties, const char *name, const QString &fallback)
{
    const pugi::xml_node chr = Child(properties, name);
    return chr ? AttrText(chr, "val") : fallback;
}

// An equation as LaTeX text: scripts, fractions, radicals, delimiters and n-ary operators
// keep their structure; any other element gives the LaTeX of its content.
QString OmmlToLatex(const pugi::xml_node &node, int depth)
{
    if (depth > 200) {
        return {};
    }
    QString out;
    for (pugi::xml_node child : node.children()) {
        if (Is(child, "t")) {
            out += QString::fromUtf8(child.text().get());
        } else if (Is(child, "sSub")) {
            out += OmmlToLatex(Child(child, "e"), depth + 1) + u'_'
                   + Group(Child(child, "sub"), depth);
        } else if (Is(child, "sSup")) {
            out += OmmlToLatex(Child(child, "e"), depth + 1) + u'^'
                   + Group(Child(child, "sup"), depth);
        } else if (Is(child, "sSubSup")) {
            out += OmmlToLatex(Child(child, "e"), depth + 1) + u'_'
                   + Group(Child(child, "sub"), depth) + u'^' + Group(Child(child, "sup"), depth);
        } else if (Is(child, "sPre")) {
            out += QStringLiteral("{}_") + Group(Child(child, "sub"), depth) + u'^'
                   + Group(Child(child, "sup"), depth) + OmmlToLatex(Child(child, "e"), depth + 1);
        } else if (Is(child, "f")) {
            out += QStringLiteral("\\frac{%1}{%2}")
                       .arg(OmmlToLatex(Child(child, "num"), depth + 1),
                            OmmlToLatex(Child(child, "den"), depth + 1));
        } else if (Is(child, "rad")) {
            const QString degree = OmmlToLatex(Child(child, "deg"), depth + 1);
            out += QStringLiteral("\\sqrt") + (degree.isEmpty() ? QString() : u'[' + degree + u']')
                   + u'{' + OmmlToLatex(Child(child, "e"), depth + 1) + u'}';
        } else if (Is(child, "d")) {
            const pugi::xml_node properties = Child(child, "dPr");
            QStringList parts;
            for (pugi::xml_node e : child.children()) {
                if (Is(e, "e")) {
                    parts.append(OmmlToLatex(e, depth + 1));
                }
            }
            out += CharOf(properties, "begChr", QStringLiteral("("))
                   + parts.join(CharOf(properties, "sepChr", QStringLiteral("|")))
                   + CharOf(properties, "endChr", QStringLiteral(")"));
        } else if (Is(child, "nary")) {
            const QString sign = CharOf(Child(child, "naryPr"), "chr", QStringLiteral("\u222B"));
            static const QHash<QString, QString> names{
                {QStringLiteral("\u2211"), QStringLiteral("\\sum")},
                {QStringLiteral("\u220F"), QStringLiteral("\\prod")},
                {QStringLiteral("\u222B"), QStringLiteral("\\int")},
                {QStringLiteral("\u222C"), QStringLiteral("\\iint")},
                {QStringLiteral("\u222E"), QStringLiteral("\\oint")},
                {QStringLiteral("\u22C3"), QStringLiteral("\\bigcup")},
                {QStringLiteral("\u22C2"), QStringLiteral("\\bigcap")}};
            out += names.value(sign, sign);
            const QString sub = OmmlToLatex(Child(child, "sub"), depth + 1);
            const QString sup = OmmlToLatex(Child(child, "sup"), depth + 1);
            if (!sub.isEmpty()) {
                out += u'_' + Group(Child(child, "sub"), depth);
            }
            if (!sup.isEmpty()) {
                out += u'^' + Group(Child(child, "sup"), depth);
            }
            out += u' ' + OmmlToLatex(Child(child, "e"), depth + 1);
        } else if (Is(child, "func")) {
            out += OmmlToLatex(Child(child, "fName"), depth + 1) + u' '
                   + OmmlToLatex(Child(child, "e"), depth + 1);
        } else if (Is(child, "bar") || Is(child, "acc")) {
            out += QStringLiteral("\\overline{%1}").arg(OmmlToLatex(Child(child, "e"), depth + 1));
        } else if (Is(child, "del") || Is(child, "rPr") || Is(child, "ctrlPr")
                   || child.name()[0] == 0) {
            continue;
        } else if (QByteArray(child.name()).endsWith("Pr")) {
            continue; // properties of the element, no content
        } else {
            out += OmmlToLatex(child, depth + 1);
        }
    }
    return out;
}

} // namespace

void TDocxImport::ReadMath(const pugi::xml_node &math, TContainer &c)
{
    // An equation stays readable as LaTeX text, its scripts and fractions kept apart.
    QString text = OmmlToLatex(math);
    if (Is(math, "oMathPara")) {
        text = text.trimmed();
    }
    if (text.isEmpty() || Suppressed(c)) {
        return;
    }
    bool hidden = false;
    const int styleNo = TextStyleFor(pugi::xml_node(), c, hidden);
    FlushText(c, text, styleNo, false);
}

void TDocxImport::ReadRun(const pugi::xml_node &r, TContainer &c)
{
    bool hidden = false;
    const int styleNo = TextStyleFor(Child(r, "rPr"), c, hidden);
    QString text;
    ReadRunContent(r, c, styleNo, hidden, text);
    FlushText(c, text, styleNo, hidden);
}

void TDocxImport::ReadRunContent(const pugi::xml_node &parent, TContainer &c, int styleNo,
                                 bool hidden, QString &text)
{
    const TNesting nesting(fNesting);
    if (nesting.TooDeep()) {
        return;
    }
    for (pugi::xml_node node : parent.children()) {
        if (Is(node, "fldChar")) {
            FlushText(c, text, styleNo, hidden);
            const QString type = AttrText(node, "fldCharType");
            if (type == QLatin1String("begin")) {
                BeginField(c);
            } else if (type == QLatin1String("separate")) {
                SeparateField(c, styleNo);
            } else if (type == QLatin1String("end")) {
                EndField(c, styleNo);
            }
            continue;
        }
        if (Is(node, "instrText")) {
            if (!c.Fields.empty() && !c.Fields.back().InResult) {
                c.Fields.back().Instr += QString::fromUtf8(node.text().get());
            }
            continue;
        }
        if (Is(node, "AlternateContent")) {
            pugi::xml_node choice = Child(node, "Choice");
            ReadRunContent(choice ? choice : Child(node, "Fallback"), c, styleNo, hidden, text);
            continue;
        }
        if (Suppressed(c)) {
            continue;
        }
        if (Is(node, "t")) {
            QString t = QString::fromUtf8(node.text().get());
            t.replace(QLatin1String("\r\n"), QLatin1String(" "));
            t.replace(u'\r', u' ');
            t.replace(u'\n', u' ');
            text += t;
        } else if (Is(node, "tab") || Is(node, "ptab")) {
            text += u'\t';
        } else if (Is(node, "br") || Is(node, "cr")) {
            FlushText(c, text, styleNo, hidden);
            if (AttrText(node, "type") == QLatin1String("page")) {
                if (c.Started) {
                    // The rest of the paragraph starts a new page.
                    c.Started = false;
                }
                c.PageBreak = true;
                c.NewLine = false;
            } else if (c.Started) {
                c.NewLine = true;
            } else {
                // A line break at a paragraph's start: an empty first line.
                TTVBTextItemInfo empty(styleNo);
                AddItem(c, empty);
                c.NewLine = true;
            }
        } else if (Is(node, "footnoteReference") || Is(node, "endnoteReference")) {
            const QString key
                = QLatin1String(Is(node, "footnoteReference") ? "footnote/" : "endnote/")
                  + AttrText(node, "id");
            if (const auto note = fNotes.find(key); note != fNotes.end()) {
                ++fNoteNumber;
                // The mark is a raised run of its own, never part of the word before it.
                FlushText(c, text, styleNo, hidden);
                QString mark = QString::number(fNoteNumber);
                FlushText(c, mark, SuperscriptOf(styleNo), hidden);
                fNoteQueue.emplace_back(*note, fNoteNumber);
                fNotes.erase(note);
            }
        } else if (Is(node, "footnoteRef") || Is(node, "endnoteRef")) {
            if (fCurrentNote > 0) {
                text += QString::number(fCurrentNote) + u' ';
            }
        } else if (Is(node, "noBreakHyphen")) {
            text += QChar(0x2011);
        } else if (Is(node, "softHyphen")) {
            text += QChar(0x00AD);
        } else if (Is(node, "sym")) {
            bool ok = false;
            uint code = AttrText(node, "char").toUInt(&ok, 16);
            if (ok) {
                if (const QChar mapped = SymbolFontChar(AttrText(node, "font"), code);
                    !mapped.isNull()) {
                    text += mapped;
                    continue;
                }
                // A code no table knows stays as it is written when it is a letter; in a
                // symbol font, or as a control character, it stands for nothing readable.
                if (code >= 0xF000 && code <= 0xF0FF) {
                    code -= 0xF000;
                }
                const QChar written(char16_t(code & 0xFFFF));
                if (code > 0xFFFF || IsSymbolFont(AttrText(node, "font"))
                    || written.category() == QChar::Other_Control || written.isSurrogate()) {
                    text += QChar(QChar::ReplacementCharacter);
                    Warn(QStringLiteral("symbol characters that have no Unicode counterpart "
                                        "read as U+FFFD"));
                } else {
                    text += written;
                }
            }
        } else if (Is(node, "drawing") || Is(node, "pict") || Is(node, "object")) {
            FlushText(c, text, styleNo, hidden);
            ReadPicture(node, c, styleNo, hidden);
        }
    }
}

void TDocxImport::BeginField(TContainer &c)
{
    c.Fields.push_back(TField());
}

void TDocxImport::SeparateField(TContainer &c, int styleNo)
{
    if (c.Fields.empty()) {
        return;
    }
    TField &field = c.Fields.back();
    if (field.InResult) {
        return;
    }
    field.InResult = true;
    static_cast<TRVFieldInstruction &>(field) = ParseFieldInstruction(field.Instr);
    if (field.FieldKind == TField::Link) {
        c.Links.append(field.LinkTarget);
        field.PushedLink = true;
    }
    if (styleNo >= 0) {
        EmitField(c, field, styleNo);
    }
}

void TDocxImport::EmitField(TContainer &c, TField &field, int styleNo)
{
    if (field.Emitted || !field.IsItemField()) {
        return;
    }
    field.Emitted = true;
    // A field inside another field's instruction or page field shows nothing of its own.
    for (std::size_t i = 0; i + 1 < c.Fields.size(); ++i) {
        const TField &outer = c.Fields.at(i);
        if (!outer.InResult || outer.IsItemField()) {
            return;
        }
    }
    if (styleNo < 0) {
        bool hidden = false;
        styleNo = TextStyleFor(pugi::xml_node(), c, hidden);
    }
    if (field.FieldKind == TField::Sequence) {
        TRVSeqItemInfo seq;
        seq.SeqName = field.SeqName;
        seq.NumberType = field.NumberType;
        seq.TextStyleNo = styleNo;
        AddItem(c, seq);
        return;
    }
    std::unique_ptr<TTVBPageNumberItemInfo> item;
    if (field.FieldKind == TField::PageCount) {
        item = std::make_unique<TTVBPageCountItemInfo>();
    } else {
        item = std::make_unique<TTVBPageNumberItemInfo>();
    }
    item->NumberType = field.NumberType;
    if (styleNo < 0) {
        bool hidden = false;
        styleNo = TextStyleFor(pugi::xml_node(), c, hidden);
    }
    item->TextStyleNo = styleNo;
    AddItem(c, *item);
}

void TDocxImport::EndField(TContainer &c, int styleNo)
{
    if (c.Fields.empty()) {
        return;
    }
    if (!c.Fields.back().InResult) {
        SeparateField(c, -1);
    }
    TField &field = c.Fields.back();
    EmitField(c, field, styleNo);
    if (field.PushedLink && !c.Links.isEmpty()) {
        c.Links.removeLast();
    }
    c.Fields.pop_back();
}

void TDocxImport::ReadPicture(const pugi::xml_node &node, TContainer &c, int styleNo, bool hidden)
{
    TRVGraphicItemInfo picture;
    picture.TextStyleNo = styleNo;
    picture.Hidden = hidden;
    picture.Tag = CurrentLink(c);
    QString relId;
    // Text boxes come after the paragraph, as paragraphs of their own.
    node.find_node([&](const pugi::xml_node &n) {
        if (Is(n, "txbxContent")) {
            c.Deferred.push_back(n);
        }
        return false;
    });
    if (Is(node, "drawing")) {
        pugi::xml_node frame = Child(node, "inline");
        if (!frame) {
            frame = Child(node, "anchor");
        }
        if (!frame) {
            return;
        }
        const pugi::xml_node extent = Child(frame, "extent");
        picture.Width = EmuToPixels(AttrNumber(extent, "cx").value_or(0));
        picture.Height = EmuToPixels(AttrNumber(extent, "cy").value_or(0));
        const pugi::xml_node docPr = Child(frame, "docPr");
        picture.AltText = AttrText(docPr, "descr");
        if (picture.AltText.isEmpty()) {
            picture.AltText = AttrText(docPr, "title");
        }
        const pugi::xml_node blip = Descendant(frame, "blip");
        relId = AttrText(blip, "embed");
    } else {
        // VML: a horizontal line, or a picture through its image data.
        const pugi::xml_node rect = Descendant(node, "rect");
        const QString hr = AttrText(rect, "hr");
        if (hr == QLatin1String("t") || hr == QLatin1String("true")) {
            AddRule(c, styleNo);
            return;
        }
        const pugi::xml_node imageData = Descendant(node, "imagedata");
        relId = AttrText(imageData, "id");
        const pugi::xml_node shape = imageData.parent();
        picture.AltText = AttrText(shape, "alt");
        static const QRegularExpression size(
            QStringLiteral("(width|height)\\s*:\\s*([0-9.]+)\\s*(pt|px|in|cm|mm)?"));
        for (auto it = size.globalMatch(AttrText(shape, "style")); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            double value = m.captured(2).toDouble();
            const QString unit = m.captured(3);
            value = unit == QLatin1String("px")   ? value
                    : unit == QLatin1String("in") ? value * 96
                    : unit == QLatin1String("cm") ? value * 96 / 2.54
                    : unit == QLatin1String("mm") ? value * 96 / 25.4
                                                  : value * 96 / 72;
            (m.captured(1) == QLatin1String("width") ? picture.Width : picture.Height)
                = ScaleToModel(value, 1.0, 1.0, kModelPictureSizes);
        }
    }
    const auto target = c.Part->Rels.ById.find(relId);
    if (relId.isEmpty() || target == c.Part->Rels.ById.end() || target->External) {
        return; // linked pictures are never fetched
    }
    const std::optional<QByteArray> bytes = fZip.Read(target->Path);
    if (!bytes && fZip.TooLarge() && fTooLarge.isEmpty()) {
        fTooLarge = fZip.Error();
    }
    if (bytes && DecodePicture(*bytes, picture.Image, &picture.ImageFormat) == TPictureStatus::Ok) {
        picture.ImageBytes = *bytes;
    } else {
        // A drawing kind no image reader knows (a metafile, PICT, PDF) keeps its place and
        // its alternative text, with an empty image.
        picture.Image = QImage();
        picture.ImageFormat.clear();
        Warn(QStringLiteral("pictures that cannot be decoded are kept empty"));
    }
    if (picture.Width <= 0 || picture.Height <= 0) {
        picture.Width = 0;
        picture.Height = 0;
    }
    AddItem(c, picture);
}

// ----- tables

QColor ShadingColor(const pugi::xml_node &shd)
{
    return HexColor(AttrText(shd, "fill")).value_or(QColor());
}

struct TBorder
{
    bool Present = false; // the side is described
    bool Visible = false;
    int Width = 0; // pixels
    QColor Color;
    QString Kind; // Word's kind of line: single, outset, inset, ...
};

TBorder BorderOf(const pugi::xml_node &side)
{
    TBorder border;
    if (!side) {
        return border;
    }
    border.Present = true;
    const QString kind = AttrText(side, "val");
    border.Kind = kind;
    border.Visible = !(kind == QLatin1String("nil") || kind == QLatin1String("none"));
    if (border.Visible) {
        // Eighths of a point; a visible border is at least a pixel wide.
        border.Width = std::max(1, ScaleToModel(AttrNumber(side, "sz").value_or(4), 1.0, 6.0));
        border.Color = HexColor(AttrText(side, "color")).value_or(QColor());
    }
    return border;
}

// The table border style of a Word border: raised and lowered lines with a colour of their
// own are the coloured styles.
TRVTable::TBorderStyle TableBorderStyle(const TBorder &border)
{
    const bool colored = border.Color.isValid();
    if (border.Kind == QLatin1String("outset") || border.Kind == QLatin1String("threeDEmboss")) {
        return colored ? TRVTable::rvtbRaisedColor : TRVTable::rvtbRaised;
    }
    if (border.Kind == QLatin1String("inset") || border.Kind == QLatin1String("threeDEngrave")) {
        return colored ? TRVTable::rvtbLoweredColor : TRVTable::rvtbLowered;
    }
    return TRVTable::rvtbColor;
}

// The rotation of a cell's text from Word's text direction; 0 for the ones across.
int CellRotation(const QString &direction)
{
    if (direction == QLatin1String("btLr")) {
        return 90;
    }
    if (direction == QLatin1String("tbRl") || direction == QLatin1String("tbRlV")) {
        return 270;
    }
    return 0;
}

int WidthPixels(const pugi::xml_node &width, bool allowPercent)
{
    if (!width) {
        return 0;
    }
    const QString type = AttrText(width, "type");
    QString raw = AttrText(width, "w");
    if (type == QLatin1String("pct")) {
        if (!allowPercent) {
            return 0;
        }
        // Fiftieths of a percent, or a value with a per-cent sign.
        if (raw.endsWith(u'%')) {
            raw.chop(1);
            return -ScaleToModel(raw.toDouble(), 1.0, 1.0, kModelPercents);
        }
        return -ScaleToModel(raw.toDouble(), 1.0, 50.0, kModelPercents);
    }
    if (type == QLatin1String("dxa") || type.isEmpty()) {
        return TwipsToPixels(raw.toDouble());
    }
    return 0;
}

namespace {

// The `local` children of a node, also those that content controls and custom XML wrap, at
// any depth.
void CollectWrapped(const pugi::xml_node &parent, const char *local,
                    std::vector<pugi::xml_node> &found, int depth = 0)
{
    if (depth > 50) {
        return;
    }
    for (pugi::xml_node child : parent.children()) {
        if (Is(child, local)) {
            found.push_back(child);
        } else if (Is(child, "sdt")) {
            CollectWrapped(Child(child, "sdtContent"), local, found, depth + 1);
        } else if (Is(child, "customXml")) {
            CollectWrapped(child, local, found, depth + 1);
        }
    }
}

} // namespace

void TDocxImport::ReadTable(const pugi::xml_node &tbl, TContainer &c)
{
    // Tables nested deeper than any document needs are read as their paragraphs, walked
    // without recursion.
    if (fTableDepth >= kMaxTableDepth) {
        pugi::xml_node n = tbl.first_child();
        while (n) {
            if (Is(n, "p")) {
                ReadParagraph(n, c);
            } else if (n.first_child()) {
                n = n.first_child();
                continue;
            }
            while (n != tbl && !n.next_sibling()) {
                n = n.parent();
            }
            if (n == tbl) {
                break;
            }
            n = n.next_sibling();
        }
        return;
    }
    struct TDepth
    {
        int &Depth;
        explicit TDepth(int &depth)
            : Depth(++depth)
        {}
        ~TDepth() { --Depth; }
    } depth(fTableDepth);
    struct TCellDef
    {
        pugi::xml_node Node;
        int Row = 0;
        int Col = 0;
        int ColSpan = 1;
        int RowSpan = 1;
    };
    std::vector<pugi::xml_node> rows;
    CollectWrapped(tbl, "tr", rows);
    if (rows.empty()) {
        return;
    }
    int gridCols = 0;
    for (pugi::xml_node col : Child(tbl, "tblGrid").children()) {
        gridCols += Is(col, "gridCol") ? 1 : 0;
    }
    std::vector<TCellDef> cells;
    std::vector<std::vector<int>> owner(rows.size()); // cell index per grid column, -1 none
    int cols = gridCols;
    for (int r = 0; r < int(rows.size()); ++r) {
        const pugi::xml_node trPr = Child(rows[r], "trPr");
        int col = int(AttrNumber(Child(trPr, "gridBefore"), "val").value_or(0));
        std::vector<pugi::xml_node> tcs;
        CollectWrapped(rows[r], "tc", tcs);
        for (const pugi::xml_node &tc : tcs) {
            const pugi::xml_node tcPr = Child(tc, "tcPr");
            const int span
                = std::max(1, int(AttrNumber(Child(tcPr, "gridSpan"), "val").value_or(1)));
            const pugi::xml_node vMerge = Child(tcPr, "vMerge");
            const bool continues = vMerge && AttrText(vMerge, "val") != QLatin1String("restart");
            if (int(owner[r].size()) < col + span) {
                owner[r].resize(col + span, -1);
            }
            int above = -1;
            if (continues && r > 0 && col < int(owner[r - 1].size())) {
                above = owner[r - 1][col];
            }
            if (above >= 0 && cells[above].Col == col) {
                TCellDef &main = cells[above];
                main.RowSpan = r - main.Row + 1;
                for (int k = col; k < col + span; ++k) {
                    owner[r][k] = above;
                }
            } else {
                cells.push_back({tc, r, col, span, 1});
                for (int k = col; k < col + span; ++k) {
                    owner[r][k] = int(cells.size()) - 1;
                }
            }
            col += span;
        }
        cols = std::max(cols, col);
    }
    if (cols <= 0) {
        return;
    }
    // The table is an item of its own: a paragraph left open before it is closed.
    TRVTable table = c.Data.AddTable(int(rows.size()), cols, 0);
    if (!table.IsValid()) {
        return;
    }
    const int tableItem = c.Data.ItemCount() - 1;
    if (!c.PendingCheckpoints.isEmpty()) {
        c.Data.SetItemCheckpoint(tableItem, {c.PendingCheckpoints.first(), QString()});
        c.PendingCheckpoints.clear();
    }
    if (c.PageBreakNextParagraph || c.PageBreak) {
        c.Data.SetPageBreakBefore(tableItem, true);
        c.PageBreakNextParagraph = false;
        c.PageBreak = false;
    }

    // Table properties, the table style's borders standing in for missing direct ones.
    const pugi::xml_node tblPr = Child(tbl, "tblPr");
    const pugi::xml_node styleTblPr
        = fStyles.value(AttrText(Child(tblPr, "tblStyle"), "val")).TblPr;
    pugi::xml_node borders = Child(tblPr, "tblBorders");
    if (!borders) {
        borders = Child(styleTblPr, "tblBorders");
    }
    TRVTable::Properties properties = table.GetProperties();
    // The outer border is the first visible side's; hidden sides clear their bits.
    TBorder outer;
    const char *outerSides[][2]
        = {{"left", "start"}, {"top", "top"}, {"right", "end"}, {"bottom", "bottom"}};
    properties.VisibleBorders = 0xF;
    for (int bit = 0; bit < 4; ++bit) {
        pugi::xml_node node = Child(borders, outerSides[bit][0]);
        if (!node) {
            node = Child(borders, outerSides[bit][1]);
        }
        const TBorder side = BorderOf(node);
        if (side.Present && !side.Visible) {
            properties.VisibleBorders &= ~(1 << bit);
        } else if (side.Visible && !outer.Visible) {
            outer = side;
        }
    }
    if (!outer.Visible) {
        properties.VisibleBorders = 0xF;
    }
    const TBorder inner = BorderOf(Child(borders, "insideH"));
    properties.BorderWidth = outer.Visible ? outer.Width : 0;
    properties.CellBorderWidth = inner.Visible ? inner.Width : 0;
    properties.BorderColor = outer.Color;
    properties.BorderStyle = TableBorderStyle(outer);
    properties.CellBorderColor = inner.Color;
    properties.CellBorderStyle = TableBorderStyle(inner);
    properties.BestWidth = WidthPixels(Child(tblPr, "tblW"), true);
    const QString jc = AttrText(Child(tblPr, "jc"), "val");
    properties.HAlign = jc == QLatin1String("center")                                ? 1
                        : jc == QLatin1String("right") || jc == QLatin1String("end") ? 2
                                                                                     : 0;
    properties.Color = ShadingColor(Child(tblPr, "shd"));
    pugi::xml_node margins = Child(tblPr, "tblCellMar");
    if (!margins) {
        margins = Child(styleTblPr, "tblCellMar");
    }
    if (pugi::xml_node left
        = Child(margins, "left") ? Child(margins, "left") : Child(margins, "start")) {
        properties.CellPadding = WidthPixels(left, false);
        properties.CellVPadding = properties.CellPadding;
    }
    if (pugi::xml_node top = Child(margins, "top")) {
        properties.CellVPadding = WidthPixels(top, false);
    }
    properties.CellSpacing = WidthPixels(Child(tblPr, "tblCellSpacing"), false);
    properties.CellVSpacing = properties.CellSpacing;
    if (const auto band = AttrNumber(Child(tblPr, "tblStyleRowBandSize"), "val")) {
        properties.RowBandSize = std::clamp(int(*band), 0, 1000);
    }
    if (const auto band = AttrNumber(Child(tblPr, "tblStyleColBandSize"), "val")) {
        properties.ColBandSize = std::clamp(int(*band), 0, 1000);
    }
    // Every row kept together is the table's "rows may not break".
    bool everyRowKept = !rows.empty();
    for (const pugi::xml_node &tr : rows) {
        everyRowKept = everyRowKept && OnOff(Child(Child(tr, "trPr"), "cantSplit"));
    }
    properties.RowsSplit = !everyRowKept;
    int headingRows = 0;
    for (int r = 0; r < int(rows.size()); ++r) {
        const pugi::xml_node trPr = Child(rows[r], "trPr");
        TRVTable::RowProperties row = table.GetRowProperties(r);
        row.KeepTogether = !everyRowKept && OnOff(Child(trPr, "cantSplit"));
        if (const auto height = AttrNumber(Child(trPr, "trHeight"), "val")) {
            row.MinHeight = TwipsToPixels(*height);
        }
        if (OnOff(Child(trPr, "tblHeader")) && headingRows == r) {
            ++headingRows;
        }
        table.SetRowProperties(r, row);
    }
    properties.HeadingRowCount = headingRows;
    table.SetProperties(properties);

    for (const TCellDef &def : cells) {
        if (def.RowSpan > 1 || def.ColSpan > 1) {
            table.MergeCells(def.Row, def.Col, def.RowSpan, def.ColSpan);
        }
    }
    for (const TCellDef &def : cells) {
        const pugi::xml_node tcPr = Child(def.Node, "tcPr");
        TRVTable::CellProperties cell = table.GetCellProperties(def.Row, def.Col);
        cell.BestWidth = WidthPixels(Child(tcPr, "tcW"), true);
        cell.Rotation = CellRotation(AttrText(Child(tcPr, "textDirection"), "val"));
        cell.Color = ShadingColor(Child(tcPr, "shd"));
        const QString vAlign = AttrText(Child(tcPr, "vAlign"), "val");
        cell.VAlign = vAlign == QLatin1String("center")   ? 1
                      : vAlign == QLatin1String("bottom") ? 2
                                                          : 0;
        if (pugi::xml_node tcBorders = Child(tcPr, "tcBorders")) {
            const char *sides[][2]
                = {{"left", "start"}, {"top", "top"}, {"right", "end"}, {"bottom", "bottom"}};
            for (int bit = 0; bit < 4; ++bit) {
                pugi::xml_node side = Child(tcBorders, sides[bit][0]);
                if (!side) {
                    side = Child(tcBorders, sides[bit][1]);
                }
                const TBorder border = BorderOf(side);
                if (border.Present && !border.Visible) {
                    cell.VisibleBorders &= ~(1 << bit);
                }
                // The table's own cell border colour is no colour of the cell's.
                if (border.Visible && border.Color.isValid() && !cell.BorderColor.isValid()
                    && border.Color != properties.CellBorderColor) {
                    cell.BorderColor = border.Color;
                }
            }
        }
        table.SetCellProperties(def.Row, def.Col, cell);

        TContainer inside;
        inside.Data = table.Cell(def.Row, def.Col);
        inside.Part = c.Part;
        inside.Data.Clear();
        ReadBlocks(def.Node, inside);
        if (inside.Data.ItemCount() == 0) {
            inside.Data.AddText(QString(), 0, 0);
        }
    }
}

// ----- the whole file

bool TDocxImport::Run(QString &error, TRVFileError &code, TRVDocProperties &properties)
{
    const TRels packageRels = ReadRels(QString());
    fMain.Path = packageRels.PathOfType("/officeDocument");
    if (fMain.Path.isEmpty()) {
        fMain.Path = QStringLiteral("word/document.xml");
    }
    if (!fZip.Contains(fMain.Path)) {
        error = QStringLiteral("the Word document has no main part (%1)").arg(fMain.Path);
        code = rvfeDamaged;
        return false;
    }
    auto xml = std::make_unique<pugi::xml_document>();
    const std::optional<QByteArray> bytes = fZip.Read(fMain.Path);
    if (!bytes) {
        error = fZip.Error();
        code = fZip.TooLarge() ? rvfeTooLarge : rvfeDamaged;
        return false;
    }
    const pugi::xml_parse_result parsed
        = xml->load_buffer(bytes->constData(), std::size_t(bytes->size()), pugiFlags);
    const pugi::xml_node body = Child(xml->document_element(), "body");
    if (!parsed || !body) {
        error = QStringLiteral("the main part of the Word document is damaged: %1")
                    .arg(QString::fromUtf8(parsed ? "no body" : parsed.description()));
        code = rvfeDamaged;
        return false;
    }
    fMain.Rels = ReadRels(fMain.Path);
    ReadTheme(fMain.Rels);
    ReadStyles(fMain.Rels);
    ReadNumbering(fMain.Rels);
    ReadSettings(fMain.Rels);
    ReadNotes(fMain.Rels);
    ReadProperties(packageRels, properties);

    TContainer c;
    c.Data = fDoc.Body();
    c.Part = &fMain;
    c.Data.Clear();
    {
        // Qt's tree of frames is brought up to date once, not after every table.
        const TRVBulkEdit bulk(&fDoc, rvdpBody);
        ReadBlocks(body, c, true);
        for (std::size_t i = 0; i < fNoteQueue.size(); ++i) {
            fCurrentNote = fNoteQueue[i].second;
            ReadBlocks(fNoteQueue[i].first, c);
        }
        fCurrentNote = 0;
        if (c.Data.ItemCount() == 0) {
            c.Data.AddText(QString(), 0, 0);
        }
    }

    TRVPageProperties &page = fDoc.PageProperties();
    page.FacingPages = fEvenAndOdd;
    ReadHeaderFooter(fHeaderRefs.value(QStringLiteral("header/default")), rvdpHeader);
    ReadHeaderFooter(fHeaderRefs.value(QStringLiteral("footer/default")), rvdpFooter);
    ReadHeaderFooter(fHeaderRefs.value(QStringLiteral("header/first")), rvdpFirstPageHeader);
    ReadHeaderFooter(fHeaderRefs.value(QStringLiteral("footer/first")), rvdpFirstPageFooter);
    ReadHeaderFooter(fHeaderRefs.value(QStringLiteral("header/even")), rvdpEvenPageHeader);
    ReadHeaderFooter(fHeaderRefs.value(QStringLiteral("footer/even")), rvdpEvenPageFooter);
    if (!fTooLarge.isEmpty()) {
        error = fTooLarge;
        code = rvfeTooLarge;
        return false;
    }
    fKeep.push_back(std::move(xml));
    return true;
}

} // namespace

namespace {

constexpr char kCompoundFileMagic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// The main part of a package as its relationships name it.
QString MainPartPath(TZipReader &zip)
{
    QString path = QStringLiteral("word/document.xml");
    if (const std::optional<QByteArray> rels = zip.Read(QStringLiteral("_rels/.rels"))) {
        pugi::xml_document xml;
        if (xml.load_buffer(rels->constData(), std::size_t(rels->size()))) {
            for (const pugi::xml_node &rel : xml.document_element().children()) {
                if (AttrText(rel, "Type").endsWith(QLatin1String("/officeDocument"))) {
                    path = ResolveZipPath(QString(), AttrText(rel, "Target"));
                    break;
                }
            }
        }
    }
    return path;
}

} // namespace

bool TRVDocxReader::IsPasswordProtected(const QByteArray &data)
{
    if (data.startsWith(QByteArrayView(kCompoundFileMagic, 8))) {
        // The stream names of the directory, in UTF-16.
        static const QByteArray encrypted = QByteArray("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0"
                                                       "a\0c\0k\0a\0g\0e\0",
                                                       32);
        return data.contains(encrypted);
    }
    TZipReader zip;
    return TZipReader::IsZipData(data) && zip.Open(data) && zip.Encrypted(MainPartPath(zip));
}

bool TRVDocxReader::IsPasswordProtectedFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && IsPasswordProtected(file.readAll());
}

bool TRVDocxReader::LoadFromData(const QByteArray &data, TRVDocument &document)
{
    ClearError();
    fProperties = TRVDocProperties();
    fWarnings.clear();
    if (IsPasswordProtected(data)) {
        return Fail(rvfeEncrypted, QStringLiteral("the Word document is protected by a password"));
    }
    if (!TZipReader::IsZipData(data)) {
        return Fail(rvfeNotOurFormat, QStringLiteral("the file is not a Word document"));
    }
    TZipReader zip;
    if (!zip.Open(data)) {
        return Fail(rvfeDamaged,
                    QStringLiteral("the Word document is damaged: %1").arg(zip.Error()));
    }
    BeginProgress(rvloDocXRead, zip.UnpackedSize());
    TRVLoadTarget target(document);
    TDocxImport import(zip, target.Document(), ProgressReporter());
    QString error;
    TRVFileError code = rvfeNone;
    TRVDocProperties properties;
    const bool read = import.Run(error, code, properties);
    fWarnings = import.Warnings();
    if (!read) {
        EndProgress();
        return Fail(code, error);
    }
    target.Finish();
    fProperties = properties;
    EndProgress();
    return true;
}
