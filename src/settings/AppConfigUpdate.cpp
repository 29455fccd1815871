// The migration chain that brings an older settings file, and the settings in memory, up to
// the current version.
#include "settings/AppConfig.h"
#include "settings/XMLConfig.h"
#include "settings/internal/SettingsLog.h"
#include "settings/internal/SettingsText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

// Marks the outermost call of the chain: a failure to read or write the file there stops
// the steps that follow.
class TUpdateScope
{
public:
    explicit TUpdateScope(TAppConfig &config)
        : fConfig(config)
    {
        // The post-increment makes this test true for the outermost scope alone, and it runs
        // before StepDue, so even a step that is not due clears an old failure. Nested steps share
        // the flag and the error: what fails deep in the chain is still set when control comes
        // back up to the caller.
        if (fConfig.fUpdateDepth++ == 0) {
            fConfig.fUpdateFailed = false;
            fConfig.SetError(TAppConfig::ceNone, {});
        }
    }
    // Runs on every return path of a step, so the depth is back at 0 after a failure too and the
    // next run starts with the flag cleared.
    ~TUpdateScope() { --fConfig.fUpdateDepth; }

    // A copy would lower the depth a second time without having raised it.
    TUpdateScope(const TUpdateScope &) = delete;
    TUpdateScope &operator=(const TUpdateScope &) = delete;

private:
    TAppConfig &fConfig;
};

namespace {

using TTableRows = QList<QPair<QString, QString>>;

// A character above the space, code 32, makes the line count as text. Tabs and other control
// characters are therefore blank, while a no-break space, code 160, is not. An empty line has no
// character to test and is blank too.
bool IsBlankLine(QStringView line)
{
    for (const QChar c : line) {
        if (c.unicode() > ' ') {
            return false;
        }
    }
    return true;
}

// Rewrites the file without its blank lines (those left behind by removed elements), every
// line ended by CR LF, in the encoding it was read in.
bool RemoveBlankLines(const QString &fileName, QString &error)
{
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly)) {
        error = in.errorString();
        return false;
    }
    const QByteArray bytes = in.readAll();
    in.close();
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    // With no expected first character given, detection goes by the byte order mark alone; a file
    // without one is read as UTF-8.
    if (const auto found = QStringConverter::encodingForData(bytes)) {
        encoding = *found;
    }
    // The decoder drops a leading byte order mark from the text, so its presence is noted here for
    // the encoder to put it back.
    const bool bom = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE")
                     || bytes.startsWith("\xFE\xFF");
    QStringDecoder decoder(encoding, QStringConverter::Flag::Default);
    const QString text = decoder.decode(bytes);
    QString result;
    qsizetype start = 0;
    // CR LF, a lone CR and a lone LF each end a line. For "a", CR LF, CR LF, "b" the first round
    // keeps "a" and moves start to 3, the second finds an empty line and moves it to 5, the third
    // keeps "b", which gains a CR LF it did not have.
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text.at(end) != QLatin1Char('\r')
               && text.at(end) != QLatin1Char('\n')) {
            ++end;
        }
        const QStringView line = QStringView(text).mid(start, end - start);
        if (!IsBlankLine(line)) {
            result += line;
            result += QLatin1String("\r\n");
        }
        if (end < text.size() && text.at(end) == QLatin1Char('\r') && end + 1 < text.size()
            && text.at(end + 1) == QLatin1Char('\n')) {
            ++end;
        }
        start = end + 1;
    }
    QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom
                                         : QStringConverter::Flag::Default);
    const QByteArray out = encoder.encode(result);
    // QSaveFile writes to a temporary file and puts it in place at commit(), so the settings
    // survive a write that breaks off. The fallback writes straight into the file where no
    // temporary one can be created, as in a folder without write permission, and gives up that
    // protection.
    QSaveFile file(fileName);
    file.setDirectWriteFallback(true);
    // A short write ends the test before commit(), and the destructor then discards the temporary
    // file.
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

// With fVersion "2304" the step "2308" is due and the step "2304" is not. An empty fVersion comes
// before any step and makes the whole chain due. Version texts have to keep the same width, since
// "999" would sort after "2212".
bool TAppConfig::StepDue(const char *version) const
{
    // Versions compare as text, code by code; a shorter beginning is the smaller.
    return fVersion.compare(QLatin1String(version), Qt::CaseSensitive) < 0;
}

// Common exit of a step that could not finish. By now the step has raised fVersion and fError
// holds the reason. The old version goes back into memory, and the flag makes the steps further up
// return before they do their own work. The result is false, so a step can return the call
// directly.
bool TAppConfig::StepFailed(const QString &versionBefore)
{
    fVersion = versionBefore;
    fUpdateFailed = true;
    qCWarning(lcSettings) << "settings migration stopped:" << fError;
    return false;
}

// Opens the settings file in a store of its own, lets edit change it and stamps it with fVersion,
// which a step must therefore have raised before the call. Settings in memory change just as far
// as edit changes them itself. On failure the store's code and message become the config's error,
// which StepFailed logs.
bool TAppConfig::EditFile(const std::function<void(TXMLConfig &)> &edit)
{
    TXMLConfig store;
    store.SetAutoIndent(true);
    store.SetAutoSave(true);
    // A file that does not load ends the function before edit is called, so the callbacks can
    // count on a loaded document.
    if (!store.LoadFromFile(fConfigFile)) {
        SetError(store.ErrorCode(), store.Error());
        return false;
    }
    edit(store);
    store.SetValue(QStringLiteral("Version"), fVersion);
    if (!store.SaveToFile()) {
        SetError(store.ErrorCode(), store.Error());
        return false;
    }
    return true;
}

// The change is applied between loading and saving, so it works on what the file holds at that
// moment and not on what memory held before. If loading fails, change does not run and nothing is
// saved.
bool TAppConfig::ReloadAndSave(const std::function<void()> &change)
{
    if (!LoadSettings()) {
        return false;
    }
    change();
    return SaveSettings();
}

// Looks for the English Name, not the localization key, and compares it exactly. The first match
// wins if a name occurs twice. The catalogue keeps ownership, so the pointer holds just as long as
// the entry stays in the list.
TLouisLanguage *TAppConfig::FindLanguage(const QString &name) const
{
    for (const auto &language : fBrailleTables.LouisLanguages) {
        if (language->Name == name) {
            return language.get();
        }
    }
    return nullptr;
}

// Each row gives a table's Name, a localization key, and its FileName; the other fields keep their
// defaults. Nothing checks whether the language is already there, so a caller that replaces an
// entry has to remove the old one first.
void TAppConfig::AppendLanguage(const QString &name, const QString &value,
                                const QList<QPair<QString, QString>> &tables)
{
    auto language = std::make_unique<TLouisLanguage>();
    language->Name = name;
    language->Value = value;
    for (const auto &row : tables) {
        auto table = std::make_unique<TLouisTable>();
        table->Name = row.first;
        table->FileName = row.second;
        language->LouisTables.push_back(std::move(table));
    }
    fBrailleTables.LouisLanguages.push_back(std::move(language));
}

bool TAppConfig::CopyTemplate()
{
    // The template is looked for in the program folder, or in the current directory when none is
    // set. completeBaseName() cuts off just the last suffix: a settings file "my.app.config" asks
    // for "my.app.newconfig".
    const QString folder = fProgramFolder.isEmpty() ? QDir::currentPath() : fProgramFolder;
    const QString source = folder + QLatin1Char('/') + QFileInfo(fConfigFile).completeBaseName()
                           + QStringLiteral(".newconfig");
    QFile in(source);
    QString reason;
    if (in.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = in.readAll();
        // Written beside the settings file and renamed over it: a failed copy leaves it as it was.
        QSaveFile out(fConfigFile);
        out.setDirectWriteFallback(true);
        if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit()) {
            return true;
        }
        // Taken while out still exists. Opening, an incomplete write and the commit all lead here
        // when they fail.
        reason = out.errorString();
    } else {
        reason = in.errorString();
    }
    SetError(ceTemplateNotCopied,
             LocalizedError("tvam_msg_TemplateNotCopied",
                            "The settings template %s could not be copied to %s: %s",
                            {QDir::toNativeSeparators(source),
                             QDir::toNativeSeparators(fConfigFile), reason}));
    qCWarning(lcSettings) << fError;
    return false;
}

// The two kinds of failure end differently. A template that cannot be copied leaves fUpdateFailed
// alone, so a step further up still makes its own attempt. A failed write or reload goes through
// StepFailed and stops the chain.
bool TAppConfig::RebuildFromTemplate(const QString &versionBefore, bool addEnglishOCR)
{
    if (!CopyTemplate()) {
        // The file stays as it was, and so does its version: the next start tries again.
        fVersion = versionBefore;
        return false;
    }
    // Has to come before the write below, which carries the OCR list from memory into the file.
    // AddOCR appends without looking for an existing "English".
    if (addEnglishOCR) {
        fGeneralOptions.AddOCR(QStringLiteral("English"), true);
    }
    // Memory goes into the fresh template without removing anything, so that the template's
    // new keys and catalogue entries come into memory with the reload.
    if (!WriteSettings(fConfigFile, false) || !LoadSettings()) {
        // A failed write skips the reload, so memory is not replaced by the bare template.
        return StepFailed(versionBefore);
    }
    return true;
}

// Base of the chain: it calls no earlier step. The file is edited first and memory is brought into
// line afterwards, so a failed edit leaves the styles and tables in memory as they were.
bool TAppConfig::UpdateTo2212()
{
    TUpdateScope scope(*this);
    if (!StepDue("2212")) {
        return false;
    }
    const QString before = fVersion;
    fVersion = QStringLiteral("2212");
    const bool edited = EditFile([](TXMLConfig &store) {
        if (const pugi::xml_node styles = store.FindNode(QStringLiteral("TextStyles"))) {
            // The names are collected before anything is deleted, because removing nodes while
            // walking over them would break the walk.
            QStringList names;
            for (const pugi::xml_node &child : TXMLConfig::ChildElements(styles)) {
                names << TXMLConfig::NodeName(child);
            }
            for (qsizetype i = names.size() - 1; i >= 0; --i) {
                const QString path = QStringLiteral("TextStyles/") + names.at(i);
                // A style with no StyleName entry reads as the empty default and goes the same way
                // as one whose name is empty.
                if (store.GetValue(path + QStringLiteral("/StyleName"), QString()).isEmpty()) {
                    store.DeleteKey(path);
                }
            }
        }
        store.DeleteKey(QStringLiteral("BrailleTables/Danish"));
    });
    if (!edited) {
        return StepFailed(before);
    }

    auto toc = std::make_unique<TParaStyle>();
    toc->Name = QStringLiteral("TOC");
    toc->TagName = QStringLiteral("TOC");
    toc->ListIndent = 2;
    // The last fRunTimeParaStyles entries have to stay at the end of the list, so the new style
    // goes in front of them: with 10 styles, 2 of them counted there, it lands at index 8.
    fParaStyles.insert(fParaStyles.end() - fRunTimeParaStyles, std::move(toc));
    std::erase_if(fParaStyles, [](const auto &style) { return style->Name.isEmpty(); });
    // Memory follows the deletion made in the file. AppendLanguage does not look for an existing
    // entry, so without this Danish would stand in the list twice once its five new tables are
    // added.
    std::erase_if(fBrailleTables.LouisLanguages,
                  [](const auto &language) { return language->Name == QLatin1String("Danish"); });

    AppendLanguage("Chichewa", "tvam_tables_Chichewa",
                   {{"tvam_tables_Uncontracted", ".\\tables\\ny-mw.utb"}});
    AppendLanguage(
        "Danish", "tvam_tables_Danish",
        {{"tvam_tables_Grade1Uncontracted2022", ".\\tables\\da-dk-g16.ctb"},
         {"tvam_tables_Grade2Contracted2022", ".\\tables\\da-dk-g26.ctb"},
         {"tvam_tables_Grade1Uncontracted1993", ".\\tables\\da-dk-g16-lit_1993.ctb"},
         {"tvam_tables_Grade1_5PartiallyContracted1993", ".\\tables\\da-dk-g26l-lit_1993.ctb"},
         {"tvam_tables_Grade2Contracted1993", ".\\tables\\da-dk-g26-lit_1993.ctb"}});
    AppendLanguage("Georgian", "tvam_tables_Georgian",
                   {{"tvam_tables_Uncontracted", ".\\tables\\ka.utb"}});
    // liblouis ships the contracted Swahili tables and the Taiwanese table as .ctb files.
    AppendLanguage("Swahili", "tvam_tables_Swahili",
                   {{"tvam_tables_Grade1Uncontracted", ".\\tables\\sw-ke-g1.utb"},
                    {"tvam_tables_Grade1_2Contracted", ".\\tables\\sw-ke-g1-2.ctb"},
                    {"tvam_tables_Grade1_3Contracted", ".\\tables\\sw-ke-g1-3.ctb"},
                    {"tvam_tables_Grade1_4Contracted", ".\\tables\\sw-ke-g1-4.ctb"},
                    {"tvam_tables_Grade1_5Contracted", ".\\tables\\sw-ke-g1-5.ctb"},
                    {"tvam_tables_Grade2Contracted", ".\\tables\\sw-ke-g2.ctb"}});
    AppendLanguage("Taiwanese", "tvam_tables_Taiwanese",
                   {{"tvam_tables_Uncontracted", ".\\tables\\zh-tw.ctb"}});
    // The settings are saved by the next step, which always follows.
    return true;
}

// Sets the table and contents layouts to fixed values and has most groups of the file written
// again. SaveSettings has to stay last: the groups are deleted from the file first, and the style
// and table lists still change in memory after that.
bool TAppConfig::UpdateTo2304()
{
    TUpdateScope scope(*this);
    if (!StepDue("2304")) {
        return false;
    }
    UpdateTo2212();
    // The flag is tested and not the result of the call, because a step that was not due returns
    // false as well. With fVersion "2212" UpdateTo2212 returns false without doing anything, and
    // this step still has to run.
    if (fUpdateFailed) {
        return false;
    }
    // Read after the earlier step has run, so a failure here goes back to the version that step
    // reached and not to the one the chain began with. A chain that started below "2212" falls
    // back to "2212".
    const QString before = fVersion;
    fVersion = QStringLiteral("2304");

    // These values replace whatever was set before. Fields not assigned here, such as TableToText
    // or ShowLevels, keep theirs.
    TTableOptions &table = fTableOptions;
    table.TableType = 0;
    table.TopLine = QStringLiteral("7");
    table.MidLine = QStringLiteral("3");
    table.BottomLine = QStringLiteral("g");
    table.BlankCellDot = QStringLiteral("n/a");
    table.KeepWithNext = false;
    table.RowListOptions
        = {QStringLiteral("Level 03-01"), QStringLiteral("3"), QStringLiteral("2"), 2};
    // The braces fill the fields by position: FirstStyle, SecondStyle, UseSecondStyle, HeaderRow,
    // HeaderRowDot. Reordering the struct's members would silently move the values; the row list
    // and print table options depend on their order in the same way.
    table.CellListOptions = {QStringLiteral("Level 05-05"), QStringLiteral("Level 01-03"), true,
                             true, QStringLiteral("3")};
    table.PrintTableOptions = {true, QStringLiteral("\"3"), QStringLiteral("\""), 2};
    fTOCOptions.FirstIndent = 0;
    fTOCOptions.LeftIndent = 2;
    fTOCOptions.RightIndent = 0;
    fTOCOptions.ListIndent = 4;

    const bool edited = EditFile([this](TXMLConfig &store) {
        // Files of this age keep the interface language as the value of "General/UILanguage";
        // it is taken along before the group is rewritten.
        if (fGeneralOptions.UILanguage.isEmpty()) {
            fGeneralOptions.UILanguage
                = store.GetValue(QStringLiteral("General/UILanguage"), QString());
        }
        // After this loop memory holds the one remaining copy of these settings until SaveSettings
        // has run.
        for (const char *group :
             {"General", "RecentFiles", "RecentFolders", "ThirdPartyApps", "DocProperties",
              "BrailleOptions", "TableOptions", "TocOptions", "MathOptions", "MusicOptions",
              "FontSymbols", "TextStyles", "BrailleTables"}) {
            store.DeleteKey(QString::fromLatin1(group));
        }
    });
    if (!edited) {
        return StepFailed(before);
    }
    QString reason;
    // Works on the bytes on disk, so it has to wait until EditFile has saved its deletions.
    if (!RemoveBlankLines(fConfigFile, reason)) {
        SetError(TXMLConfig::xeWriteFailed,
                 LocalizedError("tvam_msg_XmlFileNotWritten",
                                "The file %s could not be written: %s",
                                {QDir::toNativeSeparators(fConfigFile), reason}));
        return StepFailed(before);
    }

    for (const char *name : {"TOC", "Table"}) {
        if (TParaStyle *style = SearchParaStyle(QString::fromLatin1(name))) {
            // Compares addresses, so just the entry that was found is destroyed, even if another
            // shares its name. The pointer dangles afterwards and must not be used again. In a
            // chain that began below "2212" this can take out the TOC style that UpdateTo2212
            // added.
            std::erase_if(fParaStyles, [style](const auto &entry) { return entry.get() == style; });
        }
    }
    TDisplayTableList &ascii = fBrailleTables.AsciiTables;
    // Aims at the third place. The minimum keeps the index within the list, as inserting past its
    // end is not allowed: 5 entries give index 2, a single entry gives 1, an empty list 0.
    ascii.insert(std::min<qsizetype>(2, ascii.size()),
                 {QStringLiteral("tvam_tables_ascii_north_american_lowercase"),
                  QStringLiteral("en-us-lowercase-brf.dis")});
    AppendLanguage("Lao", "tvam_tables_Lao",
                   {{"tvam_tables_Grade1Uncontracted", ".\\tables\\la-g1.utb"}});
    // The groups are written anew from memory.
    return SaveSettings() ? true : StepFailed(before);
}

// Edits the file before reloading, so LoadSettings meets the language entry in its new form. The
// new tables are added after the reload and saved with it.
bool TAppConfig::UpdateTo2308()
{
    TUpdateScope scope(*this);
    if (!StepDue("2308")) {
        return false;
    }
    UpdateTo2304();
    if (fUpdateFailed) {
        return false;
    }
    const QString before = fVersion;
    fVersion = QStringLiteral("2308");
    const bool edited = EditFile([this](TXMLConfig &store) {
        // The single language value becomes a list of languages. A file already rewritten by
        // the step before holds the list, and the language read from it stays.
        const QString stored = store.GetValue(QStringLiteral("General/UILanguage"), QString());
        // The file wins over memory, and memory over the built-in default. A file holding "French"
        // sets UILanguage to "French"; with no text in the file and nothing in memory it becomes
        // "English (US)".
        if (!stored.isEmpty()) {
            fGeneralOptions.UILanguage = stored;
        } else if (fGeneralOptions.UILanguage.isEmpty()) {
            fGeneralOptions.UILanguage = QStringLiteral("English (US)");
        }
        // The old element goes together with its text before Language1 is created below the same
        // path; otherwise the plain value could remain beside the list.
        store.RemoveNode(store.FindNode(QStringLiteral("General/UILanguage")));
        store.SetValue(QStringLiteral("General/UILanguage/Language1"), fGeneralOptions.UILanguage);
        store.SetAttribute(QStringLiteral("General/UILanguage/Language1"),
                           QStringLiteral("selected"), true);
    });
    if (!edited) {
        return StepFailed(before);
    }
    const bool saved = ReloadAndSave([this] {
        // If the reloaded catalogue has no German, the two tables are skipped and Malay is still
        // added.
        if (TLouisLanguage *german = FindLanguage(QStringLiteral("German"))) {
            for (const auto &[name, file] :
                 TTableRows{{"tvam_tables_Grade0UncontractedWithCapitals",
                             ".\\tables\\de-g0-detailed.utb"},
                            {"tvam_tables_Grade1PartiallyContractedWithCapitals",
                             ".\\tables\\de-g1-detailed.ctb"}}) {
                auto table = std::make_unique<TLouisTable>();
                table->Name = name;
                table->FileName = file;
                german->LouisTables.push_back(std::move(table));
            }
        }
        AppendLanguage("Malay", "tvam_tables_Malay",
                       {{"tvam_tables_Grade2Contracted", ".\\tables\\ms-my-g2.ctb"}});
    });
    return saved ? true : StepFailed(before);
}

// Nothing in the file needs rearranging here: the empty edit is there for the Version that
// EditFile stamps, before the settings are reloaded. If that fails, the && keeps ReloadAndSave
// from running. UpdateTo2407 and UpdateTo2411 work the same way.
bool TAppConfig::UpdateTo2310()
{
    TUpdateScope scope(*this);
    if (!StepDue("2310")) {
        return false;
    }
    UpdateTo2308();
    if (fUpdateFailed) {
        return false;
    }
    const QString before = fVersion;
    fVersion = QStringLiteral("2310");
    const bool saved
        = EditFile([](TXMLConfig &) {}) && ReloadAndSave([this] {
              AppendLanguage("Filipino", "tvam_tables_Filipino",
                             {{"tvam_tables_Grade2Contracted", ".\\tables\\ph-g2.ctb"}});
              AppendLanguage("Romanian", "tvam_tables_Romanian",
                             {{"tvam_tables_Uncontracted", ".\\tables\\ro-g0.utb"}});
              // UpdateTo2411 relies on this entry: it gives the table a new name and puts a second
              // one behind it.
              AppendLanguage("Thai", "tvam_tables_Thai",
                             {{"tvam_tables_Grade1Uncontracted", ".\\tables\\th-g0.utb"}});
              AppendLanguage("Tshivenda", "tvam_tables_Tshivenda",
                             {{"tvam_tables_Grade1Uncontracted", ".\\tables\\ve-za-g1.utb"},
                              {"tvam_tables_Grade2Contracted", ".\\tables\\ve-za-g2.ctb"}});
          });
    return saved ? true : StepFailed(before);
}

bool TAppConfig::UpdateTo2407()
{
    TUpdateScope scope(*this);
    if (!StepDue("2407")) {
        return false;
    }
    UpdateTo2310();
    if (fUpdateFailed) {
        return false;
    }
    const QString before = fVersion;
    fVersion = QStringLiteral("2407");
    const bool saved
        = EditFile([](TXMLConfig &) {}) && ReloadAndSave([this] {
              int added = 0;
              // Just the inner table lists grow during this loop. The AppendLanguage calls have to
              // stay after it, since growing LouisLanguages would invalidate the iteration.
              for (const auto &language : fBrailleTables.LouisLanguages) {
                  auto table = std::make_unique<TLouisTable>();
                  if (language->Name == QLatin1String("Hebrew")) {
                      table->Name = QStringLiteral("tvam_tables_BiblicalUncontracted");
                      table->FileName = QStringLiteral(".\\tables\\hbo.utb");
                  } else if (language->Name == QLatin1String("Serbian")) {
                      table->Name = QStringLiteral("tvam_tables_CyrlUncontracted");
                      table->FileName = QStringLiteral(".\\tables\\sr-Cyrl.ctb");
                  } else {
                      // The table made for this round was not needed and is freed with its
                      // unique_ptr.
                      continue;
                  }
                  language->LouisTables.push_back(std::move(table));
                  // Two tables are to be placed, so the walk can end after the second. If Hebrew
                  // or Serbian is absent, it may run to the end of the list.
                  if (++added == 2) {
                      break;
                  }
              }
              AppendLanguage("Akkadian", "tvam_tables_Akkadian",
                             {{"tvam_tables_Grade1Uncontracted", ".\\tables\\akk.utb"},
                              {"tvam_tables_BorgerUncontracted", ".\\tables\\akk-borger.utb"}});
              AppendLanguage("Cuneiform", "tvam_tables_Cuneiform",
                             {{"tvam_tables_TransliteratedUncontracted",
                               ".\\tables\\cuneiform-transliterated.utb"}});
              AppendLanguage("Syriac", "tvam_tables_Syriac",
                             {{"tvam_tables_Uncontracted", ".\\tables\\syc.utb"}});
              AppendLanguage("Ugaritic", "tvam_tables_Ugaritic",
                             {{"tvam_tables_Uncontracted", ".\\tables\\uga.utb"}});
              AppendLanguage("Yiddish", "tvam_tables_Yiddish",
                             {{"tvam_tables_Grade1Uncontracted", ".\\tables\\yi.utb"}});
          });
    return saved ? true : StepFailed(before);
}

// Continues the Thai entry made by UpdateTo2310. There th-g0.utb is listed as grade 1
// uncontracted; afterwards it is listed as grade 0, and th-g1.utb follows as grade 1 partially
// contracted. Without Thai in the reloaded catalogue the settings are saved with no table changed.
bool TAppConfig::UpdateTo2411()
{
    TUpdateScope scope(*this);
    if (!StepDue("2411")) {
        return false;
    }
    UpdateTo2407();
    if (fUpdateFailed) {
        return false;
    }
    const QString before = fVersion;
    fVersion = QStringLiteral("2411");
    const bool saved = EditFile([](TXMLConfig &) {}) && ReloadAndSave([this] {
                           if (TLouisLanguage *thai = FindLanguage(QStringLiteral("Thai"))) {
                               // A "Thai" without tables only gains the new one.
                               if (!thai->LouisTables.empty()) {
                                   // Goes by position and not by file name: whichever table stands
                                   // first gets the new name.
                                   thai->LouisTables.front()->Name
                                       = QStringLiteral("tvam_tables_Grade0Uncontracted");
                               }
                               auto table = std::make_unique<TLouisTable>();
                               table->Name
                                   = QStringLiteral("tvam_tables_Grade1PartiallyContracted");
                               table->FileName = QStringLiteral(".\\tables\\th-g1.utb");
                               thai->LouisTables.push_back(std::move(table));
                           }
                       });
    return saved ? true : StepFailed(before);
}

// Starts again from the template instead of editing the existing file. The old number is passed
// along because RebuildFromTemplate does the restoring when something fails.
bool TAppConfig::UpdateTo2412()
{
    TUpdateScope scope(*this);
    if (!StepDue("2412")) {
        return false;
    }
    UpdateTo2411();
    if (fUpdateFailed) {
        return false;
    }
    const QString before = fVersion;
    fVersion = QStringLiteral("2412");
    return RebuildFromTemplate(before, true);
}

// Entering here runs the chain. The calls descend until a step is not due, and the work is done on
// the way back up, oldest step first. With fVersion "2310", UpdateTo2310 returns at once, then the
// bodies of UpdateTo2407, UpdateTo2411, UpdateTo2412 and this step follow in that order unless one
// sets fUpdateFailed.
bool TAppConfig::UpdateTo2504()
{
    TUpdateScope scope(*this);
    if (!StepDue("2504")) {
        return false;
    }
    UpdateTo2412();
    if (fUpdateFailed) {
        return false;
    }
    const QString before = fVersion;
    fVersion = QStringLiteral("2504");
    // Passing false keeps this rebuild from appending "English" to the OCR list again after
    // UpdateTo2412 has done so.
    return RebuildFromTemplate(before, false);
}
