#include "app/window/TVBActions.h"
#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"
#include "dialogs/format/DlgFillColor.h"
#include "dialogs/format/DlgInsTable.h"
#include "dialogs/format/DlgItemList.h"
#include "dialogs/format/DlgObjPosition.h"
#include "dialogs/format/DlgTableProp.h"
#include "dialogs/format/DlgTableSort.h"
#include "dialogs/format/FormatControls.h"
#include "platform/richview/formats/RVNativeFile.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One editor over the body of a rich document, the default control of a main panel.
struct TableCommandFixture
{
    TScopedLocalizer english;
    TRVAControlPanel panel;
    TRVDocument document;
    std::unique_ptr<QTextEdit> editor = std::make_unique<QTextEdit>();
    QObject owner;

    TableCommandFixture()
    {
        panel.MakeMainControlPanel();
        editor->setDocument(document.TextDocument(rvdpBody));
        panel.SetDefaultControl(editor.get());
        document.Body().Clear();
    }
    // A table of `texts` rows, each cell one paragraph, with the caret in its first cell.
    TRVTable Table(const QList<QStringList> &texts)
    {
        TRVTable table = document.Body().AddTable(texts.size(), texts.first().size());
        for (int r = 0; r < texts.size(); ++r) {
            for (int c = 0; c < texts.at(r).size(); ++c) {
                table.Cell(r, c).Clear();
                table.Cell(r, c).AddText(texts.at(r).at(c), 0, 0);
            }
        }
        CaretIn(table, 0, 0);
        return table;
    }
    void CaretIn(const TRVTable &table, int row, int col)
    {
        editor->setTextCursor(table.TextTable()->cellAt(row, col).firstCursorPosition());
        panel.UpdateActions();
    }
    QString Text() const { return editor->toPlainText(); }
};

// Runs `answer` on the modal dialog the command opens, once it shows.
template <typename TDialog> void AnswerDialog(std::function<void(TDialog &)> answer)
{
    QTimer::singleShot(0, [answer] {
        auto *dialog = qobject_cast<TDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
}

template <typename T> T *Control(QWidget &dialog, const char *name)
{
    T *control = dialog.findChild<T *>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

} // namespace

TEST(TableLayoutCommands, LastOneWinsAndSharedBordersColourTheCells)
{
    TableCommandFixture f;
    TRVTable table = f.Table({{"a", "b"}, {"c", "d"}});
    ASSERT_TRUE(table.MergeCells(0, 0, 1, 2));
    f.CaretIn(table, 1, 0);
    TTVBActionTableAsCellList cells(&f.owner, &f.panel);
    TTVBActionTableAsColumn columns(&f.owner, &f.panel);
    f.panel.UpdateActions();
    ASSERT_TRUE(cells.isEnabled());
    cells.trigger();
    EXPECT_EQ(table.Tag(), QString("1"));
    columns.trigger();
    EXPECT_EQ(table.Tag(), QString("2"));
    // Shared borders: the cells take the colour, the table keeps its own.
    EXPECT_EQ(table.GetCellProperties(0, 0).BorderColor, QColor(0, 0, 255));
    EXPECT_EQ(table.GetCellProperties(1, 1).BorderColor, QColor(0, 0, 255));
    EXPECT_FALSE(table.GetProperties().BorderColor.isValid());
    f.document.TextDocument(rvdpBody)->undo();
    EXPECT_EQ(table.Tag(), QString("1"));
    EXPECT_EQ(table.GetCellProperties(1, 1).BorderColor, QColor(0, 128, 0));

    // The tag and colours survive saving and loading.
    QTemporaryDir dir;
    const QString file = dir.filePath("table.tvd");
    TRVNativeFile native;
    ASSERT_TRUE(native.Save(file, f.document));
    TRVDocument loaded;
    ASSERT_TRUE(native.Load(file, loaded));
    const TRVTable reloaded = loaded.Body().GetTable(0);
    ASSERT_TRUE(reloaded.IsValid());
    EXPECT_EQ(reloaded.Tag(), QString("1"));
    EXPECT_EQ(reloaded.GetCellProperties(1, 0).BorderColor, QColor(0, 128, 0));
}

TEST(TableLayoutCommands, SpacedCellsColourTheTableAndItsCellBorders)
{
    TableCommandFixture f;
    TRVTable table = f.Table({{"a", "b"}});
    TRVTable::Properties properties = table.GetProperties();
    properties.CellSpacing = 4;
    table.SetProperties(properties);
    TRVTable::CellProperties own = table.GetCellProperties(0, 1);
    own.BorderColor = QColor(1, 2, 3);
    table.SetCellProperties(0, 1, own);
    TTVBActionTableAsRowList rows(&f.owner, &f.panel);
    f.panel.UpdateActions();
    rows.trigger();
    EXPECT_EQ(table.Tag(), QString("0"));
    EXPECT_EQ(table.GetProperties().BorderColor, QColor(255, 0, 0));
    EXPECT_EQ(table.GetProperties().CellBorderColor, QColor(255, 0, 0));
    EXPECT_EQ(table.GetCellProperties(0, 1).BorderColor, QColor(1, 2, 3));
}

struct TableToTextCase
{
    const char *name;
    int entry;
    QString text;
};

class TableToTextCommand : public testing::TestWithParam<TableToTextCase>
{
};

TEST_P(TableToTextCommand, JoinsTheCellsWithTheChosenSeparator)
{
    const TableToTextCase &c = GetParam();
    TableCommandFixture f;
    f.document.Body().AddText("before", 0, 0);
    f.Table({{"a", "b", "c"}, {"d", "e", "f"}});
    TTVBActionTableToText action(&f.owner, &f.panel);
    f.panel.UpdateActions();
    const int entry = c.entry;
    AnswerDialog<TfrmItemList>([entry](TfrmItemList &dialog) {
        auto *list = Control<QListWidget>(dialog, "lstList");
        EXPECT_EQ(list->count(), 4);
        list->setCurrentRow(entry);
        Control<QPushButton>(dialog, "btnOk")->click();
    });
    action.trigger();
    EXPECT_EQ(f.Text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Separators, TableToTextCommand,
    testing::Values(TableToTextCase{"semicolon", 2, "before\na; b; c\nd; e; f"},
                    TableToTextCase{"lineBreaks", 0, "before\na\nb\nc\nd\ne\nf"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TableToTextCommand, CancelLeavesTheTable)
{
    TableCommandFixture f;
    TRVTable table = f.Table({{"a", "b"}});
    TTVBActionTableToText action(&f.owner, &f.panel);
    f.panel.UpdateActions();
    AnswerDialog<TfrmItemList>(
        [](TfrmItemList &dialog) { Control<QPushButton>(dialog, "btnCancel")->click(); });
    action.trigger();
    EXPECT_TRUE(table.IsValid());
}

TEST(TableSortCommand, ARangeStartingInTheHeadingSortsBelowIt)
{
    TableCommandFixture f;
    TRVTable table = f.Table({{"Name", "n"}, {"pear", "2"}, {"apple", "1"}, {"fig", "3"}});
    TRVTable::Properties properties = table.GetProperties();
    properties.HeadingRowCount = 1;
    table.SetProperties(properties);
    f.CaretIn(table, 0, 1);
    TTVBActionTableSort action(&f.owner, &f.panel);
    f.panel.UpdateActions();
    AnswerDialog<TfrmTableSort>([](TfrmTableSort &dialog) {
        auto *columns = Control<QComboBox>(dialog, "cboSortByCol");
        EXPECT_EQ(columns->itemText(0), QString("1: Name"));
        EXPECT_EQ(columns->currentIndex(), 1); // the caret's column
        auto *exclude = Control<QCheckBox>(dialog, "chkExcludeHeading");
        EXPECT_TRUE(exclude->isChecked());
        EXPECT_FALSE(exclude->isEnabled());
        Control<QRadioButton>(dialog, "radDescending")->setChecked(true);
        Control<QRadioButton>(dialog, "radNumber")->setChecked(true);
        Control<QPushButton>(dialog, "btnOk")->click();
    });
    action.trigger();
    EXPECT_EQ(table.CellText(0, 0), QString("Name"));
    EXPECT_EQ(table.CellText(1, 0), QString("fig"));
    EXPECT_EQ(table.CellText(2, 0), QString("pear"));
    EXPECT_EQ(table.CellText(3, 0), QString("apple"));
}

struct InsertTableCase
{
    const char *name;
    bool remember;
    int nextRows;
    int nextCols;
};

class InsertTableCommand : public testing::TestWithParam<InsertTableCase>
{
};

TEST_P(InsertTableCommand, InsertsAtTheCaretAndRemembersOnlyWhenAsked)
{
    const InsertTableCase &c = GetParam();
    TableCommandFixture f;
    f.document.Body().AddText("Leadtail", 0, 0);
    QTextCursor caret(f.editor->document());
    caret.setPosition(4);
    f.editor->setTextCursor(caret);
    TTVBActionInsertTable action(&f.owner, &f.panel);
    f.panel.UpdateActions();
    const bool remember = c.remember;
    AnswerDialog<TfrmInsertTable>([remember](TfrmInsertTable &dialog) {
        EXPECT_EQ(Control<QSpinBox>(dialog, "spnRows")->value(), 2);
        Control<QSpinBox>(dialog, "spnRows")->setValue(3);
        Control<QSpinBox>(dialog, "spnCols")->setValue(4);
        Control<QCheckBox>(dialog, "chkRemember")->setChecked(remember);
        Control<QPushButton>(dialog, "btnOk")->click();
    });
    action.trigger();
    const TRVData body = f.document.Body();
    ASSERT_EQ(body.ItemCount(), 3);
    EXPECT_EQ(body.GetItemText(0), QString("Lead"));
    const TRVTable table = body.GetTable(1);
    ASSERT_TRUE(table.IsValid());
    EXPECT_EQ(table.RowCount(), 3);
    EXPECT_EQ(table.ColCount(), 4);
    EXPECT_EQ(body.GetItemText(2), QString("tail"));
    EXPECT_EQ(f.editor->textCursor().position(), table.TextTable()->cellAt(0, 0).firstPosition());
    EXPECT_EQ(action.RowCount, c.nextRows);
    EXPECT_EQ(action.ColCount, c.nextCols);
    f.document.TextDocument(rvdpBody)->undo();
    EXPECT_EQ(f.Text(), QString("Leadtail"));
}

INSTANTIATE_TEST_SUITE_P(Remember, InsertTableCommand,
                         testing::Values(InsertTableCase{"remembered", true, 3, 4},
                                         InsertTableCase{"notRemembered", false, 2, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ObjectPositionCommand, SetsTheObjectsAlignmentAndIgnoresATwoItemSelection)
{
    TableCommandFixture f;
    TRVData body = f.document.Body();
    body.AddText("x", 0, 0);
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    body.AddItem(TTVBGraphicItemInfo(image, rvvaBaseline));
    body.AddText("y", 0, -1);
    TTVBActionVAlign action(&f.owner, &f.panel);

    // "x" and the picture: two items, no object.
    QTextCursor cursor(f.editor->document());
    cursor.setPosition(0);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    f.editor->setTextCursor(cursor);
    f.panel.UpdateActions();
    EXPECT_FALSE(action.isEnabled());

    cursor.setPosition(1);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    f.editor->setTextCursor(cursor);
    f.panel.UpdateActions();
    ASSERT_TRUE(action.isEnabled());
    AnswerDialog<TfrmObjPosition>([](TfrmObjPosition &dialog) {
        EXPECT_TRUE(Control<QRadioButton>(dialog, "radBottomToBaseLine")->isChecked());
        Control<QRadioButton>(dialog, "radToLeftSide")->click();
        Control<QPushButton>(dialog, "btnOk")->click();
    });
    action.trigger();
    const auto item = body.GetItem(1);
    const auto *graphic = dynamic_cast<const TRVGraphicItemInfo *>(item.get());
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->VAlign, rvvaLeft);
}

TEST(FillColorCommand, MixedCellsShowNoColourAndTakeThePickedOneInOneStep)
{
    TableCommandFixture f;
    TRVTable table = f.Table({{"a", "b"}, {"c", "d"}});
    TRVTable::CellProperties red = table.GetCellProperties(0, 0);
    red.Color = Qt::red;
    table.SetCellProperties(0, 0, red);
    QTextCursor cells(f.editor->document());
    cells.setPosition(table.TextTable()->cellAt(0, 0).firstPosition());
    cells.setPosition(table.TextTable()->cellAt(0, 1).firstPosition(), QTextCursor::KeepAnchor);
    f.editor->setTextCursor(cells);
    TTVBActionFillColor action(&f.owner, &f.panel);
    f.panel.UpdateActions();
    AnswerDialog<TfrmFillColor>([](TfrmFillColor &dialog) {
        auto *applyTo = Control<QComboBox>(dialog, "cboApplyTo");
        EXPECT_EQ(applyTo->count(), 4);
        EXPECT_EQ(applyTo->currentData().toInt(), 2); // the cells
        auto *color = Control<TRVColorBox>(dialog, "cboFillColor");
        EXPECT_TRUE(color->Unchanged());
        color->SetValue(QColor(Qt::yellow));
        Control<QPushButton>(dialog, "btnOK")->click();
    });
    action.trigger();
    EXPECT_EQ(table.GetCellProperties(0, 0).Color, QColor(Qt::yellow));
    EXPECT_EQ(table.GetCellProperties(0, 1).Color, QColor(Qt::yellow));
    EXPECT_FALSE(table.GetCellProperties(1, 0).Color.isValid());
    f.document.TextDocument(rvdpBody)->undo();
    EXPECT_EQ(table.GetCellProperties(0, 0).Color, QColor(Qt::red));
    EXPECT_FALSE(table.GetCellProperties(0, 1).Color.isValid());
}

TEST(TablePropertiesCommand, UndoesInOneStepAndGivesNewTablesTheValuesWhenAsked)
{
    TableCommandFixture f;
    TRVTable table = f.Table({{"a", "b"}});
    f.document.Body().AddText("end", 0, 0);
    f.CaretIn(table, 0, 0);
    // The window holds the rich-text pack's insert-table command too, made first.
    TrvActionInsertTable packInsert(&f.owner, &f.panel);
    TTVBActionTableProperties properties(&f.owner, &f.panel);
    TTVBActionInsertTable insert(&f.owner, &f.panel);
    f.panel.UpdateActions();
    ASSERT_TRUE(properties.isEnabled());
    AnswerDialog<TfrmTableProperties>([](TfrmTableProperties &dialog) {
        Control<TRVColorBox>(dialog, "cboTableBkColor")->SetValue(QColor(Qt::green));
        Control<TRVColorBox>(dialog, "cboCellBkColor")->SetValue(QColor(Qt::yellow));
        Control<QCheckBox>(dialog, "chkDefault")->setChecked(true);
        Control<QPushButton>(dialog, "btnOk")->click();
    });
    properties.trigger();
    EXPECT_EQ(table.GetProperties().Color, QColor(Qt::green));
    EXPECT_EQ(table.GetCellProperties(0, 0).Color, QColor(Qt::yellow));
    f.document.TextDocument(rvdpBody)->undo();
    EXPECT_FALSE(table.GetProperties().Color.isValid());
    EXPECT_FALSE(table.GetCellProperties(0, 0).Color.isValid());

    QTextCursor end(f.editor->document());
    end.movePosition(QTextCursor::End);
    f.editor->setTextCursor(end);
    f.panel.UpdateActions();
    AnswerDialog<TfrmInsertTable>(
        [](TfrmInsertTable &dialog) { Control<QPushButton>(dialog, "btnOk")->click(); });
    insert.trigger();
    const TRVTable inserted = RVCurrentTable(f.editor.get());
    ASSERT_TRUE(inserted.IsValid());
    EXPECT_NE(inserted.TextTable(), table.TextTable());
    EXPECT_EQ(inserted.GetProperties().Color, QColor(Qt::green));
}
