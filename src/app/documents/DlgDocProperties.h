#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDocPropertiesModel;

// The document properties dialog: one labelled edit per field (each label is its edit's
// buddy, so a screen reader names the field), "Save as default", OK and Cancel. Glue over
// TDocPropertiesModel: LoadFrom fills the edits, StoreTo reads them back. The caller keeps it
// on the stack; exec() gives Accepted, Rejected or SaveAsDefaultResult.
class TfrmDocProp : public QDialog
{
    Q_OBJECT

public:
    static constexpr int SaveAsDefaultResult = 6;

    explicit TfrmDocProp(QWidget *parent = nullptr);

    // The fields of the model; without the full set only title, author and comments can be
    // edited.
    void LoadFrom(const TDocPropertiesModel &model);
    void StoreTo(TDocPropertiesModel &model) const;
    // Caption, labels and buttons in the current language.
    void FormShow();

    QLineEdit *edtTitle = nullptr;
    QLineEdit *edtAuthor = nullptr;
    QPlainTextEdit *txtDescription = nullptr;
    QLineEdit *edtPublisher = nullptr;
    QLineEdit *edtDate = nullptr;
    QLineEdit *edtSubject = nullptr;
    QLineEdit *edtContributor = nullptr;
    QLineEdit *edtType = nullptr;
    QLineEdit *edtSource = nullptr;
    QLineEdit *edtLanguage = nullptr;
    QLineEdit *edtRelation = nullptr;
    QLineEdit *edtCoverage = nullptr;
    QLineEdit *edtRights = nullptr;
    QPushButton *btnSaveDefault = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    struct TFieldRow
    {
        QLabel *Label;
        QWidget *Edit;
        const char *Key;
        const char *English;
    };
    QList<TFieldRow> fRows;
};
