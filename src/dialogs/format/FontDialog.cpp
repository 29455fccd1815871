#include "dialogs/format/FontDialog.h"

#include "dialogs/format/FormatUnits.h"
#include "settings/RVALocalize.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kMsgDefaultCharset = 453;
constexpr double kMinSize = 1;
constexpr double kMaxSize = 1638;
constexpr int kSampleMinSize = 1;
constexpr int kSampleMaxSize = 100;
constexpr int kSampleDefaultSize = 10;

template <typename T>
std::optional<T> IfValid(const TRVFontProperties &properties, TRVFontInfoProperty p, T value)
{
    return properties.Has(p) ? std::optional<T>(value) : std::nullopt;
}

} // namespace

const QList<TCharsetEntry> &CharsetTable()
{
    static const QList<TCharsetEntry> table = {
        {1, QFontDatabase::Any, nullptr, nullptr},
        {0, QFontDatabase::Latin, "tvam_charset_Western", "Western"},
        {238, QFontDatabase::Latin, "tvam_charset_CentralEuropean", "Central European"},
        {186, QFontDatabase::Latin, "tvam_charset_Baltic", "Baltic"},
        {162, QFontDatabase::Latin, "tvam_charset_Turkish", "Turkish"},
        {204, QFontDatabase::Cyrillic, "tvam_charset_Cyrillic", "Cyrillic"},
        {161, QFontDatabase::Greek, "tvam_charset_Greek", "Greek"},
        {177, QFontDatabase::Hebrew, "tvam_charset_Hebrew", "Hebrew"},
        {178, QFontDatabase::Arabic, "tvam_charset_Arabic", "Arabic"},
        {163, QFontDatabase::Vietnamese, "tvam_charset_Vietnamese", "Vietnamese"},
        {222, QFontDatabase::Thai, "tvam_charset_Thai", "Thai"},
        {128, QFontDatabase::Japanese, "tvam_charset_Japanese", "Japanese"},
        {129, QFontDatabase::Korean, "tvam_charset_Korean", "Korean"},
        {134, QFontDatabase::SimplifiedChinese, "tvam_charset_ChineseSimplified",
         "Chinese Simplified"},
        {136, QFontDatabase::TraditionalChinese, "tvam_charset_ChineseTraditional",
         "Chinese Traditional"},
        {2, QFontDatabase::Symbol, "tvam_charset_Symbol", "Symbol"},
    };
    return table;
}

QList<int> CharsetsOfFont(const QString &family)
{
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    QList<int> charsets;
    for (const TCharsetEntry &entry : CharsetTable()) {
        if (entry.WritingSystem == QFontDatabase::Any || systems.isEmpty()
            || systems.contains(entry.WritingSystem)) {
            charsets.append(entry.Charset);
        }
    }
    return charsets;
}

QString CharsetName(int charset)
{
    for (const TCharsetEntry &entry : CharsetTable()) {
        if (entry.Charset == charset) {
            if (!entry.Key) {
                return GetLocalizedMessage(kMsgDefaultCharset);
            }
            return GetLocalizedText(QString::fromLatin1(entry.Key),
                                    QString::fromLatin1(entry.DefaultName));
        }
    }
    return QString::number(charset);
}

TFontDialogState::TFontDialogState(TRVUnits fineUnits, TRVStyleUnits styleUnits)
    : fFineUnits(fineUnits)
    , fStyleUnits(styleUnits)
{}

void TFontDialogState::Fill(const TRVFontProperties &properties)
{
    const TFontInfo &font = properties.Font;
    TFontDialogValues &v = Values;
    v = TFontDialogValues();
    v.Bold = IfValid(properties, rvfiBold, font.Bold);
    v.Italic = IfValid(properties, rvfiItalic, font.Italic);
    v.Strike = IfValid(properties, rvfiStrikeout, font.StrikeOut);
    v.Overline = IfValid(properties, rvfiOverline, font.Overline);
    v.AllCaps = IfValid(properties, rvfiAllCaps, font.AllCaps);
    if (properties.Has(rvfiUnderline)) {
        v.Underline = !font.Underline                     ? 0
                      : properties.Has(rvfiUnderlineType) ? int(font.UnderlineType) + 1
                                                          : 1;
    } else {
        v.Underline = -1;
    }
    v.UnderlineColor = IfValid(properties, rvfiUnderlineColor, font.UnderlineColor);
    if (properties.Has(rvfiFontName)) {
        v.FontName = font.FontName;
    }
    v.Color = IfValid(properties, rvfiColor, font.Color);
    v.BackColor = IfValid(properties, rvfiBackColor, font.BackColor);
    if (properties.Has(rvfiSize)) {
        v.SizeText = FormatDialogNumber(font.Size, 2);
    }
    if (properties.Has(rvfiCharset)) {
        v.Charset = font.Charset;
    }
    if (properties.Has(rvfiCharSpacing)) {
        v.Spacing = RVUnitsToUnits(std::abs(font.CharSpacing), fStyleUnits, fFineUnits);
        v.SpacingDirection
            = font.CharSpacing < 0 ? TFontDirection::Condensed : TFontDirection::Expanded;
    }
    if (properties.Has(rvfiCharScale)) {
        v.CharScale = font.CharScale;
    }
    if (properties.Has(rvfiVShift)) {
        v.Shift = std::abs(font.VShift);
        v.ShiftDirection = font.VShift < 0   ? TShiftDirection::Down
                           : font.VShift > 0 ? TShiftDirection::Up
                                             : TShiftDirection::None;
    }
    if (properties.Has(rvfiSubSuperScriptType)) {
        v.Script = int(font.SubSuperScriptType);
    }
}

TRVFontProperties TFontDialogState::Read() const
{
    const TFontDialogValues &v = Values;
    TRVFontProperties result;
    TFontInfo &font = result.Font;
    auto readCheck = [&](const std::optional<bool> &value, TRVFontInfoProperty p, bool &to) {
        if (value) {
            to = *value;
            result.Set(p);
        }
    };
    readCheck(v.Bold, rvfiBold, font.Bold);
    readCheck(v.Italic, rvfiItalic, font.Italic);
    readCheck(v.Strike, rvfiStrikeout, font.StrikeOut);
    readCheck(v.Overline, rvfiOverline, font.Overline);
    readCheck(v.AllCaps, rvfiAllCaps, font.AllCaps);
    if (v.Underline >= 0) {
        result.Set(rvfiUnderline);
        font.Underline = v.Underline > 0;
        if (v.Underline > 0) {
            font.UnderlineType = TRVUnderlineType(v.Underline - 1);
            result.Set(rvfiUnderlineType);
        }
    }
    if (UnderlineColorEnabled() && v.UnderlineColor) {
        font.UnderlineColor = *v.UnderlineColor;
        result.Set(rvfiUnderlineColor);
    }
    if (!v.FontName.trimmed().isEmpty()) {
        font.FontName = v.FontName.trimmed();
        result.Set(rvfiFontName);
    }
    if (const std::optional<double> size = SizeOfText(v.SizeText)) {
        font.Size = *size;
        result.Set(rvfiSize);
    }
    if (v.Charset >= 0 && v.Charset != 1) {
        font.Charset = v.Charset;
        result.Set(rvfiCharset);
    }
    if (const std::optional<int> spacing = CharSpacing()) {
        font.CharSpacing = *spacing;
        result.Set(rvfiCharSpacing);
    }
    if (v.CharScale) {
        font.CharScale = *v.CharScale;
        result.Set(rvfiCharScale);
    }
    if (v.Shift) {
        font.VShift = v.ShiftDirection == TShiftDirection::Up ? *v.Shift : -*v.Shift;
        result.Set(rvfiVShift);
    }
    if (v.Color) {
        font.Color = *v.Color;
        result.Set(rvfiColor);
    }
    if (v.BackColor) {
        font.BackColor = *v.BackColor;
        result.Set(rvfiBackColor);
    }
    if (v.Script >= rvsssNormal && v.Script <= rvsssSuperScript) {
        font.SubSuperScriptType = TRVSubSuperScript(v.Script);
        result.Set(rvfiSubSuperScriptType);
    }
    return result;
}

// The character spacing in the style sheet's units, negative when condensed; nothing when
// the field is empty.
std::optional<int> TFontDialogState::CharSpacing() const
{
    if (!Values.Spacing) {
        return std::nullopt;
    }
    const int spacing = GetAsRVUnitsEx(*Values.Spacing, fFineUnits, fStyleUnits);
    return Values.SpacingDirection == TFontDirection::Condensed ? -spacing : spacing;
}

void TFontDialogState::SpacingEdited()
{
    if (!Values.Spacing) {
        Values.SpacingDirection = TFontDirection::None;
    } else if (Values.SpacingDirection == TFontDirection::None) {
        Values.SpacingDirection = TFontDirection::Expanded;
    }
}

void TFontDialogState::SpacingDirectionChosen()
{
    if (!Values.Spacing && Values.SpacingDirection != TFontDirection::None) {
        Values.Spacing = SpinSetupOf(fFineUnits).Increment;
    }
}

void TFontDialogState::ShiftEdited()
{
    if (!Values.Shift) {
        Values.ShiftDirection = TShiftDirection::None;
    } else if (Values.ShiftDirection == TShiftDirection::None) {
        Values.ShiftDirection = TShiftDirection::Down;
    }
}

void TFontDialogState::ShiftDirectionChosen()
{
    if (!Values.Shift && Values.ShiftDirection != TShiftDirection::None) {
        Values.Shift = 1;
    }
}

int TFontDialogState::SampleSize() const
{
    bool ok = false;
    const int size = Values.SizeText.trimmed().toInt(&ok);
    return std::clamp(ok ? size : kSampleDefaultSize, kSampleMinSize, kSampleMaxSize);
}

std::optional<double> TFontDialogState::SizeOfText(const QString &text)
{
    const std::optional<double> number = ParseDialogNumber(text);
    if (!number || !std::isfinite(*number)) {
        return std::nullopt;
    }
    return std::clamp(std::round(*number * 2) / 2, kMinSize, kMaxSize);
}
