#pragma once

#include "dialogs/format/InsSymbolState.h"
#include "dialogs/format/SymbolFonts.h"

#include <QAbstractTableModel>
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The grid's cells: the characters of the state's range that the chosen font has, each
// announced by its code and itself.
class TSymbolGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    TSymbolGridModel(const TInsSymbolState &state, TGlyphCache &glyphs, QObject *parent);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // The range or the font changed.
    void Reset();

private:
    const TInsSymbolState &fState;
    TGlyphCache &fGlyphs;
};

// The insert-symbol dialog: font, category and block lists, a grid of the block's code
// points with an enlarged view of the selected one, a hexadecimal code box and "Next font".
// Ends with mrInsert (Insert, a double click) or mrClose; GetInfo then gives the choice.
class TfrmInsSymbol : public QDialog
{
    Q_OBJECT

public:
    static constexpr int mrInsert = 1;
    static constexpr int mrClose = 8;

    explicit TfrmInsSymbol(QWidget *parent = nullptr);

    // Selects the font (the list's first when it is not installed) and the code.
    void Init(char32_t charCode, const QString &fontName);
    void GetInfo(char32_t &charCode, QString &fontName) const;
    const TInsSymbolState &State() const { return fState; }

    QComboBox *cboFont = nullptr;
    QComboBox *cboCategory = nullptr;
    QComboBox *cboBlock = nullptr;
    QTableView *grdSymbols = nullptr;
    QLineEdit *edtSymbolCode = nullptr;
    QLabel *lblSymbol = nullptr;
    QPushButton *btnGoToSymbol = nullptr;
    QPushButton *btnNextFont = nullptr;
    QPushButton *btnInsert = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FontChosen();
    void ShowLists();
    void ShowGrid();
    void RefreshSelection();
    void GoToSymbolClick();
    void NextFontClick();
    void PlaceMagnifier();

    TInsSymbolState fState;
    TGlyphCache fGlyphs;
    TSymbolGridModel *fModel = nullptr;
    QLabel *lblFont = nullptr;
    QLabel *lblCategory = nullptr;
    QLabel *lblBlock = nullptr;
    QLabel *zPanel = nullptr;
    bool fKeepBlock = false;
    bool fFilling = false;
};
