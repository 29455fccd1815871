/*
 * Moves style templates in and out of the formatting dialogs' states, and recognises, names and
 * builds the standard styles. A template holds values together with bit masks saying which of them
 * are defined, and nearly everything here keeps the two in step: filling a form masks the bits to
 * one group, and reading back replaces that group's bits and leaves the others. Standard styles
 * turn on their stored English name, which is parsed into a kind and level and from there leads to
 * a localized name or a table of properties. Building a template looks up Normal in the target
 * collection, so Normal has to be added before the styles that are to be based on it.
 */
#include "dialogs/format/StyleFuncs.h"

#include "dialogs/format/DlgHyperlink.h"
#include "dialogs/format/FontDialog.h"
#include "dialogs/format/ParaBorderDialog.h"
#include "dialogs/format/ParagraphDialog.h"
#include "platform/os/TextFill.h"
#include "settings/RVALocalize.h"

#include <QColor>
#include <array>

namespace {

// Properties of the groups that no dialog has a field for: reading a dialog back must not
// take them off the template (a preformatted style would lose its no-wrap).
constexpr std::uint64_t kUneditedText = PropertyBit(rvfiBiDiMode);
// These bits are taken out of the group before a form is read back, so they are neither cleared
// nor overwritten, whatever the form reports for them.
constexpr std::uint64_t kUneditedPara
    = PropertyBit(rvpiNoWrap) | PropertyBit(rvpiReadOnly) | PropertyBit(rvpiBiDiMode);

// The messages run in the order of the enum, so a kind is simply added: Title (6) is message 1019
// and Sidenote Text (35) is 1048. Reordering the enum would shift the shown names.
constexpr int kMsgFirstStandardStyle = 1013; // + TRVStandardStyle
constexpr int kMsgStandardStyleMark = 1170;

// Lengths of the standard templates: a quarter inch of indent, three points of spacing.
constexpr int kIndentTwips = 360;
constexpr int kSpaceTwips = 60;

// Indexed by TRVStandardStyle, so the order must match the enum exactly. The "heading %d" entry
// only holds the place of kind 3: heading names are made by HeadingName, and the parser refuses
// any name with a percent sign before it reaches this table.
constexpr std::array<const char *, kStandardStyleCount> kStoredNames = {
    "Normal",
    "Normal Indent",
    "No Spacing",
    "heading %d",
    "List Paragraph",
    "Hyperlink",
    "Title",
    "Subtitle",
    "Emphasis",
    "Subtle Emphasis",
    "Intense Emphasis",
    "Strong",
    "Quote",
    "Intense Quote",
    "Subtle Reference",
    "Intense Reference",
    "Block Text",
    "HTML Variable",
    "HTML Code",
    "HTML Acronym",
    "HTML Definition",
    "HTML Keyboard",
    "HTML Sample",
    "HTML Typewriter",
    "HTML Preformatted",
    "HTML Cite",
    "header",
    "footer",
    "page number",
    "caption",
    "endnote reference",
    "footnote reference",
    "endnote text",
    "footnote text",
    "Sidenote Reference",
    "Sidenote Text",
};

// Used both to write and to recognise heading names, which keeps the two in agreement. The level
// is not checked here: 12 gives "heading 12", a name the parser does not accept.
QString HeadingName(int level)
{
    return QStringLiteral("heading %1").arg(level);
}

} // namespace

// ----- transfer

void StyleTemplateToFontForm(const TRVStyleTemplate &templ, TFontDialogState &form)
{
    // The whole text style is handed over, but only font-group bits are marked valid, so a defined
    // hover colour, for instance, is not reported to this form.
    form.Fill({templ.TextStyle, templ.ValidTextProperties & FontGroupProperties});
}

void FontFormToStyleTemplate(const TFontDialogState &form, TRVStyleTemplate &templ)
{
    const TRVFontProperties read = form.Read();
    const std::uint64_t group = FontGroupProperties & ~kUneditedText;
    // Masking with the group keeps a property the form reports outside its own group from reaching
    // the template.
    const std::uint64_t defined = read.Valid & group;
    CopyTextProperties(templ.TextStyle, read.Font, defined);
    // The group is cleared before the new bits go in, so a property the user made undefined really
    // becomes undefined. With bold and reading direction defined before and only italic read back,
    // the result is italic and reading direction.
    templ.ValidTextProperties = (templ.ValidTextProperties & ~group) | defined;
}

void StyleTemplateToHyperlinkForm(const TRVStyleTemplate &templ, THyperlinkDialogState &form)
{
    form.Fill({templ.TextStyle, templ.ValidTextProperties & HoverGroupProperties});
}

void HyperlinkFormToStyleTemplate(const THyperlinkDialogState &form, TRVStyleTemplate &templ)
{
    const TRVFontProperties read = form.Read();
    // The hover group has no unedited properties, so the whole group is replaced without a reduced
    // mask.
    const std::uint64_t defined = read.Valid & HoverGroupProperties;
    CopyTextProperties(templ.TextStyle, read.Font, defined);
    templ.ValidTextProperties = (templ.ValidTextProperties & ~HoverGroupProperties) | defined;
}

void StyleTemplateToParagraphForm(const TRVStyleTemplate &templ, TParagraphDialogState &form)
{
    // The last-line alignment is in none of the property groups and has to be let through by name,
    // or the form would show it as undefined even where the template defines it.
    std::uint64_t shown
        = templ.ValidParaProperties & (ParaGroupProperties | PropertyBit(rvpiLastLineAlignment));
    // A template's line spacing always has its kind, defined or not (percent by default).
    if (shown & PropertyBit(rvpiLineSpacing)) {
        // Only the mask given to the form is widened. The template's own valid bits stay as they
        // are until the form is read back.
        shown |= PropertyBit(rvpiLineSpacingType);
    }
    form.Fill({templ.ParaStyle, shown});
}

void ParagraphFormToStyleTemplate(const TParagraphDialogState &form, TRVStyleTemplate &templ,
                                  bool tabsWereDefined)
{
    TRVParaProperties read = form.Read();
    // Without this the tab bit would be missing from the read properties, and clearing the group
    // below would turn the template's tab stops undefined. The positions come from the form's
    // current list, so an empty list is kept as a defined one.
    if (tabsWereDefined && !read.Has(rvpiTabs)) {
        read.Para.Tabs = form.Tabs();
        read.Set(rvpiTabs);
    }
    const std::uint64_t group = ParaGroupProperties & ~kUneditedPara;
    // The last-line alignment belongs to no group: once defined it stays defined.
    const std::uint64_t defined = read.Valid & (group | PropertyBit(rvpiLastLineAlignment));
    CopyParaProperties(templ.ParaStyle, read.Para, defined);
    templ.ValidParaProperties = (templ.ValidParaProperties & ~group) | defined;
}

void StyleTemplateToBorderForm(const TRVStyleTemplate &templ, TParaBorderDialogState &form)
{
    form.Fill({templ.ParaStyle, templ.ValidParaProperties & BorderGroupProperties});
}

void BorderFormToStyleTemplate(const TParaBorderDialogState &form, TRVStyleTemplate &templ)
{
    const TRVParaProperties read = form.Read();
    // As with the hover group, every property here can be edited, so whatever the form leaves
    // undefined is dropped from the template.
    const std::uint64_t defined = read.Valid & BorderGroupProperties;
    CopyParaProperties(templ.ParaStyle, read.Para, defined);
    templ.ValidParaProperties = (templ.ValidParaProperties & ~BorderGroupProperties) | defined;
}

// ----- standard styles

QString StandardStyleStoredName(TRVStandardStyle kind, int level)
{
    // Headings are handled before the table is consulted, because their entry is a pattern and not
    // a name. For the other kinds the level is ignored.
    if (kind == rvssnHeadingN) {
        return HeadingName(level);
    }
    if (kind < 0 || kind >= kStandardStyleCount) {
        return QString();
    }
    return QString::fromLatin1(kStoredNames[kind]);
}

bool ParseStandardStyleName(const QString &name, TRVStandardStyle &kind, int &level)
{
    // The level is reset even when parsing fails, but the kind is written only on success, so
    // callers must test the result before using it.
    level = -1;
    if (name.isEmpty()) {
        return false;
    }
    for (const QChar c : name) {
        // All standard names are plain ASCII, so other characters rule a name out at once. The
        // percent sign is refused because a template literally named "heading %d" would otherwise
        // match the table entry and give a heading without a level.
        if (c.unicode() > 0x7F || c == u'%') {
            return false;
        }
    }
    // No table entry ends in a digit, so a name that does is either a heading or not standard. The
    // name is rebuilt from its last digit and compared whole: "heading 12" yields 2, is compared
    // with "heading 2" and fails, while "heading 0" fails on the digit itself.
    const QChar last = name.back();
    if (last >= u'0' && last <= u'9') {
        const int digit = last.unicode() - u'0';
        if (digit >= 1 && name == HeadingName(digit)) {
            kind = rvssnHeadingN;
            level = digit;
            return true;
        }
        return false;
    }
    // The position in the table is the kind. The heading entry cannot match here, so a heading
    // kind always comes with a level from 1 to 9.
    for (int i = 0; i < kStandardStyleCount; ++i) {
        if (name == QLatin1String(kStoredNames[i])) {
            kind = TRVStandardStyle(i);
            return true;
        }
    }
    return false;
}

QString StandardStyleDisplayName(TRVStandardStyle kind, int level)
{
    return FillText(GetLocalizedMessage(kMsgFirstStandardStyle + int(kind)),
                    {QString::number(level)});
}

QString GetStyleTemplateDisplayName(const QString &name, bool withSuffix)
{
    // Both are filled by the parser and hold nothing usable until it returns true.
    TRVStandardStyle kind;
    int level;
    if (!ParseStandardStyleName(name, kind, level)) {
        return name;
    }
    QString shown = StandardStyleDisplayName(kind, level);
    if (withSuffix) {
        shown += u' ' + GetLocalizedMessage(kMsgStandardStyleMark);
    }
    return shown;
}

namespace {

// Only adds bits and sets no values, so calls can be combined in any order. The value has to be
// assigned beside it, as the setters below do; a value without its bit counts as undefined.
void DefineText(TRVStyleTemplate &t, std::initializer_list<TRVFontInfoProperty> properties)
{
    for (TRVFontInfoProperty p : properties) {
        t.ValidTextProperties |= PropertyBit(p);
    }
}

void DefinePara(TRVStyleTemplate &t, std::initializer_list<TRVParaInfoProperty> properties)
{
    for (TRVParaInfoProperty p : properties) {
        t.ValidParaProperties |= PropertyBit(p);
    }
}

void SetItalic(TRVStyleTemplate &t)
{
    t.TextStyle.Italic = true;
    DefineText(t, {rvfiItalic});
}

void SetBold(TRVStyleTemplate &t)
{
    t.TextStyle.Bold = true;
    DefineText(t, {rvfiBold});
}

void SetUnderline(TRVStyleTemplate &t)
{
    t.TextStyle.Underline = true;
    DefineText(t, {rvfiUnderline});
}

void SetSize(TRVStyleTemplate &t, double points)
{
    t.TextStyle.Size = points;
    DefineText(t, {rvfiSize});
}

// Zero is a real value here: List Paragraph passes 0 and 0 to define "no spacing", which differs
// from leaving the spacing undefined.
void SetSpacing(TRVStyleTemplate &t, int before, int after)
{
    t.ParaStyle.SpaceBefore = before;
    t.ParaStyle.SpaceAfter = after;
    DefinePara(t, {rvpiSpaceBefore, rvpiSpaceAfter});
}

void SetIndents(TRVStyleTemplate &t, int indent)
{
    t.ParaStyle.LeftIndent = indent;
    t.ParaStyle.RightIndent = indent;
    DefinePara(t, {rvpiLeftIndent, rvpiRightIndent});
}

void SetCentered(TRVStyleTemplate &t)
{
    t.ParaStyle.Alignment = rvaCenter;
    DefinePara(t, {rvpiAlignment});
}

void SetFontName(TRVStyleTemplate &t, const char *name)
{
    t.TextStyle.FontName = QString::fromLatin1(name);
    DefineText(t, {rvfiFontName});
}

// Text of the headings by level: size in points, bold, italic.
struct THeadingText
{
    double Size;
    bool Bold;
    bool Italic;
};
// Indexed by level minus one, so level 2 is 14 points, bold and italic. A size of 0, as for level
// 9, means that the heading defines no text properties at all.
constexpr THeadingText kHeadingText[kMaxHeadingLevel] = {
    {16, true, false}, {14, true, true},  {13, true, false}, {12, true, true},  {11, true, true},
    {11, true, false}, {10, true, false}, {10, false, true}, {0, false, false},
};

// The properties of a standard style built from the table; `next` is set for the styles
// whose following paragraph is Normal.
void BuildStandardTemplate(TRVStandardStyle kind, int level, TRVStyleTemplate &t, int indent,
                           int space, bool &followedByNormal)
{
    // Expects a template whose styles and valid bits have just been reset, since the cases below
    // only add to it. The kind starts as text-only, and each paragraph style overrides it.
    followedByNormal = false;
    t.Kind = rvstkText;
    switch (kind) {
    case rvssnNormal:
        t.Kind = rvstkPara;
        break;
    case rvssnNormalIndent:
        t.Kind = rvstkPara;
        t.ParaStyle.LeftIndent = indent;
        DefinePara(t, {rvpiLeftIndent});
        break;
    case rvssnNoSpacing:
        t.Kind = rvstkPara;
        // The values are not assigned: the defaults of a fresh template are marked as defined,
        // which pins the line spacing to them.
        DefinePara(t, {rvpiLineSpacing, rvpiLineSpacingType});
        break;
    case rvssnHeadingN:
        t.Kind = rvstkParaText;
        followedByNormal = true;
        t.ParaStyle.OutlineLevel = level;
        t.ParaStyle.KeepWithNext = true;
        // Four times 60 twips is 240, so a heading has 12 points before it and 3 after, once
        // converted to the units asked for.
        SetSpacing(t, 4 * space, space);
        DefinePara(t, {rvpiKeepWithNext, rvpiOutlineLevel});
        // The range test guards the table index. A level outside 1 to 9 still gets the paragraph
        // properties set above, but no size, bold or italic. Bold and italic are defined only
        // where the table says true, so level 8 leaves bold undefined and does not force it off.
        if (level >= 1 && level <= kMaxHeadingLevel && kHeadingText[level - 1].Size > 0) {
            const THeadingText &text = kHeadingText[level - 1];
            SetSize(t, text.Size);
            if (text.Bold) {
                SetBold(t);
            }
            if (text.Italic) {
                SetItalic(t);
            }
        }
        break;
    case rvssnListParagraph:
        t.Kind = rvstkPara;
        SetSpacing(t, 0, 0);
        break;
    case rvssnHyperlink:
        // The link flag is left to the text: a template that defined it would take the
        // link off the text it is applied to.
        SetUnderline(t);
        t.TextStyle.Color = QColor(0, 0, 255);
        DefineText(t, {rvfiColor});
        break;
    case rvssnTitle:
        t.Kind = rvstkParaText;
        followedByNormal = true;
        SetSpacing(t, 4 * space, space);
        SetCentered(t);
        SetSize(t, 20);
        SetBold(t);
        break;
    case rvssnSubtitle:
        t.Kind = rvstkParaText;
        followedByNormal = true;
        SetCentered(t);
        SetSize(t, 12);
        SetItalic(t);
        break;
    case rvssnEmphasis:
    case rvssnHTMLVariable:
    case rvssnHTMLDefinition:
    case rvssnHTMLCite:
        SetItalic(t);
        break;
    case rvssnSubtleEmphasis:
        SetItalic(t);
        t.TextStyle.Color = QColor(0x80, 0x80, 0x80);
        DefineText(t, {rvfiColor});
        break;
    case rvssnIntenseEmphasis:
        SetBold(t);
        SetItalic(t);
        break;
    case rvssnStrong:
        SetBold(t);
        break;
    case rvssnQuote:
        t.Kind = rvstkParaText;
        followedByNormal = true;
        SetItalic(t);
        break;
    case rvssnIntenseQuote:
        t.Kind = rvstkParaText;
        followedByNormal = true;
        SetBold(t);
        SetItalic(t);
        SetIndents(t, indent);
        break;
    case rvssnSubtleReference:
        SetUnderline(t);
        break;
    case rvssnIntenseReference:
        SetBold(t);
        SetUnderline(t);
        break;
    case rvssnBlockText:
        t.Kind = rvstkParaText;
        SetItalic(t);
        // 120 twips, or 6 points, above and below; the border offsets further down are half of
        // that.
        SetSpacing(t, 2 * space, 2 * space);
        SetIndents(t, indent);
        t.ParaStyle.Border.Style = rvbSingle;
        t.ParaStyle.Border.Width = 1;
        t.ParaStyle.Border.Offsets = {space, space, space, space};
        DefinePara(t, {rvpiBorder_Style, rvpiBorder_Width, rvpiBorder_BO_Left, rvpiBorder_BO_Top,
                       rvpiBorder_BO_Right, rvpiBorder_BO_Bottom});
        break;
    case rvssnHTMLCode:
    case rvssnHTMLKeyboard:
    case rvssnHTMLSample:
    case rvssnHTMLTypewriter:
        SetFontName(t, "Courier New");
        break;
    case rvssnHTMLPreformatted:
        t.Kind = rvstkParaText;
        SetFontName(t, "Courier New");
        t.ParaStyle.NoWrap = true;
        DefinePara(t, {rvpiNoWrap});
        break;
    // These define no properties and are plain text styles recognised by their name. The header,
    // footer and note texts below are the same, except that they apply to paragraphs as well.
    case rvssnHTMLAcronym:
    case rvssnPageNumber:
        break;
    case rvssnHeader:
    case rvssnFooter:
    case rvssnEndnoteText:
    case rvssnFootnoteText:
    case rvssnSidenoteText:
        t.Kind = rvstkParaText;
        break;
    case rvssnCaption:
        t.Kind = rvstkPara;
        followedByNormal = true;
        SetSize(t, 9);
        SetBold(t);
        break;
    case rvssnEndnoteReference:
    case rvssnFootnoteReference:
    case rvssnSidenoteReference:
        t.TextStyle.SubSuperScriptType = rvsssSuperScript;
        DefineText(t, {rvfiSubSuperScriptType});
        break;
    }
}

} // namespace

void MakeStandardStyleTemplate(TRVStandardStyle kind, int level, TRVStyleTemplate &templ,
                               TRVStyleUnits units, const TRVStyleTemplateCollection &target,
                               const TRVStyleTemplateCollection *source, TRVStyleUnits sourceUnits)
{
    const QString name = StandardStyleStoredName(kind, level);
    // Kept aside because the copy taken from another collection overwrites the whole template, id
    // included.
    const int id = templ.Id;
    // Null when the target has no Normal template, as while Normal itself is being made for an
    // empty collection. The parent and following links then stay at -1.
    const TRVStyleTemplate *normal = target.NormalStyleTemplate();
    const TRVStyleTemplate *given = source ? source->FindByName(name) : nullptr;
    if (given) {
        // Links of another collection mean nothing here.
        TRVStyleTemplateCollection converted;
        // Unit conversion works on a whole collection, so the template is copied into a temporary
        // one and converted there, which leaves the source untouched.
        TRVStyleTemplate copy = *given;
        copy.Id = -1;
        converted.Add(copy);
        converted.ConvertToDifferentUnits(sourceUnits, units);
        templ = converted.Item(0);
        templ.ParentId = -1;
        // The following style is not restored for a copied template: the table that says which
        // styles are followed by Normal is consulted only in the other branch. The parent may
        // still be set at the end.
        templ.NextId = -1;
    } else {
        // Values are reset along with the valid bits, so nothing of the template's earlier look
        // remains behind the undefined properties or behind those that No Spacing defines without
        // assigning.
        const TRVStyleTemplate fresh;
        templ.TextStyle = fresh.TextStyle;
        templ.ParaStyle = fresh.ParaStyle;
        templ.ValidTextProperties = 0;
        templ.ValidParaProperties = 0;
        templ.ParentId = -1;
        templ.NextId = -1;
        bool followedByNormal = false;
        BuildStandardTemplate(
            kind, level, templ, ConvertToDifferentUnits(kIndentTwips, rvstuTwips, units),
            ConvertToDifferentUnits(kSpaceTwips, rvstuTwips, units), followedByNormal);
        if (followedByNormal && normal) {
            templ.NextId = normal->Id;
        }
    }
    templ.Id = id;
    templ.Name = name;
    // Applies to copied and built templates alike. Normal is left out because it would become its
    // own parent, and No Spacing because it must not inherit what the user defines in Normal.
    // Text-only styles get no parent.
    if (normal && templ.Kind != rvstkText && kind != rvssnNormal && kind != rvssnNoSpacing) {
        templ.ParentId = normal->Id;
    }
}

void GetUsedStandardStyles(const TRVStyleTemplateCollection &templates,
                           QSet<TRVStandardStyle> &kinds, QSet<int> &levels)
{
    kinds.clear();
    levels.clear();
    for (const TRVStyleTemplate &t : templates.Items()) {
        TRVStandardStyle kind;
        int level;
        if (ParseStandardStyleName(t.Name, kind, level)) {
            // Sets absorb repeats: three headings of different levels add the heading kind once
            // and three levels, so the levels must be consulted to learn which headings exist.
            kinds.insert(kind);
            if (kind == rvssnHeadingN) {
                levels.insert(level);
            }
        }
    }
}

QList<TStyleTemplateEntry> GetStyleTemplateNameList(const TRVStyleTemplateCollection &templates,
                                                    int kinds, int excludedId)
{
    QList<TStyleTemplateEntry> list;
    list.reserve(templates.Count());
    for (const TRVStyleTemplate &t : templates.Items()) {
        // Kinds are tested as bits, so several can be asked for at once by combining StyleKindBit
        // values. The ancestor test runs only for a real id, and the excluded template itself
        // needs its own comparison.
        if (!(kinds & StyleKindBit(t.Kind)) || t.Id == excludedId
            || (excludedId >= 0 && templates.IsAncestorFor(excludedId, t.Id))) {
            continue;
        }
        list.append({GetStyleTemplateDisplayName(t.Name, true), t.Id});
    }
    return list;
}

// Compares ids and not shown texts, so the result holds whatever language the names are displayed
// in.
int IndexOfStyleTemplate(const QList<TStyleTemplateEntry> &list, int id)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).Id == id) {
            return i;
        }
    }
    return -1;
}

TRVStyleTemplateCollection MakeDefaultStyleTemplates()
{
    struct TEntry
    {
        TRVStandardStyle Kind;
        int Level;
    };
    // Normal comes first: the plain-Braille rule edits the first template.
    QList<TEntry> entries = {{rvssnNormal, -1}};
    // The headings take levels 1 to 9; the other entries carry -1, which their kinds ignore. With
    // Normal, the thirteen styles below and "Body", the collection ends up with 24 templates.
    for (int level = 1; level <= kMaxHeadingLevel; ++level) {
        entries.append({rvssnHeadingN, level});
    }
    for (TRVStandardStyle kind :
         {rvssnTitle, rvssnSubtitle, rvssnQuote, rvssnIntenseQuote, rvssnNoSpacing,
          rvssnListParagraph, rvssnBlockText, rvssnCaption, rvssnHeader, rvssnFooter,
          rvssnHyperlink, rvssnEmphasis, rvssnStrong}) {
        entries.append({kind, -1});
    }
    TRVStyleTemplateCollection templates;
    for (const TEntry &entry : entries) {
        TRVStyleTemplate t;
        // The growing collection is passed as the target, so each style after the first finds the
        // Normal added before it and links to it. Adding Normal later would leave the earlier
        // styles without a parent.
        MakeStandardStyleTemplate(entry.Kind, entry.Level, t, rvstuPixels, templates);
        templates.Add(t);
    }
    // The translator lays out music lines and soft lines by "Body"; defining nothing, it
    // looks as Normal does until the user gives it a look of its own.
    TRVStyleTemplate body;
    body.Name = QStringLiteral("Body");
    body.Kind = rvstkPara;
    // Set by hand because "Body" is not a standard name and does not pass through
    // MakeStandardStyleTemplate. The pointer is used without a test, which relies on Normal having
    // been added in the loop above.
    body.ParentId = templates.NormalStyleTemplate()->Id;
    templates.Add(body);
    return templates;
}
