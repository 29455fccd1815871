#pragma once

#include "platform/richview/actions/RVActions.h"
#include "platform/richview/model/RVData.h"

#include <optional>

// The table actions: selecting the table, rows, columns or cell at the caret, inserting a
// table, converting one to text, and the bases of the program's table actions. "The table
// at the caret" is the innermost table holding the caret.

// The table at the caret; invalid outside a table.
TRVTable RVCurrentTable(QTextEdit *editor);

// The base of actions that work on the table at the caret: enabled when the caret is in a
// table that CanApplyToTable accepts; executing runs ApplyToTable on it.
class TrvActionTableCell : public TrvCustomEditAction
{
    Q_OBJECT
public:
    using TrvCustomEditAction::TrvCustomEditAction;

    virtual bool CanApplyToTable(const TRVTable &table) const = 0;
    // The work on one table; returns whether it changed the document.
    virtual bool ApplyToTable(QTextEdit *editor, TRVTable &table) = 0;

    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;
};

// Selects part of the table at the caret; works in read-only editors too.
class TrvActionTableSelect : public TrvAction
{
    Q_OBJECT
public:
    enum TPart { rvtsTable, rvtsRows, rvtsCols, rvtsCell };
    TrvActionTableSelect(QObject *parent, TRVAControlPanel *panel, TPart part);

    bool HandlesTarget(QTextEdit *target) const override;
    void ExecuteTarget(QTextEdit *target) override;

private:
    TPart fPart;
};

// The whole table.
class TrvActionTableSelectTable : public TrvActionTableSelect
{
    Q_OBJECT
public:
    explicit TrvActionTableSelectTable(QObject *parent, TRVAControlPanel *panel = nullptr);
};
// The rows of the selected cells (of the caret's cell), all columns.
class TrvActionTableSelectRows : public TrvActionTableSelect
{
    Q_OBJECT
public:
    explicit TrvActionTableSelectRows(QObject *parent, TRVAControlPanel *panel = nullptr);
};
// The columns of the selected cells (of the caret's cell), all rows.
class TrvActionTableSelectCols : public TrvActionTableSelect
{
    Q_OBJECT
public:
    explicit TrvActionTableSelectCols(QObject *parent, TRVAControlPanel *panel = nullptr);
};
// The content of the caret's cell.
class TrvActionTableSelectCell : public TrvActionTableSelect
{
    Q_OBJECT
public:
    explicit TrvActionTableSelectCell(QObject *parent, TRVAControlPanel *panel = nullptr);
};

// Inserts rows above or below the selected cells (the caret's cell), or columns left or right
// of them: as many as the selection spans. One undo step.
class TrvActionTableInsertLines : public TrvActionTableCell
{
    Q_OBJECT
public:
    enum TPlace { rvtlRowsAbove, rvtlRowsBelow, rvtlColsLeft, rvtlColsRight };
    TrvActionTableInsertLines(QObject *parent, TRVAControlPanel *panel, TPlace place);

    bool CanApplyToTable(const TRVTable &) const override { return true; }
    bool ApplyToTable(QTextEdit *editor, TRVTable &table) override;

private:
    TPlace fPlace;
};

// Deletes the rows or the columns of the selected cells (the caret's cell), or the whole
// table; deleting every row or column deletes the table. One undo step.
class TrvActionTableDeleteLines : public TrvActionTableCell
{
    Q_OBJECT
public:
    enum TPart { rvtdRows, rvtdCols, rvtdTable };
    TrvActionTableDeleteLines(QObject *parent, TRVAControlPanel *panel, TPart part);

    bool CanApplyToTable(const TRVTable &) const override { return true; }
    bool ApplyToTable(QTextEdit *editor, TRVTable &table) override;

private:
    TPart fPart;
};

// Changes one property of every selected cell (the caret's cell), in one undo step; checked
// when the caret's cell has the value the action gives.
class TrvActionTableCellProperty : public TrvActionTableCell
{
    Q_OBJECT
public:
    using TrvActionTableCell::TrvActionTableCell;

    bool CanApplyToTable(const TRVTable &) const override { return true; }
    bool ApplyToTable(QTextEdit *editor, TRVTable &table) override;
    void UpdateTarget(QTextEdit *target) override;

protected:
    // The change to one cell; `caretCell` is the caret's cell before the change, so that a
    // toggle turns every cell the same way.
    virtual void Change(TRVTable::CellProperties &cell,
                        const TRVTable::CellProperties &caretCell) const = 0;
    virtual bool IsChecked(const TRVTable::CellProperties &) const { return false; }
};

// The vertical alignment of the cells' contents: top, middle, bottom or their row's.
class TrvActionTableCellVAlign : public TrvActionTableCellProperty
{
    Q_OBJECT
public:
    TrvActionTableCellVAlign(QObject *parent, TRVAControlPanel *panel, TRVTable::TCellVAlign align);

protected:
    void Change(TRVTable::CellProperties &cell, const TRVTable::CellProperties &) const override;
    bool IsChecked(const TRVTable::CellProperties &cell) const override;

private:
    TRVTable::TCellVAlign fAlign;
};

// Shows or hides one side of the cells' borders (a toggle), or shows or hides all four.
class TrvActionTableCellBorders : public TrvActionTableCellProperty
{
    Q_OBJECT
public:
    enum TSides {
        rvcbLeft = 1,
        rvcbTop = 2,
        rvcbRight = 4,
        rvcbBottom = 8,
        rvcbAll = 0xF,
        rvcbNone = 0
    };
    TrvActionTableCellBorders(QObject *parent, TRVAControlPanel *panel, TSides sides);

protected:
    void Change(TRVTable::CellProperties &cell,
                const TRVTable::CellProperties &caretCell) const override;
    bool IsChecked(const TRVTable::CellProperties &cell) const override;

private:
    TSides fSides;
};

// Turns the cells' contents by 0, 90, 180 or 270 degrees.
class TrvActionTableCellRotation : public TrvActionTableCellProperty
{
    Q_OBJECT
public:
    TrvActionTableCellRotation(QObject *parent, TRVAControlPanel *panel, int degrees);

protected:
    void Change(TRVTable::CellProperties &cell, const TRVTable::CellProperties &) const override;
    bool IsChecked(const TRVTable::CellProperties &cell) const override;

private:
    int fDegrees;
};

// A table dialog of the program's own on the table at the caret (properties, splitting
// cells, sorting): enabled in a table when the hook is set.
class TrvTableDialogAction : public TrvDialogAction
{
    Q_OBJECT
public:
    using TrvDialogAction::TrvDialogAction;
    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;
};

class TrvActionTableProperties : public TrvTableDialogAction
{
    Q_OBJECT
public:
    explicit TrvActionTableProperties(QObject *parent, TRVAControlPanel *panel = nullptr);
};

class TrvActionTableSplitCells : public TrvTableDialogAction
{
    Q_OBJECT
public:
    explicit TrvActionTableSplitCells(QObject *parent, TRVAControlPanel *panel = nullptr);
};

class TrvActionTableSort : public TrvTableDialogAction
{
    Q_OBJECT
public:
    explicit TrvActionTableSort(QObject *parent, TRVAControlPanel *panel = nullptr);
};

// Replaces the table at the caret by its text: one paragraph per row with the cell texts
// joined by Separator; a separator of "\n" gives one paragraph per cell. The dialog hook may
// choose the separator; without it Separator is used as it stands.
class TrvActionTableToText : public TrvTableDialogAction
{
    Q_OBJECT
public:
    explicit TrvActionTableToText(QObject *parent, TRVAControlPanel *panel = nullptr);
    QString Separator = QStringLiteral("\t");

    static bool ConvertTableToText(QTextEdit *editor, const QString &separator);

    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;
};

// Inserts a table of RowCount rows and ColCount columns at the caret. The dialog hook may
// ask for the size; without it the size stands as it is.
class TrvActionInsertTable : public TrvDialogAction
{
    Q_OBJECT
public:
    explicit TrvActionInsertTable(QObject *parent, TRVAControlPanel *panel = nullptr);
    int RowCount = 2;
    int ColCount = 2;
    int BestWidth = 0; // > 0 pixels, < 0 percent, 0 automatic
    // The look of new tables when set (BestWidth still decides the width).
    std::optional<TRVTable::Properties> Defaults;

    bool InsertTable(QTextEdit *editor, int rows, int cols);

    bool CanShowDialog() const override { return true; }
    void ExecuteTarget(QTextEdit *target) override;
};
