#pragma once

#include <QDate>
#include <QString>

class TPEFDocInfo;
struct TDocProperties;
struct TRVDocProperties;

// The document properties behind File > Properties, without the dialog: which set of
// metadata a document carries, what the dialog shows and what OK and "Save as default" store.
// Documents that become PEF, Word or EPUB files carry the full set of the editor's metadata;
// every other one only the document's title, author and comments.

// The thirteen fields of the dialog, as the dialog shows them (comments with line breaks).
struct TDocPropertyFields
{
    QString Title;
    QString Author;
    QString Comments;
    QString Publisher;
    QString ModifiedDate; // "yyyy-MM-dd"; never edited
    QString Subject;
    QString Contributor;
    QString Type;
    QString Source;
    QString Language;
    QString Relation;
    QString Coverage;
    QString Rights;

    bool operator==(const TDocPropertyFields &other) const = default;
};

// Stored comments hold the two characters "\n" for each line break.
QString CommentsForDisplay(const QString &stored);
QString CommentsForStorage(const QString &shown);

// Whether a document of that file name carries the full set: ".pef", ".docx" and ".epub",
// whatever the case of the extension.
bool DocPropertiesUseFullSet(const QString &fileName);

// The full set as a Word file gave it: title, author, comments, subject, publisher, language,
// identifier and the day of the last change.
void DocInfoFromProperties(TPEFDocInfo &info, const TRVDocProperties &properties);

class TDocPropertiesModel
{
public:
    // The fields of the set the file name chooses, from the editor's metadata `info` or the
    // document's `properties`; every empty field takes its default, the date today's.
    TDocPropertiesModel(const QString &fileName, const TPEFDocInfo &info,
                        const TRVDocProperties &properties, const TDocProperties &defaults,
                        const QDate &today);

    bool FullSet() const { return fFullSet; }
    TDocPropertyFields &Fields() { return fFields; }
    const TDocPropertyFields &Fields() const { return fFields; }

    // OK: the fields go into the chosen set (the full set's date becomes today's). The
    // document's own title, author and comments take them in either case, and with the full
    // set its subject, publisher, language and date too, so a Word file writes them back.
    void Apply(TPEFDocInfo &info, TRVDocProperties &properties, const QDate &today) const;
    // "Save as default": every field shown but the date becomes the default of new documents
    // (without the full set: title, author and comments).
    void SaveAsDefaults(TDocProperties &defaults) const;

private:
    bool fFullSet = false;
    TDocPropertyFields fFields;
};
