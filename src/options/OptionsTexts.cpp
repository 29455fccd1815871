/*
 * Gives the options form its visible texts, its hints and the names and descriptions that
 * assistive technology reads. The texts are rows of data, each tying a control's object name to a
 * translation key and an English text. LocalizeOptions walks the rows, finds each control under
 * the form, and applies the text according to the row's kind and the control's class. A second
 * pass then names fields and groups from the captions just set. Hints are also kept as a property
 * on the control itself, from where OptionsHint reads them back, so LocalizeOptions has to run
 * before hints can be asked for.
 */
#include "options/OptionsTexts.h"

#include "settings/RVALocalize.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QVariant>
#include <QWidget>

namespace {

using K = TOptionsTextKind;
// LocalizeOptions writes the hint under this name and OptionsHint reads it, so both must go
// through this constant. It is a dynamic property: Qt creates it on the widget at the first
// setProperty, and no widget class has to declare it.
constexpr char kHintProperty[] = "tvbHint";

// Builds the rows in the order control name, translation key, kind, item index, English text. A
// setting often takes several rows: the caption sits on its label ("lblPaperSize"), the hint on
// the field beside it ("cboPaperSize"), and fixed list entries add one Item row each. The index
// matters for Item rows and is 0 in the Caption and Hint rows. Control names must match the object
// names on the form exactly, since a name that is not found is passed over without a message.
QList<TOptionsText> BuildTexts()
{
    // Item indexes are list positions that the page models rely on. For "cboTabLeader" 0, 1 and 2
    // are none, dots and solid, as in TStylesPageModel::TabLeader, and the four entries of
    // "cboBrailleHighlight" match the upper limit 3 in TMathPageModel::Load. Renumbering an entry
    // here would change the meaning of stored values. Several controls may share one key, as
    // "tvam_options_OnTag" does; keep the English text the same in all its rows, because one
    // translation serves them all.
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
        {"edtPrinterProfileName", "tvam_options_NewProfileName", K::Caption, 0, "New profile name"},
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

        // Styles, text styles
        {"lblHeadings", "tvam_options_Headings", K::Caption, 0, "Headings"},
        {"lstHeadings", "tvam_options_TextStyleListH", K::Hint, 0,
         "The paragraph styles; the values beside belong to the selected one"},
        {"lblFirstIndent", "tvam_options_Indent", K::Caption, 0, "First line indent"},
        {"spnFirstIndent", "tvam_options_IndentH", K::Hint, 0,
         "Cells the first line starts in from the margin"},
        {"lblListIndent", "tvam_options_ListIndent", K::Caption, 0, "List indent"},
        {"spnListIndent", "tvam_options_ListIndentH", K::Hint, 0,
         "Cells the lines of a list start in from the margin"},
        {"lblLeftMargin", "tvam_options_LeftIndent", K::Caption, 0, "Left indent"},
        {"spnLeftMargin", "tvam_options_LeftIndentH", K::Hint, 0,
         "Cells the following lines start in from the margin"},
        {"lblRightMargin", "tvam_options_RightIndent", K::Caption, 0, "Right indent"},
        {"spnRightMargin", "tvam_options_RightIndentH", K::Hint, 0,
         "Cells kept free at the end of each line"},
        {"lblSpaceBefore", "tvam_options_SpaceBefore", K::Caption, 0, "Blank lines before"},
        {"spnSpaceBefore", "tvam_options_SpaceBeforeH", K::Hint, 0,
         "Blank lines before the paragraph, 0 to 3"},
        {"lblSpaceAfter", "tvam_options_SpaceAfter", K::Caption, 0, "Blank lines after"},
        {"spnSpaceAfter", "tvam_options_SpaceAfterH", K::Hint, 0,
         "Blank lines after the paragraph, 0 to 3"},
        {"lblOnTextTag", "tvam_options_OnTag", K::Caption, 0, "Beginning symbol"},
        {"edtOnTextTag", "tvam_options_OnTagH", K::Hint, 0,
         "Dot numbers of the symbol before the passage, for example 46-3; only 0 to 6 and a "
         "dash"},
        {"lblOffTextTag", "tvam_options_OffTag", K::Caption, 0, "Ending symbol"},
        {"edtOffTextTag", "tvam_options_OffTagH", K::Hint, 0,
         "Dot numbers of the symbol after the passage; only 0 to 6 and a dash"},

        // Styles, font styles
        {"lblFontStyle", "tvam_options_FontStyle", K::Caption, 0, "Font style"},
        {"cboFontStyle", "tvam_options_FontStyleListH", K::Hint, 0,
         "The font attribute whose Braille symbols are shown below"},
        {"cboFontStyle", "tvam_options_Bold", K::Item, 0, "Bold"},
        {"cboFontStyle", "tvam_options_Italic", K::Item, 1, "Italic"},
        {"cboFontStyle", "tvam_options_Underline", K::Item, 2, "Underline"},
        {"lblOnOff", "tvam_options_ShowSymbol", K::Caption, 0, "Show symbols"},
        {"cboShowTags", "tvam_options_ShowSymbolH", K::Hint, 0,
         "Where the symbols of this font style are written"},
        {"cboShowTags", "tvam_options_ShowTag0", K::Item, 0, "Never"},
        {"cboShowTags", "tvam_options_ShowTag1", K::Item, 1, "In normal text"},
        {"cboShowTags", "tvam_options_ShowTag2", K::Item, 2, "In normal text and headings"},
        {"lblLetter", "tvam_options_Letter", K::Caption, 0, "Letter symbol"},
        {"edtLetter", "tvam_options_LetterH", K::Hint, 0,
         "Dot numbers of the symbol for one letter"},
        {"lblWord", "tvam_options_Word", K::Caption, 0, "Word symbol"},
        {"edtWord", "tvam_options_WordH", K::Hint, 0, "Dot numbers of the symbol for one word"},
        {"lblPhrase", "tvam_options_Phrase", K::Caption, 0, "Phrase symbol"},
        {"edtPhrase", "tvam_options_PhraseH", K::Hint, 0,
         "Dot numbers of the symbol that opens a passage of several words"},
        {"lblEnd", "tvam_options_OffTag", K::Caption, 0, "Ending symbol"},
        {"edtEnd", "tvam_options_OffTagH", K::Hint, 0,
         "Dot numbers of the symbol after the passage; only 0 to 6 and a dash"},

        // Styles, list styles
        {"lblListType", "tvam_options_ListType", K::Caption, 0, "List type"},
        {"cboListType", "tvam_options_ListTypeH", K::Hint, 0,
         "Bulleted or numbered lists, whose layout is shown below"},
        {"cboListType", "tvam_options_Bullet", K::Item, 0, "Bullets"},
        {"cboListType", "tvam_options_Numbering", K::Item, 1, "Numbering"},
        {"lblListStyle", "tvam_options_ListStyle", K::Caption, 0, "List style"},
        {"cboListStyle", "tvam_options_ListStyleH", K::Hint, 0,
         "The standard list layout, or a custom one set level by level"},
        {"cboListStyle", "tvam_options_Custom", K::Item, 1, "Custom"},
        {"chkInsBlankLineBefore", "tvam_options_BlankBefore", K::Caption, 0,
         "Blank line before the list"},
        {"chkInsBlankLineBefore", "tvam_options_BlankBeforeH", K::Hint, 0,
         "Puts a blank line before lists of this type"},
        {"chkInsBlankLineAfter", "tvam_options_BlankAfter", K::Caption, 0,
         "Blank line after the list"},
        {"chkInsBlankLineAfter", "tvam_options_BlankAfterH", K::Hint, 0,
         "Puts a blank line after lists of this type"},
        {"chkListKeepWithNext", "tvam_options_KeepWithNext", K::Caption, 0,
         "Keep with the next line"},
        {"chkListKeepWithNext", "tvam_options_KeepWithNextH", K::Hint, 0,
         "Keeps the lines together on one page"},
        {"grpCustomListStyle", "tvam_options_CustomListStyle", K::Caption, 0, "Custom list style"},
        {"lblListLevel", "tvam_options_ListLevel", K::Caption, 0, "List level"},
        {"cboListLevel", "tvam_options_ListLevelH", K::Hint, 0,
         "The level of the list whose layout is shown below"},
        {"lblListFirstIndent", "tvam_options_Indent", K::Caption, 0, "First line indent"},
        {"spnListFirstIndent", "tvam_options_IndentH", K::Hint, 0,
         "Cells the first line starts in from the margin"},
        {"lblListLeftIndent", "tvam_options_LeftIndent", K::Caption, 0, "Left indent"},
        {"spnListLeftIndent", "tvam_options_LeftIndentH", K::Hint, 0,
         "Cells the following lines start in from the margin"},
        {"lblListRightIndent", "tvam_options_RightIndent", K::Caption, 0, "Right indent"},
        {"spnListRightIndent", "tvam_options_RightIndentH", K::Hint, 0,
         "Cells kept free at the end of each line"},
        {"lblListBeginSymbol", "tvam_options_OnTag", K::Caption, 0, "Beginning symbol"},
        {"edtListBeginSymbol", "tvam_options_OnTagH", K::Hint, 0,
         "Dot numbers of the symbol before the passage, for example 46-3; only 0 to 6 and a "
         "dash"},
        {"lblListEndSymbol", "tvam_options_OffTag", K::Caption, 0, "Ending symbol"},
        {"edtListEndSymbol", "tvam_options_OffTagH", K::Hint, 0,
         "Dot numbers of the symbol after the passage; only 0 to 6 and a dash"},

        // Styles, table of contents
        {"grpPrintToc", "tvam_options_PrintToc", K::Caption, 0, "Print table of contents"},
        {"lblPlaceTOC", "tvam_options_PlaceTOC", K::Caption, 0, "Place"},
        {"cboPlaceTOC", "tvam_options_PlaceTOCH", K::Hint, 0,
         "Where a new table of contents is put"},
        {"cboPlaceTOC", "tvam_options_PlaceTop", K::Item, 0, "Top of the document"},
        {"cboPlaceTOC", "tvam_options_PlaceBottom", K::Item, 1, "Bottom of the document"},
        {"cboPlaceTOC", "tvam_options_PlaceCurrent", K::Item, 2, "At the caret"},
        {"lblLevels", "tvam_options_Levels", K::Caption, 0, "Heading levels"},
        {"spnLevels", "tvam_options_LevelsH", K::Hint, 0,
         "How many heading levels the table of contents lists, 1 to 10"},
        {"chkShowPageNumbers", "tvam_options_ShowPageNumbers", K::Caption, 0, "Show page numbers"},
        {"chkShowPageNumbers", "tvam_options_ShowPageNumbersH", K::Hint, 0,
         "Lists the page number of each heading"},
        {"lblTabLeader", "tvam_options_TabLeaders", K::Caption, 0, "Tab leader"},
        {"cboTabLeader", "tvam_options_TabLeadersH", K::Hint, 0,
         "What fills the space between a heading and its page number"},
        {"cboTabLeader", "tvam_options_None", K::Item, 0, "None"},
        {"cboTabLeader", "tvam_options_Dots", K::Item, 1, "Dots"},
        {"cboTabLeader", "tvam_options_Solid", K::Item, 2, "Solid line"},
        {"grpBrailleToc", "tvam_options_BrailleToc", K::Caption, 0, "Braille table of contents"},
        {"lblTOCFirstIndent", "tvam_options_Indent", K::Caption, 0, "First line indent"},
        {"spnTOCFirstIndent", "tvam_options_IndentH", K::Hint, 0,
         "Cells the first line starts in from the margin"},
        {"lblTOCListIndent", "tvam_options_ListIndent", K::Caption, 0, "List indent"},
        {"spnTOCListIndent", "tvam_options_ListIndentH", K::Hint, 0,
         "Cells the lines of a list start in from the margin"},
        {"lblTOCLeftIndent", "tvam_options_LeftIndent", K::Caption, 0, "Left indent"},
        {"spnTOCLeftIndent", "tvam_options_LeftIndentH", K::Hint, 0,
         "Cells the following lines start in from the margin"},
        {"lblTOCRightIndent", "tvam_options_RightIndent", K::Caption, 0, "Right indent"},
        {"spnTOCRightIndent", "tvam_options_RightIndentH", K::Hint, 0,
         "Cells kept free at the end of each line"},
        {"lblCenterText", "tvam_options_CenterText", K::Caption, 0, "Title"},
        {"edtCenterText", "tvam_options_CenterTextH", K::Hint, 0,
         "The centred title of the table of contents"},
        {"lblLeftText", "tvam_options_LeftText", K::Caption, 0, "Left subtitle"},
        {"edtLeftText", "tvam_options_LeftTextH", K::Hint, 0,
         "The text at the left above the entries"},
        {"lblRightText", "tvam_options_RightText", K::Caption, 0, "Right subtitle"},
        {"edtRightText", "tvam_options_RightTextH", K::Hint, 0,
         "The text at the right above the page numbers"},
        {"lblGuideDot", "tvam_options_GuideDot", K::Caption, 0, "Guide dot"},
        {"edtGuideDot", "tvam_options_GuideDotH", K::Hint, 0,
         "Dot numbers of the cell that leads to the page number"},
        {"lblPrintPrefix", "tvam_options_PrintPrefix", K::Caption, 0, "Print page prefix"},
        {"edtPrintPrefix", "tvam_options_PrintPrefixH", K::Hint, 0,
         "Dot numbers of the symbol before a print page number"},
        {"lblBraillePrefix", "tvam_options_BraillePrefix", K::Caption, 0, "Braille page prefix"},
        {"edtBraillePrefix", "tvam_options_BraillePrefixH", K::Hint, 0,
         "Dot numbers of the symbol before a Braille page number"},
        {"chkPrintPageNumber", "tvam_options_AddPrintPageNumber", K::Caption, 0,
         "Add the print page number"},
        {"chkPrintPageNumber", "tvam_options_AddPrintPageNumberH", K::Hint, 0,
         "Writes the print page number beside the Braille page number"},

        // Styles, tables
        {"lblTableType", "tvam_options_TableType", K::Caption, 0, "Table layout"},
        {"cboTableType", "tvam_options_TableTypeH", K::Hint, 0,
         "How tables without a layout of their own are written in Braille"},
        {"cboTableType", "tvam_options_RowOnParagraph", K::Item, 0, "Each row a paragraph"},
        {"cboTableType", "tvam_options_CellOnParagraph", K::Item, 1, "Each cell a paragraph"},
        {"cboTableType", "tvam_options_AsPrintTable", K::Item, 2, "As a print table"},
        {"lblTopLine", "tvam_options_TopLine", K::Caption, 0, "Top line"},
        {"edtTopLine", "tvam_options_TopLineH", K::Hint, 0,
         "Dot numbers of the cell that draws the line above a table"},
        {"lblMidLine", "tvam_options_MidLine", K::Caption, 0, "Middle line"},
        {"edtMidLine", "tvam_options_MidLineH", K::Hint, 0,
         "Dot numbers of the cell that draws the line between rows"},
        {"lblBottomLine", "tvam_options_BottomLine", K::Caption, 0, "Bottom line"},
        {"edtBottomLine", "tvam_options_BottomLineH", K::Hint, 0,
         "Dot numbers of the cell that draws the line below a table"},
        {"lblBlankCellDot", "tvam_options_BlankCellDot", K::Caption, 0, "Empty cell"},
        {"edtBlankCellDot", "tvam_options_BlankCellDotH", K::Hint, 0,
         "Dot numbers of the symbol written for an empty table cell"},
        {"chkKeepWithNext", "tvam_options_KeepWithNext", K::Caption, 0, "Keep with the next line"},
        {"chkKeepWithNext", "tvam_options_KeepWithNextH", K::Hint, 0,
         "Keeps the lines together on one page"},
        {"grpRowList", "tvam_options_RowOnParagraph", K::Caption, 0, "Each row a paragraph"},
        {"lblRowStyle", "tvam_options_RowStyle", K::Caption, 0, "Row style"},
        {"cboRowStyle", "tvam_options_RowStyleH", K::Hint, 0, "The paragraph style of each row"},
        {"lblFirstCellDot", "tvam_options_FirstCellDot", K::Caption, 0, "After the first cell"},
        {"edtFirstCellDot", "tvam_options_FirstCellDotH", K::Hint, 0,
         "Dot numbers of the symbol after the first cell of a row"},
        {"lblSecondCellDot", "tvam_options_SecondCellDot", K::Caption, 0, "Between cells"},
        {"edtSecondCellDot", "tvam_options_SecondCellDotH", K::Hint, 0,
         "Dot numbers of the symbol between the following cells"},
        {"lblColumnSpaces", "tvam_options_ColumnSpaces", K::Caption, 0, "Column spaces"},
        {"spnColumnSpaces", "tvam_options_ColumnSpacesH", K::Hint, 0,
         "Blank cells between columns"},
        {"grpCellList", "tvam_options_CellOnParagraph", K::Caption, 0, "Each cell a paragraph"},
        {"lblFirstCellStyle", "tvam_options_FirstCellStyle", K::Caption, 0, "First cell style"},
        {"cboFirstCellStyle", "tvam_options_FirstCellStyleH", K::Hint, 0,
         "The paragraph style of the first cell of a row"},
        {"lblSecondCellStyle", "tvam_options_SecondCellStyle", K::Caption, 0, "Other cells style"},
        {"cboSecondCellStyle", "tvam_options_SecondCellStyleH", K::Hint, 0,
         "The paragraph style of the other cells"},
        {"chkUseSecondStyle", "tvam_options_UseSecondStyle", K::Caption, 0,
         "Use the other cells style"},
        {"chkUseSecondStyle", "tvam_options_UseSecondStyleH", K::Hint, 0,
         "Gives the cells after the first their own style"},
        {"chkHeaderRow", "tvam_options_HeaderRow", K::Caption, 0, "First row is a header"},
        {"chkHeaderRow", "tvam_options_HeaderRowH", K::Hint, 0,
         "Writes the first row of a table as its header"},
        {"lblHeaderRowDot", "tvam_options_HeaderRowDot", K::Caption, 0, "Header symbol"},
        {"edtHeaderRowDot", "tvam_options_HeaderRowDotH", K::Hint, 0,
         "Dot numbers of the symbol after a header cell"},
        {"grpPrintTable", "tvam_options_AsPrintTable", K::Caption, 0, "As a print table"},
        {"chkRowAsHeader", "tvam_options_HeaderRow", K::Caption, 0, "First row is a header"},
        {"chkRowAsHeader", "tvam_options_HeaderRowH", K::Hint, 0,
         "Writes the first row of a table as its header"},
        {"lblHeaderLine", "tvam_options_HeaderLine", K::Caption, 0, "Header line"},
        {"edtHeaderLine", "tvam_options_HeaderLineH", K::Hint, 0,
         "Dot numbers of the two cells that draw the line under the header"},
        {"lblColGuideDot", "tvam_options_ColGuideDot", K::Caption, 0, "Guide dot"},
        {"edtColGuideDot", "tvam_options_ColGuideDotH", K::Hint, 0,
         "Dot numbers of the cell that leads from one column to the next"},
        {"lblColSpaces", "tvam_options_ColumnSpaces", K::Caption, 0, "Column spaces"},
        {"spnColSpaces", "tvam_options_ColumnSpacesH", K::Hint, 0, "Blank cells between columns"},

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

// Looks a control up by object name, the form itself included, and returns null when there is
// none. The form must not be null.
QWidget *FindControl(QWidget *form, const char *name)
{
    // findChild searches the descendants and leaves out the object it is called on. Without this
    // test the row "TfrmOptions" would find nothing and the window would get no title from the
    // table.
    if (form->objectName() == QLatin1String(name)) {
        return form;
    }
    // The search goes through nested pages and groups too, so a row does not need to say where its
    // control sits. If two widgets shared an object name, just one of them would be found, so
    // names have to be unique across the pages of the form.
    return form->findChild<QWidget *>(QLatin1String(name));
}

// Turns a visible caption into a name fit for being read aloud: the accelerator mark, the outer
// spaces and one closing colon go. A caption "Paper size: " becomes "Paper size", and an empty
// caption stays empty.
QString AccessibleLabel(const QString &caption)
{
    // The trimming has to come before the colon test, because with a trailing space the text would
    // not end in a colon and the colon would stay.
    QString text = StripAccelerator(caption).trimmed();
    // Translations may end a label with a colon even where the English text has none, so the check
    // is made on the text shown and not on the table.
    if (text.endsWith(QLatin1Char(':'))) {
        // Removes a single character, so of two closing colons one would remain, as would a space
        // standing before the colon.
        text.chop(1);
    }
    return text;
}

} // namespace

// Returns the rows of this table followed by those of MusicOptionsTexts. The reference stays valid
// after the call, so callers can loop over it without copying the list.
const QList<TOptionsText> &OptionsTexts()
{
    // The list is built at the first call and kept from then on; C++ guarantees that this happens
    // once even if threads race for it. It holds keys and English texts, not translations, so
    // keeping it does not tie the form to one language. The music rows come last, and since rows
    // are applied in order, a music row for the same control and kind would replace the text set
    // by an earlier one.
    static const QList<TOptionsText> texts = BuildTexts() + MusicOptionsTexts();
    return texts;
}

// Applies the table to the form and then derives accessible names from the captions. It can be
// called again, for instance after the language has changed: texts are replaced, and list entries
// are added only up to the position needed, so none are doubled. The form and its controls must
// exist before the call, because controls created later get no text from it. The form must not be
// null.
void LocalizeOptions(QWidget *form)
{
    // The order of the rows counts when two of them set the same thing on one control: the later
    // one stays. Rows for different controls do not affect each other.
    for (const TOptionsText &entry : OptionsTexts()) {
        QWidget *control = FindControl(form, entry.Control);
        // A form that lacks some of the listed controls can still use the whole table. The other
        // side of this is that a misspelled control name in the table shows up only as a control
        // without its text.
        if (!control) {
            continue;
        }
        // Translated here, before the kinds are told apart, because captions, hints and items all
        // need the text. The key goes through QLatin1String and must stay plain ASCII, while the
        // English text is read as UTF-8 and may hold other characters. Both are looked up anew in
        // each call, which is what lets a repeated call show another language.
        const QString text
            = GetLocalizedText(QLatin1String(entry.Key), QString::fromUtf8(entry.English));
        // What a row does depends on its kind, and for captions and items also on the class of the
        // control found. There is no default branch, so a kind added to the enum does nothing
        // until it gets a case here.
        switch (entry.Kind) {
        case K::Caption:
            // The tests run from the special to the general. The form comes first because it is a
            // plain widget to the casts below and would otherwise end in the last branch, with an
            // accessible name in place of a window title.
            if (control == form) {
                form->setWindowTitle(text);
            } else if (auto *label = qobject_cast<QLabel *>(control)) {
                // Later steps depend on this text: the loop over the labels at the end reads it to
                // name the field the label belongs to.
                label->setText(text);
            } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
                // QAbstractButton is the common base of push buttons, check boxes and radio
                // buttons, so the "btn" and "chk" rows are both handled here. An "&" in the text
                // marks the shortcut key, as it does in a group title.
                button->setText(text);
            } else if (auto *group = qobject_cast<QGroupBox *>(control)) {
                // A group box is not a QAbstractButton, even when it can be checked, and shows a
                // title instead of a text, so it needs its own branch. The title is read again
                // below for the group's accessible name.
                group->setTitle(text);
            } else {
                // Reached by rows such as the caption of "tvwNavigation" or
                // "edtPrinterProfileName", where the words are not drawn but should still be
                // announced. If such a control is also the buddy of a label, the label loop below
                // replaces this name.
                control->setAccessibleName(text); // a control without a text of its own
            }
            break;
        case K::Hint:
            // Stored on the widget so that OptionsHint can answer later with nothing but the
            // control, without searching the table or translating again.
            control->setProperty(kHintProperty, text);
            // The same words serve as the accessible description, which a screen reader can give
            // in addition to the name. Property and description are set together so that a hint
            // shown by the program and one read aloud do not differ.
            control->setAccessibleDescription(text);
            break;
        case K::Item:
            // Item rows work on combo boxes and list widgets. On a control of another class the
            // row has no effect.
            if (auto *combo = qobject_cast<QComboBox *>(control)) {
                // Fills up with blank entries until the wanted position exists. "cboListStyle" has
                // one row, with index 1: starting from an empty box, the count goes 0, 1, 2, the
                // text goes to position 1, and position 0 stays blank until other code fills it.
                // When the entry is already there, nothing is added, which keeps a repeated call
                // from lengthening the list.
                while (combo->count() <= entry.Index) {
                    // Qt makes the first entry current when it is added to an empty box that has
                    // no placeholder text, and emits the change signal. Handlers connected before
                    // this call must therefore cope with a selection nobody made.
                    combo->addItem(QString());
                }
                // Replaces the text alone: the current index and the data attached to the entry
                // stay, so a choice already made survives a change of language.
                combo->setItemText(entry.Index, text);
            } else if (auto *list = qobject_cast<QListWidget *>(control)) {
                // The lists of check boxes: one item per entry, unticked until filled.
                while (list->count() <= entry.Index) {
                    // Passing the list to the constructor appends the item and makes the list its
                    // owner. No addItem or delete is needed, and the rising count is what ends the
                    // loop.
                    auto *item = new QListWidgetItem(list);
                    // Replaces the default flags, so the item can be selected and ticked but not
                    // dragged.
                    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                   | Qt::ItemIsUserCheckable);
                    // Needed even though unticked looks like the default: Qt draws a check box
                    // only for an item whose check state has been set. Items that exist already do
                    // not come through here, so their ticks are kept when the texts are applied
                    // again.
                    item->setCheckState(Qt::Unchecked);
                }
                // The loop above has made sure that the item exists. This holds for an index of 0
                // or more; a negative one would skip the loop, and item() would return null.
                list->item(entry.Index)->setText(text);
            }
            break;
        }
    }
    // Has to follow the table loop, because it reads the captions set there. It covers the labels
    // anywhere below the form, including those the table does not list. Keeping the result in a
    // const list lets the loop run over it without Qt copying the container.
    const QList<QLabel *> labels = form->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        // The buddy is the field a label was tied to with setBuddy, the one its shortcut key moves
        // to. Labels without a buddy only show text and are passed over.
        if (QWidget *buddy = label->buddy()) {
            // Makes the field announce the words that stand beside it. If "lblPaperCPL" has
            // "spnPaperCPL" as its buddy, the spin box is named "Cells per line". This replaces a
            // name the field may have had from a Caption row, and where two labels share a buddy,
            // the one visited later decides.
            buddy->setAccessibleName(AccessibleLabel(label->text()));
        }
    }
    // Also has to wait for the table loop, since the titles are set there. The form itself is not
    // among the results, even if it were a group box.
    const QList<QGroupBox *> groups = form->findChildren<QGroupBox *>();
    for (QGroupBox *group : groups) {
        // Sets the name without accelerator mark and closing colon, while the visible title keeps
        // both. A group with an empty title gets an empty name.
        group->setAccessibleName(AccessibleLabel(group->title()));
    }
}

// Returns the hint that LocalizeOptions last stored on the control, in the language in use at that
// time. The result is empty for a null control.
QString OptionsHint(const QWidget *control)
{
    // A control without a Hint row has no such property: property() then returns an invalid
    // QVariant, and toString() makes that an empty string. So "lblPaperSize", which has just a
    // caption, gives nothing, while "cboPaperSize" gives its sentence. The hint is not looked for
    // on parent widgets, so a caller holding an inner part of a control has to go up to the named
    // control itself.
    return control ? control->property(kHintProperty).toString() : QString();
}
