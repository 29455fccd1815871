#pragma once

#include <QList>
#include <QString>

// One page to copy out of a PDF file, turned with the clock by Rotation quarter turns.
struct TPdfPageSource
{
    QString File;
    int PageIndex = 0;
    int Rotation = 0;
};

// Writes `pages`, in their order, into the new PDF file `fileName`. On failure `missing` is
// the index in `pages` of a page its file does not have (else -1) and `error` holds the
// library's own words about a file it could not read or write.
bool JoinPdfPages(const QList<TPdfPageSource> &pages, const QString &fileName, int &missing,
                  QString &error);
