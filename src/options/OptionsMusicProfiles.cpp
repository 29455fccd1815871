/*
 * Keeps an in-memory list of the profile files in one folder, each with its description, and the
 * row selected in it. Build() reads the folder and starts the selection; the row methods then keep
 * list, order and selection in step. Restore() only copies files from the backup subfolder and
 * leaves the rows alone, so Build() must run again to show what came back.
 */
#include "options/OptionsMusicProfiles.h"

#include "options/OptionsMusic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

constexpr QLatin1String kProfileFolder("MusicProfiles");
constexpr QLatin1String kBackupFolder("Backup");
constexpr QLatin1String kSuffix(".profile");

// completeBaseName() drops only the last suffix, so "a.b.profile" gives "a.b" and ProfilePath()
// leads back to the same file.
QStringList ProfileNames(const QString &folder)
{
    QStringList names;
    const QFileInfoList files
        = QDir(folder).entryInfoList({QStringLiteral("*.profile")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        names.append(file.completeBaseName());
    }
    return names;
}

} // namespace

TMusicProfileList::TMusicProfileList(QString dataFolder)
    : fDataFolder(std::move(dataFolder))
{}

QString TMusicProfileList::ProfilePath(const QString &name) const
{
    return QDir(QDir(fDataFolder).filePath(kProfileFolder)).filePath(name + kSuffix);
}

QString TMusicProfileList::BackupPath(const QString &name) const
{
    return QDir(QDir(fDataFolder).filePath(kProfileFolder + QLatin1Char('/') + kBackupFolder))
        .filePath(name + kSuffix);
}

// The first file that cannot be read ends the scan: rows read before it stay, and fError holds the
// reason.
bool TMusicProfileList::Build()
{
    fError.clear();
    fRows.clear();
    fSelected = -1;
    bool ok = true;
    for (const QString &name : ProfileNames(QDir(fDataFolder).filePath(kProfileFolder))) {
        QString error;
        const QString description = ReadProfileDescription(ProfilePath(name), &error);
        if (!error.isEmpty()) {
            fError = error;
            ok = false;
            break;
        }
        fRows.append({name, description});
    }
    Sort();
    fSelected = fRows.isEmpty() ? -1 : 0;
    return ok;
}

// Does not move fSelected with its row, so callers set the selection again afterwards.
void TMusicProfileList::Sort()
{
    std::stable_sort(fRows.begin(), fRows.end(), [](const TRow &a, const TRow &b) {
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    });
}

void TMusicProfileList::Select(int row)
{
    fSelected = row >= 0 && row < fRows.size() ? row : -1;
}

QString TMusicProfileList::SelectedName() const
{
    return fSelected >= 0 ? fRows.at(fSelected).Name : QString();
}

int TMusicProfileList::IndexOf(const QString &name) const
{
    for (int row = 0; row < fRows.size(); ++row) {
        if (fRows.at(row).Name.compare(name, Qt::CaseInsensitive) == 0) {
            return row;
        }
    }
    return -1;
}

// A name already listed, in any letter case, changes neither its description nor the selection.
int TMusicProfileList::AddSaved(const QString &name, const QString &description)
{
    if (IndexOf(name) < 0) {
        fRows.append({name, description});
        Sort();
        fSelected = IndexOf(name);
    }
    return fSelected;
}

void TMusicProfileList::SetSelectedDescription(const QString &description)
{
    if (fSelected >= 0) {
        fRows[fSelected].Description = description;
    }
}

bool TMusicProfileList::RemoveSelected()
{
    if (fSelected < 0 || !QFile::remove(ProfilePath(SelectedName()))) {
        return false;
    }
    fRows.removeAt(fSelected);
    // Removing row 2 of rows 0 to 2 selects row 1; removing the only row gives -1.
    fSelected = std::min(fSelected, int(fRows.size()) - 1);
    return true;
}

QStringList TMusicProfileList::Backups() const
{
    return ProfileNames(
        QDir(fDataFolder).filePath(kProfileFolder + QLatin1Char('/') + kBackupFolder));
}

void TMusicProfileList::Restore(
    const QStringList &names,
    const std::function<bool(const QString &target)> &confirmOverwrite) const
{
    QDir().mkpath(QDir(fDataFolder).filePath(kProfileFolder));
    for (const QString &name : names) {
        const QString source = BackupPath(name);
        const QString target = ProfilePath(name);
        // QFile::copy() refuses an existing target, so a conflict shows up as a failed copy.
        if (QFile::copy(source, target)) {
            continue;
        }
        if (QFileInfo::exists(target) && confirmOverwrite && confirmOverwrite(target)) {
            // Only an answered Yes removes what the user has: a copy that fails then keeps
            // nothing, so copy to the side first.
            const QString temporary = target + QStringLiteral(".restoring");
            // A leftover from an earlier run would make the copy fail.
            QFile::remove(temporary);
            if (QFile::copy(source, temporary)) {
                // QFile::rename() does not overwrite either, so the old profile has to go first.
                QFile::remove(target);
                QFile::rename(temporary, target);
            }
        }
    }
}
