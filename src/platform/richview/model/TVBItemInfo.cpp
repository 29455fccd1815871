/*
 * Moves the Braille data of text runs, page fields, music scores and tactile graphics between item
 * objects, Qt character formats and document text. ReadFormat and WriteFormat handle the format
 * side, calling the base kind first and then adding the fields declared here. Text runs go to and
 * from documents as one comma text of name=value items, while the other kinds exchange a list of
 * named properties, one SetExtraCustomProperty call for each. Empty texts and zeros count as not
 * set and are mostly left out when writing, so a reader has to treat a missing name as that
 * default.
 */
#include "platform/richview/model/TVBItemInfo.h"

#include "platform/richview/model/internal/FormatProps.h"

#include <QTextCharFormat>

namespace {

// An empty item needs no quotes: between two commas it reads back as empty.
bool NeedsQuotes(const QString &item)
{
    for (QChar ch : item) {
        if (ch.unicode() <= 0x20 || ch == u'"' || ch == u',') {
            return true;
        }
    }
    return false;
}

// A property the format lacks comes back as an empty string, so the table is always set as a whole
// and nothing of its earlier content stays.
void ReadLouisTable(const QTextCharFormat &format, TLouisTableInfo &table)
{
    table.Init(format.stringProperty(RVProp::LouisTable),
               format.stringProperty(RVProp::BeginSymbol),
               format.stringProperty(RVProp::EndSymbol));
}

// An empty field removes its property, so writing over a format that carried another table leaves
// no old symbol behind.
void WriteLouisTable(QTextCharFormat &format, const TLouisTableInfo &table)
{
    SetOrClear(format, RVProp::LouisTable, table.FileName);
    SetOrClear(format, RVProp::BeginSymbol, table.BeginSymbol);
    SetOrClear(format, RVProp::EndSymbol, table.EndSymbol);
}

// The value of name=value items, names compared without regard to case.
QString ValueOf(const QStringList &items, const QString &name)
{
    // The first item with the name wins. The split is at the first equals sign, so "NewTag=a=b"
    // gives "a=b". A missing name and an empty value give the same result.
    for (const QString &item : items) {
        const qsizetype eq = item.indexOf(u'=');
        // Without the test for eq, left(-1) would return the whole item, and a bare "NewTag" would
        // pass as a name with itself as the value.
        if (eq >= 0 && item.left(eq).compare(name, Qt::CaseInsensitive) == 0) {
            return item.mid(eq + 1);
        }
    }
    return QString();
}

// An integer extra property; false when the text is not an integer.
bool ReadInt(const QString &value, int &result)
{
    // The result is written only on success, so a property that fails to read keeps its earlier
    // value.
    bool ok = false;
    const int number = value.trimmed().toInt(&ok);
    if (ok) {
        result = number;
    }
    return ok;
}

} // namespace

QString ToCommaText(const QStringList &items)
{
    QStringList parts;
    for (const QString &item : items) {
        if (NeedsQuotes(item)) {
            QString quoted = item;
            // Inner quotes are doubled before the outer pair is added, otherwise the outer ones
            // would be doubled too. The item a"b,c becomes "a""b,c".
            quoted.replace(u'"', QStringLiteral("\"\""));
            parts.append(u'"' + quoted + u'"');
        } else {
            parts.append(item);
        }
    }
    return parts.join(u',');
}

// Each round of the loop starts on a character above the blank, reads one item and then steps over
// at most one comma. The text a, "b,c" d gives the three items a then b,c then d: the blank before
// d separates as a comma would, while the comma inside the quotes is kept.
QStringList FromCommaText(const QString &text)
{
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text.at(i).unicode() <= 0x20) {
            ++i;
        }
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text.at(i) == u'"') {
            ++i;
            // A quote that is never closed runs to the end of the text, and what was read still
            // becomes an item.
            while (i < n) {
                if (text.at(i) == u'"') {
                    // Two quotes in a row stand for one quote character and the item goes on; a
                    // single one closes it.
                    if (i + 1 < n && text.at(i + 1) == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
        } else {
            // A quote in the middle of an unquoted item is an ordinary character here. When the
            // item starts at a comma this loop reads nothing, so "a,,b" yields an empty item in
            // the middle.
            while (i < n && text.at(i) != u',' && text.at(i).unicode() > 0x20) {
                item += text.at(i++);
            }
        }
        items.append(item);
        skipBlanks();
        if (i < n && text.at(i) == u',') {
            ++i;
            skipBlanks();
            if (i == n) {
                items.append(QString()); // a trailing comma ends with an empty item
            }
        }
    }
    return items;
}

// ----- TTVBTextItemInfo

std::unique_ptr<TCustomRVItemInfo> TTVBTextItemInfo::Clone() const
{
    return std::make_unique<TTVBTextItemInfo>(*this);
}

void TTVBTextItemInfo::Assign(const TCustomRVItemInfo &source)
{
    TRVTextItemInfo::Assign(source);
    // From a source of another kind only the base part is taken, and the four fields below keep
    // their present values.
    if (auto *s = dynamic_cast<const TTVBTextItemInfo *>(&source)) {
        PrintPageNo = s->PrintPageNo;
        LouisTable.Assign(s->LouisTable);
        GraphicRes = s->GraphicRes;
        NewTag = s->NewTag;
    }
}

void TTVBTextItemInfo::ReadFormat(const QTextCharFormat &format)
{
    TRVTextItemInfo::ReadFormat(format);
    ReadLouisTable(format, LouisTable);
    PrintPageNo = format.intProperty(RVProp::PrintPageNo);
    GraphicRes = format.intProperty(RVProp::GraphicRes);
    NewTag = format.stringProperty(RVProp::NewTag);
}

void TTVBTextItemInfo::WriteFormat(QTextCharFormat &format) const
{
    TRVTextItemInfo::WriteFormat(format);
    WriteLouisTable(format, LouisTable);
    SetOrClear(format, RVProp::PrintPageNo, PrintPageNo);
    SetOrClear(format, RVProp::GraphicRes, GraphicRes);
    SetOrClear(format, RVProp::NewTag, NewTag);
}

bool TTVBTextItemInfo::AreAllAdditionalPropertiesEqual(const TRVTextItemInfo &other) const
{
    auto *o = dynamic_cast<const TTVBTextItemInfo *>(&other);
    // A run of another class cannot hold these fields, so the two match only when this one has
    // none of the compared fields set.
    if (!o) {
        return LouisTable.IsEmpty() && PrintPageNo == 0 && NewTag.isEmpty();
    }
    return LouisTable == o->LouisTable && PrintPageNo == o->PrintPageNo && NewTag == o->NewTag;
}

// The whole name=value item is quoted, not the value alone. Print page 12 with the second tag "a
// b" gives PrintPageNo=12,"NewTag=a b".
QString TTVBTextItemInfo::GetAdditionalPropertiesAsString() const
{
    QStringList items;
    if (!LouisTable.FileName.isEmpty()) {
        items.append(QStringLiteral("LouisTable=") + LouisTable.FileName);
    }
    if (!LouisTable.BeginSymbol.isEmpty()) {
        items.append(QStringLiteral("BeginSymbol=") + LouisTable.BeginSymbol);
    }
    if (!LouisTable.EndSymbol.isEmpty()) {
        items.append(QStringLiteral("EndSymbol=") + LouisTable.EndSymbol);
    }
    if (PrintPageNo != 0) {
        items.append(QStringLiteral("PrintPageNo=%1").arg(PrintPageNo));
    }
    if (GraphicRes != 0) {
        items.append(QStringLiteral("GraphicRes=%1").arg(GraphicRes));
    }
    if (!NewTag.isEmpty()) {
        items.append(QStringLiteral("NewTag=") + NewTag);
    }
    return ToCommaText(items);
}

bool TTVBTextItemInfo::ReadAdditionalPropertiesFromString(const QString &s)
{
    // Text without a bar gives a single part, and so does an empty string, which therefore resets
    // all the fields to empty or 0.
    const QStringList parts = s.split(u'|');
    QString commaText;
    if (parts.size() == 1) {
        commaText = s;
    } else {
        // The older form "table|begin|end". With only two parts the end symbol is empty.
        commaText = QStringLiteral("%1,BeginSymbol=%2,EndSymbol=%3")
                        .arg(parts.at(0), parts.at(1), parts.value(2));
    }
    // The three-argument arg call above fills its places in one pass, so a "%2" inside a symbol is
    // not replaced in turn.
    const QStringList items = FromCommaText(commaText);
    LouisTable.Init(ValueOf(items, QStringLiteral("LouisTable")),
                    ValueOf(items, QStringLiteral("BeginSymbol")),
                    ValueOf(items, QStringLiteral("EndSymbol")));
    PrintPageNo = ValueOf(items, QStringLiteral("PrintPageNo")).trimmed().toInt();
    GraphicRes = ValueOf(items, QStringLiteral("GraphicRes")).trimmed().toInt();
    NewTag = ValueOf(items, QStringLiteral("NewTag"));
    return true;
}

// ----- page fields

std::unique_ptr<TCustomRVItemInfo> TTVBPageNumberItemInfo::Clone() const
{
    return std::make_unique<TTVBPageNumberItemInfo>(*this);
}

// The translation callback has no property in the format, so it is left as it is and must be set
// on the object separately.
void TTVBPageNumberItemInfo::ReadFormat(const QTextCharFormat &format)
{
    TRVPageNumberItemInfo::ReadFormat(format);
    ReadLouisTable(format, LouisTable);
    PrintPageNo = format.intProperty(RVProp::PrintPageNo);
}

void TTVBPageNumberItemInfo::WriteFormat(QTextCharFormat &format) const
{
    TRVPageNumberItemInfo::WriteFormat(format);
    WriteLouisTable(format, LouisTable);
    SetOrClear(format, RVProp::PrintPageNo, PrintPageNo);
}

QString TTVBPageNumberItemInfo::GetTextForPrinting(int dispPageNo, int pageCount) const
{
    // Fixed text is returned before the callback is reached, so it is never translated.
    if (AlwaysUseText) {
        return Text;
    }
    QString text = TRVPageNumberItemInfo::GetTextForPrinting(dispPageNo, pageCount);
    if (OnTranslatePageNumber) {
        text = OnTranslatePageNumber(text, LouisTable.FileName);
    }
    return text;
}

TRVExtraProperties TTVBPageNumberItemInfo::GetExtraProperties() const
{
    TRVExtraProperties props;
    // The number type is written even at its default, unlike the fields below.
    props.append({QStringLiteral("NumberType"), QString::number(int(NumberType))});
    if (AlwaysUseText) {
        props.append({QStringLiteral("AlwaysUseText"), QStringLiteral("1")});
        props.append({QStringLiteral("Text"), Text});
    }
    if (PrintPageNo != 0) {
        props.append({QStringLiteral("PrintPageNo"), QString::number(PrintPageNo)});
    }
    if (!LouisTable.FileName.isEmpty()) {
        props.append({QStringLiteral("LouisTable"), LouisTable.FileName});
    }
    return props;
}

bool TTVBPageNumberItemInfo::SetExtraCustomProperty(const QString &propName, const QString &value)
{
    if (propName == QLatin1String("PrintPageNo")) {
        return ReadInt(value, PrintPageNo);
    }
    if (propName == QLatin1String("LouisTable")) {
        // Only the table's file name travels as an extra property; both symbols become empty.
        LouisTable.Init(value, QString(), QString());
        return true;
    }
    if (propName == QLatin1String("NumberType")) {
        int type = 0;
        // The number is checked in a local variable before the cast, so a value outside the
        // enumeration is refused and NumberType stays unchanged.
        if (!ReadInt(value, type) || type < rvpntDecimal || type > rvpntDecimalDash) {
            return false;
        }
        NumberType = TRVPageNumberType(type);
        return true;
    }
    if (propName == QLatin1String("AlwaysUseText")) {
        // Any text other than "1" switches the flag off and is still accepted.
        AlwaysUseText = value == QLatin1String("1");
        return true;
    }
    if (propName == QLatin1String("Text")) {
        Text = value;
        return true;
    }
    return false;
}

// Needed although the base class has a Clone: the inherited one would build a page number item and
// lose the page count behaviour and its callback.
std::unique_ptr<TCustomRVItemInfo> TTVBPageCountItemInfo::Clone() const
{
    return std::make_unique<TTVBPageCountItemInfo>(*this);
}

QString TTVBPageCountItemInfo::GetTextForPrinting(int, int pageCount) const
{
    if (AlwaysUseText) {
        return Text;
    }
    // The count is passed as the page number, so it is shown in the item's number type. The call
    // goes past TTVBPageNumberItemInfo on purpose of result: through that class
    // OnTranslatePageNumber would be applied before OnTranslatePageCount.
    QString text = TRVPageNumberItemInfo::GetTextForPrinting(pageCount, pageCount);
    if (OnTranslatePageCount) {
        text = OnTranslatePageCount(text, LouisTable.FileName);
    }
    return text;
}

// ----- music

std::unique_ptr<TCustomRVItemInfo> TTVBMusicItemInfo::Clone() const
{
    return std::make_unique<TTVBMusicItemInfo>(*this);
}

void TTVBMusicItemInfo::ReadFormat(const QTextCharFormat &format)
{
    TRVLabelItemInfo::ReadFormat(format);
    ReadLouisTable(format, LouisTable);
    PrintPageNo = format.intProperty(RVProp::PrintPageNo);
    Profile = format.stringProperty(RVProp::Profile);
}

void TTVBMusicItemInfo::WriteFormat(QTextCharFormat &format) const
{
    TRVLabelItemInfo::WriteFormat(format);
    WriteLouisTable(format, LouisTable);
    SetOrClear(format, RVProp::PrintPageNo, PrintPageNo);
    SetOrClear(format, RVProp::Profile, Profile);
}

TRVExtraProperties TTVBMusicItemInfo::GetExtraProperties() const
{
    TRVExtraProperties props;
    // MinWidth is written unconditionally because a new score starts at 1, so leaving out a 0
    // would read back as 1.
    props.append({QStringLiteral("MinWidth"), QString::number(MinWidth)});
    if (PrintPageNo != 0) {
        props.append({QStringLiteral("PrintPageNo"), QString::number(PrintPageNo)});
    }
    if (!LouisTable.FileName.isEmpty()) {
        props.append({QStringLiteral("LouisTable"), LouisTable.FileName});
    }
    if (!Profile.isEmpty()) {
        props.append({QStringLiteral("Profile"), Profile});
    }
    return props;
}

// Names are compared with regard to case here, unlike those in a text run's comma text. An unknown
// name changes nothing.
bool TTVBMusicItemInfo::SetExtraCustomProperty(const QString &propName, const QString &value)
{
    if (propName == QLatin1String("PrintPageNo")) {
        return ReadInt(value, PrintPageNo);
    }
    if (propName == QLatin1String("LouisTable")) {
        LouisTable.Init(value, QString(), QString());
        return true;
    }
    if (propName == QLatin1String("Profile")) {
        Profile = value;
        return true;
    }
    if (propName == QLatin1String("MinWidth")) {
        return ReadInt(value, MinWidth);
    }
    return false;
}

// ----- tactile graphics

TTVBGraphicItemInfo::TTVBGraphicItemInfo(const QImage &image, TRVVAlign vAlign)
    : TRVGraphicItemInfo(rvsTactileGraphic)
{
    // Both fields belong to the base class, so they are assigned here and not in the initialiser
    // list. GraphicRes stays 0 until it is set.
    Image = image;
    VAlign = vAlign;
}

std::unique_ptr<TCustomRVItemInfo> TTVBGraphicItemInfo::Clone() const
{
    return std::make_unique<TTVBGraphicItemInfo>(*this);
}

void TTVBGraphicItemInfo::ReadFormat(const QTextCharFormat &format)
{
    TRVGraphicItemInfo::ReadFormat(format);
    GraphicRes = format.intProperty(RVProp::GraphicRes);
}

void TTVBGraphicItemInfo::WriteFormat(QTextCharFormat &format) const
{
    TRVGraphicItemInfo::WriteFormat(format);
    SetOrClear(format, RVProp::GraphicRes, GraphicRes);
}

TRVExtraProperties TTVBGraphicItemInfo::GetExtraProperties() const
{
    TRVExtraProperties props;
    // Resolution 0 gives an empty list; a newly made item already has that value, so reading
    // restores it without the property.
    if (GraphicRes != 0) {
        props.append({QStringLiteral("GraphicRes"), QString::number(GraphicRes)});
    }
    return props;
}

bool TTVBGraphicItemInfo::SetExtraCustomProperty(const QString &propName, const QString &value)
{
    if (propName == QLatin1String("GraphicRes")) {
        return ReadInt(value, GraphicRes);
    }
    return false;
}
