#pragma once

#include <QObject>
#include <QTextObjectInterface>

class TRVDocument;

// Measures and draws the object characters of a document's parts: pictures, tactile
// graphics, labels, music, page fields and equations. Hidden items take no room.
class TRVObjectHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit TRVObjectHandler(TRVDocument *document)
        : fDocument(document)
    {}

    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int posInDocument,
                    const QTextFormat &format) override;

    // The text a text-like object shows (label, page field, equation source).
    QString DisplayText(QTextDocument *doc, int posInDocument, const QTextFormat &format) const;

private:
    TRVDocument *fDocument;
};
