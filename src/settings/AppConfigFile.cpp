// Reading and writing the settings file "TVB.config".
#include "settings/AppConfig.h"
#include "settings/XMLConfig.h"
#include "settings/internal/SettingsLog.h"
#include "settings/internal/SettingsText.h"

#include <QSet>

namespace {

// One format serves both to parse LastCheck and to write it. In Qt's notation MM is the month and
// mm the minutes, so the case of the letters matters.
constexpr const char *kDateFormat = "yyyy/MM/dd";

// The "selected" flags of list entries: "True" in any ASCII case.
bool IsTrueText(const QString &text)
{
    // "TRUE" and "true" count, while "1", "yes" and empty text do not.
    return EqualsIgnoringAsciiCase(text, QStringLiteral("true"));
}

// The stored date; the short date format with either one or two digits for month and day.
QDate ParseDate(const QString &text)
{
    // March 5 is normally stored as 03/05 after the year; a file with 3/5 is caught by the second
    // try. Text that fits neither gives an invalid date, which ReadGeneral replaces with today.
    QDate date = QDate::fromString(text, QString::fromLatin1(kDateFormat));
    if (!date.isValid()) {
        date = QDate::fromString(text, QStringLiteral("yyyy/M/d"));
    }
    return date;
}

// "left,top,right,bottom": exactly four whole numbers, else all four 0.
TWindowPos ParseWindowPos(const QString &text)
{
    // split keeps empty parts, so "1,2,3," still counts as four and fails below at its empty last
    // number. Missing text gives a single empty part and also ends as zeros.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) {
        return {};
    }
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i).toInt(&ok);
        if (!ok) {
            return {};
        }
    }
    return {values[0], values[1], values[2], values[3]};
}

// "CPLxLPP": a first part that is not a number gives 40 cells, a missing or bad second 25 lines.
void ParsePaperSize(const QString &text, int &cpl, int &lpp)
{
    // The split is at the first "x": "32x25" gives 32 cells and 25 lines, "32" also gives 32 and
    // 25, and "ax30" gives 40 and 30. An upper-case "X" is no separator, so "32X25" fails as a
    // number and gives 40 and 25.
    const qsizetype x = text.indexOf(QLatin1Char('x'));
    bool ok = false;
    cpl = (x < 0 ? text : text.left(x)).toInt(&ok);
    if (!ok) {
        cpl = 40;
    }
    // Without an "x", ok still holds the result for the first part, so the test below asks for x <
    // 0 as well instead of relying on ok alone.
    lpp = x < 0 ? 0 : text.mid(x + 1).toInt(&ok);
    if (x < 0 || !ok) {
        lpp = 25;
    }
}

// Both the reader and the writer ask this, so an element is stored in the same layout it is read
// in. The comparison is case-sensitive and uses the decoded tag.
bool IsListTag(const QString &tag)
{
    return tag == QLatin1String("Bullet") || tag == QLatin1String("Numbering");
}

// Removes the element children of `list` that the writer did not write: those whose names
// are not in `kept`, and every later namesake of a kept name (a path reaches only the first).
void RemoveDropped(TXMLConfig &store, pugi::xml_node list, const QSet<QString> &kept,
                   const QSet<QString> &alsoKept = {})
{
    // With kept = {File0} and the children File0, File1, File0, the first File0 stays, File1 goes
    // because it is not kept, and the second File0 goes because its name was seen.
    QSet<QString> seen;
    for (const pugi::xml_node &child : TXMLConfig::ChildElements(list)) {
        const QString name = TXMLConfig::NodeName(child);
        if (alsoKept.contains(name)) {
            continue;
        }
        if (!kept.contains(name) || seen.contains(name)) {
            store.RemoveNode(child);
        }
        seen.insert(name);
    }
}

// An element name for a name from the user's data; empty when there is no name at all.
QString ElementName(const QString &name)
{
    // Callers skip an entry whose element name comes back empty, since no path can be built from
    // it. Such an entry is missing from the kept set too.
    if (name.isEmpty()) {
        qCWarning(lcSettings) << "an entry without a name is not saved";
    }
    return EncodeXmlName(name);
}

} // namespace

QDate TAppConfig::Today() const
{
    return fToday.isValid() ? fToday : QDate::currentDate();
}

QString TAppConfig::ChooseFile(const QString &xmlFile, bool replaceConfigFile)
{
    if (xmlFile.isEmpty()) {
        return fConfigFile;
    }
    if (replaceConfigFile) {
        // SetConfigFile also takes over the Version stored in that file, so the save that follows
        // writes the file's own version back. Its error, if there is one, is cleared by
        // WriteSettings, whose own load then reports the failure.
        SetConfigFile(xmlFile); // a file that can't be read fails again below
    }
    return xmlFile;
}

bool TAppConfig::LoadSettings(const QString &xmlFile, bool replaceConfigFile)
{
    const QString fileName = xmlFile.isEmpty() ? fConfigFile : xmlFile;
    // The load below reads the version too: the file is parsed once.
    if (replaceConfigFile) {
        fConfigFile = fileName;
    }
    SetError(ceNone, {});
    // Clear also sets fLoaded to false, so when the load fails below, a save at shutdown is ruled
    // out. It has to come before the readers, because they append to the lists of files, symbols,
    // styles and languages.
    Clear();
    // The display tables are emptied too, so that a load leaves each entry of the file once.
    fBrailleTables.AsciiTables.clear();
    fBrailleTables.UnicodeTables.clear();

    TXMLConfig store;
    if (!store.LoadFromFile(fileName)) {
        SetError(store.ErrorCode(), store.Error());
        return false;
    }
    // A file without a Version gives an empty string here, replacing any version from an earlier
    // load.
    fVersion = store.GetValue(QStringLiteral("Version"), QString());
    ReadGeneral(store);
    ReadGroups(store);
    ReadSections(store);
    // Set last, once every group has been read; FinalizeAppConfig writes the settings back only
    // when it finds this flag.
    fLoaded = true;
    return true;
}

// Reads the options under "General". The second argument of each GetValue call is the value for a
// missing element, and its type settles whether text, a number or a flag comes back. Entry lists
// are read from child elements, since their number is open.
void TAppConfig::ReadGeneral(TXMLConfig &store)
{
    TGeneralOptions &g = fGeneralOptions;
    // Without a "General" element the three lists keep what Clear left in them, and even the
    // fallback dictionary is not added; the single values further down still get their defaults.
    if (store.FindNode(QStringLiteral("General"))) {
        g.fMenuLangList.clear();
        g.UILanguage.clear();
        const auto languages
            = TXMLConfig::ChildElements(store.FindNode(QStringLiteral("General/UILanguage")));
        // With no entry marked as selected, UILanguage stays empty, having been cleared above.
        for (const pugi::xml_node &entry : languages) {
            const QString language = TXMLConfig::NodeAttribute(entry, QStringLiteral("value"));
            g.AddLanguage(language);
            if (IsTrueText(TXMLConfig::NodeAttribute(entry, QStringLiteral("selected")))) {
                g.UILanguage = language; // the last one marked counts
            }
        }
        g.fOCRList.clear();
        const auto ocrs
            = TXMLConfig::ChildElements(store.FindNode(QStringLiteral("General/OCRLanguages")));
        for (const pugi::xml_node &entry : ocrs) {
            g.AddOCR(TXMLConfig::NodeAttribute(entry, QStringLiteral("value")),
                     IsTrueText(TXMLConfig::NodeAttribute(entry, QStringLiteral("selected"))));
        }
        g.fSpellDictList.clear();
        const auto dicts = TXMLConfig::ChildElements(
            store.FindNode(QStringLiteral("General/LiveCheckSpelling")));
        // The dictionaries are children of LiveCheckSpelling, an element whose own value is the
        // on/off switch read further down.
        for (const pugi::xml_node &entry : dicts) {
            g.AddSpellDict(TXMLConfig::NodeAttribute(entry, QStringLiteral("value")));
        }
        // A file that names no dictionary gets the US English one, so the list is not left empty.
        if (g.fSpellDictList.isEmpty()) {
            g.AddSpellDict(QStringLiteral("en_us.dic"));
        }
    }

    g.DateTimeFormat = store.GetValue(QStringLiteral("General/DateTimeFormat"), "yyyy/mm/dd");
    g.AIServiceAddress = store.GetValue(QStringLiteral("General/AIServiceAddress"), "");
    g.HFBlankLines = store.GetValue(QStringLiteral("General/HFBlankLines"), 1);
    g.SixKeyMode = store.GetValue(QStringLiteral("General/SixKeyMode"), 1);
    g.HyphenChar = store.GetValue(QStringLiteral("General/HyphenChar"), QString());
    g.InstallAddOn = store.GetValue(QStringLiteral("General/InstallAddOn"), 0);
    g.IgnorePageBreaks = store.GetValue(QStringLiteral("General/IgnorePageBreaks"), true);

    // The automatic update check: due when a whole cycle (1, 7 or 30 days) has passed since
    // the last check; then the date of this check is kept for the next save.
    g.AutoCheckUpdate = store.GetValue(QStringLiteral("General/AutoCheckUpdate"), false);
    // With automatic checks off, the flag ends as false and neither the cycle nor the last date is
    // read.
    g.fCanCheckUpdate = g.AutoCheckUpdate;
    if (g.AutoCheckUpdate) {
        // 1 stands for daily, 2 for weekly and 3 for monthly, as the day counts below show; a
        // stored 0 is turned into 3.
        g.CheckUpdateCycle
            = store.GetValue(QStringLiteral("General/AutoCheckUpdate/CheckCycle"), 3);
        if (g.CheckUpdateCycle == 0) {
            g.CheckUpdateCycle = 3;
        }
        // Taken once, so that the comparison, the fallback and the stored text agree even if
        // midnight passes during the load.
        const QDate today = Today();
        const QString todayText = today.toString(QString::fromLatin1(kDateFormat));
        // A first run has no LastCheck and starts counting from today: the distance is 0 days, no
        // check is due, and today's date is written at the next save.
        g.LastCheckUpdate
            = store.GetValue(QStringLiteral("General/AutoCheckUpdate/LastCheck"), todayText);
        QDate last = ParseDate(g.LastCheckUpdate);
        // An unreadable date is handled like a first run. The bad text itself is replaced just
        // below, since last now equals today.
        if (!last.isValid()) {
            last = today;
        }
        if (last == today) {
            g.LastCheckUpdate = todayText;
        }
        // A cycle the options dialog does not offer counts as monthly.
        const int due = g.CheckUpdateCycle == 1 ? 1 : g.CheckUpdateCycle == 2 ? 7 : 30;
        // With cycle 2, a last check on the 1st makes the 8th due (7 >= 7) but not the 7th (6 <
        // 7). The absolute value lets a last date in the future count too, so a clock that was
        // once set far ahead does not hold back checks until that date is reached.
        g.fCanCheckUpdate = std::abs(last.daysTo(today)) >= due;
        if (g.fCanCheckUpdate) {
            // The date moves when a check falls due, not when one has been carried out; it reaches
            // the file with the next save.
            g.LastCheckUpdate = todayText;
        }
    }

    g.ReadObjectDetail = store.GetValue(QStringLiteral("General/ReadObjectDetail"), true);
    g.RemoveTopBlankLines = store.GetValue(QStringLiteral("General/RemoveTopBlankLines"), true);
    g.ShowTranslationBar = store.GetValue(QStringLiteral("General/ShowTranslationBar"), false);
    g.TranslationBarMode = store.GetValue(QStringLiteral("General/TranslationBarMode"), 4);
    g.LiveCheckSpelling = store.GetValue(QStringLiteral("General/LiveCheckSpelling"), false);
    g.WindowPos = ParseWindowPos(store.GetValue(QStringLiteral("General/WindowPos"), QString()));
    g.fShowItemInfoDlg = store.GetValue(QStringLiteral("General/ShowItemInfoDlg"), false);
}

// Fills the fixed groups, whose elements are known by name. The paths have to match those in
// WriteGroups letter for letter: a path that differs in one of them makes the setting fall back to
// its default at the next load, without an error.
void TAppConfig::ReadGroups(TXMLConfig &store)
{
    for (const pugi::xml_node &entry :
         TXMLConfig::ChildElements(store.FindNode(QStringLiteral("RecentFiles")))) {
        // Only the order of the children counts; their names are not looked at, although
        // WriteGroups names them File0, File1 and so on.
        fRecentFiles.append(TXMLConfig::NodeAttribute(entry, QStringLiteral("value")));
    }

    TRecentFolders &folders = fRecentFolders;
    folders.LastFolder = store.GetValue(QStringLiteral("RecentFolders/LastFolder"), QString());
    folders.PicFolder = store.GetValue(QStringLiteral("RecentFolders/PicFolder"), QString());
    folders.MusicFolder = store.GetValue(QStringLiteral("RecentFolders/MusicFolder"), QString());

    fThirdPartyApps.MuseScoreApp
        = store.GetValue(QStringLiteral("ThirdPartyApps/MuseScoreApp"), QString());
    fThirdPartyApps.PanDocApp
        = store.GetValue(QStringLiteral("ThirdPartyApps/PanDocApp"), QString());

    TDocProperties &doc = fDocProperties;
    // These defaults stand in for missing elements. WriteGroups writes each value whether or not
    // it is a default, so after a save the file holds them itself, and changing a default here no
    // longer affects that file.
    doc.Title = store.GetValue(QStringLiteral("DocProperties/Title"),
                               "PEF document exported by Tavren Braille");
    doc.Author = store.GetValue(QStringLiteral("DocProperties/Author"), "Tavren");
    doc.Comments = store.GetValue(QStringLiteral("DocProperties/Comments"),
                                  "Braille transcription by Tavren Works");
    doc.Publisher
        = store.GetValue(QStringLiteral("DocProperties/Publisher"), "Tavren Works (TVWK)");
    doc.Subject = store.GetValue(QStringLiteral("DocProperties/Subject"), "General");
    doc.Contributor = store.GetValue(QStringLiteral("DocProperties/Contributor"), "Tavren Works");
    doc.DocType = store.GetValue(QStringLiteral("DocProperties/DocType"), "Braille");
    doc.Source = store.GetValue(QStringLiteral("DocProperties/Source"), "Public");
    doc.Language = store.GetValue(QStringLiteral("DocProperties/Language"), "en-us");
    doc.Relation = store.GetValue(QStringLiteral("DocProperties/Relation"), "NA");
    doc.Coverage = store.GetValue(QStringLiteral("DocProperties/Coverage"), "NA");
    doc.Rights = store.GetValue(QStringLiteral("DocProperties/Rights"), "TVWK");

    TBrailleOptions &braille = fBrailleOptions;
    braille.DefaultCode = store.GetValue(QStringLiteral("BrailleOptions/DefaultCode"),
                                         QString(DefaultBrailleTable));
    braille.AsciiEncoding
        = store.GetValue(QStringLiteral("BrailleOptions/AsciiEncoding"), "en-us-brf.dis");
    braille.UnicodeEncoding = store.GetValue(QStringLiteral("BrailleOptions/UnicodeEncoding"),
                                             "unicode-without-blank.dis");
    // Two fallbacks meet here: a missing PaperSize becomes "32x25" and gives 32 cells, while text
    // whose first part is no number gives 40 cells in ParsePaperSize.
    ParsePaperSize(store.GetValue(QStringLiteral("BrailleOptions/PaperSize"), "32x25"), braille.CPL,
                   braille.LPP);
    braille.OutputCode = store.GetValue(QStringLiteral("BrailleOptions/OutputCode"), 0);
    braille.AlwaysSaveAs = store.GetValue(QStringLiteral("BrailleOptions/AlwaysSaveAs"), 1);
    // DisFile is derived and has no element of its own. Code that changes OutputCode or one of the
    // two encodings has to set it again, or it keeps naming the old file.
    braille.DisFile = braille.OutputCode != 0 ? braille.UnicodeEncoding : braille.AsciiEncoding;

    TTableOptions &table = fTableOptions;
    table.TableToText = store.GetValue(QStringLiteral("TableOptions/TableToText"), true);
    table.TableType = store.GetValue(QStringLiteral("TableOptions/TableType"), 0);
    table.TopLine = store.GetValue(QStringLiteral("TableOptions/TopLine"), "3");
    table.MidLine = store.GetValue(QStringLiteral("TableOptions/MidLine"), "7");
    table.BottomLine = store.GetValue(QStringLiteral("TableOptions/BottomLine"), "g");
    table.BlankCellDot = store.GetValue(QStringLiteral("TableOptions/BlankCellDot"), "n/a");
    table.KeepWithNext = store.GetValue(QStringLiteral("TableOptions/KeepWithNext"), false);
    TRowListOptions &rows = table.RowListOptions;
    rows.RowStyle
        = store.GetValue(QStringLiteral("TableOptions/RowListOptions/RowStyle"), "Level 03-01");
    rows.FirstCellDot
        = store.GetValue(QStringLiteral("TableOptions/RowListOptions/FirstCellDot"), "3");
    rows.SecondCellDot
        = store.GetValue(QStringLiteral("TableOptions/RowListOptions/SecondCellDot"), "2");
    rows.ColumnSpaces
        = store.GetValue(QStringLiteral("TableOptions/RowListOptions/ColumnSpaces"), 2);
    TCellListOptions &cells = table.CellListOptions;
    cells.FirstStyle
        = store.GetValue(QStringLiteral("TableOptions/CellListOptions/FirstStyle"), "Level 05-05");
    cells.SecondStyle
        = store.GetValue(QStringLiteral("TableOptions/CellListOptions/SecondStyle"), "Level 01-03");
    cells.UseSecondStyle
        = store.GetValue(QStringLiteral("TableOptions/CellListOptions/UseSecondStyle"), true);
    cells.HeaderRow
        = store.GetValue(QStringLiteral("TableOptions/CellListOptions/HeaderRow"), true);
    cells.HeaderRowDot
        = store.GetValue(QStringLiteral("TableOptions/CellListOptions/HeaderRowDot"), "3");
    TPrintTableOptions &print = table.PrintTableOptions;
    print.HeaderRow
        = store.GetValue(QStringLiteral("TableOptions/PrintTableOptions/HeaderRow"), true);
    // The escaped default is two characters, a double quote and a 3; the one for GuideDot below is
    // a double quote alone.
    print.HeaderLine
        = store.GetValue(QStringLiteral("TableOptions/PrintTableOptions/HeaderLine"), "\"3");
    print.GuideDot
        = store.GetValue(QStringLiteral("TableOptions/PrintTableOptions/GuideDot"), "\"");
    print.ColumnSpaces
        = store.GetValue(QStringLiteral("TableOptions/PrintTableOptions/ColumnSpaces"), 2);

    TTOCOptions &toc = fTOCOptions;
    toc.ShowPrintPage = store.GetValue(QStringLiteral("TocOptions/ShowPrintPage"), true);
    toc.ShowLevels = store.GetValue(QStringLiteral("TocOptions/ShowLevels"), 4);
    toc.Position = store.GetValue(QStringLiteral("TocOptions/Position"), 0);
    toc.TabLeader = store.GetValue(QStringLiteral("TocOptions/TabLeader"), ".");
    // AppendRunTimeParaStyles copies these four indents into the style "TOC", so it has to run
    // after this point. The defaults are 0, 2, 0 and 4.
    toc.FirstIndent = store.GetValue(QStringLiteral("TocOptions/FirstIndent"), 0);
    toc.LeftIndent = store.GetValue(QStringLiteral("TocOptions/LeftIndent"), 2);
    toc.RightIndent = store.GetValue(QStringLiteral("TocOptions/RightIndent"), 0);
    toc.ListIndent = store.GetValue(QStringLiteral("TocOptions/ListIndent"), 4);
    toc.TOCTitle = store.GetValue(QStringLiteral("TocOptions/TOCTitle"), "Contents");
    toc.LeftSubtitle = store.GetValue(QStringLiteral("TocOptions/LeftSubtitle"), "Chapter");
    toc.RightSubtitle = store.GetValue(QStringLiteral("TocOptions/RightSubtitle"), "Page");
    toc.GuideDot = store.GetValue(QStringLiteral("TocOptions/GuideDot"), "\"");
    toc.PrintPrefix = store.GetValue(QStringLiteral("TocOptions/PrintPrefix"), ",p");
    toc.BraillePrefix = store.GetValue(QStringLiteral("TocOptions/BraillePrefix"), ",b");
    toc.ShowPrintNumberInBraille
        = store.GetValue(QStringLiteral("TocOptions/ShowPrintNumberInBraille"), true);

    TMathOptions &math = fMathOptions;
    math.BrailleCode = store.GetValue(QStringLiteral("MathOptions/BrailleCode"), "UEB");
    math.UseDropNumber = store.GetValue(QStringLiteral("MathOptions/UseDropNumber"), false);
    math.BrailleNavHighlight = store.GetValue(QStringLiteral("MathOptions/BrailleNavHighlight"), 2);
    math.SpeechLanguage = store.GetValue(QStringLiteral("MathOptions/SpeechLanguage"), "en");
    math.SpeechStyle = store.GetValue(QStringLiteral("MathOptions/SpeechStyle"), 0);
    math.SpeechVerbosity = store.GetValue(QStringLiteral("MathOptions/SpeechVerbosity"), 1);
    math.SpeechSound = store.GetValue(QStringLiteral("MathOptions/SpeechSound"), false);
    math.Impairment = store.GetValue(QStringLiteral("MathOptions/Impairment"), 2);
    math.MathRate = store.GetValue(QStringLiteral("MathOptions/MathRate"), 100);
    math.PauseFactor = store.GetValue(QStringLiteral("MathOptions/PauseFactor"), 100);
    math.SubjectArea = store.GetValue(QStringLiteral("MathOptions/SubjectArea"), 0);
    math.Chemistry = store.GetValue(QStringLiteral("MathOptions/Chemistry"), 0);
    math.NavMode = store.GetValue(QStringLiteral("MathOptions/NavMode"), 0);
    math.ResetNavMode = store.GetValue(QStringLiteral("MathOptions/ResetNavMode"), false);
    math.NavSpeech = store.GetValue(QStringLiteral("MathOptions/NavSpeech"), 0);
    math.ResetNavSpeech = store.GetValue(QStringLiteral("MathOptions/ResetNavSpeech"), true);
    math.NavVerbosity = store.GetValue(QStringLiteral("MathOptions/NavVerbosity"), 1);
    math.AutoZoomOut = store.GetValue(QStringLiteral("MathOptions/AutoZoomOut"), true);

    TMusicOptions &music = fMusicOptions;
    // After escaping, the default is .\Music.profile, a relative path in Windows notation; it is
    // kept as text and not resolved here.
    music.Profile = store.GetValue(QStringLiteral("MusicOptions/Profile"), ".\\Music.profile");
    music.EachPartOnNewPage
        = store.GetValue(QStringLiteral("MusicOptions/EachPartOnNewPage"), true);
    music.EachScoreOnNewPage
        = store.GetValue(QStringLiteral("MusicOptions/EachScoreOnNewPage"), true);
    music.ParallelOnNewPage
        = store.GetValue(QStringLiteral("MusicOptions/ParallelOnNewPage"), true);
    TMusicNavMode &nav = music.NavMode;
    nav.TextLanguage
        = store.GetValue(QStringLiteral("MusicOptions/NavMode/TextLanguage"), "nav.en.yaml");
    nav.SoundFonts
        = store.GetValue(QStringLiteral("MusicOptions/NavMode/SoundFonts"), "FluidR3-GM.sf2");
    nav.ReportOctave = store.GetValue(QStringLiteral("MusicOptions/NavMode/ReportOctave"), 0);
    nav.ReportChord = store.GetValue(QStringLiteral("MusicOptions/NavMode/ReportChord"), 0);
    // The non-zero defaults of this group, such as ReportNotes 1 and Volume 10, repeat the values
    // Clear sets, so an absent element and a failed load give the same result. Change both places
    // together.
    nav.ReportNotes = store.GetValue(QStringLiteral("MusicOptions/NavMode/ReportNotes"), 1);
    nav.ReportAccidentals
        = store.GetValue(QStringLiteral("MusicOptions/NavMode/ReportAccidentals"), 1);
    nav.ReportBeatPos = store.GetValue(QStringLiteral("MusicOptions/NavMode/ReportBeatPos"), true);
    nav.PlayRange = store.GetValue(QStringLiteral("MusicOptions/NavMode/PlayRange"), 0);
    nav.PlaySound = store.GetValue(QStringLiteral("MusicOptions/NavMode/PlaySound"), true);
    nav.SpeakText = store.GetValue(QStringLiteral("MusicOptions/NavMode/SpeakText"), false);
    nav.Metronome = store.GetValue(QStringLiteral("MusicOptions/NavMode/Metronome"), true);
    nav.Tempo = store.GetValue(QStringLiteral("MusicOptions/NavMode/Tempo"), 0);
    nav.Volume = store.GetValue(QStringLiteral("MusicOptions/NavMode/Volume"), 10);

    TTactileOptions &tactile = fTactileOptions;
    // These fallbacks are true although Clear sets three of the flags to false: after a failed
    // load ConvertAllImages, ConvertAltText and UseImageRes are off, while a file that merely
    // lacks the elements turns them on. MaxWidth is not read and stays at 0 from Clear.
    tactile.ConvertAllImages
        = store.GetValue(QStringLiteral("TactileOptions/ConvertAllImages"), true);
    tactile.ConvertAltText = store.GetValue(QStringLiteral("TactileOptions/ConvertAltText"), true);
    tactile.UseImageRes = store.GetValue(QStringLiteral("TactileOptions/UseImageRes"), true);
    tactile.KeepOrgPicture = store.GetValue(QStringLiteral("TactileOptions/KeepOrgPicture"), true);
}

// Reads the lists whose element names come from the data. Two forms of each name are in use: the
// raw element name builds the path, and the decoded one goes into memory. The lists must be empty
// on entry, because entries are appended.
void TAppConfig::ReadSections(TXMLConfig &store)
{
    // Entries are named by their element names; a path reaches the first element of a name.
    for (const pugi::xml_node &entry :
         TXMLConfig::ChildElements(store.FindNode(QStringLiteral("FontSymbols")))) {
        const QString element = TXMLConfig::NodeName(entry);
        // The path needs the name as it stands in the file; the decoded form could hold characters
        // that no element name allows.
        const QString base = QStringLiteral("FontSymbols/") + element + QLatin1Char('/');
        auto symbol = std::make_unique<TFontSymbol>();
        symbol->Name = DecodeXmlName(element);
        symbol->Letter = store.GetValue(base + QStringLiteral("Letter"), QString());
        symbol->Word = store.GetValue(base + QStringLiteral("Word"), QString());
        symbol->Phrase = store.GetValue(base + QStringLiteral("Phrase"), QString());
        symbol->Symbol = store.GetValue(base + QStringLiteral("Symbol"), QString());
        symbol->ShowSymbol = store.GetValue(base + QStringLiteral("ShowSymbol"), 0);
        fFontSymbols.push_back(std::move(symbol));
    }

    for (const pugi::xml_node &entry :
         TXMLConfig::ChildElements(store.FindNode(QStringLiteral("TextStyles")))) {
        const QString element = TXMLConfig::NodeName(entry);
        const QString tag = DecodeXmlName(element);
        const QString base = QStringLiteral("TextStyles/") + element + QLatin1Char('/');
        // For a list this is the shared part of six names: "Items" becomes "0Items" to "5Items"
        // below, and WriteSections cuts the digit off again.
        const QString styleName = store.GetValue(base + QStringLiteral("StyleName"), QString());
        if (IsListTag(tag)) {
            // One element holds the six levels of a list.
            for (int level = 0; level <= 5; ++level) {
                const QString levelBase = base + QStringLiteral("Level%1/").arg(level);
                auto style = std::make_unique<TParaStyle>();
                style->TagName = tag;
                style->Name = QString::number(level) + styleName;
                // ListStyle and the blank lines before and after belong to the whole element, so
                // all six levels get the same values.
                style->ListStyle = store.GetValue(base + QStringLiteral("ListStyle"), 0);
                style->LineBefore = store.GetValue(base + QStringLiteral("LineBefore"), 0);
                style->LineAfter = store.GetValue(base + QStringLiteral("LineAfter"), 0);
                // A level with no FirstLine is indented two more than the one before it: 2 for
                // level 0, 4 for level 1, up to 12 for level 5.
                style->FirstLine
                    = store.GetValue(levelBase + QStringLiteral("FirstLine"), 2 * level + 2);
                style->LeftIndent = store.GetValue(levelBase + QStringLiteral("LeftIndent"), 0);
                style->RightIndent = store.GetValue(levelBase + QStringLiteral("RightIndent"), 0);
                style->BeginSymbol
                    = store.GetValue(levelBase + QStringLiteral("BeginSymbol"), QString());
                style->EndSymbol
                    = store.GetValue(levelBase + QStringLiteral("EndSymbol"), QString());
                fParaStyles.push_back(std::move(style));
            }
            continue;
        }
        auto style = std::make_unique<TParaStyle>();
        style->TagName = tag;
        // -1 sets an ordinary paragraph style apart from a list, whose ListStyle defaults to 0.
        // WriteSections does not write it for these styles.
        style->ListStyle = -1;
        style->Name = styleName;
        style->FirstLine = store.GetValue(base + QStringLiteral("FirstLine"), 2);
        style->ListIndent = store.GetValue(base + QStringLiteral("ListIndent"), 0);
        style->LeftIndent = store.GetValue(base + QStringLiteral("LeftIndent"), 0);
        style->RightIndent = store.GetValue(base + QStringLiteral("RightIndent"), 0);
        style->LineBefore = store.GetValue(base + QStringLiteral("LineBefore"), 0);
        style->LineAfter = store.GetValue(base + QStringLiteral("LineAfter"), 0);
        style->BeginSymbol = store.GetValue(base + QStringLiteral("BeginSymbol"), QString());
        style->EndSymbol = store.GetValue(base + QStringLiteral("EndSymbol"), QString());
        fParaStyles.push_back(std::move(style));
    }

    for (const pugi::xml_node &entry :
         TXMLConfig::ChildElements(store.FindNode(QStringLiteral("BrailleTables")))) {
        const QString element = TXMLConfig::NodeName(entry);
        // These two names are reserved for display tables; every other child of BrailleTables is
        // taken as a language. The match is case-sensitive.
        if (element == QLatin1String("Ascii") || element == QLatin1String("Unicode")) {
            const bool ascii = element == QLatin1String("Ascii");
            TDisplayTableList &list
                = ascii ? fBrailleTables.AsciiTables : fBrailleTables.UnicodeTables;
            for (const pugi::xml_node &table : TXMLConfig::ChildElements(
                     store.FindNode(QStringLiteral("BrailleTables/") + element))) {
                const QString name = TXMLConfig::NodeName(table);
                // Skipped only among the ASCII tables. WriteSections leaves the element in place,
                // so that passing over it here does not delete it.
                if (ascii && name == QLatin1String("tvam_tables_ascii_liblouis")) {
                    continue;
                }
                // Each table becomes a pair: the decoded element name first, the value second.
                // WriteSections relies on this order.
                list.append({DecodeXmlName(name),
                             TXMLConfig::NodeAttribute(table, QStringLiteral("value"))});
            }
            continue;
        }
        const QString base = QStringLiteral("BrailleTables/") + element;
        auto language = std::make_unique<TLouisLanguage>();
        language->Name = DecodeXmlName(element);
        // The language element carries a value and a "model" attribute and is also the parent of
        // its tables; base has no trailing slash because it addresses the element itself.
        language->Value = store.GetValue(base, QString());
        language->Model = store.GetAttribute(base, QStringLiteral("model"), QString());
        // The order of the children becomes the order of the tables. Their element names serve
        // only to build the path and are not kept, so a save numbers the tables afresh.
        for (const pugi::xml_node &tableNode : TXMLConfig::ChildElements(store.FindNode(base))) {
            const QString tableBase = base + QLatin1Char('/') + TXMLConfig::NodeName(tableNode);
            auto table = std::make_unique<TLouisTable>();
            table->Name = store.GetValue(tableBase, QString());
            table->Checked = store.GetValue(tableBase + QStringLiteral("/Checked"), false);
            table->Color = store.GetValue(tableBase + QStringLiteral("/Color"), 0);
            // The file says StartSymbol and StopSymbol where the memory says BeginSymbol and
            // EndSymbol; WriteSections makes the same translation.
            table->BeginSymbol
                = store.GetValue(tableBase + QStringLiteral("/StartSymbol"), QString());
            table->EndSymbol = store.GetValue(tableBase + QStringLiteral("/StopSymbol"), QString());
            table->FileName = store.GetValue(tableBase + QStringLiteral("/FileName"), QString());
            language->LouisTables.push_back(std::move(table));
        }
        fBrailleTables.LouisLanguages.push_back(std::move(language));
    }
}

bool TAppConfig::SaveSettings(const QString &xmlFile, bool replaceConfigFile)
{
    const QString fileName = ChooseFile(xmlFile, replaceConfigFile);
    // true lets WriteGroups and WriteSections delete entries that are gone from memory; with false
    // they would only add and update.
    return WriteSettings(fileName, true);
}

// Lays the options over a freshly read copy of the file and saves the result. Elements that no
// writer sets or removes come through, and a missing or malformed file fails at the load, before
// anything is written.
bool TAppConfig::WriteSettings(const QString &fileName, bool removeDropped)
{
    SetError(ceNone, {});
    TXMLConfig store;
    store.SetAutoIndent(true);
    if (!store.LoadFromFile(fileName)) {
        SetError(store.ErrorCode(), store.Error());
        return false;
    }
    store.SetValue(QStringLiteral("Version"), fVersion);
    WriteGeneral(store);
    WriteGroups(store, removeDropped);
    WriteSections(store, removeDropped);
    // When the store reports no change, the disk is not touched and the save counts as a success.
    if (store.Modified() && !store.SaveToFile()) {
        SetError(store.ErrorCode(), store.Error());
        return false;
    }
    return true;
}

// Mirrors ReadGeneral. The lists for interface language, OCR languages and dictionaries are
// emptied and built again at each save, which is why this method takes no removeDropped argument.
void TAppConfig::WriteGeneral(TXMLConfig &store)
{
    const TGeneralOptions &g = fGeneralOptions;
    // The file lists only the current user-interface language.
    store.RemoveAllChildren(store.CreateNode(QStringLiteral("General/UILanguage")));
    store.SetValue(QStringLiteral("General/UILanguage/Language"), g.UILanguage);
    store.SetAttribute(QStringLiteral("General/UILanguage/Language"), QStringLiteral("selected"),
                       true);

    store.SetValue(QStringLiteral("General/DateTimeFormat"), g.DateTimeFormat);
    // Written once the user has given one, so that the shipped files load and save unchanged.
    if (!g.AIServiceAddress.isEmpty()
        || store.FindNode(QStringLiteral("General/AIServiceAddress"))) {
        store.SetValue(QStringLiteral("General/AIServiceAddress"), g.AIServiceAddress);
    }
    store.SetValue(QStringLiteral("General/HFBlankLines"), g.HFBlankLines);
    store.SetValue(QStringLiteral("General/SixKeyMode"), g.SixKeyMode);
    store.SetValue(QStringLiteral("General/HyphenChar"), g.HyphenChar);
    store.SetValue(QStringLiteral("General/InstallAddOn"), g.InstallAddOn);
    store.SetValue(QStringLiteral("General/IgnorePageBreaks"), g.IgnorePageBreaks);
    store.SetValue(QStringLiteral("General/AutoCheckUpdate"), g.AutoCheckUpdate);
    store.SetValue(QStringLiteral("General/AutoCheckUpdate/CheckCycle"), g.CheckUpdateCycle);
    store.SetValue(QStringLiteral("General/AutoCheckUpdate/LastCheck"), g.LastCheckUpdate);
    store.SetValue(QStringLiteral("General/ReadObjectDetail"), g.ReadObjectDetail);
    store.SetValue(QStringLiteral("General/RemoveTopBlankLines"), g.RemoveTopBlankLines);
    store.SetValue(QStringLiteral("General/ShowTranslationBar"), g.ShowTranslationBar);
    store.SetValue(QStringLiteral("General/TranslationBarMode"), g.TranslationBarMode);

    // CreateNode makes sure the parent exists before its old entries go. Without the removal, a
    // list cut from three languages to two would leave OCRLang3 behind, and the next load would
    // bring it back.
    store.RemoveAllChildren(store.CreateNode(QStringLiteral("General/OCRLanguages")));
    for (int i = 0; i < g.OCRCount(); ++i) {
        // Element numbers start at 1 and list positions at 0, so position 0 is written as
        // OCRLang1.
        const QString path = QStringLiteral("General/OCRLanguages/OCRLang%1").arg(i + 1);
        store.SetValue(path, g.GetOCRs(i));
        store.SetAttribute(path, QStringLiteral("selected"), g.GetSelectedOCRs(i));
    }

    store.SetValue(QStringLiteral("General/LiveCheckSpelling"), g.LiveCheckSpelling);
    // The switch is written first, so the element is there for FindNode; then the old dictionary
    // entries make way for the present ones.
    store.RemoveAllChildren(store.FindNode(QStringLiteral("General/LiveCheckSpelling")));
    for (int i = 0; i < g.SpellDictsCount(); ++i) {
        // "Dictionay" is the file's own spelling of the entries.
        store.SetValue(QStringLiteral("General/LiveCheckSpelling/Dictionay%1").arg(i + 1),
                       g.GetSpellDicts(i));
    }

    const TWindowPos &pos = g.WindowPos;
    // Written in the order ParseWindowPos expects. A window from 10,20 to 810,620 becomes
    // "10,20,810,620".
    store.SetValue(
        QStringLiteral("General/WindowPos"),
        QStringLiteral("%1,%2,%3,%4").arg(pos.Left).arg(pos.Top).arg(pos.Right).arg(pos.Bottom));
}

// Writes the fixed groups that ReadGroups reads, under the same paths. Only the recent files can
// shrink, so removeDropped matters to them alone; elsewhere each element is simply set.
void TAppConfig::WriteGroups(TXMLConfig &store, bool removeDropped)
{
    QSet<QString> files;
    for (qsizetype i = 0; i < fRecentFiles.size(); ++i) {
        const QString element = QStringLiteral("File%1").arg(i);
        store.SetValue(QStringLiteral("RecentFiles/") + element, fRecentFiles.at(i));
        files.insert(element);
    }
    if (removeDropped) {
        // If the list went from five files to three, File3 and File4 are left over from the
        // earlier save and are removed here; otherwise the next load would read them again.
        RemoveDropped(store, store.FindNode(QStringLiteral("RecentFiles")), files);
    }

    store.SetValue(QStringLiteral("RecentFolders/LastFolder"), fRecentFolders.LastFolder);
    store.SetValue(QStringLiteral("RecentFolders/PicFolder"), fRecentFolders.PicFolder);
    store.SetValue(QStringLiteral("RecentFolders/MusicFolder"), fRecentFolders.MusicFolder);

    store.SetValue(QStringLiteral("ThirdPartyApps/MuseScoreApp"), fThirdPartyApps.MuseScoreApp);
    store.SetValue(QStringLiteral("ThirdPartyApps/PanDocApp"), fThirdPartyApps.PanDocApp);

    const TDocProperties &doc = fDocProperties;
    store.SetValue(QStringLiteral("DocProperties/Title"), doc.Title);
    store.SetValue(QStringLiteral("DocProperties/Author"), doc.Author);
    store.SetValue(QStringLiteral("DocProperties/Comments"), doc.Comments);
    store.SetValue(QStringLiteral("DocProperties/Publisher"), doc.Publisher);
    store.SetValue(QStringLiteral("DocProperties/Subject"), doc.Subject);
    store.SetValue(QStringLiteral("DocProperties/Contributor"), doc.Contributor);
    store.SetValue(QStringLiteral("DocProperties/DocType"), doc.DocType);
    store.SetValue(QStringLiteral("DocProperties/Source"), doc.Source);
    store.SetValue(QStringLiteral("DocProperties/Language"), doc.Language);
    store.SetValue(QStringLiteral("DocProperties/Relation"), doc.Relation);
    store.SetValue(QStringLiteral("DocProperties/Coverage"), doc.Coverage);
    store.SetValue(QStringLiteral("DocProperties/Rights"), doc.Rights);

    // DisFile is not written, since ReadGroups works it out from OutputCode and the two encodings.
    const TBrailleOptions &braille = fBrailleOptions;
    store.SetValue(QStringLiteral("BrailleOptions/DefaultCode"), braille.DefaultCode);
    store.SetValue(QStringLiteral("BrailleOptions/AsciiEncoding"), braille.AsciiEncoding);
    store.SetValue(QStringLiteral("BrailleOptions/UnicodeEncoding"), braille.UnicodeEncoding);
    // The lower-case "x" is the separator ParsePaperSize looks for: 32 cells and 25 lines give
    // "32x25".
    store.SetValue(QStringLiteral("BrailleOptions/PaperSize"),
                   QStringLiteral("%1x%2").arg(braille.CPL).arg(braille.LPP));
    store.SetValue(QStringLiteral("BrailleOptions/OutputCode"), braille.OutputCode);
    store.SetValue(QStringLiteral("BrailleOptions/AlwaysSaveAs"), braille.AlwaysSaveAs);

    // A new table option needs three places: its field, a read with a default in ReadGroups and a
    // write here with the same path.
    const TTableOptions &table = fTableOptions;
    store.SetValue(QStringLiteral("TableOptions/TableToText"), table.TableToText);
    store.SetValue(QStringLiteral("TableOptions/TableType"), table.TableType);
    store.SetValue(QStringLiteral("TableOptions/TopLine"), table.TopLine);
    store.SetValue(QStringLiteral("TableOptions/MidLine"), table.MidLine);
    store.SetValue(QStringLiteral("TableOptions/BottomLine"), table.BottomLine);
    store.SetValue(QStringLiteral("TableOptions/BlankCellDot"), table.BlankCellDot);
    store.SetValue(QStringLiteral("TableOptions/KeepWithNext"), table.KeepWithNext);
    const TRowListOptions &rows = table.RowListOptions;
    store.SetValue(QStringLiteral("TableOptions/RowListOptions/RowStyle"), rows.RowStyle);
    store.SetValue(QStringLiteral("TableOptions/RowListOptions/FirstCellDot"), rows.FirstCellDot);
    store.SetValue(QStringLiteral("TableOptions/RowListOptions/SecondCellDot"), rows.SecondCellDot);
    store.SetValue(QStringLiteral("TableOptions/RowListOptions/ColumnSpaces"), rows.ColumnSpaces);
    const TCellListOptions &cells = table.CellListOptions;
    store.SetValue(QStringLiteral("TableOptions/CellListOptions/FirstStyle"), cells.FirstStyle);
    store.SetValue(QStringLiteral("TableOptions/CellListOptions/SecondStyle"), cells.SecondStyle);
    store.SetValue(QStringLiteral("TableOptions/CellListOptions/UseSecondStyle"),
                   cells.UseSecondStyle);
    store.SetValue(QStringLiteral("TableOptions/CellListOptions/HeaderRow"), cells.HeaderRow);
    store.SetValue(QStringLiteral("TableOptions/CellListOptions/HeaderRowDot"), cells.HeaderRowDot);
    const TPrintTableOptions &print = table.PrintTableOptions;
    store.SetValue(QStringLiteral("TableOptions/PrintTableOptions/HeaderRow"), print.HeaderRow);
    store.SetValue(QStringLiteral("TableOptions/PrintTableOptions/HeaderLine"), print.HeaderLine);
    store.SetValue(QStringLiteral("TableOptions/PrintTableOptions/GuideDot"), print.GuideDot);
    store.SetValue(QStringLiteral("TableOptions/PrintTableOptions/ColumnSpaces"),
                   print.ColumnSpaces);

    // The group is spelled "TocOptions" in the file, unlike the names in the code, and XML names
    // are case-sensitive. The indents come from the options, so a change made only to the run-time
    // style "TOC" is not saved.
    const TTOCOptions &toc = fTOCOptions;
    store.SetValue(QStringLiteral("TocOptions/ShowPrintPage"), toc.ShowPrintPage);
    store.SetValue(QStringLiteral("TocOptions/ShowLevels"), toc.ShowLevels);
    store.SetValue(QStringLiteral("TocOptions/Position"), toc.Position);
    store.SetValue(QStringLiteral("TocOptions/TabLeader"), toc.TabLeader);
    store.SetValue(QStringLiteral("TocOptions/FirstIndent"), toc.FirstIndent);
    store.SetValue(QStringLiteral("TocOptions/LeftIndent"), toc.LeftIndent);
    store.SetValue(QStringLiteral("TocOptions/RightIndent"), toc.RightIndent);
    store.SetValue(QStringLiteral("TocOptions/ListIndent"), toc.ListIndent);
    store.SetValue(QStringLiteral("TocOptions/TOCTitle"), toc.TOCTitle);
    store.SetValue(QStringLiteral("TocOptions/LeftSubtitle"), toc.LeftSubtitle);
    store.SetValue(QStringLiteral("TocOptions/RightSubtitle"), toc.RightSubtitle);
    store.SetValue(QStringLiteral("TocOptions/GuideDot"), toc.GuideDot);
    store.SetValue(QStringLiteral("TocOptions/PrintPrefix"), toc.PrintPrefix);
    store.SetValue(QStringLiteral("TocOptions/BraillePrefix"), toc.BraillePrefix);
    store.SetValue(QStringLiteral("TocOptions/ShowPrintNumberInBraille"),
                   toc.ShowPrintNumberInBraille);

    // Choices such as SpeechStyle, Impairment and NavMode are stored as bare numbers. Giving the
    // numbers a new meaning would change what existing files say, with nothing in the file to show
    // it.
    const TMathOptions &math = fMathOptions;
    store.SetValue(QStringLiteral("MathOptions/BrailleCode"), math.BrailleCode);
    store.SetValue(QStringLiteral("MathOptions/UseDropNumber"), math.UseDropNumber);
    store.SetValue(QStringLiteral("MathOptions/BrailleNavHighlight"), math.BrailleNavHighlight);
    store.SetValue(QStringLiteral("MathOptions/SpeechLanguage"), math.SpeechLanguage);
    store.SetValue(QStringLiteral("MathOptions/SpeechStyle"), math.SpeechStyle);
    store.SetValue(QStringLiteral("MathOptions/SpeechVerbosity"), math.SpeechVerbosity);
    store.SetValue(QStringLiteral("MathOptions/SpeechSound"), math.SpeechSound);
    store.SetValue(QStringLiteral("MathOptions/Impairment"), math.Impairment);
    store.SetValue(QStringLiteral("MathOptions/MathRate"), math.MathRate);
    store.SetValue(QStringLiteral("MathOptions/PauseFactor"), math.PauseFactor);
    store.SetValue(QStringLiteral("MathOptions/SubjectArea"), math.SubjectArea);
    store.SetValue(QStringLiteral("MathOptions/Chemistry"), math.Chemistry);
    store.SetValue(QStringLiteral("MathOptions/NavMode"), math.NavMode);
    store.SetValue(QStringLiteral("MathOptions/ResetNavMode"), math.ResetNavMode);
    store.SetValue(QStringLiteral("MathOptions/NavSpeech"), math.NavSpeech);
    store.SetValue(QStringLiteral("MathOptions/ResetNavSpeech"), math.ResetNavSpeech);
    store.SetValue(QStringLiteral("MathOptions/NavVerbosity"), math.NavVerbosity);
    store.SetValue(QStringLiteral("MathOptions/AutoZoomOut"), math.AutoZoomOut);

    // NavMode is a group of its own below MusicOptions, whereas MathOptions/NavMode is a single
    // number under the same name.
    const TMusicOptions &music = fMusicOptions;
    store.SetValue(QStringLiteral("MusicOptions/Profile"), music.Profile);
    store.SetValue(QStringLiteral("MusicOptions/EachPartOnNewPage"), music.EachPartOnNewPage);
    store.SetValue(QStringLiteral("MusicOptions/EachScoreOnNewPage"), music.EachScoreOnNewPage);
    store.SetValue(QStringLiteral("MusicOptions/ParallelOnNewPage"), music.ParallelOnNewPage);
    const TMusicNavMode &nav = music.NavMode;
    store.SetValue(QStringLiteral("MusicOptions/NavMode/TextLanguage"), nav.TextLanguage);
    store.SetValue(QStringLiteral("MusicOptions/NavMode/SoundFonts"), nav.SoundFonts);
    store.SetValue(QStringLiteral("MusicOptions/NavMode/ReportOctave"), nav.ReportOctave);
    store.SetValue(QStringLiteral("MusicOptions/NavMode/ReportChord"), nav.ReportChord);
    store.SetValue(QStringLiteral("MusicOptions/NavMode/ReportNotes"), nav.ReportNotes);
    store.SetValue(QStringLiteral("MusicOptions/NavMode/ReportAccidentals"), nav.ReportAccidentals);
    store.SetValue(QStringLiteral("MusicOptions/NavMode/ReportBeatPos"), nav.ReportBeatPos);
    store.SetValue(QStringLiteral("MusicOptions/NavMode/PlayRange"), nav.PlayRange);
    store.SetValue(QStringLiteral("MusicOptions/NavMode/PlaySound"), nav.PlaySound);
    store.SetValue(QStringLiteral("MusicOptions/NavMode/SpeakText"), nav.SpeakText);
    store.SetValue(QStringLiteral("MusicOptions/NavMode/Metronome"), nav.Metronome);
    store.SetValue(QStringLiteral("MusicOptions/NavMode/Tempo"), nav.Tempo);
    store.SetValue(QStringLiteral("MusicOptions/NavMode/Volume"), nav.Volume);

    const TTactileOptions &tactile = fTactileOptions;
    store.SetValue(QStringLiteral("TactileOptions/ConvertAllImages"), tactile.ConvertAllImages);
    store.SetValue(QStringLiteral("TactileOptions/ConvertAltText"), tactile.ConvertAltText);
    store.SetValue(QStringLiteral("TactileOptions/UseImageRes"), tactile.UseImageRes);
    store.SetValue(QStringLiteral("TactileOptions/KeepOrgPicture"), tactile.KeepOrgPicture);
}

// Writes the lists whose element names come from the data. Each part collects the element names it
// has written, and RemoveDropped then uses that set to delete what is no longer in memory.
// Existing elements are updated rather than rebuilt, so those that remain keep their place in the
// file.
void TAppConfig::WriteSections(TXMLConfig &store, bool removeDropped)
{
    QSet<QString> symbols;
    for (const auto &symbol : fFontSymbols) {
        const QString element = ElementName(symbol->Name);
        if (element.isEmpty()) {
            continue;
        }
        const QString base = QStringLiteral("FontSymbols/") + element + QLatin1Char('/');
        // Two symbols whose names give the same element share one place in the file, where the
        // later one overwrites the earlier.
        store.SetValue(base + QStringLiteral("Letter"), symbol->Letter);
        store.SetValue(base + QStringLiteral("Word"), symbol->Word);
        store.SetValue(base + QStringLiteral("Phrase"), symbol->Phrase);
        store.SetValue(base + QStringLiteral("Symbol"), symbol->Symbol);
        store.SetValue(base + QStringLiteral("ShowSymbol"), symbol->ShowSymbol);
        symbols.insert(element);
    }
    if (removeDropped) {
        RemoveDropped(store, store.FindNode(QStringLiteral("FontSymbols")), symbols);
    }

    // The run-time styles at the end of the list are never written.
    QSet<QString> tags;
    // The size is made signed so that the subtraction can go below zero, which max then turns into
    // 0. With 12 styles of which 2 are run-time, the first 10 are written; a list shorter than the
    // count writes none.
    const qsizetype written
        = std::max<qsizetype>(0, static_cast<qsizetype>(fParaStyles.size()) - fRunTimeParaStyles);
    for (qsizetype i = 0; i < written; ++i) {
        const TParaStyle &style = *fParaStyles[static_cast<size_t>(i)];
        const QString element = ElementName(style.TagName);
        if (element.isEmpty()) {
            continue;
        }
        const QString base = QStringLiteral("TextStyles/") + element + QLatin1Char('/');
        // Entered before the branch, so a list element is kept as well; its six levels add the
        // same tag six times, which a set takes as one.
        tags.insert(element);
        if (IsListTag(style.TagName)) {
            // The level is the digit in front of the name; every level writes the shared keys.
            const QChar first = style.Name.isEmpty() ? QChar() : style.Name.at(0);
            // "3Items" gives level 3. An empty name or one with no leading digit goes to level 0.
            const int level = (first >= QLatin1Char('0') && first <= QLatin1Char('9'))
                                  ? first.unicode() - '0'
                                  : 0;
            const QString levelBase = base + QStringLiteral("Level%1/").arg(level);
            // The first character is dropped as the level digit, so code that renames a list style
            // has to keep the digit in front; "3Items" is stored as "Items".
            store.SetValue(base + QStringLiteral("StyleName"), style.Name.mid(1));
            // Since each level sets these keys, the last level written decides. A change to
            // ListStyle or the blank lines must go to all six levels, or the later ones undo it.
            store.SetValue(base + QStringLiteral("ListStyle"), style.ListStyle);
            store.SetValue(base + QStringLiteral("LineBefore"), style.LineBefore);
            store.SetValue(base + QStringLiteral("LineAfter"), style.LineAfter);
            store.SetValue(levelBase + QStringLiteral("FirstLine"), style.FirstLine);
            store.SetValue(levelBase + QStringLiteral("LeftIndent"), style.LeftIndent);
            store.SetValue(levelBase + QStringLiteral("RightIndent"), style.RightIndent);
            store.SetValue(levelBase + QStringLiteral("BeginSymbol"), style.BeginSymbol);
            store.SetValue(levelBase + QStringLiteral("EndSymbol"), style.EndSymbol);
            continue;
        }
        // ListStyle is left out, because ReadSections gives every such style -1 without looking in
        // the file.
        store.SetValue(base + QStringLiteral("StyleName"), style.Name);
        store.SetValue(base + QStringLiteral("FirstLine"), style.FirstLine);
        store.SetValue(base + QStringLiteral("ListIndent"), style.ListIndent);
        store.SetValue(base + QStringLiteral("LeftIndent"), style.LeftIndent);
        store.SetValue(base + QStringLiteral("RightIndent"), style.RightIndent);
        store.SetValue(base + QStringLiteral("LineBefore"), style.LineBefore);
        store.SetValue(base + QStringLiteral("LineAfter"), style.LineAfter);
        store.SetValue(base + QStringLiteral("BeginSymbol"), style.BeginSymbol);
        store.SetValue(base + QStringLiteral("EndSymbol"), style.EndSymbol);
    }
    if (removeDropped) {
        // Only direct children of TextStyles are compared, so the keys and level elements inside a
        // kept style are not touched.
        RemoveDropped(store, store.FindNode(QStringLiteral("TextStyles")), tags);
    }

    QSet<QString> ascii;
    for (const auto &pair : std::as_const(fBrailleTables.AsciiTables)) {
        const QString element = ElementName(pair.first);
        if (!element.isEmpty()) {
            store.SetValue(QStringLiteral("BrailleTables/Ascii/") + element, pair.second);
            ascii.insert(element);
        }
    }
    QSet<QString> unicode;
    for (const auto &pair : std::as_const(fBrailleTables.UnicodeTables)) {
        const QString element = ElementName(pair.first);
        if (!element.isEmpty()) {
            store.SetValue(QStringLiteral("BrailleTables/Unicode/") + element, pair.second);
            unicode.insert(element);
        }
    }
    // Starting with these two names protects the display-table elements from the last
    // RemoveDropped call, which would otherwise take them for languages that are gone.
    QSet<QString> languages{QStringLiteral("Ascii"), QStringLiteral("Unicode")};
    for (const auto &language : fBrailleTables.LouisLanguages) {
        const QString element = ElementName(language->Name);
        if (element.isEmpty()) {
            continue;
        }
        // The "model" attribute is the file's own; it is kept as it stands.
        const QString base = QStringLiteral("BrailleTables/") + element;
        store.SetValue(base, language->Value);
        QSet<QString> grades;
        for (size_t k = 0; k < language->LouisTables.size(); ++k) {
            const TLouisTable &table = *language->LouisTables[k];
            // Tables are numbered by position from 1. When the second of three is deleted, the
            // third moves up to Grade2 and the old Grade3 is removed below.
            const QString grade = QStringLiteral("Grade%1").arg(k + 1);
            const QString tableBase = base + QLatin1Char('/') + grade;
            store.SetValue(tableBase, table.Name);
            store.SetValue(tableBase + QStringLiteral("/Checked"), table.Checked);
            store.SetValue(tableBase + QStringLiteral("/Color"), table.Color);
            store.SetValue(tableBase + QStringLiteral("/StartSymbol"), table.BeginSymbol);
            store.SetValue(tableBase + QStringLiteral("/StopSymbol"), table.EndSymbol);
            store.SetValue(tableBase + QStringLiteral("/FileName"), table.FileName);
            grades.insert(grade);
        }
        // The set holds the names already handled, so a second language of the same name does not
        // prune: its shorter table list would otherwise delete grades the first one wrote. A
        // language called "Ascii" or "Unicode" is likewise kept from removing display tables.
        if (removeDropped && !languages.contains(element)) {
            RemoveDropped(store, store.FindNode(base), grades);
        }
        // Entered after the test above, which must still see whether the name was there before.
        languages.insert(element);
    }
    if (removeDropped) {
        // An entry "tvam_tables_ascii_liblouis" is never read and stays in the file.
        RemoveDropped(store, store.FindNode(QStringLiteral("BrailleTables/Ascii")), ascii,
                      {QStringLiteral("tvam_tables_ascii_liblouis")});
        RemoveDropped(store, store.FindNode(QStringLiteral("BrailleTables/Unicode")), unicode);
        RemoveDropped(store, store.FindNode(QStringLiteral("BrailleTables")), languages);
    }
}
