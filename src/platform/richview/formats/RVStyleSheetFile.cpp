/*
 * Turns a set of style templates into a small XML document and back. Both directions use one root
 * element that carries a format version and a length unit, with the templates beneath it handled
 * by ReadTemplates and WriteTemplates. Loading checks the root, then the version, then the unit,
 * and reads the templates into a local collection first. The caller's collection and the
 * remembered unit therefore change together, after the last step that can fail.
 */
#include "platform/richview/formats/RVStyleSheetFile.h"

#include "platform/richview/formats/internal/StyleXml.h"

#include <sstream>

namespace {

constexpr const char *RootName = "tvbStyleSheet";
constexpr int FormatVersion = 1;
// The unit of the lengths, as the ordinal of TRVStyleUnits; absent means pixels.
constexpr const char *UnitsName = "Units";

} // namespace

bool TRVStyleSheetFile::Load(const QString &fileName, TRVStyleTemplateCollection &templates)
{
    ClearError();
    QByteArray bytes;
    if (!ReadWholeFile(fileName, bytes)) {
        return false;
    }
    const TProgressScope progress(*this, rvloOtherRead, bytes.size());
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
    // A missing or unreadable version counts as damage, as does anything below 1. Too high a
    // number is kept apart from that: 0 gives rvfeDamaged, 2 gives rvfeNewerVersion.
    if (!ReadInt(root, "version", version, error) || version < 1) {
        return Fail(rvfeDamaged, QStringLiteral("bad version"));
    }
    if (version > FormatVersion) {
        return Fail(rvfeNewerVersion, QStringLiteral("version %1").arg(version));
    }
    int units = rvstuPixels;
    // The range is checked while the value is still an int, because the cast to TRVStyleUnits
    // further down would take any number.
    if (!ReadInt(root, UnitsName, units, error, rvstuPixels) || units < rvstuPixels
        || units > rvstuEMU) {
        return Fail(rvfeDamaged, QStringLiteral("bad units"));
    }
    TRVStyleTemplateCollection read;
    if (!ReadTemplates(root, read, error)) {
        return Fail(rvfeDamaged, error);
    }
    templates = read;
    fUnits = TRVStyleUnits(units);
    return true;
}

bool TRVStyleSheetFile::Save(const QString &fileName, const TRVStyleTemplateCollection &templates,
                             TRVStyleUnits units)
{
    ClearError();
    const TProgressScope progress(*this, rvloOtherWrite, 0);
    pugi::xml_document xml;
    // XML allows the declaration only at the very start, so it is appended before the root.
    pugi::xml_node declaration = xml.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node root = xml.append_child(RootName);
    root.append_attribute("version").set_value(FormatVersion);
    // The ordinal goes into the file, so renumbering TRVStyleUnits would change the meaning of
    // files already saved.
    root.append_attribute(UnitsName).set_value(int(units));
    WriteTemplates(root, templates);
    std::ostringstream out;
    xml.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    // The string needs a name of its own: the view passed on does not own its bytes, and they must
    // last until the write is done.
    const std::string text = out.str();
    return SaveWholeFile(fileName, QByteArrayView(text.data(), qsizetype(text.size())));
}
