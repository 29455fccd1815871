#include "dialogs/format/BulletsNumberingDialog.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

constexpr int kSymbolCharset = 2;
constexpr int kAnsiCharset = 0;

struct TBulletMark
{
    char16_t Code;
    const char *FontName;
};

constexpr TBulletMark kWd(char16_t code)
{
    return {code, "Wingdings"};
}
constexpr TBulletMark kSym(char16_t code)
{
    return {code, "Symbol"};
}
constexpr TBulletMark kCourierNew{u'o', "Courier New"};
constexpr TBulletMark kCourier{u'o', "Courier"};

// The marks of the five character-bullet lists, nine levels each.
const TBulletMark kBulletMarks[5][9] = {
    {kWd(0xF076), kWd(0xF077), kWd(0xF0A7), kSym(0xF0B7), kWd(0xF0AD), kWd(0xF077), kWd(0xF0A7),
     kSym(0xF0B7), kSym(0xF0A8)},
    {kSym(0xF0B7), kCourierNew, kWd(0xF0A7), kSym(0xF0B7), kCourierNew, kWd(0xF0A7), kSym(0xF0B7),
     kCourierNew, kWd(0xF0A7)},
    {kWd(0xF071), kWd(0xF0A7), kSym(0xF0B7), kCourierNew, kWd(0xF0A7), kSym(0xF0B7), kCourierNew,
     kWd(0xF0A7), kSym(0xF0B7)},
    {kWd(0xF0FC), kWd(0xF0A7), kSym(0xF0B7), kCourierNew, kWd(0xF0A7), kSym(0xF0B7), kCourierNew,
     kWd(0xF0A7), kSym(0xF0B7)},
    {kWd(0xF0D8), kWd(0xF0A7), kSym(0xF0B7), kCourierNew, kWd(0xF0A7), kSym(0xF0B7), kCourier,
     kWd(0xF0A7), kSym(0xF0B7)},
};

// The document model has no picture markers, so the two picture-bullet slots show shapes
// of Unicode that a text font draws.
struct TShapeLevel
{
    char16_t Code;
    int LeftIndent;
    int MarkerIndent;
};
const TShapeLevel kShapeList6[] = {{0x27A4, 24, 0}, {0x25B8, 72, 48}, {0x2023, 120, 96}};
const TShapeLevel kShapeList7[]
    = {{0x25C6, 24, 0},   {0x25C7, 72, 48},   {0x25C6, 72, 48},   {0x25C7, 120, 96},
       {0x25C6, 120, 96}, {0x25C7, 168, 144}, {0x25C6, 168, 144}, {0x25C7, 216, 192}};

struct TNumberLevel
{
    TRVListType Type;
    const char *Pattern; // "%s" stands for the level's placeholder
};

// Geometry A: marker at 48n, text at 24 + 48n; geometry B: text at 48n, first line at 24.
void SetGeometry(TRVListLevel &level, int n, bool geometryB)
{
    level.LeftIndent = geometryB ? 48 * n : 24 + 48 * n;
    level.FirstIndent = geometryB ? 24 : 0;
    level.MarkerIndent = 48 * n;
}

TRVListInfo NumberedList(int number, bool geometryB, const std::array<TNumberLevel, 9> &levels)
{
    TRVListInfo list;
    list.Name = QString::number(number);
    for (int n = 0; n < 9; ++n) {
        TRVListLevel level;
        level.ListType = levels[n].Type;
        level.FormatString = QString::fromLatin1(levels[n].Pattern)
                                 .replace(QLatin1String("%s"), QStringLiteral("%%1:s").arg(n));
        level.Font.Size = 10;
        SetGeometry(level, n, geometryB);
        list.Levels.append(level);
    }
    return list;
}

std::array<TNumberLevel, 9> Uniform(TRVListType type, const char *pattern)
{
    std::array<TNumberLevel, 9> levels;
    levels.fill({type, pattern});
    return levels;
}

TRVListInfo CumulativeDecimalList()
{
    TRVListInfo list = NumberedList(1, false, Uniform(rvlstDecimal, "%s."));
    QString format;
    for (int n = 0; n < list.Levels.size(); ++n) {
        format += QStringLiteral("%%1:s.").arg(n);
        list.Levels[n].FormatString = format;
    }
    return list;
}

TRVListInfo BulletList(int number)
{
    TRVListInfo list;
    list.Name = QString::number(number);
    if (number <= 5) {
        for (int n = 0; n < 9; ++n) {
            const TBulletMark &mark = kBulletMarks[number - 1][n];
            TRVListLevel level;
            level.FormatString = QString(QChar(mark.Code));
            level.Font.FontName = QString::fromLatin1(mark.FontName);
            level.Font.Charset = mark.Code >= 0xF000 ? kSymbolCharset : kAnsiCharset;
            level.Font.Size = 12;
            SetGeometry(level, n, false);
            list.Levels.append(level);
        }
        return list;
    }
    const bool six = number == 6;
    const TShapeLevel *shapes = six ? kShapeList6 : kShapeList7;
    const int count = six ? int(std::size(kShapeList6)) : int(std::size(kShapeList7));
    for (int n = 0; n < count; ++n) {
        TRVListLevel level;
        level.FormatString = QString(QChar(shapes[n].Code));
        level.Font.Size = 12;
        level.Font.Color = six ? QColor(0, 0, 128) : QColor(128, 0, 0);
        level.LeftIndent = shapes[n].LeftIndent;
        level.FirstIndent = 0;
        level.MarkerIndent = shapes[n].MarkerIndent;
        list.Levels.append(level);
    }
    return list;
}

} // namespace

TRVListInfo TBulletsNumberingState::BuiltInList(TListPage page, int slot)
{
    const int number = std::clamp(slot, 0, kSlots - 1) + 1;
    if (page == TListPage::Bulleted) {
        return BulletList(number);
    }
    switch (number) {
    case 1:
        return CumulativeDecimalList();
    case 2:
        return NumberedList(2, false, Uniform(rvlstDecimal, "%s."));
    case 3:
        return NumberedList(3, true, Uniform(rvlstDecimal, "%s."));
    case 4:
        return NumberedList(4, false,
                            {{{rvlstDecimal, "%s)"},
                              {rvlstLowerAlpha, "%s)"},
                              {rvlstLowerRoman, "%s)"},
                              {rvlstDecimal, "(%s)"},
                              {rvlstLowerAlpha, "(%s)"},
                              {rvlstLowerRoman, "(%s)"},
                              {rvlstDecimal, "%s."},
                              {rvlstLowerAlpha, "%s."},
                              {rvlstLowerRoman, "%s."}}});
    case 5:
        return NumberedList(5, true,
                            {{{rvlstUpperRoman, "%s."},
                              {rvlstUpperAlpha, "%s."},
                              {rvlstDecimal, "%s."},
                              {rvlstLowerAlpha, "%s)"},
                              {rvlstDecimal, "(%s)"},
                              {rvlstLowerAlpha, "(%s)"},
                              {rvlstLowerRoman, "(%s)"},
                              {rvlstLowerAlpha, "(%s)"},
                              {rvlstLowerRoman, "(%s)"}}});
    case 6:
        return NumberedList(6, false, Uniform(rvlstLowerAlpha, "%s)"));
    default:
        return NumberedList(7, false, Uniform(rvlstDecimal, "%s)"));
    }
}

bool TBulletsNumberingState::BuiltInOneLevelPreview(TListPage page, int slot)
{
    if (page == TListPage::Bulleted) {
        return true;
    }
    return slot == 1 || slot == 2 || slot == 5 || slot == 6;
}

void TBulletsNumberingState::InitStyles(std::array<TRVStyle *, 2> kept,
                                        const TRVStyle &documentStyle,
                                        const std::optional<TRVListAtSelection> &atEnd,
                                        const QList<TRVListAtSelection> &around)
{
    fKept = kept;
    for (int p = 0; p < 2; ++p) {
        TRVStyle &gallery = *fKept[p];
        if (gallery.ListStyles.size() != kSlots) {
            gallery.Units = rvstuPixels;
            gallery.ListStyles.clear();
            for (int slot = 0; slot < kSlots; ++slot) {
                gallery.ListStyles.append(BuiltInList(TListPage(p), slot));
            }
        }
        fGalleries[p] = gallery.ListStyles;
        fStyleIndices[p].fill(-1);
    }
    fStartFrom.fill(-1);
    fDocumentStyle = &documentStyle;
    fMainPage = TListPage::Bulleted;
    fMainIndex = -1;
    if (atEnd) {
        Register(*atEnd, true);
    }
    for (const TRVListAtSelection &found : around) {
        Register(found, false);
    }
    fPage = fMainPage;
    fPosition = {1, 1};
    fPosition[P(fMainPage)] = fMainIndex + 2;
    RefreshPage(TListPage::Bulleted);
    RefreshPage(TListPage::Numbered);
}

void TBulletsNumberingState::Register(const TRVListAtSelection &found, bool main)
{
    if (found.ListNo < 0 || found.ListNo >= fDocumentStyle->ListStyles.size()) {
        return;
    }
    const TRVListInfo &list = fDocumentStyle->ListStyles.at(found.ListNo);
    const TListPage page
        = list.Levels.value(0).IsNumbered() ? TListPage::Numbered : TListPage::Bulleted;
    std::array<int, kSlots> &indices = fStyleIndices[P(page)];
    if (std::find(indices.begin(), indices.end(), found.ListNo) != indices.end()) {
        return;
    }
    bool isNumber = false;
    const int number = list.Name.toInt(&isNumber);
    int slot = isNumber && number >= 1 && number <= kSlots ? number - 1 : kSlots - 1;
    if (indices[slot] >= 0) {
        slot = kSlots - 1;
        while (slot >= 0 && indices[slot] >= 0) {
            --slot;
        }
        if (slot < 0) {
            return;
        }
    }
    indices[slot] = found.ListNo;
    if (page == TListPage::Numbered) {
        fStartFrom[slot] = found.UseStartFrom && !found.BeforeSelection ? found.StartFrom : -1;
    }
    fGalleries[P(page)][slot] = list;
    if (main) {
        fMainPage = page;
        fMainIndex = slot;
    }
}

const TRVListInfo &TBulletsNumberingState::List(TListPage page, int slot) const
{
    return fGalleries[P(page)].at(slot);
}

TRVListInfo TBulletsNumberingState::InUnits(TRVListInfo list, TRVStyleUnits from,
                                            TRVStyleUnits to) const
{
    if (from == to) {
        return list;
    }
    for (TRVListLevel &level : list.Levels) {
        level.LeftIndent = ConvertToDifferentUnits(level.LeftIndent, from, to);
        level.FirstIndent = ConvertToDifferentUnits(level.FirstIndent, from, to);
        level.MarkerIndent = ConvertToDifferentUnits(level.MarkerIndent, from, to);
        level.Font.CharSpacing = ConvertToDifferentUnits(level.Font.CharSpacing, from, to);
    }
    return list;
}

TRVListInfo TBulletsNumberingState::ListInPixels(TListPage page, int slot) const
{
    if (StyleIndex(page, slot) >= 0 && fDocumentStyle) {
        return InUnits(List(page, slot), fDocumentStyle->Units, rvstuPixels);
    }
    return List(page, slot);
}

bool TBulletsNumberingState::OneLevelPreview(TListPage page, int slot) const
{
    return StyleIndex(page, slot) < 0 && BuiltInOneLevelPreview(page, slot);
}

bool TBulletsNumberingState::SlotDiffersFromBuiltIn(TListPage page, int slot) const
{
    return ListInPixels(page, slot).Levels != BuiltInList(page, slot).Levels;
}

void TBulletsNumberingState::ShowPage(TListPage page)
{
    fPage = page;
    const int position = fPosition[P(page)];
    fResetEnabled = position > 1 && SlotDiffersFromBuiltIn(page, position - 2);
}

void TBulletsNumberingState::SelectPosition(TListPage page, int position)
{
    fPosition[P(page)] = std::clamp(position, 1, kPositions);
    RefreshPage(page);
}

void TBulletsNumberingState::RefreshPage(TListPage page)
{
    const int position = fPosition[P(page)];
    if (page == fPage) {
        fResetEnabled = position > 1 && SlotDiffersFromBuiltIn(page, position - 2);
    }
    if (page != TListPage::Numbered) {
        return;
    }
    if (position <= 1) {
        fModes.clear();
        fMode = nmNone;
        fStartFromValue.reset();
        fStartFromEnabled = false;
        return;
    }
    const int slot = position - 2;
    if (StyleIndex(page, slot) >= 0) {
        fModes = {nmContinue, nmRestart, nmNew};
        const bool recorded = fStartFrom[slot] >= 0;
        fMode = recorded ? nmRestart : nmContinue;
        fStartFromValue = recorded ? std::optional<int>(fStartFrom[slot]) : std::nullopt;
        fStartFromEnabled = recorded;
        return;
    }
    fModes = {nmNew};
    fMode = nmNew;
    fStartFromValue = 1;
    fStartFromEnabled = true;
}

void TBulletsNumberingState::ModeChosen(TNumberingMode mode)
{
    fMode = fModes.contains(mode) ? mode : nmNone;
    if (fMode == nmRestart || fMode == nmNew) {
        const int position = fPosition[P(TListPage::Numbered)];
        const int recorded = position > 1 ? fStartFrom[position - 2] : -1;
        fStartFromValue = fMode == nmRestart && recorded >= 0 ? recorded : 1;
        fStartFromEnabled = true;
        return;
    }
    fStartFromValue.reset();
    fStartFromEnabled = false;
}

void TBulletsNumberingState::Reset()
{
    const int position = fPosition[P(fPage)];
    if (position <= 1) {
        return;
    }
    const int slot = position - 2;
    const TRVListInfo builtIn = BuiltInList(fPage, slot);
    fGalleries[P(fPage)][slot] = builtIn;
    if (TRVStyle *kept = fKept[P(fPage)]; kept && slot < kept->ListStyles.size()) {
        kept->ListStyles[slot] = builtIn;
    }
    fStyleIndices[P(fPage)][slot] = -1;
    if (fPage == TListPage::Numbered) {
        fStartFrom[slot] = -1;
    }
    RefreshPage(fPage);
}

void TBulletsNumberingState::GetListStyle(TRVListChoice &choice) const
{
    const int position = fPosition[P(fPage)];
    if (position <= 1) {
        choice.List.reset();
        choice.ListNo = -1;
        return;
    }
    const int slot = position - 2;
    choice.ListNo = StyleIndex(fPage, slot);
    choice.List = choice.ListNo >= 0 || !fDocumentStyle
                      ? List(fPage, slot)
                      : InUnits(List(fPage, slot), rvstuPixels, fDocumentStyle->Units);
    if (fPage != TListPage::Numbered) {
        return;
    }
    const int value = fStartFromValue.value_or(1);
    switch (fMode) {
    case nmRestart:
        choice.StartFrom = value;
        choice.UseStartFrom = true;
        break;
    case nmNew:
        choice.StartFrom = value;
        choice.UseStartFrom = value != 1;
        choice.ListNo = -1;
        break;
    default:
        choice.StartFrom = 1;
        choice.UseStartFrom = false;
        break;
    }
}

QString DisplayBullet(const QString &formatString)
{
    static const std::pair<char16_t, char16_t> kMap[] = {
        {0xF0B7, 0x2022}, // bullet
        {0xF0A7, 0x25AA}, // small square
        {0xF076, 0x2756}, // four-pointed diamond
        {0xF077, 0x2B25}, // diamond
        {0xF0AD, 0x272A}, // circled star
        {0xF0A8, 0x2666}, // diamond suit
        {0xF071, 0x2751}, // shadowed box
        {0xF0FC, 0x2714}, // check mark
        {0xF0D8, 0x27A2}, // arrowhead
    };
    QString shown = formatString;
    for (QChar &ch : shown) {
        for (const auto &[symbol, unicode] : kMap) {
            if (ch.unicode() == symbol) {
                ch = QChar(unicode);
            }
        }
    }
    return shown;
}

QString MarkerText(const TRVListInfo &list, int level, const QList<int> &counters)
{
    if (level < 0 || level >= list.Levels.size()) {
        return {};
    }
    const TRVListLevel &info = list.Levels.at(level);
    if (!info.IsNumbered()) {
        return DisplayBullet(info.FormatString);
    }
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+):s"));
    QString text;
    qsizetype last = 0;
    for (auto it = placeholder.globalMatch(info.FormatString); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        text += info.FormatString.mid(last, match.capturedStart() - last);
        const int n = match.captured(1).toInt();
        const TRVListType type = list.Levels.value(n, info).ListType;
        text += FormatNumber(counters.value(n, 1), type == rvlstBullet ? rvlstDecimal : type);
        last = match.capturedEnd();
    }
    return text + info.FormatString.mid(last);
}
