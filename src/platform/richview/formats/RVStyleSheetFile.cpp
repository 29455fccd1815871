#include "platform/richview/formats/RVStyleSheetFile.h"

#include "platform/richview/formats/internal/StyleXml.h"

#include <QFile>
#include <QSaveFile>
#include <sstream>

namespace {

constexpr const char *RootName = "tvbStyleSheet";
constexpr int FormatVersion = 1;

} // namespace

bool TRVStyleSheetFile::Fail(TRVFileError code, const QString &detail)
{
    fErrorCode = code;
    fError = detail;
    return false;
}

bool TRVStyleSheetFile::Load(const QString &fileName, TRVStyleTemplateCollection &templates)
{
    fError.clear();
    fErrorCode = rvfeNone;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return Fail(rvfeCannotOpen, file.errorString());
    }
    const QByteArray bytes = file.readAll();
    pugi::xml_document xml;
    if (!xml.load_buffer(bytes.constData(), bytes.size())) {
        return Fail(rvfeNotOurFormat, QStringLiteral("not XML"));
    }
    const pugi::xml_node root = xml.child(RootName);
    if (!root) {
        return Fail(rvfeNotOurFormat, QStringLiteral("no style sheet element"));
    }
    QString error;
    int version = 0;
    if (!ReadInt(root, "version", version, error) || version < 1) {
        return Fail(rvfeDamaged, QStringLiteral("bad version"));
    }
    if (version > FormatVersion) {
        return Fail(rvfeNewerVersion, QStringLiteral("version %1").arg(version));
    }
    TRVStyleTemplateCollection read;
    if (!ReadTemplates(root, read, error)) {
        return Fail(rvfeDamaged, error);
    }
    templates = read;
    return true;
}

bool TRVStyleSheetFile::Save(const QString &fileName, const TRVStyleTemplateCollection &templates)
{
    fError.clear();
    fErrorCode = rvfeNone;
    pugi::xml_document xml;
    pugi::xml_node declaration = xml.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node root = xml.append_child(RootName);
    root.append_attribute("version").set_value(FormatVersion);
    WriteTemplates(root, templates);
    std::ostringstream out;
    xml.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    const std::string text = out.str();

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit()) {
        return Fail(rvfeCannotWrite, file.errorString());
    }
    return true;
}
