#include "editor/files/EpubConverter.h"

#include "editor/internal/EditorLog.h"
#include "platform/os/PathHelper.h"
#include "platform/os/TextFill.h"
#include "settings/RVALocalize.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>
#include <memory>
#include <pugixml.hpp>
#include <zip.h>

namespace {

// The program looked up on the search path when the setting is empty.
const QString kDefaultProgram = QStringLiteral("pandoc");

// Lines of the converter's error output quoted in a failure message.
constexpr int kErrorLines = 3;

using TZip = std::unique_ptr<zip_t, decltype(&zip_discard)>;

TZip OpenZip(const QString &fileName, QString &error)
{
    int code = 0;
    TZip zip(zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &code), &zip_discard);
    if (!zip) {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, code);
        error = GetLocalizedText(
            "tvam_msg_EpubNotABook", "The file %s is not an EPUB book (%s).",
            {QFileInfo(fileName).fileName(), QString::fromUtf8(zip_error_strerror(&zipError))});
        zip_error_fini(&zipError);
    }
    return zip;
}

// Reads one entry by its exact name into memory. An entry of the archive only ever becomes
// bytes here: nothing is extracted, so no name from the archive reaches the file system.
bool ReadEntry(zip_t *zip, const QString &name, QByteArray &data, QString &error)
{
    const QByteArray entryName = name.toUtf8();
    const zip_int64_t index = zip_name_locate(zip, entryName.constData(), 0);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (index < 0 || zip_stat_index(zip, zip_uint64_t(index), 0, &stat) != 0
        || !(stat.valid & ZIP_STAT_SIZE)) {
        error = GetLocalizedText("tvam_msg_EpubEntryMissing",
                                 "The book has no %s and can't be opened.", {name});
        return false;
    }
    if (stat.size > zip_uint64_t(kEpubEntryLimit)) {
        error = GetLocalizedText("tvam_msg_EpubEntryTooLarge",
                                 "The part %s of the book is larger than 64 MiB and is not read.",
                                 {name});
        return false;
    }
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
        zip_fopen_index(zip, zip_uint64_t(index), 0), &zip_fclose);
    data.resize(qsizetype(stat.size));
    zip_int64_t done = 0;
    while (file && done < zip_int64_t(stat.size)) {
        const zip_int64_t n = zip_fread(file.get(), data.data() + done, stat.size - done);
        if (n <= 0) {
            break;
        }
        done += n;
    }
    if (!file || done != zip_int64_t(stat.size)) {
        error = GetLocalizedText("tvam_msg_EpubEntryDamaged", "The part %s of the book is damaged.",
                                 {name});
        return false;
    }
    return true;
}

QString ContainerPath()
{
    return QStringLiteral("META-INF/container.xml");
}

QString OpfPathOf(zip_t *zip, QString &error)
{
    QByteArray container;
    if (!ReadEntry(zip, ContainerPath(), container, error)) {
        return QString();
    }
    pugi::xml_document xml;
    if (!xml.load_buffer(container.constData(), size_t(container.size()))) {
        error = GetLocalizedText("tvam_msg_EpubEntryDamaged", "The part %s of the book is damaged.",
                                 {ContainerPath()});
        return QString();
    }
    const pugi::xml_node rootfile = xml.find_node([](const pugi::xml_node &node) {
        return node.type() == pugi::node_element && std::strcmp(node.name(), "rootfile") == 0;
    });
    const QString path = QString::fromUtf8(rootfile.attribute("full-path").value());
    if (path.isEmpty()) {
        error = GetLocalizedText("tvam_msg_EpubNoPackage",
                                 "The book names no package document and can't be opened.");
    }
    return path;
}

QString ElementText(const pugi::xml_node &element)
{
    QString text;
    for (const pugi::xml_node &child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += QString::fromUtf8(child.value());
        }
    }
    return text.simplified();
}

using TDocInfoSetter = void (TPEFDocInfo::*)(const QString &);

struct TDcField
{
    const char *Name;
    TDocInfoSetter Set;
};

constexpr TDcField kDcFields[] = {
    {"dc:identifier", &TPEFDocInfo::SetIdentifier},
    {"dc:title", &TPEFDocInfo::SetTitle},
    {"dc:creator", &TPEFDocInfo::SetAuthor},
    {"dc:date", &TPEFDocInfo::SetModifiedDate},
    {"dc:description", &TPEFDocInfo::SetComments},
    {"dc:publisher", &TPEFDocInfo::SetPublisher},
    {"dc:subject", &TPEFDocInfo::SetSubject},
    {"dc:contributor", &TPEFDocInfo::SetContributor},
    {"dc:type", &TPEFDocInfo::SetDocType},
    {"dc:source", &TPEFDocInfo::SetSource},
    {"dc:language", &TPEFDocInfo::SetLanguage},
    {"dc:relation", &TPEFDocInfo::SetRelation},
    {"dc:coverage", &TPEFDocInfo::SetCoverage},
    {"dc:rights", &TPEFDocInfo::SetRights},
    {"dc:format", &TPEFDocInfo::SetFormat},
};

void ReadDcElements(const pugi::xml_node &node, TPEFDocInfo &info)
{
    for (const pugi::xml_node &child : node.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        for (const TDcField &field : kDcFields) {
            if (std::strcmp(child.name(), field.Name) == 0) {
                (info.*field.Set)(ElementText(child));
                break;
            }
        }
        ReadDcElements(child, info);
    }
}

QString FirstLines(const QByteArray &output, int count)
{
    QStringList lines;
    for (const QString &line : QString::fromUtf8(output).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty()) {
            lines.append(trimmed);
        }
        if (lines.size() == count) {
            break;
        }
    }
    return lines.join(QLatin1Char(' '));
}

bool WriteFile(const QString &fileName, const QByteArray &data)
{
    QSaveFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

bool ReadFile(const QString &fileName, QByteArray &data)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    data = file.readAll();
    return true;
}

} // namespace

QString EpubOpfPath(const QString &epubFile, QString *error)
{
    QString reason;
    QString path;
    if (TZip zip = OpenZip(epubFile, reason)) {
        path = OpfPathOf(zip.get(), reason);
    }
    if (error) {
        *error = reason;
    }
    return path;
}

bool ReadEpubMetadata(const QString &epubFile, TPEFDocInfo &info, QString *error)
{
    QString reason;
    auto fail = [&] {
        if (error) {
            *error = reason;
        }
        return false;
    };
    const TZip zip = OpenZip(epubFile, reason);
    if (!zip) {
        return fail();
    }
    const QString opfPath = OpfPathOf(zip.get(), reason);
    QByteArray opf;
    if (opfPath.isEmpty() || !ReadEntry(zip.get(), opfPath, opf, reason)) {
        return fail();
    }
    pugi::xml_document xml;
    if (!xml.load_buffer(opf.constData(), size_t(opf.size()))) {
        reason = GetLocalizedText("tvam_msg_EpubEntryDamaged",
                                  "The part %s of the book is damaged.", {opfPath});
        return fail();
    }
    TPEFDocInfo read = info;
    ReadDcElements(xml, read);
    info = read;
    if (error) {
        error->clear();
    }
    return true;
}

QStringList EpubMetadataArguments(const TPEFDocInfo &info)
{
    const std::pair<const char *, QString> values[] = {
        {"subject", info.Subject()},        {"title", info.Title()},
        {"creator", info.Author()},         {"contributor", info.Contributor()},
        {"description", info.Comments()},   {"publisher", info.Publisher()},
        {"format", QStringLiteral("epub")}, {"rights", info.Rights()},
        {"language", info.Language()},      {"type", info.DocType()},
        {"source", info.Source()},          {"coverage", info.Coverage()},
        {"relation", info.Relation()},
    };
    QStringList arguments;
    for (const auto &[name, value] : values) {
        arguments << QStringLiteral("-M") << QLatin1String(name) + QLatin1Char('=') + value;
    }
    return arguments;
}

QString DefaultEpubPictureFilter()
{
    return JoinPath(ProgramFolder(), QStringLiteral("pandoc/LocalPictures.lua"));
}

TEpubConverter::TEpubConverter(const QString &program)
    : fProgram(program.trimmed().isEmpty() ? kDefaultProgram : program.trimmed())
    , fPictureFilter(DefaultEpubPictureFilter())
{}

TEpubConverter::~TEpubConverter()
{
    Cancel();
}

bool TEpubConverter::Fail(int code, const QString &text)
{
    fErrorCode = code;
    fError = text;
    qCInfo(lcEditor).noquote() << "document converter:" << text;
    return false;
}

bool TEpubConverter::EpubToDocx(const QString &epubFile, QByteArray &docx)
{
    fError.clear();
    fErrorCode = ecNone;
    QTemporaryDir folder;
    if (!folder.isValid()) {
        return Fail(ecFiles,
                    GetLocalizedText("tvam_msg_PanDocFiles",
                                     "The converted file could not be read or written (%s).",
                                     {folder.errorString()}));
    }
    const QString output = folder.filePath(QStringLiteral("book.docx"));
    const QStringList arguments{QFileInfo(epubFile).absoluteFilePath(), QStringLiteral("-o"),
                                output};
    if (!Run(arguments, folder.path(), rvloConvertImport)) {
        return false;
    }
    if (!ReadFile(output, docx)) {
        return Fail(ecFiles,
                    GetLocalizedText("tvam_msg_PanDocFiles",
                                     "The converted file could not be read or written (%s).",
                                     {output}));
    }
    return true;
}

bool TEpubConverter::DocxToEpub(const QByteArray &docx, const QString &epubFile,
                                const TPEFDocInfo &info)
{
    fError.clear();
    fErrorCode = ecNone;
    QTemporaryDir folder;
    const QString input = folder.filePath(QStringLiteral("document.docx"));
    // The book is written inside the private folder first, so a failed run never leaves a
    // half-written file under the user's name.
    const QString output = folder.filePath(QStringLiteral("book.epub"));
    if (!folder.isValid() || !WriteFile(input, docx)) {
        return Fail(ecFiles, GetLocalizedText(
                                 "tvam_msg_PanDocFiles",
                                 "The converted file could not be read or written (%s).", {input}));
    }
    QStringList arguments{input, QStringLiteral("-o"), output, QStringLiteral("-s"),
                          QStringLiteral("--mathml")};
    arguments += EpubMetadataArguments(info);
    if (!Run(arguments, folder.path(), rvloConvertExport)) {
        return false;
    }
    QByteArray book;
    if (!ReadFile(output, book) || !WriteFile(epubFile, book)) {
        return Fail(ecFiles,
                    GetLocalizedText("tvam_msg_PanDocFiles",
                                     "The converted file could not be read or written (%s).",
                                     {epubFile}));
    }
    return true;
}

bool TEpubConverter::Run(const QStringList &arguments, const QString &folder,
                         TRVLongOperation operation)
{
    fLastArguments = arguments;
    fLastArguments << QStringLiteral("--lua-filter=") + fPictureFilter;
    if (fPictureFilter.isEmpty() || !QFileInfo(fPictureFilter).isFile()) {
        return Fail(ecNoFilter,
                    GetLocalizedText("tvam_msg_PanDocNoFilter",
                                     "The picture filter %s of the document converter is missing. "
                                     "Install the program again.",
                                     {fPictureFilter}));
    }
    auto report = [this, operation](TRVProgressStage stage, int percent) {
        if (fOnProgress) {
            fOnProgress(nullptr, operation, stage, percent);
        }
    };

    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProgram(fProgram);
    process.setArguments(fLastArguments);
    process.setStandardInputFile(QProcess::nullDevice());
    fProcess = &process;
    fCancelled = false;
    bool timedOut = false;

    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            loop.quit();
        }
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        process.kill();
    });
    // The converter says nothing about how far it is: the percentage only rises, towards 100
    // without reaching it, so the user hears that the work goes on.
    QElapsedTimer elapsed;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, &loop, [&] {
        const double seconds = elapsed.elapsed() / 1000.0;
        report(rvpstgRunning, int(100.0 * seconds / (seconds + 20.0)));
    });

    report(rvpstgStarting, 0);
    elapsed.start();
    process.start();
    if (process.state() != QProcess::NotRunning || process.error() != QProcess::FailedToStart) {
        limit.start(fTimeLimit);
        ticks.start(1000);
        loop.exec();
    }
    fProcess = nullptr;
    report(rvpstgEnding, 0);

    if (process.error() == QProcess::FailedToStart && process.state() == QProcess::NotRunning
        && !timedOut && !fCancelled) {
        return Fail(ecNotStarted,
                    GetLocalizedText("tvam_msg_PanDocNotFound",
                                     "The document converter %s was not found. Set its path in the "
                                     "options.",
                                     {fProgram}));
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    if (fCancelled) {
        return Fail(ecCancelled,
                    GetLocalizedText("tvam_msg_PanDocCancelled", "The conversion was cancelled."));
    }
    if (timedOut) {
        return Fail(ecTimedOut, GetLocalizedText("tvam_msg_PanDocTimedOut",
                                                 "The document converter did not finish within %d "
                                                 "minutes and was stopped.",
                                                 {QString::number(fTimeLimit / 60000)}));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString lines = FirstLines(process.readAllStandardError(), kErrorLines);
        return Fail(ecExitCode, GetLocalizedText("tvam_msg_PanDocFailed",
                                                 "The document converter ended with code "
                                                 "%d. %s",
                                                 {QString::number(process.exitCode()), lines}));
    }
    return true;
}

void TEpubConverter::Cancel()
{
    if (fProcess) {
        fCancelled = true;
        fProcess->kill();
    }
}
