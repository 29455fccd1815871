#include "app/documents/DocumentProperties.h"

#include "app/documents/DocumentRoads.h"
#include "editor/tabs/EditorDocument.h"
#include "platform/richview/model/RVDocument.h"
#include "settings/AppOptions.h"

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

void Default(QString &field, const QString &value)
{
    if (field.isEmpty()) {
        field = value;
    }
}

} // namespace

QString CommentsForDisplay(const QString &stored)
{
    return QString(stored).replace(QLatin1String("\\n"), QLatin1String("\n"));
}

QString CommentsForStorage(const QString &shown)
{
    QString text = shown;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1String("\n"), QLatin1String("\\n"));
}

bool DocPropertiesUseFullSet(const QString &fileName)
{
    const QString ext = LowerExtension(fileName);
    return ext == QLatin1String(".pef") || ext == QLatin1String(".docx")
           || ext == QLatin1String(".epub");
}

void DocInfoFromProperties(TPEFDocInfo &info, const TRVDocProperties &properties)
{
    info.SetTitle(properties.Title);
    info.SetAuthor(properties.Author);
    info.SetComments(CommentsForStorage(properties.Comments));
    info.SetSubject(properties.Subject);
    info.SetPublisher(properties.Publisher);
    info.SetLanguage(properties.Language);
    info.SetIdentifier(properties.Identifier);
    info.SetModifiedDate(properties.Modified.isValid()
                             ? properties.Modified.date().toString(kDateFormat)
                             : QString());
}

TDocPropertiesModel::TDocPropertiesModel(const QString &fileName, const TPEFDocInfo &info,
                                         const TRVDocProperties &properties,
                                         const TDocProperties &defaults, const QDate &today)
    : fFullSet(DocPropertiesUseFullSet(fileName))
{
    TDocPropertyFields &f = fFields;
    if (fFullSet) {
        f.Title = info.Title();
        f.Author = info.Author();
        f.Comments = CommentsForDisplay(info.Comments());
        f.Publisher = info.Publisher();
        f.ModifiedDate = info.ModifiedDate();
        f.Subject = info.Subject();
        f.Contributor = info.Contributor();
        f.Type = info.DocType();
        f.Source = info.Source();
        f.Language = info.Language();
        f.Relation = info.Relation();
        f.Coverage = info.Coverage();
        f.Rights = info.Rights();
        Default(f.Publisher, defaults.Publisher);
        Default(f.ModifiedDate, today.toString(kDateFormat));
        Default(f.Subject, defaults.Subject);
        Default(f.Contributor, defaults.Contributor);
        Default(f.Type, defaults.DocType);
        Default(f.Source, defaults.Source);
        Default(f.Language, defaults.Language);
        Default(f.Relation, defaults.Relation);
        Default(f.Coverage, defaults.Coverage);
        Default(f.Rights, defaults.Rights);
    } else {
        f.Title = properties.Title;
        f.Author = properties.Author;
        f.Comments = properties.Comments;
    }
    Default(f.Title, defaults.Title);
    Default(f.Author, defaults.Author);
    Default(f.Comments, CommentsForDisplay(defaults.Comments));
}

void TDocPropertiesModel::Apply(TPEFDocInfo &info, TRVDocProperties &properties,
                                const QDate &today) const
{
    const TDocPropertyFields &f = fFields;
    properties.Title = f.Title;
    properties.Author = f.Author;
    properties.Comments = CommentsForDisplay(CommentsForStorage(f.Comments));
    if (!fFullSet) {
        return;
    }
    info.SetTitle(f.Title);
    info.SetAuthor(f.Author);
    info.SetComments(CommentsForStorage(f.Comments));
    info.SetPublisher(f.Publisher);
    info.SetModifiedDate(today.toString(kDateFormat));
    info.SetSubject(f.Subject);
    info.SetContributor(f.Contributor);
    info.SetDocType(f.Type);
    info.SetSource(f.Source);
    info.SetLanguage(f.Language);
    info.SetRelation(f.Relation);
    info.SetCoverage(f.Coverage);
    info.SetRights(f.Rights);
    properties.Subject = f.Subject;
    properties.Publisher = f.Publisher;
    properties.Language = f.Language;
    properties.Modified = QDateTime(today, QTime(0, 0));
}

void TDocPropertiesModel::SaveAsDefaults(TDocProperties &defaults) const
{
    const TDocPropertyFields &f = fFields;
    defaults.Title = f.Title;
    defaults.Author = f.Author;
    defaults.Comments = CommentsForStorage(f.Comments);
    if (!fFullSet) {
        return; // the other fields were not shown: their defaults stay
    }
    defaults.Publisher = f.Publisher;
    defaults.Subject = f.Subject;
    defaults.Contributor = f.Contributor;
    defaults.DocType = f.Type;
    defaults.Source = f.Source;
    defaults.Language = f.Language;
    defaults.Relation = f.Relation;
    defaults.Coverage = f.Coverage;
    defaults.Rights = f.Rights;
}
