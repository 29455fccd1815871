/*
 * Saves a 2 x 2 table to DOCX or RTF bytes, loads the bytes into a second document and checks that
 * the table still has the settings put on it. A case pairs a change with a reading that turns the
 * settings of interest into one string. The same reading runs before saving and after loading, so
 * the expected text is what the model holds after the change and not a literal in the case. Cases
 * are crossed with the file kinds, and a case whose flag rules RTF out runs for DOCX alone.
 */
#include "common/QtPrinters.h"
#include "platform/richview/formats/DocxReader.h"
#include "platform/richview/formats/DocxWriter.h"
#include "platform/richview/formats/RtfReader.h"
#include "platform/richview/formats/RtfWriter.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/RVTable.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using TTableChange = std::function<void(TRVTable &)>;
using TTableReading = std::function<QString(const TRVTable &)>;

// A table property that a Word or RTF file carries: what the test sets on a 2 x 2 table,
// and what of the table must read back the same.
struct TablePropertyCase
{
    const char *name;
    bool rtf; // RTF has a field for it (DOCX has for every case)
    TTableChange change;
    TTableReading read;
};

// Takes the whole property set, changes a copy and writes it back, so settings the case does not
// touch keep their values. The lambda must return void because ASSERT_TRUE does a plain return. A
// refused change therefore marks the test as failed but leaves only this lambda, and the test body
// carries on.
TTableChange Table(std::function<void(TRVTable::Properties &)> change)
{
    return [change](TRVTable &table) {
        TRVTable::Properties p = table.GetProperties();
        change(p);
        ASSERT_TRUE(table.SetProperties(p));
    };
}

// Works as Table does, for one cell. The row, the column and the change are captured by value
// because the result is stored in kCases and runs long after this call has returned.
TTableChange Cell(int row, int col, std::function<void(TRVTable::CellProperties &)> change)
{
    return [=](TRVTable &table) {
        TRVTable::CellProperties p = table.GetCellProperties(row, col);
        change(p);
        ASSERT_TRUE(table.SetCellProperties(row, col, p));
    };
}

TTableReading Props(std::function<QString(const TRVTable::Properties &)> read)
{
    return [read](const TRVTable &table) { return read(table.GetProperties()); };
}

TTableReading CellProps(int row, int col,
                        std::function<QString(const TRVTable::CellProperties &)> read)
{
    return [=](const TRVTable &table) { return read(table.GetCellProperties(row, col)); };
}

// Makes one comparable string, so a failed check shows all values of the case side by side. A
// variant holding a QColor is written as #rrggbb, so kRed gives #c80000 and alpha takes no part in
// the comparison. Other values go through toString: 2 and false give "2,false". A new value type
// must convert to text, or its part stays empty.
QString Join(std::initializer_list<QVariant> values)
{
    QStringList parts;
    for (const QVariant &v : values) {
        parts.append(v.typeId() == QMetaType::QColor ? v.value<QColor>().name() : v.toString());
    }
    return parts.join(QLatin1Char(','));
}

// Table border, cell borders of the table and border of a single cell use a different colour each,
// so a colour read from the wrong one of them shows up.
const QColor kRed(200, 0, 0);
const QColor kGreen(0, 150, 0);
const QColor kBlue(0, 0, 220);

// The parameters point into this array, so it has to outlive the test run. Names must be unique
// and made of letters, digits or underscores, because they become part of the test names.
// BestWidth appears with both signs, 300 for pixels and -60 for per cent, so the sign has to
// survive as well as the number.
const TablePropertyCase kCases[] = {
    {"widthInPixels", true, Table([](auto &p) { p.BestWidth = 300; }),
     Props([](auto &p) { return Join({p.BestWidth}); })},
    {"widthInPerCent", true, Table([](auto &p) { p.BestWidth = -60; }),
     Props([](auto &p) { return Join({p.BestWidth}); })},
    {"borderRaisedInColour", true, Table([](auto &p) {
         p.BorderWidth = 2;
         p.BorderStyle = TRVTable::rvtbRaisedColor;
         p.BorderColor = kRed;
     }),
     Props([](auto &p) {
         return Join({p.BorderWidth, int(p.BorderStyle), p.BorderColor.ToVariant()});
     })},
    {"borderPlainLowered", true, Table([](auto &p) {
         p.BorderWidth = 3;
         p.BorderStyle = TRVTable::rvtbLowered;
     }),
     Props([](auto &p) {
         return Join({p.BorderWidth, int(p.BorderStyle)});
     })},
    {"onlyLeftAndRightSides", true, Table([](auto &p) { p.VisibleBorders = 0b0101; }),
     Props([](auto &p) {
         // The width is read although the case never sets it: showing two sides only (0b0101, bits
         // 0 and 2) must not alter the border width on the way through the file.
         return Join({p.VisibleBorders, p.BorderWidth});
     })},
    {"cellBordersOfTheTable", true, Table([](auto &p) {
         p.CellBorderWidth = 2;
         p.CellBorderColor = kGreen;
         p.CellBorderStyle = TRVTable::rvtbLoweredColor;
     }),
     Props([](auto &p) {
         return Join({p.CellBorderWidth, p.CellBorderColor.ToVariant(), int(p.CellBorderStyle)});
     })},
    {"paddingAcrossAndDown", true, Table([](auto &p) {
         // The two directions get different values, so a reader or writer that swaps them fails.
         // The band sizes below differ for the same reason.
         p.CellPadding = 6;
         p.CellVPadding = 3;
     }),
     Props([](auto &p) {
         return Join({p.CellPadding, p.CellVPadding});
     })},
    {"cellSpacing", true, Table([](auto &p) {
         p.CellSpacing = 4;
         p.CellVSpacing = 4;
     }),
     Props([](auto &p) {
         return Join({p.CellSpacing, p.CellVSpacing});
     })},
    {"bandSizes", false, Table([](auto &p) {
         p.RowBandSize = 2;
         p.ColBandSize = 3;
     }),
     Props([](auto &p) {
         return Join({p.RowBandSize, p.ColBandSize});
     })},
    {"headingRow", true, Table([](auto &p) { p.HeadingRowCount = 1; }),
     Props([](auto &p) { return Join({p.HeadingRowCount}); })},
    // The table-wide option comes back as it was, not as a row kept together.
    {"rowsMayNotBreak", true, Table([](auto &p) { p.RowsSplit = false; }),
     [](const TRVTable &t) {
         return Join({t.GetProperties().RowsSplit, t.GetRowProperties(0).KeepTogether});
     }},
    {"oneRowKeptTogether", true,
     [](TRVTable &t) {
         // Only the second row is marked. The reading also covers the first row and the table-wide
         // option, so the mark may neither spread to the other row nor come back as RowsSplit.
         TRVTable::RowProperties row = t.GetRowProperties(1);
         row.KeepTogether = true;
         ASSERT_TRUE(t.SetRowProperties(1, row));
     },
     [](const TRVTable &t) {
         return Join({t.GetProperties().RowsSplit, t.GetRowProperties(0).KeepTogether,
                      t.GetRowProperties(1).KeepTogether});
     }},
    {"cellWidthInPerCent", true, Cell(0, 0, [](auto &c) { c.BestWidth = -40; }),
     CellProps(0, 0, [](auto &c) { return Join({c.BestWidth}); })},
    {"cellTurnedUp", true, Cell(0, 1, [](auto &c) { c.Rotation = 90; }),
     CellProps(0, 1, [](auto &c) { return Join({c.Rotation}); })},
    {"cellTurnedDown", true, Cell(1, 0, [](auto &c) { c.Rotation = 270; }),
     CellProps(1, 0, [](auto &c) { return Join({c.Rotation}); })},
    // The files align cells only: a cell on the row's alignment keeps the row's.
    {"cellOnTheRowsAlignment", true,
     [](TRVTable &t) {
         TRVTable::RowProperties row = t.GetRowProperties(0);
         row.VAlign = TRVTable::rvcBottom;
         ASSERT_TRUE(t.SetRowProperties(0, row));
         TRVTable::CellProperties cell = t.GetCellProperties(0, 0);
         cell.VAlign = TRVTable::rvcVDefault;
         ASSERT_TRUE(t.SetCellProperties(0, 0, cell));
     },
     [](const TRVTable &t) {
         // Reads the alignment in effect. Before saving, the cell has rvcVDefault and the row
         // supplies rvcBottom; after loading, the cell may carry rvcBottom itself. Both give the
         // same number, which a comparison of the cell's raw value would not.
         const int own = t.GetCellProperties(0, 0).VAlign;
         return Join({own == TRVTable::rvcVDefault ? t.GetRowProperties(0).VAlign : own});
     }},
    {"cellBorderColourAndHiddenSide", true,
     Cell(1, 1,
          [](auto &c) {
              // 0b1011 leaves out bit 2 alone, so one side is hidden while the other three stay
              // visible in the new colour.
              c.BorderColor = kBlue;
              c.VisibleBorders = 0b1011;
          }),
     CellProps(1, 1,
               [](auto &c) {
                   return Join({c.BorderColor.ToVariant(), c.VisibleBorders});
               })},
    // A cell without a colour of its own gets none from the table's cell border colour.
    {"cellWithoutBorderColour", true, Table([](auto &p) { p.CellBorderColor = kGreen; }),
     CellProps(0, 0, [](auto &c) { return Join({c.BorderColor.isValid()}); })},
};

enum TFileKind { fkDocx, fkRtf };

struct TableInterchangeParam
{
    const TablePropertyCase *property;
    TFileKind kind;
};

std::vector<TableInterchangeParam> Params()
{
    std::vector<TableInterchangeParam> params;
    // The loop variable must stay a reference: its address is stored, and the address of a copy
    // would dangle after the iteration.
    for (const TablePropertyCase &c : kCases) {
        params.push_back({&c, fkDocx});
        if (c.rtf) {
            params.push_back({&c, fkRtf});
        }
    }
    return params;
}

std::unique_ptr<TRVDocumentWriter> Writer(TFileKind kind)
{
    if (kind == fkDocx) {
        return std::make_unique<TRVDocxWriter>();
    }
    return std::make_unique<TRVRtfWriter>();
}

std::unique_ptr<TRVDocumentReader> Reader(TFileKind kind)
{
    if (kind == fkDocx) {
        return std::make_unique<TRVDocxReader>();
    }
    return std::make_unique<TRVRtfReader>();
}

// Searches by item style because the table is not the first item, as text stands before it.
// Without any table the result is a default TRVTable, which the test catches with IsValid before
// reading from it.
TRVTable FirstTable(const TRVData &data)
{
    for (int i = 0; i < data.ItemCount(); ++i) {
        if (data.GetItemStyle(i) == rvsTable) {
            return data.GetTable(i);
        }
    }
    return {};
}

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter in
// failure messages.
void PrintTo(const TableInterchangeParam &p, std::ostream *os)
{
    *os << p.property->name << (p.kind == fkDocx ? " in DOCX" : " in RTF");
}

class TableInterchange : public testing::TestWithParam<TableInterchangeParam>
{
};

} // namespace

TEST_P(TableInterchange, PropertySurvivesSavingAndLoading)
{
    const TablePropertyCase &c = *GetParam().property;
    TRVDocument doc;
    TRVData body = doc.Body();
    body.Clear();
    body.AddText(QStringLiteral("before"), 0, 0);
    TRVTable table = body.AddTable(2, 2, 0);
    ASSERT_TRUE(table.IsValid());
    c.change(table);
    // Has to be taken after the change and before the round trip, so that any adjustment the model
    // makes to the values counts as expected.
    const QString expected = c.read(table);

    QByteArray bytes;
    const std::unique_ptr<TRVDocumentWriter> writer = Writer(GetParam().kind);
    ASSERT_TRUE(writer->SaveToData(doc, bytes)) << writer->Error().toStdString();
    // A separate document, so nothing that is read back can come from the one that was saved.
    TRVDocument read;
    const std::unique_ptr<TRVDocumentReader> reader = Reader(GetParam().kind);
    ASSERT_TRUE(reader->LoadFromData(bytes, read)) << reader->Error().toStdString();
    const TRVTable back = FirstTable(read.Body());
    ASSERT_TRUE(back.IsValid());
    EXPECT_EQ(c.read(back), expected);
}

// The suffix keeps names unique where a case runs for both kinds, as in cellSpacing_docx and
// cellSpacing_rtf.
INSTANTIATE_TEST_SUITE_P(Properties, TableInterchange, testing::ValuesIn(Params()),
                         [](const auto &info) {
                             return std::string(info.param.property->name)
                                    + (info.param.kind == fkDocx ? "_docx" : "_rtf");
                         });
