#include "options/OptionsFrame.h"

namespace {

using F = TOptionsFiller;

constexpr std::array<TOptionsNode, kOptionsNodeCount> kNodes = {{
    {0, -1, "tvam_options_General", "General", "tabGeneral", 0, -1, F::General},
    {1, -1, "tvam_options_Embosser", "Embosser", "tabEmbosser", 1, -1, F::Embosser},
    {2, -1, "tvam_options_TranslationTables", "Translation tables", "tabTranslationTables", 2, -1,
     F::TranslationTables},
    {3, -1, "tvam_options_TactileGraphic", "Tactile graphic", "tabTactileGraphic", 3, -1,
     F::TactileGraphic},
    {4, -1, "tvam_options_Math", "Math", nullptr, -1, -1, F::None},
    {5, 4, "tvam_options_MathBraille", "Braille", "tabBraille", 4, 0, F::Math},
    {6, 4, "tvam_options_MathSpeech", "Speech", "tabSpeech", 4, 1, F::Math},
    {7, 4, "tvam_options_MathNavigation", "Navigation", "tabNavigation", 4, 2, F::Math},
    {8, -1, "tvam_options_Styles", "Styles", nullptr, -1, -1, F::None},
    {9, 8, "tvam_options_TextStyles", "Text styles", "tabTextStyles", 5, 0, F::Styles},
    {10, 8, "tvam_options_FontStyles", "Font styles", "tabFontStyles", 5, 1, F::Styles},
    {11, 8, "tvam_options_ListStyles", "List styles", "tabListStyles", 5, 2, F::Styles},
    {12, 8, "tvam_options_TOCStyles", "TOC styles", "tabTOC", 5, 3, F::Styles},
    {13, 8, "tvam_options_TableStyles", "Table styles", "tabTable", 5, 4, F::Styles},
    {14, -1, "tvam_options_MusicBraille", "Music Braille", nullptr, -1, -1, F::None},
    {15, 14, "tvam_options_MusicProfiles", "Profiles", "tabProfiles", 6, 0, F::Music},
    {16, 14, "tvam_options_MusicFormat", "Format", "tabFormat", 6, 1, F::Music},
    {17, 14, "tvam_options_MusicTranscription", "Transcription", "tabTranscription", 6, 2,
     F::Music},
    {18, 14, "tvam_options_MusicInstruments", "Instruments", "tabInstruments", 6, 3, F::Music},
    {19, 14, "tvam_options_MusicTextDirections", "Text directions", "tabTextDir", 6, 4, F::Music},
    {20, 14, "tvam_options_MusicSignsOrder", "Signs\\Lines order", "tabSymbolsOrder", 6, 5,
     F::Music},
    {21, 14, "tvam_options_MusicNavMode", "Navigation Mode", "tabNavMode", 6, 6, F::Music},
    {22, -1, "tvam_options_ThirdPartyApp", "Third-Party Apps", "tabThirdPartyApp", 7, -1,
     F::ThirdPartyApp},
}};

constexpr std::array<TOptionsFiller, kOptionsFillerCount> kWriteBackOrder
    = {F::General,        F::ThirdPartyApp, F::Embosser, F::TranslationTables,
       F::TactileGraphic, F::Math,          F::Styles,   F::Music};

} // namespace

const std::array<TOptionsNode, kOptionsNodeCount> &OptionsNodes()
{
    return kNodes;
}

const std::array<TOptionsFiller, kOptionsFillerCount> &OptionsWriteBackOrder()
{
    return kWriteBackOrder;
}

bool TOptionsVisits::Visit(TOptionsFiller filler)
{
    if (filler == F::None || fVisited[size_t(filler)]) {
        return false;
    }
    fVisited[size_t(filler)] = true;
    return true;
}

bool TOptionsVisits::Visited(TOptionsFiller filler) const
{
    return filler != F::None && fVisited[size_t(filler)];
}

QStringList PageLandmarks(const QString &page, const QString &tablePage)
{
    if (page == QLatin1String("tabTranslationTables")) {
        return {QStringLiteral("cboMainBrailleTable"), QStringLiteral("edtOnTag")};
    }
    if (page == QLatin1String("tabTOC")) {
        return {QStringLiteral("cboPlaceTOC"), QStringLiteral("spnTOCFirstIndent")};
    }
    if (page == QLatin1String("tabTable")) {
        QString second = QStringLiteral("edtHeaderLine");
        if (tablePage == QLatin1String("tabRowOnParagraph")) {
            second = QStringLiteral("cboRowStyle");
        } else if (tablePage == QLatin1String("tabCellOnParagraph")) {
            second = QStringLiteral("cboFirstCellStyle");
        }
        return {QStringLiteral("cboTableType"), second};
    }
    if (page == QLatin1String("tabFormat")) {
        return {QStringLiteral("cboFormatType"), QStringLiteral("chkPlaceOctaveSign"),
                QStringLiteral("chkListBreakToNew")};
    }
    if (page == QLatin1String("tabTranscription")) {
        return {QStringLiteral("chkListSymbols"),  QStringLiteral("chkApplyTieSign"),
                QStringLiteral("cboInAccordMode"), QStringLiteral("cboDepthStem"),
                QStringLiteral("chkListDoubling"), QStringLiteral("cboFullMeasure")};
    }
    if (page == QLatin1String("tabInstruments")) {
        return {QStringLiteral("cboOctaveShift"), QStringLiteral("chkTranslateAsLeftHand")};
    }
    if (page == QLatin1String("tabSymbolsOrder")) {
        return {QStringLiteral("lstSignOrder"), QStringLiteral("lstLineOrder")};
    }
    return {};
}

int NextLandmark(int count, int current, bool backward)
{
    if (count <= 0) {
        return -1;
    }
    if (backward) {
        return (current <= 0 || current >= count) ? count - 1 : current - 1;
    }
    return (current < 0 || current >= count - 1) ? 0 : current + 1;
}

bool DotNumberCharAccepted(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('6')) || c == QLatin1Char('-');
}

bool SpinCharAccepted(QChar c)
{
    return c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char('.');
}
