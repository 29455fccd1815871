#include "dialogs/mathmusic/DlgEquation.h"

#include "dialogs/mathmusic/MathView.h"
#include "settings/JNSpeaker.h"
#include "settings/RVALocalize.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The program's Braille screen font; it shows every Braille pattern, eight dots included.
constexpr char kBrailleFontFamily[] = "TVBraille 6 dots";

} // namespace

TfrmEquation::TfrmEquation(QWidget *parent)
    : QDialog(parent)
{
    FormCreate();
}

void TfrmEquation::FormCreate()
{
    setObjectName(QStringLiteral("frmEquation"));
    auto *layout = new QVBoxLayout(this);
    mv = new TMathView(this);
    mv->setObjectName(QStringLiteral("mv"));
    mv->setMinimumSize(481, 132);
    mv->SetHighLightColor(Qt::red);
    mv->SetZoom(1.5);
    mv->SetOnGetItem([this](QObject *sender, const QString &spoken, const QString &braille) {
        MathViewGetItem(sender, spoken, braille);
    });
    layout->addWidget(mv, 1);
    lblBrailleCode = new QLabel(GetLocalizedText(QStringLiteral("tvam_mathdlg_BrailleCode"),
                                                 QStringLiteral("Braille code")),
                                this);
    layout->addWidget(lblBrailleCode);
    edtBrailleCode = new QLineEdit(this);
    edtBrailleCode->setObjectName(QStringLiteral("edtBrailleCode"));
    edtBrailleCode->setReadOnly(true);
    lblBrailleCode->setBuddy(edtBrailleCode);
    layout->addWidget(edtBrailleCode);
    btnOK = new QPushButton(
        GetLocalizedText(QStringLiteral("tvam_mathdlg_Close"), QStringLiteral("OK")), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(btnOK, 0, Qt::AlignHCenter);
    setWindowTitle(
        GetLocalizedText(QStringLiteral("tvam_mathdlg_Title"), QStringLiteral("Math navigation")));
    mv->SetCaption(
        GetLocalizedText(QStringLiteral("tvam_mathdlg_Formular"), QStringLiteral("Equation")));
    setTabOrder(mv, edtBrailleCode);
    setTabOrder(edtBrailleCode, btnOK);
    resize(515, 241);
}

void TfrmEquation::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmEquation::FormShow()
{
    QFont font = edtBrailleCode->font();
    font.setFamily(QString::fromLatin1(kBrailleFontFamily));
    edtBrailleCode->setFont(font);
    activateWindow();
    mv->setFocus();
}

void TfrmEquation::MathViewGetItem(QObject *sender, const QString &spokenText,
                                   const QString &brailleText)
{
    Q_UNUSED(sender);
    ScreenReader().SpeakText(spokenText);
    edtBrailleCode->setText(brailleText);
}
