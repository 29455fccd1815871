#include "options/DlgOptions.h"

#include "dialogs/controls/ColorCombo.h"
#include "editor/embossing/EmbosserProfile.h"
#include "options/DlgCustomPaperSize.h"
#include "options/DlgRestoreProfiles.h"
#include "options/OptionsMusic.h"
#include "options/OptionsMusicProfiles.h"
#include "options/OptionsTexts.h"
#include "options/internal/StyleControls.h"
#include "platform/os/TextFill.h"
#include "settings/AppConfig.h"
#include "settings/JNSpeaker.h"
#include "settings/RVALocalize.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

TOptionsContext TOptionsContext::FromSystem(const QString &dataFolder, const QString &programFolder)
{
    TOptionsContext context;
    context.DataFolder = dataFolder;
    context.ProgramFolder = programFolder;
    context.ThirdParty = TThirdPartyFolders::FromSystem(dataFolder, programFolder);
    context.Confirm = [](const QString &question) {
        return QMessageBox::question(
                   QApplication::activeWindow(),
                   GetLocalizedText(QStringLiteral("tvam_msg_Confirm"), QStringLiteral("Confirm")),
                   question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    };
    context.DeleteLanguage = [](const QString &name) { return ::DeleteLanguage(name); };
    context.EmbosserProfileFile = ::EmbosserProfileFile();
    context.PrinterNames = [] { return QPrinterInfo::availablePrinterNames(); };
    context.AskCustomSize = [](QWidget *parent, TCustomSize &size) {
        TfrmCustomSize dialog(parent);
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
        size = {dialog.PaperWidth(), dialog.PaperHeight(), dialog.CPL(), dialog.LPP()};
        return true;
    };
    context.PickProgram = [](QWidget *parent) {
        QFileDialog dialog(parent);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setFilter(QDir::Files | QDir::Executable | QDir::AllDirs | QDir::NoDotAndDotDot);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().constFirst()
                   : QString();
    };
    context.ShowError = [](const QString &text) {
        QMessageBox::critical(
            QApplication::activeWindow(),
            GetLocalizedText(QStringLiteral("tvam_msg_Error"), QStringLiteral("Error")), text);
    };
    context.PickFile = [](QWidget *parent, const QString &filter) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    };
    context.AskRestore = [](QWidget *parent, const QString &dataFolder, QStringList &ticked) {
        TfrmRestoreProfiles dialog(parent);
        dialog.dataFolder = dataFolder;
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
        ticked = dialog.TickedProfiles();
        return true;
    };
    return context;
}

TfrmOptions::TfrmOptions(TOptionsContext context, QWidget *parent)
    : QDialog(parent)
    , fContext(std::move(context))
    , dlgConfig(std::make_unique<TAppConfig>(QString()))
{
    FormCreate();
}

TfrmOptions::~TfrmOptions()
{
    disconnect(fFocusHelp);
}

void TfrmOptions::FormCreate()
{
    setObjectName(QStringLiteral("TfrmOptions"));
    resize(760, 560);

    tvwNavigation = new QTreeWidget(this);
    tvwNavigation->setObjectName(QStringLiteral("tvwNavigation"));
    tvwNavigation->setHeaderHidden(true);
    tvwNavigation->setFixedWidth(190);
    for (const TOptionsNode &node : OptionsNodes()) {
        const QString text
            = GetLocalizedText(QLatin1String(node.Key), QString::fromUtf8(node.Text));
        QTreeWidgetItem *item
            = node.Parent < 0 ? new QTreeWidgetItem(tvwNavigation, QStringList{text})
                              : new QTreeWidgetItem(fNodes.at(node.Parent), QStringList{text});
        item->setData(0, Qt::UserRole, node.Index);
        fNodes.append(item);
    }
    tvwNavigation->expandAll();

    pagOptions = new QStackedWidget(this);
    pagOptions->setObjectName(QStringLiteral("pagOptions"));
    pagOptions->addWidget(CreateGeneralPage());
    pagOptions->addWidget(CreateEmbosserPage());
    pagOptions->addWidget(CreateTablesPage());
    pagOptions->addWidget(CreateTactilePage());
    pagOptions->addWidget(CreateGroupPage("tabMath", "pagMath", 5, pagMath));
    CreateMathPages();
    pagOptions->addWidget(CreateGroupPage("tabStyles", "pagStyles", 9, pagStyles));
    CreateStylePages();
    pagOptions->addWidget(CreateGroupPage("tabMusicBraille", "pagMusicXML", 15, pagMusicXML));
    CreateMusicPages();
    pagOptions->addWidget(CreateThirdPartyPage());
    fNoPage = new QWidget(pagOptions);
    fNoPage->setObjectName(QStringLiteral("tabNone"));
    pagOptions->addWidget(fNoPage);

    lblHelp = new QLabel(this);
    lblHelp->setObjectName(QStringLiteral("lblHelp"));
    lblHelp->setWordWrap(true);
    lblHelp->setMinimumHeight(36);
    lblHelp->setFrameShape(QFrame::StyledPanel);

    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, [this] {
        WriteBack();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *pages = new QHBoxLayout;
    pages->addWidget(tvwNavigation);
    pages->addWidget(pagOptions, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblHelp, 1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(pages, 1);
    layout->addLayout(buttons);

    connect(tvwNavigation, &QTreeWidget::currentItemChanged, this,
            [this] { tvwNavigationChange(); });

    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { ScreenReader().SpeakText(HelpText()); });
    auto *f6 = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(f6, &QShortcut::activated, this, [this] { NextLandmarkFocus(false); });
    auto *shiftF6 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), this);
    connect(shiftF6, &QShortcut::activated, this, [this] { NextLandmarkFocus(true); });
    fFocusHelp = connect(qApp, &QApplication::focusChanged, this,
                         [this](QWidget *, QWidget *now) { ShowFocusHelp(now); });

    ::LocalizeOptions(this);
    // The list levels are numbered from one text.
    QComboBox *levels = fStyleControls->cboListLevel;
    levels->clear();
    const QString level
        = GetLocalizedText(QStringLiteral("tvam_options_Level"), QStringLiteral("Level"));
    for (int number = 1; number <= 6; ++number) {
        levels->addItem(FillText(QStringLiteral("%s %d"), {level, QString::number(number)}));
    }
    cboColor->SetCaption(StripAccelerator(findChild<QLabel *>(QStringLiteral("lblColor"))->text()));
}

QWidget *TfrmOptions::CreateGroupPage(const char *tabName, const char *stackName, int firstNode,
                                      QStackedWidget *&stack)
{
    auto *tab = new QWidget(pagOptions);
    tab->setObjectName(QLatin1String(tabName));
    stack = new QStackedWidget(tab);
    stack->setObjectName(QLatin1String(stackName));
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack);
    for (int index = firstNode; index < kOptionsNodeCount; ++index) {
        const TOptionsNode &node = OptionsNodes().at(index);
        if (node.Parent != firstNode - 1) {
            break;
        }
        auto *page = new QWidget(stack);
        page->setObjectName(QLatin1String(node.Page));
        stack->addWidget(page);
    }
    return tab;
}

void TfrmOptions::SetUILanguages(const QStringList &names, const QString &current)
{
    fCurrentLanguage = current;
    lvwUILanguage->clear();
    lvwUILanguage->addItems(names);
}

QString TfrmOptions::SelectedUILanguage() const
{
    const QListWidgetItem *item = lvwUILanguage->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

bool TfrmOptions::Execute()
{
    return exec() == QDialog::Accepted;
}

void TfrmOptions::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmOptions::FormShow()
{
    tvwNavigation->setFocus();
    if (!tvwNavigation->currentItem()) {
        tvwNavigation->setCurrentItem(fNodes.constFirst());
    }
    ShowFocusHelp(tvwNavigation);
}

void TfrmOptions::ShowNode(int index)
{
    if (index >= 0 && index < fNodes.size()) {
        tvwNavigation->setCurrentItem(fNodes.at(index));
    }
}

int TfrmOptions::CurrentNode() const
{
    const QTreeWidgetItem *item = tvwNavigation->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

void TfrmOptions::tvwNavigationChange()
{
    const int index = CurrentNode();
    if (index < 0) {
        return;
    }
    const TOptionsNode &node = OptionsNodes().at(index);
    if (node.TopPage < 0) {
        pagOptions->setCurrentWidget(fNoPage);
        return;
    }
    if (node.SubPage >= 0) {
        QStackedWidget *group = node.TopPage == int(TOptionsPage::Math)     ? pagMath
                                : node.TopPage == int(TOptionsPage::Styles) ? pagStyles
                                                                            : pagMusicXML;
        group->setCurrentIndex(node.SubPage);
    }
    pagOptions->setCurrentIndex(node.TopPage);
    Fill(node.Filler);
}

void TfrmOptions::Fill(TOptionsFiller filler)
{
    if (filler == TOptionsFiller::None || !fVisits.Visit(filler)) {
        return;
    }
    switch (filler) {
    case TOptionsFiller::General:
        FillGeneralPage();
        break;
    case TOptionsFiller::ThirdPartyApp:
        FillThirdPartyPage();
        break;
    case TOptionsFiller::Embosser:
        FillEmbosserPage();
        break;
    case TOptionsFiller::TranslationTables:
        FillTranslationTablesPage();
        break;
    case TOptionsFiller::TactileGraphic:
        FillTactileGraphicPage();
        break;
    case TOptionsFiller::Math:
        FillMathPages();
        break;
    case TOptionsFiller::Styles:
        FillStylePages();
        break;
    case TOptionsFiller::Music:
        FillMusicPages();
        break;
    default:
        break;
    }
}

void TfrmOptions::WriteBack()
{
    for (TOptionsFiller filler : OptionsWriteBackOrder()) {
        if (!fVisits.Visited(filler)) {
            continue;
        }
        switch (filler) {
        case TOptionsFiller::General:
            StoreGeneralPage();
            break;
        case TOptionsFiller::ThirdPartyApp:
            StoreThirdPartyPage();
            break;
        case TOptionsFiller::Embosser:
            StoreEmbosserPage();
            break;
        case TOptionsFiller::TranslationTables:
            StoreTablesPage();
            break;
        case TOptionsFiller::TactileGraphic:
            StoreTactilePage();
            break;
        case TOptionsFiller::Math:
            StoreMathPages();
            break;
        case TOptionsFiller::Styles:
            StoreStylePages();
            break;
        case TOptionsFiller::Music:
            if (fMusicFilled) {
                StoreMusicPages();
            }
            break;
        default:
            break;
        }
    }
}

QString TfrmOptions::HelpText() const
{
    return lblHelp->text();
}

void TfrmOptions::ShowFocusHelp(QWidget *focused)
{
    if (!focused || focused->window() != this) {
        return;
    }
    // A spin box's or list's inner widget carries no hint of its own: its owner does.
    for (QWidget *widget = focused; widget && widget != this; widget = widget->parentWidget()) {
        const QString hint = OptionsHint(widget);
        if (!hint.isEmpty()) {
            lblHelp->setText(hint);
            return;
        }
    }
    lblHelp->clear();
}

QWidget *TfrmOptions::CurrentPage() const
{
    QWidget *page = pagOptions->currentWidget();
    if (page == fNoPage) {
        return nullptr;
    }
    if (pagMath && page == pagMath->parentWidget()) {
        return pagMath->currentWidget();
    }
    if (pagStyles && page == pagStyles->parentWidget()) {
        return pagStyles->currentWidget();
    }
    if (pagMusicXML && page == pagMusicXML->parentWidget()) {
        return pagMusicXML->currentWidget();
    }
    return page;
}

namespace {

QWidget *FirstFocusable(QWidget *page)
{
    const QList<QWidget *> children = page->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (child->isVisible() && child->isEnabled() && child->focusPolicy() & Qt::TabFocus
            && !qobject_cast<QLabel *>(child) && !child->focusProxy()) {
            return child;
        }
    }
    return nullptr;
}

} // namespace

void TfrmOptions::NextLandmarkFocus(bool backward)
{
    QWidget *page = CurrentPage();
    if (!page) {
        return;
    }
    QString tablePage;
    if (auto *table = page->findChild<QStackedWidget *>(QStringLiteral("pgeTableType"))) {
        tablePage = table->currentWidget() ? table->currentWidget()->objectName() : QString();
    }
    const QStringList names = PageLandmarks(page->objectName(), tablePage);
    QWidget *target = nullptr;
    if (names.isEmpty()) {
        target = tvwNavigation->hasFocus() ? FirstFocusable(page) : tvwNavigation;
    } else {
        QList<QWidget *> landmarks{tvwNavigation};
        for (const QString &name : names) {
            landmarks.append(page->findChild<QWidget *>(name));
        }
        int current = -1;
        for (int index = 0; index < landmarks.size(); ++index) {
            QWidget *mark = landmarks.at(index);
            if (mark && (mark == focusWidget() || mark->isAncestorOf(focusWidget()))) {
                current = index;
            }
        }
        target = landmarks.value(NextLandmark(int(landmarks.size()), current, backward));
    }
    if (target && target->isVisible() && target->isEnabled()) {
        target->setFocus(Qt::ShortcutFocusReason);
    }
}

bool TfrmOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == static_cast<QObject *>(cboPaperSize) && event->type() == QEvent::KeyPress
        && fEmbosser) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter)
            && fEmbosser->IsNewCustomItem(cboPaperSize->currentIndex())) {
            AskCustomPaperSize();
            return true;
        }
    }
    if (watched == lvwSelectProfiles && event->type() == QEvent::KeyPress
        && ProfileListKey(static_cast<QKeyEvent *>(event))) {
        return true;
    }
    if (watched == lvwUILanguage && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            DeleteSelectedLanguage();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
