#pragma once

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QStackedWidget;

// The controls of the five style pages, owned by their pages.
struct TStyleControls
{
    // Text styles
    QListWidget *lstHeadings = nullptr;
    QSpinBox *spnFirstIndent = nullptr;
    QSpinBox *spnListIndent = nullptr;
    QLabel *lblListIndent = nullptr;
    QSpinBox *spnLeftMargin = nullptr;
    QSpinBox *spnRightMargin = nullptr;
    QSpinBox *spnSpaceBefore = nullptr;
    QSpinBox *spnSpaceAfter = nullptr;
    QLineEdit *edtOnTextTag = nullptr;
    QLineEdit *edtOffTextTag = nullptr;
    // Font styles
    QComboBox *cboFontStyle = nullptr;
    QComboBox *cboShowTags = nullptr;
    QLineEdit *edtLetter = nullptr;
    QLineEdit *edtWord = nullptr;
    QLineEdit *edtPhrase = nullptr;
    QLineEdit *edtEnd = nullptr;
    // List styles
    QComboBox *cboListType = nullptr;
    QComboBox *cboListStyle = nullptr;
    QCheckBox *chkInsBlankLineBefore = nullptr;
    QCheckBox *chkInsBlankLineAfter = nullptr;
    QCheckBox *chkListKeepWithNext = nullptr;
    QGroupBox *grpCustomListStyle = nullptr;
    QComboBox *cboListLevel = nullptr;
    QSpinBox *spnListFirstIndent = nullptr;
    QSpinBox *spnListLeftIndent = nullptr;
    QSpinBox *spnListRightIndent = nullptr;
    QLineEdit *edtListBeginSymbol = nullptr;
    QLineEdit *edtListEndSymbol = nullptr;
    // Table of contents
    QComboBox *cboPlaceTOC = nullptr;
    QSpinBox *spnLevels = nullptr;
    QCheckBox *chkShowPageNumbers = nullptr;
    QComboBox *cboTabLeader = nullptr;
    QSpinBox *spnTOCFirstIndent = nullptr;
    QSpinBox *spnTOCLeftIndent = nullptr;
    QSpinBox *spnTOCRightIndent = nullptr;
    QSpinBox *spnTOCListIndent = nullptr;
    QLineEdit *edtCenterText = nullptr;
    QLineEdit *edtLeftText = nullptr;
    QLineEdit *edtRightText = nullptr;
    QLineEdit *edtGuideDot = nullptr;
    QLineEdit *edtPrintPrefix = nullptr;
    QLineEdit *edtBraillePrefix = nullptr;
    QCheckBox *chkPrintPageNumber = nullptr;
    // Tables
    QComboBox *cboTableType = nullptr;
    QStackedWidget *pgeTableType = nullptr;
    QLineEdit *edtTopLine = nullptr;
    QLineEdit *edtMidLine = nullptr;
    QLineEdit *edtBottomLine = nullptr;
    QLineEdit *edtBlankCellDot = nullptr;
    QCheckBox *chkKeepWithNext = nullptr;
    QComboBox *cboRowStyle = nullptr;
    QLineEdit *edtFirstCellDot = nullptr;
    QLineEdit *edtSecondCellDot = nullptr;
    QSpinBox *spnColumnSpaces = nullptr;
    QComboBox *cboFirstCellStyle = nullptr;
    QComboBox *cboSecondCellStyle = nullptr;
    QCheckBox *chkUseSecondStyle = nullptr;
    QCheckBox *chkHeaderRow = nullptr;
    QLineEdit *edtHeaderRowDot = nullptr;
    QCheckBox *chkRowAsHeader = nullptr;
    QLineEdit *edtHeaderLine = nullptr;
    QLineEdit *edtColGuideDot = nullptr;
    QSpinBox *spnColSpaces = nullptr;
};
