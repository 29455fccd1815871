#include "platform/richview/model/RVStyle.h"

#include <QHash>
#include <QSet>
#include <algorithm>

bool TRVListInfo::AllNumbered() const
{
    return !Levels.isEmpty()
           && std::all_of(Levels.begin(), Levels.end(),
                          [](const TRVListLevel &level) { return level.IsNumbered(); });
}

namespace {

QString Roman(int number)
{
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
        --number;
        result.prepend(QChar(u'a' + number % 26));
        number /= 26;
    }
    return result;
}

} // namespace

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
    int id = 0;
    for (const TRVStyleTemplate &t : fItems) {
        id = std::max(id, t.Id + 1);
    }
    return id;
}

int TRVStyleTemplateCollection::Add(TRVStyleTemplate templ)
{
    if (templ.Id < 0 || FindById(templ.Id)) {
        templ.Id = NextFreeId();
    }
    fItems.append(templ);
    return templ.Id;
}

bool TRVStyleTemplateCollection::Remove(int id)
{
    const int index = IndexOfId(id);
    if (index < 0) {
        return false;
    }
    fItems.removeAt(index);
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

int TRVStyleTemplateCollection::IndexOfId(int id) const
{
    for (int i = 0; i < fItems.size(); ++i) {
        if (fItems.at(i).Id == id) {
            return i;
        }
    }
    return -1;
}

const TRVStyleTemplate *TRVStyleTemplateCollection::FindById(int id) const
{
    const int index = IndexOfId(id);
    return index < 0 ? nullptr : &fItems.at(index);
}

const TRVStyleTemplate *TRVStyleTemplateCollection::FindByName(const QString &name) const
{
    for (const TRVStyleTemplate &t : fItems) {
        if (t.Name == name) {
            return &t;
        }
    }
    return nullptr;
}

namespace {

// The chain from the root parent down to the template itself; loops are cut.
QList<const TRVStyleTemplate *> Chain(const TRVStyleTemplateCollection &templates, int id)
{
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

void TRVStyleTemplateCollection::ApplyTextTemplate(int id, TFontInfo &text) const
{
    for (const TRVStyleTemplate *t : Chain(*this, id)) {
        const TFontInfo &s = t->TextStyle;
        if (t->DefinesText(rvfiFontName)) {
            text.FontName = s.FontName;
        }
        if (t->DefinesText(rvfiSize)) {
            text.Size = s.Size;
        }
        if (t->DefinesText(rvfiCharset)) {
            text.Charset = s.Charset;
        }
        if (t->DefinesText(rvfiBold)) {
            text.Bold = s.Bold;
        }
        if (t->DefinesText(rvfiItalic)) {
            text.Italic = s.Italic;
        }
        if (t->DefinesText(rvfiUnderline)) {
            text.Underline = s.Underline;
        }
        if (t->DefinesText(rvfiStrikeout)) {
            text.StrikeOut = s.StrikeOut;
        }
        if (t->DefinesText(rvfiColor)) {
            text.Color = s.Color;
        }
        if (t->DefinesText(rvfiBackColor)) {
            text.BackColor = s.BackColor;
        }
        if (t->DefinesText(rvfiJump)) {
            text.Jump = s.Jump;
        }
    }
}

void TRVStyleTemplateCollection::ApplyParaTemplate(int id, TParaInfo &para) const
{
    for (const TRVStyleTemplate *t : Chain(*this, id)) {
        const TParaInfo &s = t->ParaStyle;
        if (t->DefinesPara(rvpiFirstIndent)) {
            para.FirstIndent = s.FirstIndent;
        }
        if (t->DefinesPara(rvpiLeftIndent)) {
            para.LeftIndent = s.LeftIndent;
        }
        if (t->DefinesPara(rvpiRightIndent)) {
            para.RightIndent = s.RightIndent;
        }
        if (t->DefinesPara(rvpiSpaceBefore)) {
            para.SpaceBefore = s.SpaceBefore;
        }
        if (t->DefinesPara(rvpiSpaceAfter)) {
            para.SpaceAfter = s.SpaceAfter;
        }
        if (t->DefinesPara(rvpiAlignment)) {
            para.Alignment = s.Alignment;
        }
        if (t->DefinesPara(rvpiLineSpacing)) {
            para.LineSpacing = s.LineSpacing;
        }
        if (t->DefinesPara(rvpiKeepLinesTogether)) {
            para.KeepLinesTogether = s.KeepLinesTogether;
        }
        if (t->DefinesPara(rvpiKeepWithNext)) {
            para.KeepWithNext = s.KeepWithNext;
        }
        if (t->DefinesPara(rvpiTabs)) {
            para.Tabs = s.Tabs;
        }
        if (t->DefinesPara(rvpiOutlineLevel)) {
            para.OutlineLevel = s.OutlineLevel;
        }
        if (t->DefinesPara(rvpiBackground_Color)) {
            para.BackColor = s.BackColor;
        }
    }
}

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
        TRVStyleTemplate &t = fItems[IndexOfId(ids.at(i))];
        const int id = t.Id;
        t = s;
        t.Id = id;
        t.ParentId = s.ParentId < 0 ? -1 : idMap.value(s.ParentId, -1);
        t.NextId = s.NextId < 0 ? -1 : idMap.value(s.NextId, -1);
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

void TRVStyle::Reset()
{
    TextStyles = {TFontInfo()};
    ParaStyles = {TParaInfo()};
    ListStyles.clear();
    StyleTemplates.Clear();
}

int TRVStyle::FindTextStyle(const TFontInfo &font) const
{
    return int(TextStyles.indexOf(font));
}

int TRVStyle::FindParaStyle(const TParaInfo &para) const
{
    return int(ParaStyles.indexOf(para));
}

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

const TFontInfo &TRVStyle::TextStyle(int styleNo) const
{
    if (styleNo < 0 || styleNo >= TextStyles.size()) {
        return TextStyles.at(0);
    }
    return TextStyles.at(styleNo);
}

const TParaInfo &TRVStyle::ParaStyle(int paraNo) const
{
    if (paraNo < 0 || paraNo >= ParaStyles.size()) {
        return ParaStyles.at(0);
    }
    return ParaStyles.at(paraNo);
}
