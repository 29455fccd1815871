#include "editor/embossing/EmbosserProfile.h"

#include "platform/os/PathHelper.h"
#include "platform/os/TextFill.h"
#include "settings/RVALocalize.h"
#include "settings/XMLConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <pugixml.hpp>

namespace {

const char ProfileFileName[] = "Embossers.profile";
constexpr int MaxProfiles = 255;

// ---- reading the tree; the same rules as the store's own reads ----

int ParseInt(const QString &text, int def)
{
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        return 1;
    }
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        return 0;
    }
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : def;
}

bool ParseBool(const QString &text, bool def)
{
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    return def;
}

// The first child element of exactly that name, or a null node.
pugi::xml_node Child(pugi::xml_node node, const char *name)
{
    for (pugi::xml_node child : TXMLConfig::ChildElements(node)) {
        if (TXMLConfig::NodeName(child) == QLatin1String(name)) {
            return child;
        }
    }
    return {};
}

QString Value(pugi::xml_node node)
{
    return TXMLConfig::NodeAttribute(node, QStringLiteral("value"));
}

// A child's "value": the default when the child is missing, the empty text when it lacks
// the attribute.
QString ChildText(pugi::xml_node node, const char *name, const QString &def)
{
    const pugi::xml_node child = Child(node, name);
    return child ? Value(child) : def;
}

int ChildInt(pugi::xml_node node, const char *name, int def)
{
    return ParseInt(ChildText(node, name, QString()), def);
}

bool ChildBool(pugi::xml_node node, const char *name, bool def)
{
    return ParseBool(ChildText(node, name, QString()), def);
}

int AttrInt(pugi::xml_node node, const char *attr)
{
    return ParseInt(TXMLConfig::NodeAttribute(node, QLatin1String(attr)), 0);
}

TPaper PaperFrom(pugi::xml_node node)
{
    return TPaper(TXMLConfig::NodeAttribute(node, QStringLiteral("name")),
                  TXMLConfig::NodeAttribute(node, QStringLiteral("size")), AttrInt(node, "cpl"),
                  AttrInt(node, "lpp"));
}

// The root element. The store addresses only paths below it, so it is reached through a
// top-level element; "Version" is made in memory when the file lacks it (a store that only
// reads is never saved).
pugi::xml_node RootElement(TXMLConfig &store)
{
    pugi::xml_node top = store.FindNode(QStringLiteral("Version"));
    if (!top) {
        top = store.CreateNode(QStringLiteral("Version"));
    }
    return top ? top.parent() : pugi::xml_node();
}

QString ProfileElementName(int number)
{
    return QStringLiteral("Profile%1").arg(number);
}

// ---- the embossers the migrations write ----

struct TPaperRow
{
    const char *element;
    const char *name;
    const char *size;
    int cpl;
    int lpp;
};

// "Braille display" has no physical size: its size is an en dash and two hyphens.
const TPaperRow MigrationPapers[] = {
    {"A", "Standard", "11.5x11", 47, 27},
    {"B", "Letter", "8.5x11", 34, 27},
    {"C", "Legal", "8.5x14", 34, 35},
    {"D", "A3", "11.7x16.5", 47, 42},
    {"E", "A4", "8.3x11.7", 33, 29},
    {"F", "A5", "5.8x8.3", 23, 21},
    {"G", "Braille display", "\u2013--", 100, 42},
};

void WritePapers(TXMLConfig &store, const QString &embosser)
{
    for (const TPaperRow &row : MigrationPapers) {
        const QString path
            = QStringLiteral("%1/Papers/%2").arg(embosser, QLatin1String(row.element));
        store.SetAttribute(path, QStringLiteral("name"), QString::fromUtf8(row.name));
        store.SetAttribute(path, QStringLiteral("size"), QString::fromUtf8(row.size));
        store.SetAttribute(path, QStringLiteral("cpl"), row.cpl);
        store.SetAttribute(path, QStringLiteral("lpp"), row.lpp);
    }
}

QString EmbosserElement(int index)
{
    return QStringLiteral("Embossers/Embosser%1").arg(index);
}

// A store opened for writing: new elements are indented like the rest of the file.
bool OpenForWriting(TXMLConfig &store, const QString &fileName)
{
    store.SetAutoIndent(true);
    return store.LoadFromFile(fileName);
}

} // namespace

// ---- TPaper and TEmbosser ----

TPaper::TPaper(const QString &name, const QString &size, int cpl, int lpp, bool customSize)
    : fCustomSize(customSize)
    , fPaperName(name)
    , fPaperSize(size)
    , fCPL(cpl)
    , fLPP(lpp)
{}

void TEmbosser::AddPaper(const TPaper &paper)
{
    fPaperList.push_back(std::make_unique<TPaper>(paper));
}

TPaper *TEmbosser::GetPaper(int index) const
{
    if (index < 0 || index >= PaperCount()) {
        return nullptr;
    }
    return fPaperList[size_t(index)].get();
}

void TEmbosser::SetPaper(int index, const TPaper &paper)
{
    if (TPaper *target = GetPaper(index)) {
        *target = paper;
    }
}

// ---- TEmbosserProfile ----

TEmbosserProfile::TEmbosserProfile(const QString &fileName)
    : fFileName(fileName)
{}

TEmbosserProfile::~TEmbosserProfile() = default;

void TEmbosserProfile::ClearError()
{
    fError.clear();
    fErrorCode = epNone;
}

bool TEmbosserProfile::Fail(TErrorCode code, const QString &text)
{
    fErrorCode = code;
    fError = text;
    return false;
}

bool TEmbosserProfile::LoadProfile(const QString &selectProfile)
{
    ClearError();
    if (fFileName.isEmpty()) {
        return Fail(epNoFileName, GetLocalizedText("tvam_msg_EmbosserProfileNoFile",
                                                   "No embosser profile file is set."));
    }
    fEmbosserList.clear();
    TXMLConfig store;
    if (!store.LoadFromFile(fFileName)) {
        return Fail(epFileError, store.Error());
    }
    fVersion = store.GetValue(QStringLiteral("Version"), QString());

    // Embossers: every child element, whatever its name; one without papers is left out.
    for (pugi::xml_node node :
         TXMLConfig::ChildElements(store.FindNode(QStringLiteral("Embossers")))) {
        auto embosser = std::make_unique<TEmbosser>();
        embosser->fEmbosserName = Value(node);
        embosser->fClassID = ChildInt(node, "ClassID", -1);
        embosser->fUsePrinterDriver = ChildBool(node, "UsePrinterDriver", false);
        embosser->fEmbosserModel = CreateEmbosserModel(EmbosserModelClassName(embosser->fClassID));
        if (TEmbosserModel *model = embosser->fEmbosserModel.get()) {
            TSupported supported;
            for (pugi::xml_node feature : TXMLConfig::ChildElements(Child(node, "Supported"))) {
                if (ParseBool(Value(feature), false)) {
                    supported.Include(PrinterFeatureFromName(TXMLConfig::NodeName(feature)));
                }
            }
            model->SetSupported(supported);
        }
        const pugi::xml_node papers = Child(node, "Papers");
        if (!papers) {
            continue;
        }
        for (pugi::xml_node paper : TXMLConfig::ChildElements(papers)) {
            embosser->AddPaper(PaperFrom(paper));
        }
        fEmbosserList.push_back(std::move(embosser));
    }

    // Default values add to those of an earlier load; equal paper names are replaced.
    for (pugi::xml_node entry :
         TXMLConfig::ChildElements(store.FindNode(QStringLiteral("DefaultValues")))) {
        SetDefaultCplLpp(TXMLConfig::NodeAttribute(entry, QStringLiteral("name")),
                         QSize(AttrInt(entry, "cpl"), AttrInt(entry, "lpp")));
    }

    // The profile: by name, or the one marked selected; else the last one.
    pugi::xml_node chosen;
    bool matched = false;
    QStringList names;
    for (pugi::xml_node node : TXMLConfig::ChildElements(RootElement(store))) {
        if (!TXMLConfig::NodeName(node).startsWith(QLatin1String("Profile"))) {
            continue;
        }
        names.append(Value(node));
        if (matched) {
            continue;
        }
        chosen = node;
        matched
            = selectProfile.isEmpty()
                  ? ParseBool(TXMLConfig::NodeAttribute(node, QStringLiteral("selected")), false)
                  : Value(node) == selectProfile;
    }
    if (!chosen) {
        return Fail(epNoProfile, GetLocalizedText("tvam_msg_EmbosserProfileEmpty",
                                                  "The embosser profile file holds no profile."));
    }

    fNodeProfile = TXMLConfig::NodeName(chosen);
    if (selectProfile.isEmpty()) {
        fSelNodeProfile = fNodeProfile;
    }
    fProfileName = Value(chosen);
    fDriverName = ChildText(chosen, "DriverName", QString());
    fEmbosserIndex = ChildInt(chosen, "EmbosserIndex", -1);
    fPaperIndex = ChildInt(chosen, "PaperIndex", -1);
    fCPL = ChildInt(chosen, "CPL", 0);
    fLPP = ChildInt(chosen, "LPP", 0);
    fTopMargin = ChildInt(chosen, "TopMargin", 0);
    fLeftMargin = ChildInt(chosen, "LeftMargin", 0);
    fDoubleSide = ChildBool(chosen, "DoubleSide", false);
    fInkPrinting = ChildBool(chosen, "InkPrinting", false);
    fGraphicRes = ChildInt(chosen, "GraphicRes", 1);
    fInkFontName = ChildText(chosen, "InkFontName", QStringLiteral("Tahoma"));
    fInkBrailleWidth = ChildBool(chosen, "InkBrailleWidth", false);
    fInkDoubleWidth = ChildBool(chosen, "InkDoubleWidth", false);
    fInkDoubleHeight = ChildBool(chosen, "InkDoubleHeight", false);
    const pugi::xml_node custom = Child(chosen, "CustomPaper");
    fCustomPaper = custom ? PaperFrom(custom) : TPaper();
    fCustomPaper.SetCustomSize(true);
    fPrintToFile = ChildBool(chosen, "PrintToFile", false);
    fFileToPrint = ChildText(chosen, "FileToPrint", QString());
    fProfileList = names;

    // A profile that names no embosser or paper of the lists is loaded all the same, so that
    // it can be mended, but reported: nothing can be embossed with it.
    TEmbosser *embosser = SelectedEmbosser();
    if (!embosser) {
        return Fail(
            epNoEmbosser,
            GetLocalizedText("tvam_msg_EmbosserProfileNoEmbosser",
                             "The embosser profile \"%s\" names no known embosser. Choose an "
                             "embosser for it.",
                             {fProfileName}));
    }
    // The custom paper goes last, so that the last paper index selects it.
    if (!fCustomPaper.PaperName().isEmpty()) {
        embosser->AddPaper(fCustomPaper);
    }
    const TPaper *paper = SelectedPaper();
    if (!paper) {
        return Fail(epNoPaper, GetLocalizedText("tvam_msg_EmbosserProfileNoPaper",
                                                "The embosser profile \"%s\" names no paper of its "
                                                "embosser. Choose a paper for it.",
                                                {fProfileName}));
    }
    if (fCPL == 0 || fLPP == 0) {
        fCPL = paper->CPL();
        fLPP = paper->LPP();
    }
    // Layouts divide by both numbers.
    if (fCPL < 1 || fLPP < 1) {
        return Fail(
            epNoCellsOrLines,
            GetLocalizedText("tvam_msg_EmbosserProfileNoCellsLines",
                             "The embosser profile \"%s\" has no cells per line or no lines per "
                             "page. Set both to at least 1.",
                             {fProfileName}));
    }
    return true;
}

void TEmbosserProfile::WriteProfileValues(TXMLConfig &store, const QString &element) const
{
    const auto path
        = [&element](const char *name) { return element + QLatin1Char('/') + QLatin1String(name); };
    store.SetValue(path("DriverName"), fDriverName);
    store.SetValue(path("EmbosserIndex"), fEmbosserIndex);
    store.SetValue(path("PaperIndex"), fPaperIndex);
    store.SetValue(path("CPL"), fCPL);
    store.SetValue(path("LPP"), fLPP);
    store.SetValue(path("TopMargin"), fTopMargin);
    store.SetValue(path("LeftMargin"), fLeftMargin);
    store.SetValue(path("DoubleSide"), fDoubleSide);
    store.SetValue(path("InkPrinting"), fInkPrinting);
    store.SetValue(path("GraphicRes"), fGraphicRes);
    store.SetValue(path("InkFontName"), fInkFontName);
    store.SetValue(path("InkBrailleWidth"), fInkBrailleWidth);
    store.SetValue(path("InkDoubleWidth"), fInkDoubleWidth);
    store.SetValue(path("InkDoubleHeight"), fInkDoubleHeight);
    store.SetAttribute(path("CustomPaper"), QStringLiteral("name"), fCustomPaper.PaperName());
    store.SetAttribute(path("CustomPaper"), QStringLiteral("size"), fCustomPaper.PaperSize());
    store.SetAttribute(path("CustomPaper"), QStringLiteral("cpl"), fCustomPaper.CPL());
    store.SetAttribute(path("CustomPaper"), QStringLiteral("lpp"), fCustomPaper.LPP());
    store.SetValue(path("PrintToFile"), fPrintToFile);
    store.SetValue(path("FileToPrint"), fFileToPrint);
}

void TEmbosserProfile::WriteDefaultValues(TXMLConfig &store) const
{
    for (int i = 0; i < fDefaultValues.size(); ++i) {
        const QString path = QStringLiteral("DefaultValues/") + DefaultValueElementName(i);
        store.SetAttribute(path, QStringLiteral("name"), fDefaultValues.at(i).first);
        store.SetAttribute(path, QStringLiteral("cpl"), fDefaultValues.at(i).second.width());
        store.SetAttribute(path, QStringLiteral("lpp"), fDefaultValues.at(i).second.height());
    }
}

bool TEmbosserProfile::AddProfile()
{
    ClearError();
    if (fFileName.isEmpty()) {
        return Fail(epNoFileName, GetLocalizedText("tvam_msg_EmbosserProfileNoFile",
                                                   "No embosser profile file is set."));
    }
    TXMLConfig store;
    if (!OpenForWriting(store, fFileName)) {
        return Fail(epFileError, store.Error());
    }
    QString element;
    for (int number = 1; number <= MaxProfiles && element.isEmpty(); ++number) {
        if (!store.FindNode(ProfileElementName(number))) {
            element = ProfileElementName(number);
        }
    }
    // Every number taken: nothing is overwritten.
    if (element.isEmpty()) {
        return Fail(
            epProfilesFull,
            GetLocalizedText("tvam_msg_EmbosserProfilesFull",
                             "No more embosser profiles can be added: all %s are in use. Remove "
                             "a profile first.",
                             {QString::number(MaxProfiles)}));
    }
    if (!fNodeProfile.isEmpty() && store.FindNode(fNodeProfile)) {
        store.SetAttribute(fNodeProfile, QStringLiteral("selected"), false);
    }
    fNodeProfile = element;
    store.SetValue(element, fProfileName);
    store.SetAttribute(element, QStringLiteral("selected"), true);
    WriteProfileValues(store, element);
    if (!store.SaveToFile()) {
        return Fail(epFileError, store.Error());
    }
    return true;
}

bool TEmbosserProfile::SaveProfile()
{
    ClearError();
    if (fFileName.isEmpty()) {
        return Fail(epNoFileName, GetLocalizedText("tvam_msg_EmbosserProfileNoFile",
                                                   "No embosser profile file is set."));
    }
    TXMLConfig store;
    if (!OpenForWriting(store, fFileName)) {
        return Fail(epFileError, store.Error());
    }
    if (!fNodeProfile.isEmpty()) {
        // Moving the mark: the element that carried it is only touched while it still exists.
        if (!fSelNodeProfile.isEmpty() && store.FindNode(fSelNodeProfile)) {
            store.SetAttribute(fSelNodeProfile, QStringLiteral("selected"), false);
        }
        store.SetValue(fNodeProfile, fProfileName);
        store.SetAttribute(fNodeProfile, QStringLiteral("selected"), true);
        WriteProfileValues(store, fNodeProfile);
        WriteDefaultValues(store);
    }
    if (!store.SaveToFile()) {
        return Fail(epFileError, store.Error());
    }
    return true;
}

bool TEmbosserProfile::RemoveProfile()
{
    ClearError();
    if (fFileName.isEmpty()) {
        return Fail(epNoFileName, GetLocalizedText("tvam_msg_EmbosserProfileNoFile",
                                                   "No embosser profile file is set."));
    }
    TXMLConfig store;
    if (!OpenForWriting(store, fFileName)) {
        return Fail(epFileError, store.Error());
    }
    if (!fNodeProfile.isEmpty()) {
        if (pugi::xml_node node = store.FindNode(fNodeProfile)) {
            store.RemoveNode(node);
        }
    }
    const bool saved = store.SaveToFile();
    const QString saveError = store.Error();
    ResetValues();
    if (!saved) {
        return Fail(epFileError, saveError);
    }
    return true;
}

void TEmbosserProfile::ResetValues()
{
    fNodeProfile.clear();
    fSelNodeProfile.clear();
    fProfileName.clear();
    fDriverName.clear();
    fInkFontName.clear();
    fFileToPrint.clear();
    fEmbosserIndex = -1;
    fPaperIndex = -1;
    fCPL = 0;
    fLPP = 0;
    fTopMargin = 0;
    fLeftMargin = 0;
    fDoubleSide = false;
    fInkPrinting = false;
    fInkBrailleWidth = false;
    fInkDoubleWidth = false;
    fInkDoubleHeight = false;
    fPrintToFile = false;
    fGraphicRes = 1;
    fProfileList.clear();
    fDefaultValues.clear();
    fEmbosserList.clear();
}

bool TEmbosserProfile::FinishMigration(bool written)
{
    const QString writeError = fError;
    LoadProfile();
    if (!written) {
        return Fail(epFileError, writeError);
    }
    return true;
}

bool TEmbosserProfile::UpdateTo2306()
{
    ClearError();
    if (!(fVersion < QLatin1String("2306"))) {
        return true;
    }
    fVersion = QStringLiteral("2306");
    TXMLConfig store;
    bool written = OpenForWriting(store, fFileName);
    if (written) {
        store.SetValue(QStringLiteral("Version"), fVersion);
        if (pugi::xml_node embossers = store.FindNode(QStringLiteral("Embossers"))) {
            store.RemoveNode(embossers);
        }
        const char *const names[]
            = {"Generic", "Braillo", "Index Braille", "Nippon Telesoft", "Viewplus"};
        for (int i = 0; i < 5; ++i) {
            const QString element = EmbosserElement(i);
            store.SetValue(element, QLatin1String(names[i]));
            store.SetValue(element + QLatin1String("/ClassID"), i);
            store.SetValue(element + QLatin1String("/Supported/DoubleSide"), true);
            store.SetValue(element + QLatin1String("/Supported/InkPrinting"), false);
            WritePapers(store, element);
        }
        written = store.SaveToFile();
    }
    if (!written) {
        Fail(epFileError, store.Error());
    }
    return FinishMigration(written);
}

bool TEmbosserProfile::UpdateTo2310()
{
    ClearError();
    if (!(fVersion < QLatin1String("2310"))) {
        return true;
    }
    if (!UpdateTo2306()) {
        return false;
    }
    fVersion = QStringLiteral("2310");
    TXMLConfig store;
    bool written = OpenForWriting(store, fFileName);
    if (written) {
        store.SetValue(QStringLiteral("Version"), fVersion);
        for (int i = 0; i < 5; ++i) {
            store.SetValue(EmbosserElement(i) + QLatin1String("/Supported/GraphicRes"), i == 2);
        }
        const QString element = EmbosserElement(5);
        store.SetValue(element, QStringLiteral("Enabling"));
        store.SetValue(element + QLatin1String("/ClassID"), 5);
        store.SetValue(element + QLatin1String("/Supported/DoubleSide"), true);
        store.SetValue(element + QLatin1String("/Supported/InkPrinting"), false);
        store.SetValue(element + QLatin1String("/Supported/GraphicRes"), false);
        WritePapers(store, element);
        written = store.SaveToFile();
    }
    if (!written) {
        Fail(epFileError, store.Error());
    }
    return FinishMigration(written);
}

QString TEmbosserProfile::GetProfile(int index) const
{
    return fProfileList.value(index);
}

TEmbosser *TEmbosserProfile::GetEmbosser(int index) const
{
    if (index < 0 || index >= EmbosserCount()) {
        return nullptr;
    }
    return fEmbosserList[size_t(index)].get();
}

TSupported TEmbosserProfile::GetSupported(const QString &embosserName) const
{
    for (const auto &embosser : fEmbosserList) {
        if (embosser->EmbosserName() == embosserName) {
            return embosser->EmbosserModel() ? embosser->EmbosserModel()->Supported()
                                             : TSupported();
        }
    }
    return {};
}

QSize TEmbosserProfile::GetDefaultCplLpp(const QString &paperName) const
{
    for (const auto &entry : fDefaultValues) {
        if (entry.first == paperName) {
            return entry.second;
        }
    }
    return QSize(0, 0);
}

void TEmbosserProfile::SetDefaultCplLpp(const QString &paperName, QSize value)
{
    for (auto &entry : fDefaultValues) {
        if (entry.first == paperName) {
            entry.second = value;
            return;
        }
    }
    fDefaultValues.append({paperName, value});
}

TEmbosser *TEmbosserProfile::SelectedEmbosser() const
{
    return GetEmbosser(fEmbosserIndex);
}

TPaper *TEmbosserProfile::SelectedPaper() const
{
    const TEmbosser *embosser = SelectedEmbosser();
    return embosser ? embosser->GetPaper(fPaperIndex) : nullptr;
}

bool TEmbosserProfile::SetCPL(int value)
{
    ClearError();
    if (value < 1) {
        return Fail(epInvalidCPL, GetLocalizedText("tvam_msg_CellsPerLineTooSmall",
                                                   "Cells per line must be at least 1."));
    }
    fCPL = value;
    return true;
}

bool TEmbosserProfile::SetLPP(int value)
{
    ClearError();
    if (value < 1) {
        return Fail(epInvalidLPP, GetLocalizedText("tvam_msg_LinesPerPageTooSmall",
                                                   "Lines per page must be at least 1."));
    }
    fLPP = value;
    return true;
}

// ---- free functions ----

QString DefaultValueElementName(int index)
{
    // "A" .. "Z", "AA" .. "AZ", "BA" ...: letters only, so always a valid element name.
    QString name;
    for (int n = index + 1; n > 0; n = (n - 1) / 26) {
        name.prepend(QChar(u'A' + (n - 1) % 26));
    }
    return name;
}

namespace {

QString &ProfileFilePath()
{
    static QString path;
    return path;
}

} // namespace

const QString &EmbosserProfileFile()
{
    return ProfileFilePath();
}

void InitEmbosserProfileFile(const QString &dataFolder, const QString &programFolder)
{
    const QString shipped = JoinPath(programFolder, QLatin1String(ProfileFileName));
    if (dataFolder.isEmpty() || dataFolder == QLatin1String(".")) {
        ProfileFilePath() = shipped;
        return;
    }
    ProfileFilePath() = JoinPath(dataFolder, QLatin1String(ProfileFileName));
    if (QFileInfo::exists(ProfileFilePath())) {
        return;
    }
    QDir().mkpath(dataFolder);
    // The shipped file may be read-only where it is installed; the user's copy is written.
    if (QFile::copy(shipped, ProfileFilePath())) {
        QFile::setPermissions(ProfileFilePath(), QFile::permissions(ProfileFilePath())
                                                     | QFileDevice::ReadOwner
                                                     | QFileDevice::WriteOwner);
    }
}

void DoneEmbosserProfileFile()
{
    ProfileFilePath().clear();
}
