#include "options/OptionsTexts.h"

#include "settings/RVALocalize.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace {

using K = TOptionsTextKind;
constexpr char kHintProperty[] = "tvbHint";

QList<TOptionsText> BuildTexts()
{
    return {
        // Frame
        {"TfrmOptions", "tvam_options_Title", K::Caption, 0, "Options"},
        {"btnOK", "tvam_options_OK", K::Caption, 0, "OK"},
        {"btnCancel", "tvam_options_Cancel", K::Caption, 0, "Cancel"},
        {"tvwNavigation", "tvam_options_Pages", K::Caption, 0, "Options pages"},
        {"tvwNavigation", "tvam_options_NavigationH", K::Hint, 0,
         "Choose a page of options with the arrow keys; F6 moves between the tree and the page"},

        // General
        {"lblUILanguage", "tvam_options_UILanguage", K::Caption, 0, "User interface language"},
        {"lvwUILanguage", "tvam_options_UILanguageH", K::Hint, 0,
         "The language of menus, dialogs and messages; Ctrl+Delete deletes a language that is "
         "not in use"},
        {"btnMore", "tvam_options_More", K::Caption, 0, "More..."},
        {"btnMore", "tvam_options_MoreH", K::Hint, 0, "Downloads more user interface languages"},
        {"lblSixKeyMode", "tvam_options_SixKeyMode", K::Caption, 0, "Six-key typing"},
        {"cboSixKeyMode", "tvam_options_SixKeyModeH", K::Hint, 0,
         "The six keys that type Braille dots in Braille documents, or off"},
        {"cboSixKeyMode", "tvam_options_SixkeyOff", K::Item, 0, "Off"},
        {"lblDateTimeFormat", "tvam_options_DateTimeFormat", K::Caption, 0, "Date and time format"},
        {"edtDateTimeFormat", "tvam_options_DateTimeFormatH", K::Hint, 0,
         "How the insert date and time command writes the date and time"},
        {"lblHyphen", "tvam_options_Hyphen", K::Caption, 0, "Hyphen symbol"},
        {"edtHyphen", "tvam_options_HyphenH", K::Hint, 0,
         "The Braille hyphen as dot numbers, for example 36; type only 0 to 6 and a dash "
         "between cells"},
        {"lblHFBlankLines", "tvam_options_HFBlankLines", K::Caption, 0,
         "Blank lines after header and before footer"},
        {"spnHFBlankLines", "tvam_options_HFBlankLinesH", K::Hint, 0,
         "Blank lines between running headers or footers and the text of a Braille page, 0 to "
         "3"},
        {"chkIgnorePageBreaks", "tvam_options_IgnorePageBreaks", K::Caption, 0,
         "Ignore page breaks of the print document"},
        {"chkIgnorePageBreaks", "tvam_options_IgnorePageBreaksH", K::Hint, 0,
         "When checked, page breaks of the print document do not start a new Braille page"},
        {"chkReadObjectDetail", "tvam_options_ReadObjectDetail", K::Caption, 0,
         "Read object details"},
        {"chkReadObjectDetail", "tvam_options_ReadObjectDetailH", K::Hint, 0,
         "When checked, pictures, equations and tables are described in detail as the caret "
         "reaches them"},
        {"chkRemoveTopBlankLines", "tvam_options_RemoveTopBlankLines", K::Caption, 0,
         "Remove blank lines at the top of a page"},
        {"chkRemoveTopBlankLines", "tvam_options_RemoveTopBlankLinesH", K::Hint, 0,
         "When checked, blank lines that would start a Braille page are dropped"},
        {"grpTranslationBar", "tvam_options_TranslationBar", K::Caption, 0, "Translation bar"},
        {"chkShowChar", "tvam_options_ShowChar", K::Caption, 0, "Character"},
        {"chkShowChar", "tvam_options_ShowCharH", K::Hint, 0,
         "The translation bar shows the character at the caret; at least one part stays checked"},
        {"chkShowWord", "tvam_options_ShowWord", K::Caption, 0, "Word"},
        {"chkShowWord", "tvam_options_ShowWordH", K::Hint, 0,
         "The translation bar shows the word at the caret; at least one part stays checked"},
        {"chkShowLine", "tvam_options_ShowLine", K::Caption, 0, "Line"},
        {"chkShowLine", "tvam_options_ShowLineH", K::Hint, 0,
         "The translation bar shows the line at the caret; at least one part stays checked"},
        {"chkCheckSpelling", "tvam_options_CheckSpelling", K::Caption, 0,
         "Check spelling as you type"},
        {"chkCheckSpelling", "tvam_options_CheckSpellingH", K::Hint, 0,
         "When checked, misspelled words of print documents are marked while you type"},
        {"lblCheckUpdate", "tvam_options_CheckUpdate", K::Caption, 0, "Check for updates"},
        {"cboCheckUpdate", "tvam_options_CheckUpdateH", K::Hint, 0,
         "How often the program looks for a new version when it starts"},
        {"cboCheckUpdate", "tvam_options_AutoCheckNever", K::Item, 0, "Never"},
        {"cboCheckUpdate", "tvam_options_AutoCheckDay", K::Item, 1, "Every day"},
        {"cboCheckUpdate", "tvam_options_AutoCheckWeek", K::Item, 2, "Every week"},
        {"cboCheckUpdate", "tvam_options_AutoCheckMonth", K::Item, 3, "Every month"},

        // Embosser
        {"lblProfileName", "tvam_options_ProfileName", K::Caption, 0, "Embosser profile"},
        {"cboProfileName", "tvam_options_ProfileNameH", K::Hint, 0,
         "The embosser profile being edited; choosing another loads it"},
        {"edtPrinterProfileName", "tvam_options_NewProfileNameH", K::Hint, 0,
         "The name of the new profile; Save profile stores it"},
        {"lblEmbosserName", "tvam_options_EmbosserName", K::Caption, 0, "Embosser"},
        {"cboEmbosserName", "tvam_options_EmbosserNameH", K::Hint, 0,
         "The embosser model the profile drives"},
        {"lblDriverName", "tvam_options_DriverName", K::Caption, 0, "Printer"},
        {"cboDriverName", "tvam_options_DriverNameH", K::Hint, 0,
         "The printer queue the embosser is connected through"},
        {"lblPaperSize", "tvam_options_PaperSize", K::Caption, 0, "Paper size"},
        {"cboPaperSize", "tvam_options_PaperSizeH", K::Hint, 0,
         "The paper of the embosser; on New custom size, Enter defines a paper of your own"},
        {"lblPaperCPL", "tvam_options_CPL", K::Caption, 0, "Cells per line"},
        {"spnPaperCPL", "tvam_options_CPLH", K::Hint, 0,
         "Braille cells per line, up to what the paper takes"},
        {"lblPaperLPP", "tvam_options_LPP", K::Caption, 0, "Lines per page"},
        {"spnPaperLPP", "tvam_options_LPPH", K::Hint, 0,
         "Braille lines per page, up to what the paper takes"},
        {"btnSetAsDefault", "tvam_options_SetAsDefault", K::Caption, 0, "Make CPL/LPP default"},
        {"btnSetAsDefault", "tvam_options_SetAsDefaultH", K::Hint, 0,
         "Makes these cells and lines what this paper starts with"},
        {"lblPaperTopMargin", "tvam_options_PaperTopMargin", K::Caption, 0, "Top margin (lines)"},
        {"spnPaperTopMargin", "tvam_options_PaperTopMarginH", K::Hint, 0,
         "Blank lines at the top of each page, 0 to 10"},
        {"lblPaperLeftMargin", "tvam_options_PaperLeftMargin", K::Caption, 0,
         "Left margin (cells)"},
        {"spnPaperLeftMargin", "tvam_options_PaperLeftMarginH", K::Hint, 0,
         "Blank cells at the start of each line, 0 to 10"},
        {"chkPrintBothSide", "tvam_options_PrintBothSide", K::Caption, 0, "Print both sides"},
        {"chkPrintBothSide", "tvam_options_PrintBothSideH", K::Hint, 0,
         "Embosses on both sides of the paper, when the embosser can"},
        {"chkInkPrinting", "tvam_options_InkPrinting", K::Caption, 0, "Braille and text"},
        {"chkInkPrinting", "tvam_options_InkPrintingH", K::Hint, 0,
         "Prints the text in ink with the Braille, when the embosser can"},
        {"lblGraphicRes", "tvam_options_GraphicRes", K::Caption, 0, "Dot distance of graphics"},
        {"cboGraphicRes", "tvam_options_GraphicResH", K::Hint, 0,
         "The distance between the dots of tactile graphics, when the embosser can change it"},
        {"btnNewEmbosserProfile", "tvam_options_NewEmbProfile", K::Caption, 0, "New profile"},
        {"btnNewEmbosserProfile", "tvam_options_NewEmbProfileH", K::Hint, 0,
         "Starts a new profile with the values shown; press again to cancel"},
        {"btnSaveEmbosserProfile", "tvam_options_SaveEmbProfile", K::Caption, 0, "Save profile"},
        {"btnSaveEmbosserProfile", "tvam_options_SaveEmbProfileH", K::Hint, 0,
         "Stores the new profile under the name typed"},
        {"btnRemoveEmbosserProfile", "tvam_options_RemoveEmbProfile", K::Caption, 0,
         "Remove profile"},
        {"btnRemoveEmbosserProfile", "tvam_options_RemoveEmbProfileH", K::Hint, 0,
         "Removes the profile shown after asking; the last profile stays"},

        // Translation tables
        {"lblMainBrailleTable", "tvam_options_MainBrailleTable", K::Caption, 0,
         "Main Braille table"},
        {"cboMainBrailleTable", "tvam_options_MainBrailleTableH", K::Hint, 0,
         "The table documents are translated with unless a passage is marked with another"},
        {"lblLanguages", "tvam_options_Languages", K::Caption, 0, "Tables in the menu"},
        {"lvwTranslationTables", "tvam_options_LanguageStyleListH", K::Hint, 0,
         "Checked tables are offered in the translation table menu; the marks below belong to "
         "the selected table"},
        {"lblOnTag", "tvam_options_OnTag", K::Caption, 0, "Beginning symbol"},
        {"edtOnTag", "tvam_options_OnTagH", K::Hint, 0,
         "Dot numbers of the symbol before the passage, for example 46-3; only 0 to 6 and a "
         "dash"},
        {"lblOffTag", "tvam_options_OffTag", K::Caption, 0, "Ending symbol"},
        {"edtOffTag", "tvam_options_OffTagH", K::Hint, 0,
         "Dot numbers of the symbol after the passage; only 0 to 6 and a dash"},
        {"lblColor", "tvam_options_Color", K::Caption, 0, "Colour"},
        {"cboColor", "tvam_options_ColorH", K::Hint, 0,
         "The colour of text marked with the selected table"},
        {"lblBrailleOutput", "tvam_options_BrlOutput", K::Caption, 0, "Braille output"},
        {"cboBrailleOutput", "tvam_options_BrlOutputH", K::Hint, 0,
         "Whether Braille is written as ASCII Braille or as Unicode Braille"},
        {"lblAsciiEncoding", "tvam_options_AsciiEncoding", K::Caption, 0, "ASCII encoding"},
        {"cboAsciiEncoding", "tvam_options_AsciiEncodingH", K::Hint, 0,
         "The display table for ASCII Braille"},
        {"lblUnicodeEncoding", "tvam_options_UnicodeEncoding", K::Caption, 0, "Unicode encoding"},
        {"cboUnicodeEncoding", "tvam_options_UnicodeEncodingH", K::Hint, 0,
         "The display table for Unicode Braille"},
        {"lblAlwaysSaveAs", "tvam_options_AlwaysSaveAs", K::Caption, 0, "Always save as"},
        {"cboAlwaysSaveAs", "tvam_options_AlwaysSaveAsH", K::Hint, 0,
         "The Braille form Braille files are saved in"},

        // Tactile graphic
        {"chkKeepOrgPic", "tvam_options_KeepOrgPic", K::Caption, 0, "Keep the original picture"},
        {"chkKeepOrgPic", "tvam_options_KeepOrgPicH", K::Hint, 0,
         "Keeps the print picture in the document beside its tactile graphic"},
        {"chkConvertAllImages", "tvam_options_ConvertAllImages", K::Caption, 0,
         "Convert all pictures to tactile graphics"},
        {"chkConvertAllImages", "tvam_options_ConvertAllImagesH", K::Hint, 0,
         "When checked, every picture becomes a tactile graphic in the Braille document"},
        {"chkConvertAltText", "tvam_options_ConvertAltText", K::Caption, 0,
         "Translate the alternative text"},
        {"chkConvertAltText", "tvam_options_ConvertAltTextH", K::Hint, 0,
         "Writes the alternative text of each picture in Braille"},
        {"chkUseImageRes", "tvam_options_UseImageRes", K::Caption, 0,
         "Use the picture's resolution"},
        {"chkUseImageRes", "tvam_options_UseImageResH", K::Hint, 0,
         "Sizes tactile graphics from the resolution of the picture"},

        // Math, Braille
        {"lblBrailleCode", "tvam_options_BrailleCode", K::Caption, 0, "Braille code"},
        {"cboBrailleCode", "tvam_options_BrailleCodeH", K::Hint, 0,
         "The Braille code equations are written in"},
        {"chkUseDropNumber", "tvam_options_UseDropNumber", K::Caption, 0, "Use drop numbers"},
        {"chkUseDropNumber", "tvam_options_UseDropNumberH", K::Hint, 0,
         "Writes fractions with lowered numbers; only in the Vietnamese code"},
        {"lblBrailleHighlight", "tvam_options_BrailleHighlight", K::Caption, 0,
         "Highlight in Braille navigation"},
        {"cboBrailleHighlight", "tvam_options_BrailleHighlightH", K::Hint, 0,
         "How the part of the equation you are on is marked on the Braille display"},
        {"cboBrailleHighlight", "tvam_options_Off", K::Item, 0, "Off"},
        {"cboBrailleHighlight", "tvam_options_FirstChar", K::Item, 1, "First character"},
        {"cboBrailleHighlight", "tvam_options_EndPoints", K::Item, 2, "End points"},
        {"cboBrailleHighlight", "tvam_options_All", K::Item, 3, "All"},

        // Math, Speech
        {"lblSpeechFor", "tvam_options_SpeechFor", K::Caption, 0, "Speech for"},
        {"cboSpeechFor", "tvam_options_SpeechForH", K::Hint, 0, "Who equations are spoken for"},
        {"cboSpeechFor", "tvam_options_LearningDisability", K::Item, 0, "Learning disability"},
        {"cboSpeechFor", "tvam_options_LowVision", K::Item, 1, "Low vision"},
        {"cboSpeechFor", "tvam_options_Blindness", K::Item, 2, "Blindness"},
        {"lblSpeechLanguage", "tvam_options_SpeechLanguage", K::Caption, 0, "Speech language"},
        {"cboSpeechLanguage", "tvam_options_SpeechLanguageH", K::Hint, 0,
         "The language equations are spoken in"},
        {"lblSpeechStyle", "tvam_options_SpeechStyle", K::Caption, 0, "Speech style"},
        {"cboSpeechStyle", "tvam_options_SpeechStyleH", K::Hint, 0,
         "The rules equations are spoken by"},
        {"cboSpeechStyle", "tvam_options_ClearSpeak", K::Item, 0, "ClearSpeak"},
        {"cboSpeechStyle", "tvam_options_SimpleSpeak", K::Item, 1, "SimpleSpeak"},
        {"lblSpeechVerbosity", "tvam_options_SpeechVerbosity", K::Caption, 0, "Verbosity"},
        {"cboSpeechVerbosity", "tvam_options_SpeechVerbosityH", K::Hint, 0,
         "How much is said about an equation"},
        {"cboSpeechVerbosity", "tvam_options_Terse", K::Item, 0, "Terse"},
        {"cboSpeechVerbosity", "tvam_options_Medium", K::Item, 1, "Medium"},
        {"cboSpeechVerbosity", "tvam_options_Verbose", K::Item, 2, "Verbose"},
        {"lblSpeechRate", "tvam_options_SpeechRate", K::Caption, 0, "Speech rate"},
        {"spnSpeechRate", "tvam_options_SpeechRateH", K::Hint, 0,
         "How fast equations are spoken, 0 to 100"},
        {"lblPauseFactor", "tvam_options_PauseFactor", K::Caption, 0, "Pause factor"},
        {"spnPauseFactor", "tvam_options_PauseFactorH", K::Hint, 0,
         "How long the pauses inside an equation are, 0 to 100"},
        {"lblSubjectArea", "tvam_options_SubjectArea", K::Caption, 0, "Subject area"},
        {"cboSubjectArea", "tvam_options_SubjectAreaH", K::Hint, 0,
         "The subject whose reading conventions are used"},
        {"cboSubjectArea", "tvam_options_General", K::Item, 0, "General"},
        {"lblSpeechChemistry", "tvam_options_SpeechChemistry", K::Caption, 0, "Chemistry"},
        {"cboSpeechChemistry", "tvam_options_SpeechChemistryH", K::Hint, 0,
         "How chemical formulas are spoken"},
        {"cboSpeechChemistry", "tvam_options_SpellOut", K::Item, 0, "Spell out"},
        {"cboSpeechChemistry", "tvam_options_AsCompound", K::Item, 1, "As compound"},
        {"chkSpeechSound", "tvam_options_SpeechSound", K::Caption, 0, "Speech sounds"},
        {"chkSpeechSound", "tvam_options_SpeechSoundH", K::Hint, 0,
         "Plays sounds at the start and end of an equation"},

        // Math, Navigation
        {"lblNavMode", "tvam_options_NavMode", K::Caption, 0, "Navigation mode"},
        {"cboNavMode", "tvam_options_NavModeH", K::Hint, 0,
         "How the arrow keys move inside an equation"},
        {"cboNavMode", "tvam_options_Enhanced", K::Item, 0, "Enhanced"},
        {"cboNavMode", "tvam_options_Simple", K::Item, 1, "Simple"},
        {"cboNavMode", "tvam_options_Character", K::Item, 2, "Character"},
        {"chkResetNavMode", "tvam_options_ResetNavMode", K::Caption, 0,
         "Reset the navigation mode"},
        {"chkResetNavMode", "tvam_options_ResetNavModeH", K::Hint, 0,
         "Starts every equation in the navigation mode above"},
        {"lblNavSpeech", "tvam_options_NavSpeech", K::Caption, 0, "Navigation speech"},
        {"cboNavSpeech", "tvam_options_NavSpeechH", K::Hint, 0,
         "Whether moving speaks a part or describes it"},
        {"cboNavSpeech", "tvam_options_Speak", K::Item, 0, "Speak"},
        {"cboNavSpeech", "tvam_options_Describe", K::Item, 1, "Describe"},
        {"chkResetNavSpeech", "tvam_options_ResetNavSpeech", K::Caption, 0,
         "Reset the navigation speech"},
        {"chkResetNavSpeech", "tvam_options_ResetNavSpeechH", K::Hint, 0,
         "Starts every equation with the navigation speech above"},
        {"lblNavVerbosity", "tvam_options_NavVerbosity", K::Caption, 0, "Navigation verbosity"},
        {"cboNavVerbosity", "tvam_options_NavVerbosityH", K::Hint, 0,
         "How much is said while moving inside an equation"},
        {"cboNavVerbosity", "tvam_options_Terse", K::Item, 0, "Terse"},
        {"cboNavVerbosity", "tvam_options_Medium", K::Item, 1, "Medium"},
        {"cboNavVerbosity", "tvam_options_Verbose", K::Item, 2, "Verbose"},
        {"chkAutoZoomOut", "tvam_options_AutoZoomOut", K::Caption, 0, "Zoom out automatically"},
        {"chkAutoZoomOut", "tvam_options_AutoZoomOutH", K::Hint, 0,
         "Moves to the enclosing part when the end of a part is reached"},

        // External programs
        {"btnMuseScore", "tvam_options_Browse", K::Caption, 0, "Browse..."},
        {"btnPanDoc", "tvam_options_Browse", K::Caption, 0, "Browse..."},
        {"edtMuseScorePath", "tvam_options_MuseScorePathH", K::Hint, 0,
         "The program that converts scores to MusicXML; empty uses the one found on the system"},
        {"btnMuseScore", "tvam_options_MuseScorePathH", K::Hint, 0,
         "The program that converts scores to MusicXML; empty uses the one found on the system"},
        {"edtPanDocPath", "tvam_options_PanDocPathH", K::Hint, 0,
         "The program that converts EPUB documents"},
        {"btnPanDoc", "tvam_options_PanDocPathH", K::Hint, 0,
         "The program that converts EPUB documents"},
        {"btnDownloadPanDoc", "tvam_options_DownloadPanDoc", K::Caption, 0, "Download App..."},
        {"btnDownloadPanDoc", "tvam_options_DownloadPanDocH", K::Hint, 0,
         "Downloads the document converter"},
        {"lblOCRLangs", "tvam_options_OCRLangs", K::Caption, 0, "OCR languages"},
        {"lvwOCRLangs", "tvam_options_OCRLangsH", K::Hint, 0,
         "The languages text recognition reads; at least one stays checked"},
        {"btnDownloadOCRLangs", "tvam_options_DownloadOCRLangs", K::Caption, 0,
         "More Languages..."},
        {"btnDownloadOCRLangs", "tvam_options_DownloadOCRLangsH", K::Hint, 0,
         "Downloads more OCR languages"},
        {"btnDeleteOCRLang", "tvam_options_DeleteOCRLang", K::Caption, 0, "Delete Language"},
        {"btnDeleteOCRLang", "tvam_options_DeleteOCRLangH", K::Hint, 0,
         "Deletes the selected OCR language from this computer"},
        {"lblHunSpell", "tvam_options_HunSpell", K::Caption, 0, "Spelling dictionaries"},
        {"lvwHunSpell", "tvam_options_HunSpellH", K::Hint, 0,
         "The dictionaries spell checking uses; at least one stays checked"},
        {"btnMoreDict", "tvam_options_MoreDict", K::Caption, 0, "More Dictionary..."},
        {"btnMoreDict", "tvam_options_MoreDictH", K::Hint, 0,
         "Downloads more spelling dictionaries"},
    };
}

QWidget *FindControl(QWidget *form, const char *name)
{
    if (form->objectName() == QLatin1String(name)) {
        return form;
    }
    return form->findChild<QWidget *>(QLatin1String(name));
}

QString AccessibleLabel(const QString &caption)
{
    QString text = StripAccelerator(caption).trimmed();
    if (text.endsWith(QLatin1Char(':'))) {
        text.chop(1);
    }
    return text;
}

} // namespace

const QList<TOptionsText> &OptionsTexts()
{
    static const QList<TOptionsText> texts = BuildTexts();
    return texts;
}

void LocalizeOptions(QWidget *form)
{
    for (const TOptionsText &entry : OptionsTexts()) {
        QWidget *control = FindControl(form, entry.Control);
        if (!control) {
            continue;
        }
        const QString text
            = GetLocalizedText(QLatin1String(entry.Key), QString::fromUtf8(entry.English));
        switch (entry.Kind) {
        case K::Caption:
            if (control == form) {
                form->setWindowTitle(text);
            } else if (auto *label = qobject_cast<QLabel *>(control)) {
                label->setText(text);
            } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
                button->setText(text);
            } else if (auto *group = qobject_cast<QGroupBox *>(control)) {
                group->setTitle(text);
            } else {
                control->setAccessibleName(text); // a control without a text of its own
            }
            break;
        case K::Hint:
            control->setProperty(kHintProperty, text);
            control->setAccessibleDescription(text);
            break;
        case K::Item:
            if (auto *combo = qobject_cast<QComboBox *>(control)) {
                while (combo->count() <= entry.Index) {
                    combo->addItem(QString());
                }
                combo->setItemText(entry.Index, text);
            }
            break;
        }
    }
    const QList<QLabel *> labels = form->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (QWidget *buddy = label->buddy()) {
            buddy->setAccessibleName(AccessibleLabel(label->text()));
        }
    }
    const QList<QGroupBox *> groups = form->findChildren<QGroupBox *>();
    for (QGroupBox *group : groups) {
        group->setAccessibleName(AccessibleLabel(group->title()));
    }
}

QString OptionsHint(const QWidget *control)
{
    return control ? control->property(kHintProperty).toString() : QString();
}
