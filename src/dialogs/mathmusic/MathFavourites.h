#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <pugixml.hpp>

// The equation favourites file ("Math.custom"): fixed groups the program ships, whose entry
// names are language keys, and the user's own group "RecentUse", whose entries keep the name
// as typed. Names are shown and searched in lower case. A file that cannot be read is never
// written: its favourites are empty and Error() says why. No widgets.
class TMathFavourites
{
public:
    static constexpr const char *UserGroup = "RecentUse";

    struct TGroup
    {
        QString Key;   // the group element's name
        QString Title; // its text in the program's language
        bool User = false;
    };
    struct TEntry
    {
        QString Name; // shown name, lower case
        QString Latex;
        int Group = 0; // index in Groups()
    };

    bool Load(const QString &fileName);
    // Writes the favourites back to the file they were read from; false when they were not
    // read (the file is then left alone) or the write fails.
    bool Save();
    bool Loaded() const { return fLoaded; }
    bool Changed() const { return fChanged; }
    const QString &Error() const { return fError; }

    const QList<TGroup> &Groups() const { return fGroups; }
    const QList<TEntry> &Entries() const { return fEntries; }

    enum TSaveResult { srSaved, srUnchanged, srDeclined, srFailed };
    // Stores `latex` under `name` in the user's group. An entry of that name (in any case)
    // with the same LaTeX stays as it is; one that would be replaced, or one stored under a
    // differently written name that the new name takes the place of, is replaced only when
    // `confirm` (given the stored name) agrees.
    TSaveResult SaveEntry(const QString &name, const QString &latex,
                          const std::function<bool(const QString &storedName)> &confirm);
    // Removes the user's entry of that name (in any case); false when there is none.
    bool DeleteEntry(const QString &name);

    // The element name of a typed name: blanks dropped, and every character that an XML
    // name cannot hold written as "_xHHHH_", so any name can be stored.
    static QString ElementName(const QString &typedName);

private:
    void Rebuild();
    pugi::xml_node UserGroupNode(bool create);

    pugi::xml_document fDocument;
    QString fFileName;
    QString fError;
    bool fLoaded = false;
    bool fChanged = false;
    QList<TGroup> fGroups;
    QList<TEntry> fEntries;
};
