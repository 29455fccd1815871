#pragma once

#include <QString>

// The liblouis table of a text run, music item, page field or list marker, with the symbols
// that open and close a passage in it. FileName is a stored path such as
// ".\tables\en-us-g1.ctb", "<NoTranslate>" for text that is never translated, or empty for
// the translator's current table.
struct TLouisTableInfo
{
    QString FileName;
    QString BeginSymbol;
    QString EndSymbol;

    void Init(const QString &fileName, const QString &beginSymbol, const QString &endSymbol)
    {
        FileName = fileName;
        BeginSymbol = beginSymbol;
        EndSymbol = endSymbol;
    }
    void Assign(const TLouisTableInfo &source) { *this = source; }
    bool IsEmpty() const
    {
        return FileName.isEmpty() && BeginSymbol.isEmpty() && EndSymbol.isEmpty();
    }
    bool operator==(const TLouisTableInfo &other) const = default;
};
