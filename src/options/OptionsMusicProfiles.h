#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The named music transcription profiles of the data folder ("MusicProfiles/<name>.profile")
// as the Profiles page lists them, sorted by name, with their backups
// ("MusicProfiles/Backup/<name>.profile"). Plain files and rows: no widgets, no messages.
class TMusicProfileList
{
public:
    struct TRow
    {
        QString Name;
        QString Description;
    };

    explicit TMusicProfileList(QString dataFolder);

    QString ProfilePath(const QString &name) const;
    QString BackupPath(const QString &name) const;

    // Lists every profile of the folder with its description and selects the first row. False
    // when a profile cannot be read: the rows read before it stay, and Error() says why.
    bool Build();

    const QList<TRow> &Rows() const { return fRows; }
    int Selected() const { return fSelected; } // -1 when there are no rows
    void Select(int row);
    QString SelectedName() const;
    // The row of a name, letter case ignored; -1 when none.
    int IndexOf(const QString &name) const;

    // After a profile was saved under `name`: adds its row unless one has the name (in any
    // case) and selects that row. Returns the selected row.
    int AddSaved(const QString &name, const QString &description);
    // Gives the selected row a new description.
    void SetSelectedDescription(const QString &description);
    // Deletes the selected profile's file. Only when it was deleted: drops the row and selects
    // the row now at its place, or the new last row. False when nothing was deleted.
    bool RemoveSelected();

    // The names of the backed-up profiles, sorted.
    QStringList Backups() const;
    // Copies each named backup into the profile folder. A profile that exists already is
    // overwritten only when `confirmOverwrite` (given the target path) says yes.
    void Restore(const QStringList &names,
                 const std::function<bool(const QString &target)> &confirmOverwrite) const;

    const QString &Error() const { return fError; }

private:
    void Sort();

    QString fDataFolder;
    QList<TRow> fRows;
    int fSelected = -1;
    QString fError;
};
