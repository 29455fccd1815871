/*
 * Turns list numbers into text, manages style templates that inherit from one another, keeps the
 * style lists of a document, and compares or copies text and paragraph properties one at a time. A
 * template carries a set of property bits saying which of its values count; applying it walks from
 * its root ancestor down and copies just those values, so descendants override ancestors.
 * Templates refer to each other by id, so removing and merging must repair the references. Text,
 * paragraph and list styles are referred to by their index, and the find-or-add methods append so
 * that existing numbers keep their meaning.
 */
#include "platform/richview/model/RVStyle.h"

#include <QHash>
#include <QSet>
#include <algorithm>

// The empty check is needed because std::all_of is true for an empty range; a list style without
// levels counts as not numbered.
bool TRVListInfo::AllNumbered() const
{
    return !Levels.isEmpty()
           && std::all_of(Levels.begin(), Levels.end(),
                          [](const TRVListLevel &level) { return level.IsNumbered(); });
}

namespace {

// Works greedily: takes the largest part that still fits, appends its letters and subtracts its
// value. 1994 gives m (994 left), cm (94), xc (4), iv: "mcmxciv". Zero or less would give an empty
// string, which is why FormatNumber calls it for positive numbers only. Above 3999 it goes on
// repeating m.
QString Roman(int number)
{
    // Must stay in descending order with the subtractive pairs in their places: if 5 and 1 came
    // without 4 between them, 4 would be written "iiii".
    static const struct
    {
        int value;
        const char *text;
    } parts[]
        = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
           {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    QString result;
    for (const auto &part : parts) {
        while (number >= part.value) {
            result += QLatin1String(part.text);
            number -= part.value;
        }
    }
    return result;
}

// 1 = a, 26 = z, 27 = aa, as word processors count list letters.
QString Alpha(int number)
{
    QString result;
    while (number > 0) {
        // There is no zero digit in this numbering, so the number is made zero-based before each
        // division. For 28: 27 % 26 = 1 gives b, 27 / 26 = 1; then 0 gives a, and the result is
        // "ab". Without the decrement, 26 would come out as "a" followed by another "a" instead of
        // z.
        --number;
        result.prepend(QChar(u'a' + number % 26));
        number /= 26;
    }
    return result;
}

} // namespace

// Letters and roman numerals have no form for zero or negative numbers, so those are written as
// decimals whatever the type: 0 in lower roman is "0". A bullet type also yields the decimal
// number.
QString FormatNumber(int number, TRVListType type)
{
    switch (type) {
    case rvlstLowerAlpha:
        return number > 0 ? Alpha(number) : QString::number(number);
    case rvlstUpperAlpha:
        return number > 0 ? Alpha(number).toUpper() : QString::number(number);
    case rvlstLowerRoman:
        return number > 0 ? Roman(number) : QString::number(number);
    case rvlstUpperRoman:
        return number > 0 ? Roman(number).toUpper() : QString::number(number);
    case rvlstBullet:
    case rvlstDecimal:
        break;
    }
    return QString::number(number);
}

// ----- TRVStyleTemplateCollection

int TRVStyleTemplateCollection::NextFreeId() const
{
    // One more than the highest id in use or forbidden, so gaps are not filled: templates 0 and 3
    // with 5 forbidden give 6. An empty collection with nothing forbidden starts at 0.
    int id = 0;
    for (const TRVStyleTemplate &t : fItems) {
        id = std::max(id, t.Id + 1);
    }
    for (int forbidden : fForbiddenIds) {
        id = std::max(id, forbidden + 1);
    }
    return id;
}

// Keeps the id asked for only if it is not negative, not in use and not forbidden; otherwise a new
// one is chosen. Callers must therefore use the returned id, not the one they passed in. A name
// that is not empty is stored without a check for duplicates. Appending can move the stored
// templates, so pointers obtained earlier from FindById or FindByName must not be used afterwards.
int TRVStyleTemplateCollection::Add(TRVStyleTemplate templ)
{
    if (templ.Id < 0 || FindById(templ.Id) || fForbiddenIds.contains(templ.Id)) {
        templ.Id = NextFreeId();
    }
    if (templ.Name.isEmpty()) {
        templ.Name = GetUniqueName();
    }
    fItems.append(templ);
    return templ.Id;
}

// Returns false and changes nothing when the id is unknown. Children of the removed template
// become roots; they are not attached to its own parent, so they lose what they inherited through
// it.
bool TRVStyleTemplateCollection::Remove(int id)
{
    const int index = IndexOfId(id);
    if (index < 0) {
        return false;
    }
    fItems.removeAt(index);
    // Keeps Add from giving this id to a new template, which anything still holding the old id
    // would then pick up by mistake.
    AddForbiddenId(id);
    for (TRVStyleTemplate &t : fItems) {
        if (t.ParentId == id) {
            t.ParentId = -1;
        }
        if (t.NextId == id) {
            t.NextId = -1;
        }
    }
    return true;
}

// Negative ids are ignored because -1 means "no template"; an id already listed is not added
// twice.
void TRVStyleTemplateCollection::AddForbiddenId(int id)
{
    if (id >= 0 && !fForbiddenIds.contains(id)) {
        fForbiddenIds.append(id);
    }
}

// A linear search, so an id is not a position: after a removal the two can differ. The first match
// wins; -1 means not found.
int TRVStyleTemplateCollection::IndexOfId(int id) const
{
    for (int i = 0; i < fItems.size(); ++i) {
        if (fItems.at(i).Id == id) {
            return i;
        }
    }
    return -1;
}

// The pointer leads into the list itself and holds only until templates are added or removed. Null
// when the id is unknown, which includes the -1 of an unset reference.
const TRVStyleTemplate *TRVStyleTemplateCollection::FindById(int id) const
{
    const int index = IndexOfId(id);
    return index < 0 ? nullptr : &fItems.at(index);
}

// The non-const access makes the list detach first if it shares its data with a copy, so changes
// made through the pointer do not reach that copy.
TRVStyleTemplate *TRVStyleTemplateCollection::FindById(int id)
{
    const int index = IndexOfId(id);
    return index < 0 ? nullptr : &fItems[index];
}

// The comparison is exact, including upper and lower case; with duplicate names the earliest
// template is returned.
const TRVStyleTemplate *TRVStyleTemplateCollection::FindByName(const QString &name) const
{
    for (const TRVStyleTemplate &t : fItems) {
        if (t.Name == name) {
            return &t;
        }
    }
    return nullptr;
}

TRVStyleTemplate *TRVStyleTemplateCollection::FindByName(const QString &name)
{
    for (TRVStyleTemplate &t : fItems) {
        if (t.Name == name) {
            return &t;
        }
    }
    return nullptr;
}

// Null when there is no parent, when the parent id is unknown, and when a template names itself as
// parent, so a caller never gets the same template back. Longer loops are not detected here; code
// that climbs several levels has to guard against them, as IsAncestorFor and Chain do.
const TRVStyleTemplate *TRVStyleTemplateCollection::Parent(const TRVStyleTemplate &templ) const
{
    return templ.ParentId == templ.Id ? nullptr : FindById(templ.ParentId);
}

// Null likewise covers an unset id, an unknown one and a template that names itself as the next.
const TRVStyleTemplate *TRVStyleTemplateCollection::Next(const TRVStyleTemplate &templ) const
{
    return templ.NextId == templ.Id ? nullptr : FindById(templ.NextId);
}

// Direct children only, in list order. A template that is its own parent is left out, which keeps
// it from being listed under itself.
QList<int> TRVStyleTemplateCollection::Children(int id) const
{
    QList<int> children;
    for (const TRVStyleTemplate &t : fItems) {
        if (t.ParentId == id && t.Id != id) {
            children.append(t.Id);
        }
    }
    return children;
}

// Climbs from the template with the given id through its parents until it meets ancestorId. A
// template is not its own ancestor, even inside a loop, because its id is in the seen set from the
// start. Unknown ids give false.
bool TRVStyleTemplateCollection::IsAncestorFor(int ancestorId, int id) const
{
    QSet<int> seen{id};
    const TRVStyleTemplate *t = FindById(id);
    while (t) {
        t = FindById(t->ParentId);
        // A repeated id means the parents form a loop; without this test the climb would never
        // end.
        if (!t || seen.contains(t->Id)) {
            return false;
        }
        if (t->Id == ancestorId) {
            return true;
        }
        seen.insert(t->Id);
    }
    return false;
}

// The counter is a member and keeps its value between calls, so each call goes on from the last
// number tried and changes the collection even if the name is then not used. Numbers whose name is
// already taken are skipped.
QString TRVStyleTemplateCollection::GetUniqueName()
{
    QString name;
    do {
        ++fNameCounter;
        name = QStringLiteral("%1 %2").arg(fDefStyleName).arg(fNameCounter);
    } while (FindByName(name));
    return name;
}

// Returns the name unchanged if it is free, otherwise tries numbers from 2: with "Note" and "Note
// 2" present, the result is "Note 3". The name is not reserved; it stays free until a template
// with it is added.
QString TRVStyleTemplateCollection::MakeNameUnique(const QString &name) const
{
    QString result = name;
    for (int n = 2; FindByName(result); ++n) {
        result = QStringLiteral("%1 %2").arg(name).arg(n);
    }
    return result;
}

namespace {

// Inside the collection's method ConvertToDifferentUnits, the plain name would find that
// two-argument method and hide the free function that converts one value. This wrapper, defined
// outside the class, reaches the free function.
int Converted(int value, TRVStyleUnits from, TRVStyleUnits to)
{
    return ConvertToDifferentUnits(value, from, to);
}

void ConvertRect(TRVRect &rect, TRVStyleUnits from, TRVStyleUnits to)
{
    for (int *side : {&rect.Left, &rect.Top, &rect.Right, &rect.Bottom}) {
        *side = Converted(*side, from, to);
    }
}

} // namespace

// Rewrites the stored lengths in place and records no unit, so the caller must know the present
// unit and convert once for each change. Equal units return early and leave the values untouched.
void TRVStyleTemplateCollection::ConvertToDifferentUnits(TRVStyleUnits from, TRVStyleUnits to)
{
    if (from == to) {
        return;
    }
    for (TRVStyleTemplate &t : fItems) {
        t.TextStyle.CharSpacing = Converted(t.TextStyle.CharSpacing, from, to);
        TParaInfo &para = t.ParaStyle;
        for (int *length :
             {&para.FirstIndent, &para.LeftIndent, &para.RightIndent, &para.SpaceBefore,
              &para.SpaceAfter, &para.Border.Width, &para.Border.InternalWidth}) {
            *length = Converted(*length, from, to);
        }
        // In percent mode the value is a proportion, not a length, and changing the unit must not
        // alter it.
        if (para.LineSpacingType != rvlsPercent) {
            para.LineSpacing = Converted(para.LineSpacing, from, to);
        }
        for (TRVTabInfo &tab : para.Tabs) {
            tab.Position = Converted(tab.Position, from, to);
        }
        ConvertRect(para.Border.Offsets, from, to);
        ConvertRect(para.BackPadding, from, to);
    }
}

namespace {

// The chain from the root parent down to the template itself; loops are cut.
QList<const TRVStyleTemplate *> Chain(const TRVStyleTemplateCollection &templates, int id)
{
    // Climbs from the template to its root, prepending each step, so a template C with parent B
    // and grandparent A gives A, B, C. An unknown id gives an empty list. The pointers lead into
    // the collection, which must not change while the list is in use.
    QList<const TRVStyleTemplate *> chain;
    QSet<int> seen;
    for (const TRVStyleTemplate *t = templates.FindById(id); t && !seen.contains(t->Id);
         t = templates.FindById(t->ParentId)) {
        seen.insert(t->Id);
        chain.prepend(t);
    }
    return chain;
}

} // namespace

// Later copies overwrite earlier ones: if the root sets size 12 and bold and the child sets size
// 14, the text ends up 14 and bold. Properties that no template in the chain marks as valid keep
// the value the text had, and an unknown id changes nothing. The template ids stored in the text
// are not set here.
void TRVStyleTemplateCollection::ApplyTextTemplate(int id, TFontInfo &text) const
{
    for (const TRVStyleTemplate *t : Chain(*this, id)) {
        CopyTextProperties(text, t->TextStyle, t->ValidTextProperties);
    }
}

// Follows the same root-first order and the same rule for unmarked properties as
// ApplyTextTemplate.
void TRVStyleTemplateCollection::ApplyParaTemplate(int id, TParaInfo &para) const
{
    for (const TRVStyleTemplate *t : Chain(*this, id)) {
        CopyParaProperties(para, t->ParaStyle, t->ValidParaProperties);
    }
}

// Templates are matched by name, not by id, since the two collections number independently. On a
// match the source's content replaces the one here but the id here stays, so references to it in
// this document still hold. The returned ids are in the order of the source's templates. Two
// passes are needed because a parent may come later in the source than its child.
QList<int> TRVStyleTemplateCollection::Merge(const TRVStyleTemplateCollection &source)
{
    // First give every source template its id here, then carry the references over.
    QList<int> ids;
    QHash<int, int> idMap; // source id -> id here
    for (const TRVStyleTemplate &s : source.fItems) {
        int index = -1;
        for (int i = 0; i < fItems.size(); ++i) {
            if (fItems.at(i).Name == s.Name) {
                index = i;
                break;
            }
        }
        int id;
        if (index >= 0) {
            id = fItems.at(index).Id;
        } else {
            TRVStyleTemplate added = s;
            // The -1 makes Add choose an id that is free here. The references are cleared because
            // they still hold source ids, which could point to unrelated templates in this
            // collection until the second pass sets them.
            added.Id = -1;
            added.ParentId = -1;
            added.NextId = -1;
            id = Add(added);
        }
        ids.append(id);
        idMap.insert(s.Id, id);
    }
    for (int i = 0; i < source.fItems.size(); ++i) {
        const TRVStyleTemplate &s = source.fItems.at(i);
        // Looked up by id because the position here need not match the source's. The reference
        // stays valid, as nothing is appended in this pass.
        TRVStyleTemplate &t = fItems[IndexOfId(ids.at(i))];
        const int id = t.Id;
        // Copies everything, source id and references included, so the lines below must come after
        // it to put this collection's values back.
        t = s;
        t.Id = id;
        // If source templates 1 and 2 became 7 and 9 here, a parent of 1 in template 2 becomes a
        // parent of 7 in template 9. A reference to an id that the source does not contain becomes
        // -1.
        t.ParentId = s.ParentId < 0 ? -1 : idMap.value(s.ParentId, -1);
        t.NextId = s.NextId < 0 ? -1 : idMap.value(s.NextId, -1);
        // These ids also belong to the source's numbering; they are cleared rather than
        // translated.
        t.TextStyle.StyleTemplateId = -1;
        t.TextStyle.ParaStyleTemplateId = -1;
        t.ParaStyle.StyleTemplateId = -1;
    }
    return ids;
}

// ----- TRVStyle

TRVStyle::TRVStyle()
{
    Reset();
}

// Leaves one default text style and one default paragraph style, never empty lists, because
// TextStyle and ParaStyle fall back to entry 0. Style numbers handed out before the reset no
// longer mean the same styles.
void TRVStyle::Reset()
{
    TextStyles = {TFontInfo()};
    ParaStyles = {TParaInfo()};
    ListStyles.clear();
    StyleTemplates.Clear();
    Color = TRVColor::Window();
}

// Compares whole styles with their equality operator and gives the first match, or -1 when none is
// equal.
int TRVStyle::FindTextStyle(const TFontInfo &font) const
{
    return int(TextStyles.indexOf(font));
}

int TRVStyle::FindParaStyle(const TParaInfo &para) const
{
    return int(ParaStyles.indexOf(para));
}

// Reuses an equal style so that the same formatting gets the same number. A new style goes at the
// end, which leaves the numbers already in use unchanged.
int TRVStyle::FindOrAddTextStyle(const TFontInfo &font)
{
    const int found = FindTextStyle(font);
    if (found >= 0) {
        return found;
    }
    TextStyles.append(font);
    return int(TextStyles.size()) - 1;
}

int TRVStyle::FindOrAddParaStyle(const TParaInfo &para)
{
    const int found = FindParaStyle(para);
    if (found >= 0) {
        return found;
    }
    ParaStyles.append(para);
    return int(ParaStyles.size()) - 1;
}

// Two list styles count as the same when their levels are equal, whatever their names. When one is
// found it keeps its own name and the name passed in is not used.
int TRVStyle::FindOrAddListStyle(const TRVListInfo &list, const QString &name)
{
    for (int i = 0; i < ListStyles.size(); ++i) {
        if (ListStyles.at(i).Levels == list.Levels) {
            return i;
        }
    }
    TRVListInfo added = list;
    added.Name = name;
    ListStyles.append(added);
    return int(ListStyles.size()) - 1;
}

// A number outside the list gives style 0 instead of failing; that includes the negative style
// numbers of items that are not text. The list must hold at least one style. The reference is good
// only until the list changes, for example by FindOrAddTextStyle.
const TFontInfo &TRVStyle::TextStyle(int styleNo) const
{
    if (styleNo < 0 || styleNo >= TextStyles.size()) {
        return TextStyles.at(0);
    }
    return TextStyles.at(styleNo);
}

// Falls back to paragraph style 0 for a number out of range, under the same conditions as
// TextStyle.
const TParaInfo &TRVStyle::ParaStyle(int paraNo) const
{
    if (paraNo < 0 || paraNo >= ParaStyles.size()) {
        return ParaStyles.at(0);
    }
    return ParaStyles.at(paraNo);
}

// A new property needs a case here and in CopyTextProperty. There is no default label, so a
// compiler can warn about an enum value that was left out.
bool SameTextProperty(const TFontInfo &a, const TFontInfo &b, TRVFontInfoProperty p)
{
    switch (p) {
    case rvfiFontName:
        return a.FontName == b.FontName;
    case rvfiSize:
        return a.Size == b.Size;
    case rvfiCharset:
        return a.Charset == b.Charset;
    case rvfiBold:
        return a.Bold == b.Bold;
    case rvfiItalic:
        return a.Italic == b.Italic;
    case rvfiUnderline:
        return a.Underline == b.Underline;
    case rvfiStrikeout:
        return a.StrikeOut == b.StrikeOut;
    case rvfiColor:
        return a.Color == b.Color;
    case rvfiBackColor:
        return a.BackColor == b.BackColor;
    case rvfiJump:
        return a.Jump == b.Jump;
    case rvfiOverline:
        return a.Overline == b.Overline;
    case rvfiAllCaps:
        return a.AllCaps == b.AllCaps;
    case rvfiSubSuperScriptType:
        return a.SubSuperScriptType == b.SubSuperScriptType;
    case rvfiVShift:
        return a.VShift == b.VShift;
    case rvfiCharScale:
        return a.CharScale == b.CharScale;
    case rvfiBiDiMode:
        return a.BiDiMode == b.BiDiMode;
    case rvfiCharSpacing:
        return a.CharSpacing == b.CharSpacing;
    case rvfiUnderlineType:
        return a.UnderlineType == b.UnderlineType;
    case rvfiUnderlineColor:
        return a.UnderlineColor == b.UnderlineColor;
    case rvfiHoverColor:
        return a.HoverColor == b.HoverColor;
    case rvfiHoverBackColor:
        return a.HoverBackColor == b.HoverBackColor;
    case rvfiHoverUnderline:
        return a.HoverUnderline == b.HoverUnderline;
    case rvfiHoverUnderlineColor:
        return a.HoverUnderlineColor == b.HoverUnderlineColor;
    }
    // Reached for a value without a case: it counts as equal, so DifferingTextProperties does not
    // report it.
    return true;
}

// Changes one property and leaves the rest of the target alone; a value without a case changes
// nothing.
void CopyTextProperty(TFontInfo &to, const TFontInfo &from, TRVFontInfoProperty p)
{
    switch (p) {
    case rvfiFontName:
        to.FontName = from.FontName;
        break;
    case rvfiSize:
        to.Size = from.Size;
        break;
    case rvfiCharset:
        to.Charset = from.Charset;
        break;
    case rvfiBold:
        to.Bold = from.Bold;
        break;
    case rvfiItalic:
        to.Italic = from.Italic;
        break;
    case rvfiUnderline:
        to.Underline = from.Underline;
        break;
    case rvfiStrikeout:
        to.StrikeOut = from.StrikeOut;
        break;
    case rvfiColor:
        to.Color = from.Color;
        break;
    case rvfiBackColor:
        to.BackColor = from.BackColor;
        break;
    case rvfiJump:
        to.Jump = from.Jump;
        break;
    case rvfiOverline:
        to.Overline = from.Overline;
        break;
    case rvfiAllCaps:
        to.AllCaps = from.AllCaps;
        break;
    case rvfiSubSuperScriptType:
        to.SubSuperScriptType = from.SubSuperScriptType;
        break;
    case rvfiVShift:
        to.VShift = from.VShift;
        break;
    case rvfiCharScale:
        to.CharScale = from.CharScale;
        break;
    case rvfiBiDiMode:
        to.BiDiMode = from.BiDiMode;
        break;
    case rvfiCharSpacing:
        to.CharSpacing = from.CharSpacing;
        break;
    case rvfiUnderlineType:
        to.UnderlineType = from.UnderlineType;
        break;
    case rvfiUnderlineColor:
        to.UnderlineColor = from.UnderlineColor;
        break;
    case rvfiHoverColor:
        to.HoverColor = from.HoverColor;
        break;
    case rvfiHoverBackColor:
        to.HoverBackColor = from.HoverBackColor;
        break;
    case rvfiHoverUnderline:
        to.HoverUnderline = from.HoverUnderline;
        break;
    case rvfiHoverUnderlineColor:
        to.HoverUnderlineColor = from.HoverUnderlineColor;
        break;
    }
}

// Bit p of the set stands for the property with enum value p, so the enum values must lie between
// 0 and the count, and the count cannot exceed the 64 bits of the set. An empty set copies
// nothing.
void CopyTextProperties(TFontInfo &to, const TFontInfo &from, std::uint64_t properties)
{
    for (int p = 0; p < kTextPropertyCount; ++p) {
        if (properties & PropertyBit(p)) {
            CopyTextProperty(to, from, TRVFontInfoProperty(p));
        }
    }
}

// The result suits CopyTextProperties: copying these properties from b to a makes the two agree in
// every property the switch knows. Zero does not prove the styles fully equal, since fields
// without a property, such as StyleTemplateId, are not looked at.
std::uint64_t DifferingTextProperties(const TFontInfo &a, const TFontInfo &b)
{
    std::uint64_t bits = 0;
    for (int p = 0; p < kTextPropertyCount; ++p) {
        if (!SameTextProperty(a, b, TRVFontInfoProperty(p))) {
            bits |= PropertyBit(p);
        }
    }
    return bits;
}

// Padding, border offsets and border visibility are compared side by side, each with its own bit,
// so a template can set the left side alone. A new property needs a case here and in
// CopyParaProperty.
bool SameParaProperty(const TParaInfo &a, const TParaInfo &b, TRVParaInfoProperty p)
{
    switch (p) {
    case rvpiFirstIndent:
        return a.FirstIndent == b.FirstIndent;
    case rvpiLeftIndent:
        return a.LeftIndent == b.LeftIndent;
    case rvpiRightIndent:
        return a.RightIndent == b.RightIndent;
    case rvpiSpaceBefore:
        return a.SpaceBefore == b.SpaceBefore;
    case rvpiSpaceAfter:
        return a.SpaceAfter == b.SpaceAfter;
    case rvpiAlignment:
        return a.Alignment == b.Alignment;
    // Compares the bare number; whether it is a percentage or a length depends on LineSpacingType,
    // which has its own bit.
    case rvpiLineSpacing:
        return a.LineSpacing == b.LineSpacing;
    case rvpiKeepLinesTogether:
        return a.KeepLinesTogether == b.KeepLinesTogether;
    case rvpiKeepWithNext:
        return a.KeepWithNext == b.KeepWithNext;
    // The tab list is one property: a single differing tab makes the whole list differ.
    case rvpiTabs:
        return a.Tabs == b.Tabs;
    case rvpiOutlineLevel:
        return a.OutlineLevel == b.OutlineLevel;
    case rvpiBackground_Color:
        return a.BackColor == b.BackColor;
    case rvpiLastLineAlignment:
        return a.LastLineAlignment == b.LastLineAlignment;
    case rvpiLineSpacingType:
        return a.LineSpacingType == b.LineSpacingType;
    case rvpiNoWrap:
        return a.NoWrap == b.NoWrap;
    case rvpiReadOnly:
        return a.ReadOnly == b.ReadOnly;
    case rvpiWidowOrphanControl:
        return a.WidowOrphanControl == b.WidowOrphanControl;
    case rvpiBiDiMode:
        return a.BiDiMode == b.BiDiMode;
    case rvpiBackground_Opacity:
        return a.BackOpacity == b.BackOpacity;
    case rvpiBackground_BO_Left:
        return a.BackPadding.Left == b.BackPadding.Left;
    case rvpiBackground_BO_Top:
        return a.BackPadding.Top == b.BackPadding.Top;
    case rvpiBackground_BO_Right:
        return a.BackPadding.Right == b.BackPadding.Right;
    case rvpiBackground_BO_Bottom:
        return a.BackPadding.Bottom == b.BackPadding.Bottom;
    case rvpiBorder_Color:
        return a.Border.Color == b.Border.Color;
    case rvpiBorder_Style:
        return a.Border.Style == b.Border.Style;
    case rvpiBorder_Width:
        return a.Border.Width == b.Border.Width;
    case rvpiBorder_InternalWidth:
        return a.Border.InternalWidth == b.Border.InternalWidth;
    case rvpiBorder_BO_Left:
        return a.Border.Offsets.Left == b.Border.Offsets.Left;
    case rvpiBorder_BO_Top:
        return a.Border.Offsets.Top == b.Border.Offsets.Top;
    case rvpiBorder_BO_Right:
        return a.Border.Offsets.Right == b.Border.Offsets.Right;
    case rvpiBorder_BO_Bottom:
        return a.Border.Offsets.Bottom == b.Border.Offsets.Bottom;
    case rvpiBorder_Vis_Left:
        return a.Border.VisibleLeft == b.Border.VisibleLeft;
    case rvpiBorder_Vis_Top:
        return a.Border.VisibleTop == b.Border.VisibleTop;
    case rvpiBorder_Vis_Right:
        return a.Border.VisibleRight == b.Border.VisibleRight;
    case rvpiBorder_Vis_Bottom:
        return a.Border.VisibleBottom == b.Border.VisibleBottom;
    }
    // As with text, a value without a case counts as equal and goes unreported.
    return true;
}

void CopyParaProperty(TParaInfo &to, const TParaInfo &from, TRVParaInfoProperty p)
{
    switch (p) {
    case rvpiFirstIndent:
        to.FirstIndent = from.FirstIndent;
        break;
    case rvpiLeftIndent:
        to.LeftIndent = from.LeftIndent;
        break;
    case rvpiRightIndent:
        to.RightIndent = from.RightIndent;
        break;
    case rvpiSpaceBefore:
        to.SpaceBefore = from.SpaceBefore;
        break;
    case rvpiSpaceAfter:
        to.SpaceAfter = from.SpaceAfter;
        break;
    case rvpiAlignment:
        to.Alignment = from.Alignment;
        break;
    // Copies the number without its type. A set holding just one of the two bits would read the
    // number under the target's old type, so they normally belong together.
    case rvpiLineSpacing:
        to.LineSpacing = from.LineSpacing;
        break;
    case rvpiKeepLinesTogether:
        to.KeepLinesTogether = from.KeepLinesTogether;
        break;
    case rvpiKeepWithNext:
        to.KeepWithNext = from.KeepWithNext;
        break;
    // Replaces the whole tab list; a child template's tabs are not merged with those of its
    // parent.
    case rvpiTabs:
        to.Tabs = from.Tabs;
        break;
    case rvpiOutlineLevel:
        to.OutlineLevel = from.OutlineLevel;
        break;
    case rvpiBackground_Color:
        to.BackColor = from.BackColor;
        break;
    case rvpiLastLineAlignment:
        to.LastLineAlignment = from.LastLineAlignment;
        break;
    case rvpiLineSpacingType:
        to.LineSpacingType = from.LineSpacingType;
        break;
    case rvpiNoWrap:
        to.NoWrap = from.NoWrap;
        break;
    case rvpiReadOnly:
        to.ReadOnly = from.ReadOnly;
        break;
    case rvpiWidowOrphanControl:
        to.WidowOrphanControl = from.WidowOrphanControl;
        break;
    case rvpiBiDiMode:
        to.BiDiMode = from.BiDiMode;
        break;
    case rvpiBackground_Opacity:
        to.BackOpacity = from.BackOpacity;
        break;
    case rvpiBackground_BO_Left:
        to.BackPadding.Left = from.BackPadding.Left;
        break;
    case rvpiBackground_BO_Top:
        to.BackPadding.Top = from.BackPadding.Top;
        break;
    case rvpiBackground_BO_Right:
        to.BackPadding.Right = from.BackPadding.Right;
        break;
    case rvpiBackground_BO_Bottom:
        to.BackPadding.Bottom = from.BackPadding.Bottom;
        break;
    case rvpiBorder_Color:
        to.Border.Color = from.Border.Color;
        break;
    case rvpiBorder_Style:
        to.Border.Style = from.Border.Style;
        break;
    case rvpiBorder_Width:
        to.Border.Width = from.Border.Width;
        break;
    case rvpiBorder_InternalWidth:
        to.Border.InternalWidth = from.Border.InternalWidth;
        break;
    case rvpiBorder_BO_Left:
        to.Border.Offsets.Left = from.Border.Offsets.Left;
        break;
    case rvpiBorder_BO_Top:
        to.Border.Offsets.Top = from.Border.Offsets.Top;
        break;
    case rvpiBorder_BO_Right:
        to.Border.Offsets.Right = from.Border.Offsets.Right;
        break;
    case rvpiBorder_BO_Bottom:
        to.Border.Offsets.Bottom = from.Border.Offsets.Bottom;
        break;
    case rvpiBorder_Vis_Left:
        to.Border.VisibleLeft = from.Border.VisibleLeft;
        break;
    case rvpiBorder_Vis_Top:
        to.Border.VisibleTop = from.Border.VisibleTop;
        break;
    case rvpiBorder_Vis_Right:
        to.Border.VisibleRight = from.Border.VisibleRight;
        break;
    case rvpiBorder_Vis_Bottom:
        to.Border.VisibleBottom = from.Border.VisibleBottom;
        break;
    }
}

// Uses the paragraph enum's own bit numbering, so a set made for text properties must not be
// passed here.
void CopyParaProperties(TParaInfo &to, const TParaInfo &from, std::uint64_t properties)
{
    for (int p = 0; p < kParaPropertyCount; ++p) {
        if (properties & PropertyBit(p)) {
            CopyParaProperty(to, from, TRVParaInfoProperty(p));
        }
    }
}

// Gives the set that CopyParaProperties needs to bring a into line with b; zero means no listed
// property differs.
std::uint64_t DifferingParaProperties(const TParaInfo &a, const TParaInfo &b)
{
    std::uint64_t bits = 0;
    for (int p = 0; p < kParaPropertyCount; ++p) {
        if (!SameParaProperty(a, b, TRVParaInfoProperty(p))) {
            bits |= PropertyBit(p);
        }
    }
    return bits;
}
