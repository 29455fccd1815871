#pragma once

#include "platform/richview/model/LouisTableInfo.h"
#include "platform/richview/model/RVItem.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

// The program's own item kinds: what a Braille document needs beyond the plain rich-text
// items. Every text run of every document is a TTVBTextItemInfo; the page fields, music
// scores and tactile graphics are the classes below. Their data lives in the items'
// character formats (see RVItem.h); these objects are copies made by TRVData::GetItem.

// The named properties a non-text item writes into documents beside its own data, in order.
using TRVExtraProperties = QList<QPair<QString, QString>>;

// Tactile resolutions (index into GraphicResPixels of the tactile graphics code).
constexpr int GraphicResCount = 3;

// Comma text as the program's string lists write it: items joined by commas; an item that
// holds a character up to the blank, a double quote or a comma is quoted with inner quotes
// doubled. Reading splits at commas and, outside quotes, at characters up to the blank.
QString ToCommaText(const QStringList &items);
QStringList FromCommaText(const QString &text);

class TTVBTextItemInfo : public TRVTextItemInfo
{
public:
    explicit TTVBTextItemInfo(int styleNo = 0)
        : TRVTextItemInfo(styleNo)
    {}
    std::unique_ptr<TCustomRVItemInfo> Clone() const override;
    // The common fields, then PrintPageNo, LouisTable, GraphicRes and NewTag when the source
    // is a TTVBTextItemInfo.
    void Assign(const TCustomRVItemInfo &source) override;
    void ReadFormat(const QTextCharFormat &format) override;
    void WriteFormat(QTextCharFormat &format) const override;

    // True when the table, both symbols, PrintPageNo and NewTag are equal (GraphicRes is not
    // compared), so that such runs are one item.
    bool AreAllAdditionalPropertiesEqual(const TRVTextItemInfo &other) const override;
    // "LouisTable=..,BeginSymbol=..,EndSymbol=..,PrintPageNo=..,GraphicRes=..,NewTag=.." as
    // comma text, each item only when set; empty when nothing is set.
    QString GetAdditionalPropertiesAsString() const;
    // Reads the current form and the older "table|begin|end" form; always true. Missing
    // names give empty or 0; a number that does not read gives 0.
    bool ReadAdditionalPropertiesFromString(const QString &s);

    TLouisTableInfo LouisTable;
    int PrintPageNo = 0; // print page carried by the run; 0 = none
    int GraphicRes = 0;
    QString NewTag; // a second tag; empty = none
};

// The extra properties shared by the non-text kinds below (file reading and writing).
class TTVBExtraProperties
{
public:
    virtual ~TTVBExtraProperties() = default;
    // The properties to write, the base kind's first.
    virtual TRVExtraProperties GetExtraProperties() const = 0;
    // Reads one property. False for an unknown name or a value that does not convert (the
    // file reader then rejects the file).
    virtual bool SetExtraCustomProperty(const QString &propName, const QString &value) = 0;
};

class TTVBPageNumberItemInfo : public TRVPageNumberItemInfo, public TTVBExtraProperties
{
public:
    TTVBPageNumberItemInfo()
        : TRVPageNumberItemInfo(rvsPageNumber)
    {}
    std::unique_ptr<TCustomRVItemInfo> Clone() const override;
    void ReadFormat(const QTextCharFormat &format) override;
    void WriteFormat(QTextCharFormat &format) const override;
    // The number in the item's number type, through OnTranslatePageNumber when set; Text
    // when AlwaysUseText is set.
    QString GetTextForPrinting(int dispPageNo, int pageCount) const override;
    TRVExtraProperties GetExtraProperties() const override;
    bool SetExtraCustomProperty(const QString &propName, const QString &value) override;

    TLouisTableInfo LouisTable;
    int PrintPageNo = 0;
    TTranslateNumberEvent OnTranslatePageNumber;

protected:
    explicit TTVBPageNumberItemInfo(int styleNo)
        : TRVPageNumberItemInfo(styleNo)
    {}
};

class TTVBPageCountItemInfo : public TTVBPageNumberItemInfo
{
public:
    TTVBPageCountItemInfo()
        : TTVBPageNumberItemInfo(rvsPageCount)
    {}
    std::unique_ptr<TCustomRVItemInfo> Clone() const override;
    // As the page number, with pageCount and OnTranslatePageCount.
    QString GetTextForPrinting(int dispPageNo, int pageCount) const override;

    TTranslateNumberEvent OnTranslatePageCount;
};

// A music score: a label in the document, its MusicXML in ItemText (CR LF line ends).
class TTVBMusicItemInfo : public TRVLabelItemInfo, public TTVBExtraProperties
{
public:
    TTVBMusicItemInfo()
        : TRVLabelItemInfo(rvsMusic)
    {
        MinWidth = 1;
    }
    std::unique_ptr<TCustomRVItemInfo> Clone() const override;
    void ReadFormat(const QTextCharFormat &format) override;
    void WriteFormat(QTextCharFormat &format) const override;
    TRVExtraProperties GetExtraProperties() const override;
    bool SetExtraCustomProperty(const QString &propName, const QString &value) override;

    TLouisTableInfo LouisTable;
    int PrintPageNo = 0;
    QString Profile; // music transcription profile of this score; empty = the settings' one
};

// A tactile graphic: a picture drawn as Braille dots at resolution GraphicRes (0, 1, 2).
class TTVBGraphicItemInfo : public TRVGraphicItemInfo, public TTVBExtraProperties
{
public:
    TTVBGraphicItemInfo()
        : TRVGraphicItemInfo(rvsTactileGraphic)
    {}
    // The item made from a picture and its vertical alignment.
    TTVBGraphicItemInfo(const QImage &image, TRVVAlign vAlign);
    std::unique_ptr<TCustomRVItemInfo> Clone() const override;
    void ReadFormat(const QTextCharFormat &format) override;
    void WriteFormat(QTextCharFormat &format) const override;
    TRVExtraProperties GetExtraProperties() const override;
    bool SetExtraCustomProperty(const QString &propName, const QString &value) override;

    int GraphicRes = 0;
};
