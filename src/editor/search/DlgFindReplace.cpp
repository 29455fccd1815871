#include "editor/search/DlgFindReplace.h"

#include "editor/tabs/BrailleSixKeys.h"
#include "settings/RVALocalize.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr char kTagProperty[] = "tag";
// The rich-text actions' message of the Close button.

// A caption as a screen reader should say it: without accelerator marks and a closing colon.
QString SpokenName(QString caption)
{
    caption.remove(QLatin1Char('&'));
    if (caption.endsWith(QLatin1Char(':'))) {
        caption.chop(1);
    }
    return caption.trimmed();
}

void SetText(QAbstractButton *button, const QString &text)
{
    button->setText(text);
    button->setAccessibleName(SpokenName(text));
}

void SetLabel(QLabel *label, QWidget *buddy, const QString &text)
{
    label->setText(text);
    buddy->setAccessibleName(SpokenName(text));
}

bool IsEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

int FindButtonTag(const QObject *button)
{
    return button ? button->property(kTagProperty).toInt() : 0;
}

TfrmFindReplace::TfrmFindReplace(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFindReplace"));
    setModal(false);

    grpFindWhat = new QGroupBox(this);
    grpFindWhat->setObjectName(QStringLiteral("grpFindWhat"));
    auto *kinds = new QButtonGroup(this);
    auto *kindLayout = new QHBoxLayout(grpFindWhat);
    const char *kindNames[] = {"rbText", "rbPicture", "rbMath", "rbMusic"};
    for (int kind = 0; kind < 4; ++kind) {
        rbKinds[kind] = new QRadioButton(grpFindWhat);
        rbKinds[kind]->setObjectName(QLatin1String(kindNames[kind]));
        kinds->addButton(rbKinds[kind], kind);
        kindLayout->addWidget(rbKinds[kind]);
    }
    rbKinds[0]->setChecked(true);
    connect(kinds, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) {
            UpdateControls();
        }
    });

    lblFindWhat = new QLabel(this);
    lblFindWhat->setObjectName(QStringLiteral("lblFindWhat"));
    edtFindWhat = new QLineEdit(this);
    edtFindWhat->setObjectName(QStringLiteral("edtFindWhat"));
    lblFindWhat->setBuddy(edtFindWhat);
    connect(edtFindWhat, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
    lblReplaceWith = new QLabel(this);
    lblReplaceWith->setObjectName(QStringLiteral("lblReplaceWith"));
    edtReplaceWith = new QLineEdit(this);
    edtReplaceWith->setObjectName(QStringLiteral("edtReplaceWith"));
    lblReplaceWith->setBuddy(edtReplaceWith);
    edtFindWhat->installEventFilter(this);
    edtReplaceWith->installEventFilter(this);

    chkMatchWord = new QCheckBox(this);
    chkMatchWord->setObjectName(QStringLiteral("chkMatchWord"));
    chkMatchCase = new QCheckBox(this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));

    auto button = [this](const char *name, int tag) {
        auto *b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setProperty(kTagProperty, tag);
        b->setAutoDefault(false);
        return b;
    };
    btnFindNext = button("btnFindNext", 0);
    btnFindNext->setDefault(true);
    btnFindPrev = button("btnFindPrev", 1);
    btnReplace = button("btnReplace", 0);
    btnReplaceAll = button("btnReplaceAll", 1);
    btnClose = button("btnClose", 0);
    connect(btnFindNext, &QPushButton::clicked, this, [this] { FindClick(btnFindNext); });
    connect(btnFindPrev, &QPushButton::clicked, this, [this] { FindClick(btnFindPrev); });
    connect(btnReplace, &QPushButton::clicked, this, [this] { ReplaceClick(btnReplace); });
    connect(btnReplaceAll, &QPushButton::clicked, this, [this] { ReplaceClick(btnReplaceAll); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);

    auto *fields = new QGridLayout;
    fields->addWidget(lblFindWhat, 0, 0);
    fields->addWidget(edtFindWhat, 0, 1);
    fields->addWidget(lblReplaceWith, 1, 0);
    fields->addWidget(edtReplaceWith, 1, 1);
    auto *left = new QVBoxLayout;
    left->addWidget(grpFindWhat);
    left->addLayout(fields);
    left->addWidget(chkMatchWord);
    left->addWidget(chkMatchCase);
    left->addStretch();
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {btnFindNext, btnFindPrev, btnReplace, btnReplaceAll, btnClose}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    // The order of the Tab key.
    QWidget *order[] = {rbKinds[0],  edtFindWhat, edtReplaceWith, chkMatchWord,  chkMatchCase,
                        btnFindNext, btnFindPrev, btnReplace,     btnReplaceAll, btnClose};
    for (size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    SetShowReplaceText(false);
    UpdateControls();
}

void TfrmFindReplace::SetShowReplaceText(bool show)
{
    fShowReplaceText = show;
    for (QWidget *w : std::initializer_list<QWidget *>{lblReplaceWith, edtReplaceWith, btnReplace,
                                                       btnReplaceAll}) {
        w->setVisible(show);
    }
}

int TfrmFindReplace::FindWhat() const
{
    for (int kind = 0; kind < 4; ++kind) {
        if (rbKinds[kind]->isChecked()) {
            return kind;
        }
    }
    return 0;
}

void TfrmFindReplace::SetFindWhat(int kind)
{
    rbKinds[kind >= 0 && kind < 4 ? kind : 0]->setChecked(true);
    UpdateControls();
}

void TfrmFindReplace::UpdateControls()
{
    const bool text = FindWhat() == fwText;
    edtFindWhat->setEnabled(text);
    chkMatchWord->setEnabled(text);
    chkMatchCase->setEnabled(text);
    const bool canSearch = !text || !edtFindWhat->text().isEmpty();
    for (QPushButton *b : {btnFindNext, btnFindPrev, btnReplace, btnReplaceAll}) {
        b->setEnabled(canSearch);
    }
}

void TfrmFindReplace::FormShow()
{
    const QString caption = fShowReplaceText
                                ? GetLocalizedText(QStringLiteral("tvam_finddlg_ReplaceCaption"),
                                                   QStringLiteral("Replace"))
                                : GetLocalizedText(QStringLiteral("tvam_finddlg_FindCaption"),
                                                   QStringLiteral("Find"));
    setWindowTitle(caption);
    const QString kindsTitle
        = GetLocalizedText(QStringLiteral("tvam_finddlg_FindCaption"), QStringLiteral("Find"));
    grpFindWhat->setTitle(kindsTitle);
    grpFindWhat->setAccessibleName(SpokenName(kindsTitle));
    const QString kindKeys[][2] = {{"tvam_finddlg_Text", "Text"},
                                   {"tvam_finddlg_Picture", "Picture"},
                                   {"tvam_finddlg_Math", "Equation"},
                                   {"tvam_finddlg_Music", "Music"}};
    for (int kind = 0; kind < 4; ++kind) {
        SetText(rbKinds[kind], GetLocalizedText(kindKeys[kind][0], kindKeys[kind][1]));
    }
    SetLabel(
        lblFindWhat, edtFindWhat,
        GetLocalizedText(QStringLiteral("tvam_finddlg_FindWhat"), QStringLiteral("Fi&nd what:")));
    SetLabel(lblReplaceWith, edtReplaceWith,
             GetLocalizedText(QStringLiteral("tvam_finddlg_ReplaceWith"),
                              QStringLiteral("Replace w&ith:")));
    SetText(chkMatchWord, GetLocalizedText(QStringLiteral("tvam_finddlg_MatchWord"),
                                           QStringLiteral("Match whole wor&d only")));
    SetText(chkMatchCase, GetLocalizedText(QStringLiteral("tvam_finddlg_MatchCase"),
                                           QStringLiteral("Match &case")));
    SetText(btnFindNext, GetLocalizedText(QStringLiteral("tvam_finddlg_FindNext"),
                                          QStringLiteral("&Find next")));
    SetText(btnFindPrev, GetLocalizedText(QStringLiteral("tvam_finddlg_FindPrevious"),
                                          QStringLiteral("Find &previous")));
    SetText(btnReplace,
            GetLocalizedText(QStringLiteral("tvam_finddlg_Replace"), QStringLiteral("&Replace")));
    SetText(btnReplaceAll, GetLocalizedText(QStringLiteral("tvam_finddlg_ReplaceAll"),
                                            QStringLiteral("Replace &all")));
    SetText(btnClose, GetLocalizedMessage(kMsgClose));
}

void TfrmFindReplace::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

bool TfrmFindReplace::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in a box presses its button, never the default one as well.
    if (IsEnter(event) && (watched == edtFindWhat || watched == edtReplaceWith)) {
        QPushButton *target = watched == edtFindWhat ? btnFindNext : btnReplace;
        if (target->isEnabled()) {
            target->click();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmFindReplace::FindClick(QObject *button)
{
    if (btnFindNext->isEnabled() && fOnFind) {
        fOnFind(button);
    }
}

void TfrmFindReplace::ReplaceClick(QObject *button)
{
    if (btnReplace->isEnabled() && fOnReplace) {
        fOnReplace(button);
    }
}

void TfrmFindReplace::reject()
{
    FormClose();
    QDialog::reject();
}

void TfrmFindReplace::FormClose()
{
    if (fClosed) {
        return;
    }
    fClosed = true;
    SetSixKeyInput(edtFindWhat, 0, false);
    if (fShowReplaceText) {
        SetSixKeyInput(edtReplaceWith, 0, false);
    }
    if (fOnClose) {
        fOnClose(this);
    }
}

// ----- the dialog

TFindReplaceDialog::TFindReplaceDialog(QObject *parent)
    : QObject(parent)
{}

TFindReplaceDialog::~TFindReplaceDialog()
{
    delete findReplaceForm.data();
}

bool TFindReplaceDialog::Execute(QWidget *owner)
{
    if (findReplaceForm) {
        findReplaceForm->raise();
        findReplaceForm->activateWindow();
        return true;
    }
    auto *form = new TfrmFindReplace(owner);
    findReplaceForm = form;
    form->SetOnClose([this](QObject *sender) { CloseRelay(sender); });
    form->SetOnFind([this](QObject *sender) { FindRelay(sender); });
    form->SetOnReplace([this](QObject *sender) { ReplaceRelay(sender); });

    form->edtFindWhat->setText(fFindText);
    form->edtReplaceWith->setText(fReplaceText);
    form->SetShowReplaceText(fShowReplaceText);
    form->SetFindWhat(fFindWhat);

    const int keyMode = fSixKeyMode == 0 ? 0 : (fSixKeyMode <= 2 ? 1 : 2);
    const bool unicode = fSixKeyMode == 2 || fSixKeyMode == 4;
    if (keyMode != 0) {
        QFont braille = form->font();
        braille.setFamily(FindBoxBrailleFont);
        form->edtFindWhat->setFont(braille);
        form->edtReplaceWith->setFont(braille);
    }
    form->chkMatchWord->setChecked(fOptions & frWholeWord);
    form->chkMatchCase->setChecked(fOptions & frMatchCase);
    SetSixKeyInput(form->edtFindWhat, keyMode, unicode);
    if (fShowReplaceText) {
        SetSixKeyInput(form->edtReplaceWith, keyMode, unicode);
    }
    form->show();
    form->raise();
    form->activateWindow();
    form->edtFindWhat->selectAll();
    (form->FindWhat() == fwText ? static_cast<QWidget *>(form->edtFindWhat)
                                : form->rbKinds[form->FindWhat()])
        ->setFocus();
    return true;
}

TFindOptions TFindReplaceDialog::FormOptions() const
{
    TFindOptions options = 0;
    if (findReplaceForm->chkMatchWord->isChecked()) {
        options |= frWholeWord;
    }
    if (findReplaceForm->chkMatchCase->isChecked()) {
        options |= frMatchCase;
    }
    return options;
}

void TFindReplaceDialog::FindRelay(QObject *sender)
{
    if (!findReplaceForm) {
        return;
    }
    const int kind = findReplaceForm->FindWhat();
    fFindText = kind != fwText ? FindToken(kind) : findReplaceForm->edtFindWhat->text();
    fReplaceText = findReplaceForm->edtReplaceWith->text();
    fOptions = FormOptions();
    if (fOnFind) {
        fOnFind(sender);
    }
}

void TFindReplaceDialog::ReplaceRelay(QObject *sender)
{
    if (!findReplaceForm) {
        return;
    }
    const int kind = findReplaceForm->FindWhat();
    fFindText = kind != fwText ? FindToken(kind) : findReplaceForm->edtFindWhat->text();
    fReplaceText = findReplaceForm->edtReplaceWith->text();
    fOptions = frDown | FormOptions();
    if (fOnReplace) {
        fOnReplace(sender);
    }
}

void TFindReplaceDialog::CloseRelay(QObject *sender)
{
    TfrmFindReplace *form = findReplaceForm.data();
    if (!form) {
        return;
    }
    fFindText = form->edtFindWhat->text();
    fReplaceText = form->edtReplaceWith->text();
    fFindWhat = form->FindWhat();
    fOptions = FormOptions();
    findReplaceForm = nullptr;
    // Released once its closing has finished.
    form->deleteLater();
    if (fOnClose) {
        fOnClose(sender);
    }
}

// Compiled here so that builds made before this file had its Q_OBJECT classes pick them up too.
#include "moc_DlgFindReplace.cpp"
