/*
 * Keeps named LaTeX formulas in groups, read from an XML file, and lets one group be edited.
 * fDocument is the master copy, while fGroups and fEntries are derived from it, so an edit changes
 * the document first and then calls Rebuild. Load must succeed before the saving and deleting
 * methods have any effect. Edits stay in memory, marked by fChanged, until Save writes the file.
 */
#include "dialogs/mathmusic/MathFavourites.h"

#include "settings/RVALocalize.h"

#include <QFile>
#include <QSaveFile>
#include <sstream>

namespace {

bool IsNameStart(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
           || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('_');
}

bool IsNameChar(QChar c)
{
    return IsNameStart(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
           || c == QLatin1Char('-') || c == QLatin1Char('.');
}

QString AttributeText(const pugi::xml_node &node, const char *name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

} // namespace

QString TMathFavourites::ElementName(const QString &typedName)
{
    QString name;
    for (QChar c : typedName) {
        if (c.isSpace()) {
            continue;
        }
        // The first character has a stricter test because an XML name cannot begin with a digit:
        // "2x" gives "_x0032_x", while "x^2" gives "x_x005e_2". Since blanks are dropped, "a b"
        // and "ab" share one element name, a clash that SaveEntry has to handle.
        const bool allowed = name.isEmpty() ? IsNameStart(c) : IsNameChar(c);
        // "_x" itself is escaped too, so that no typed name reads as an escape.
        if (allowed && !(c == QLatin1Char('_'))) {
            name += c;
        } else {
            name += QStringLiteral("_x%1_").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    return name.isEmpty() ? QStringLiteral("_") : name;
}

bool TMathFavourites::Load(const QString &fileName)
{
    fFileName = fileName;
    // Everything from an earlier file is dropped first. A failed load therefore leaves empty
    // lists, and Save refuses to overwrite a file that could not be read.
    fLoaded = false;
    fChanged = false;
    fError.clear();
    fDocument.reset();
    fGroups.clear();
    fEntries.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        fError = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    // load_buffer makes its own copy, so the document can outlive the byte array.
    const pugi::xml_parse_result result
        = fDocument.load_buffer(bytes.constData(), size_t(bytes.size()),
                                pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result || !fDocument.document_element()) {
        fError = QString::fromUtf8(result.description());
        fDocument.reset();
        return false;
    }
    fLoaded = true;
    Rebuild();
    return true;
}

bool TMathFavourites::Save()
{
    if (!fLoaded) {
        return false;
    }
    std::ostringstream out;
    fDocument.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    // QSaveFile writes to a temporary file until commit succeeds, so a failure leaves the old file
    // in place and fChanged as it was.
    QSaveFile file(fFileName);
    const std::string text = out.str();
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) < 0
        || !file.commit()) {
        fError = file.errorString();
        return false;
    }
    fChanged = false;
    return true;
}

void TMathFavourites::Rebuild()
{
    fGroups.clear();
    fEntries.clear();
    const pugi::xml_node root = fDocument.document_element();
    for (pugi::xml_node group = root.first_child(); group; group = group.next_sibling()) {
        if (group.type() != pugi::node_element) {
            continue;
        }
        const QString key = QString::fromUtf8(group.name());
        const bool user = key == QLatin1String(UserGroup);
        bool any = false;
        for (pugi::xml_node entry = group.first_child(); entry; entry = entry.next_sibling()) {
            if (entry.type() != pugi::node_element) {
                continue;
            }
            any = true;
            // User entries take their name from the attribute, as their element name is escaped;
            // elsewhere the element name is the key of a localized text.
            const QString name = user ? AttributeText(entry, "name")
                                      : GetLocalizedText(QString::fromUtf8(entry.name()));
            // The index is that of the group appended after this loop, so the size must be read
            // before the append. A group without elements is left out and takes no index: if the
            // first is empty, entries of the second get 0.
            fEntries.append({name.toLower(), AttributeText(entry, "value"), int(fGroups.size())});
        }
        if (any) {
            fGroups.append(
                {key, GetLocalizedText(QStringLiteral("tvam_matheditordlg_") + key), user});
        }
    }
}

pugi::xml_node TMathFavourites::UserGroupNode(bool create)
{
    pugi::xml_node root = fDocument.document_element();
    pugi::xml_node group = root.child(UserGroup);
    if (!group && create) {
        group = root.append_child(UserGroup);
    }
    return group;
}

TMathFavourites::TSaveResult
TMathFavourites::SaveEntry(const QString &name, const QString &latex,
                           const std::function<bool(const QString &storedName)> &confirm)
{
    if (!fLoaded || name.trimmed().isEmpty()) {
        return srFailed;
    }
    // A group created here has no entries, so the unchanged and declined returns below cannot
    // leave it behind empty.
    pugi::xml_node group = UserGroupNode(true);
    const QString element = ElementName(name);
    pugi::xml_node found;
    for (pugi::xml_node entry : group.children()) {
        if (entry.type() == pugi::node_element
            && AttributeText(entry, "name").compare(name, Qt::CaseInsensitive) == 0) {
            found = entry;
            break;
        }
    }
    // Only the LaTeX is compared, so saving "ABC" over "abc" with the same formula keeps the old
    // spelling.
    if (found && AttributeText(found, "value") == latex) {
        return srUnchanged;
    }
    pugi::xml_node target = found;
    if (!target) {
        // No entry has this name, but one may have the same element name: saving "a b" finds a
        // stored "ab". confirm is then given "ab", the name about to be replaced; without a
        // confirm function it is replaced unasked.
        target = group.child(element.toUtf8().constData());
    }
    if (target && confirm && !confirm(AttributeText(target, "name"))) {
        return srDeclined;
    }
    if (!target) {
        target = group.append_child(element.toUtf8().constData());
    }
    if (!target.attribute("name")) {
        target.append_attribute("name");
    }
    if (!target.attribute("value")) {
        target.append_attribute("value");
    }
    // A reused entry keeps its element name and its place in the group; just the two attributes
    // change.
    target.attribute("name").set_value(name.toUtf8().constData());
    target.attribute("value").set_value(latex.toUtf8().constData());
    fChanged = true;
    Rebuild();
    return srSaved;
}

bool TMathFavourites::DeleteEntry(const QString &name)
{
    // A null node has no children, so with no document or no user group the loop is skipped and
    // the result is false.
    pugi::xml_node group = fLoaded ? UserGroupNode(false) : pugi::xml_node();
    for (pugi::xml_node entry : group.children()) {
        if (entry.type() == pugi::node_element
            && AttributeText(entry, "name").compare(name, Qt::CaseInsensitive) == 0) {
            // Removing the node invalidates the iteration, so the method must return without
            // another step. If it was the last entry, the group stays in the document but Rebuild
            // no longer lists it.
            group.remove_child(entry);
            fChanged = true;
            Rebuild();
            return true;
        }
    }
    return false;
}
