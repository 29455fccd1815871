#include "editor/search/DlgGoto.h"

#include "platform/os/TextFill.h"
#include "settings/RVALocalize.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The rich-text actions' message of the Close button.

QString SpokenName(QString caption)
{
    caption.remove(QLatin1Char('&'));
    if (caption.endsWith(QLatin1Char(':'))) {
        caption.chop(1);
    }
    return caption.trimmed();
}

struct TKindText
{
    const char *Key;
    const char *English;
};
constexpr TKindText kKinds[] = {
    {"tvam_goto_Bookmark", "Bookmark"}, {"tvam_goto_Page", "Page"},
    {"tvam_goto_Table", "Table"},       {"tvam_goto_Picture", "Picture"},
    {"tvam_goto_Math", "Equation"},     {"tvam_goto_Music", "Music"},
    {"tvam_goto_Item", "Item"},
};

} // namespace

TfrmGoto::TfrmGoto(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGoto"));
    setModal(false);

    lblGotoWhat = new QLabel(this);
    lblGotoWhat->setObjectName(QStringLiteral("lblGotoWhat"));
    cboGotoWhat = new QComboBox(this);
    cboGotoWhat->setObjectName(QStringLiteral("cboGotoWhat"));
    lblGotoWhat->setBuddy(cboGotoWhat);
    lblObjectNo = new QLabel(this);
    lblObjectNo->setObjectName(QStringLiteral("lblObjectNo"));
    edtObjectNo = new QLineEdit(this);
    edtObjectNo->setObjectName(QStringLiteral("edtObjectNo"));
    edtObjectNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtObjectNo));
    cboItems = new QComboBox(this);
    cboItems->setObjectName(QStringLiteral("cboItems"));
    cboItems->hide();
    lblObjectNo->setBuddy(edtObjectNo);

    btnOk = new QPushButton(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (fOnGoTo) {
            fOnGoTo(this);
        }
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(cboGotoWhat, &QComboBox::currentIndexChanged, this, [this] { KindChange(); });

    auto *grid = new QGridLayout;
    grid->addWidget(lblGotoWhat, 0, 0);
    grid->addWidget(cboGotoWhat, 1, 0);
    grid->addWidget(lblObjectNo, 2, 0);
    // The number box and the bookmark list share one place; one of them is shown.
    grid->addWidget(edtObjectNo, 3, 0);
    grid->addWidget(cboItems, 3, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    setTabOrder(cboGotoWhat, edtObjectNo);
    setTabOrder(edtObjectNo, cboItems);
    setTabOrder(cboItems, btnOk);
    setTabOrder(btnOk, btnCancel);
}

void TfrmGoto::FormShow()
{
    const QString caption
        = GetLocalizedText(QStringLiteral("tvam_goto_Goto"), QStringLiteral("Go &to"));
    setWindowTitle(SpokenName(caption));
    lblGotoWhat->setText(caption);
    cboGotoWhat->setAccessibleName(SpokenName(caption));
    cboItems->setAccessibleName(SpokenName(GetLocalizedText(
        QStringLiteral("tvam_goto_SelectBookmark"), QStringLiteral("&Bookmark:"))));
    btnOk->setText(GetLocalizedText(QStringLiteral("tvam_goto_Go"), QStringLiteral("&Go")));
    btnOk->setAccessibleName(SpokenName(btnOk->text()));
    btnCancel->setText(GetLocalizedMessage(kMsgClose));
    btnCancel->setAccessibleName(SpokenName(btnCancel->text()));
    {
        const QSignalBlocker quiet(cboGotoWhat);
        cboGotoWhat->clear();
        for (const TKindText &kind : kKinds) {
            cboGotoWhat->addItem(
                GetLocalizedText(QLatin1String(kind.Key), QLatin1String(kind.English)));
        }
        cboGotoWhat->setCurrentIndex(gkPage);
    }
    KindChange();
}

void TfrmGoto::showEvent(QShowEvent *event)
{
    if (!fShownOnce) {
        fShownOnce = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

TGotoKind TfrmGoto::Kind() const
{
    const int index = cboGotoWhat->currentIndex();
    return index >= gkBookmark && index <= gkItem ? TGotoKind(index) : gkPage;
}

int TfrmGoto::ObjectNo() const
{
    bool ok = false;
    const int n = edtObjectNo->text().toInt(&ok);
    return ok ? n : 1;
}

void TfrmGoto::KindChange()
{
    const bool bookmark = Kind() == gkBookmark;
    QString label;
    if (bookmark) {
        label = GetLocalizedText(QStringLiteral("tvam_goto_SelectBookmark"),
                                 QStringLiteral("&Bookmark:"));
        if (cboItems->count() > 0) {
            cboItems->setCurrentIndex(0);
        }
    } else {
        label = FillText(GetLocalizedText(QStringLiteral("tvam_goto_ObjectNo"),
                                          QStringLiteral("&Number of the %s:")),
                         {cboGotoWhat->currentText().toLower()});
    }
    lblObjectNo->setText(label);
    QWidget *shown = bookmark ? static_cast<QWidget *>(cboItems) : edtObjectNo;
    QWidget *hidden = bookmark ? static_cast<QWidget *>(edtObjectNo) : cboItems;
    hidden->hide();
    shown->show();
    lblObjectNo->setBuddy(shown);
    shown->setAccessibleName(SpokenName(label));
    if (fOnChange) {
        fOnChange(this);
    }
}

void TfrmGoto::reject()
{
    if (!fClosed) {
        fClosed = true;
        if (fOnClose) {
            fOnClose(this);
        }
    }
    QDialog::reject();
}

// Compiled here so that builds made before this file had its Q_OBJECT classes pick them up too.
#include "moc_DlgGoto.cpp"
