#pragma once

#include <QDialog>
#include <QList>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// The choices of the paste-special dialog: the paste kinds offered (TRVPasteKind numbers)
// and the style option, which only the kinds that bring styles (a document fragment, RTF,
// HTML) use; it keeps the option last chosen while another kind is selected. Plain logic.
class TPasteSpecialState
{
public:
    static constexpr int StyleOptions = 3;

    void Init(const QList<int> &kinds);
    const QList<int> &Kinds() const { return fKinds; }
    int Selected() const { return fSelected; }
    int SelectedKind() const { return fKinds.value(fSelected, 0); }
    // Selects an entry and applies the style rule.
    void Select(int entry);
    static bool KindUsesStyles(int kind);

    bool StylesEnabled() const { return fStylesEnabled; }
    int StyleOption() const { return fStyleOption; } // -1: none shown
    void SetStyleOption(int option);

private:
    QList<int> fKinds;
    int fSelected = -1;
    int fStyleOption = -1;
    int fLastStyleOption = 0;
    bool fStylesEnabled = false;
};

// The paste-special dialog: the formats the clipboard can be pasted as, and the style
// option when the document uses style templates. The caller shows it only for a list that is
// not empty, and reads SelectedKind() and StyleOption() after OK.
class TfrmPasteSpecial : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPasteSpecial(QWidget *parent = nullptr);

    // `documentCaption` names the entry of this program's own fragments.
    void Init(const QString &documentCaption, const QList<int> &kinds, bool useStyleTemplates);
    const TPasteSpecialState &State() const { return fState; }
    int SelectedKind() const { return fState.SelectedKind(); }
    int StyleOption() const { return fState.StyleOption(); }

    // The entry text of a kind.
    static QString KindText(int kind, const QString &documentCaption);

    QListWidget *lstPasteAs = nullptr;
    QComboBox *cboStyles = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void ShowStyles();

    TPasteSpecialState fState;
    QLabel *lblPasteAs = nullptr;
    QGroupBox *grpOptions = nullptr;
    QLabel *lblStyles = nullptr;
};
