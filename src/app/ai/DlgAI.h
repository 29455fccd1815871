#pragma once

#include <QDialog>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The options of the AI command: the model, the three passes, the request and its language,
// and the service's address and API key. The key field is never filled in: an empty field
// keeps the key already stored. OK is refused while the address is not an https address, or
// while there is no key at all. The caller keeps it on the stack and reads the getters.
class TfrmAI : public QDialog
{
    Q_OBJECT
public:
    // `address`: the stored service address; `keyStored`: a key is already kept.
    TfrmAI(const QString &address, bool keyStored, QWidget *parent = nullptr);

    QString Model() const;
    bool RemoveBackgrounds() const;
    bool SpellCheck() const;
    bool DescribeImages() const;
    QString Request() const;
    QString Language() const;
    QString ServiceAddress() const;
    // The key typed; empty keeps the stored one.
    QString ApiKey() const;

    // Empty when the address may be used; else why not.
    static QString CheckServiceAddress(const QString &address);

    QComboBox *cboModel = nullptr;
    QCheckBox *chkRemoveBkgImages = nullptr;
    QCheckBox *chkSpellCheck = nullptr;
    QCheckBox *chkDescImages = nullptr;
    QLineEdit *edtRequest = nullptr;
    QComboBox *cboLanguage = nullptr;
    QRadioButton *radAllPages = nullptr;
    QRadioButton *radCurrentPage = nullptr;
    QRadioButton *radPages = nullptr;
    QLineEdit *edtPages = nullptr;
    QLineEdit *edtServiceAddress = nullptr;
    QLineEdit *edtApiKey = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void FormShow();
    void btnOkClick();

    bool fKeyStored = false;
    QLabel *lblAIModel = nullptr;
    QLabel *lblRequest = nullptr;
    QLabel *lblLanguage = nullptr;
    QLabel *lblPages = nullptr;
    QLabel *lblServiceAddress = nullptr;
    QLabel *lblApiKey = nullptr;
};
