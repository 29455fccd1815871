#include "app/window/MainEditor.h"

#include "app/ai/KeyStore.h"
#include "app/documents/DocumentRoads.h"
#include "app/edit/DlgItemInfo.h"
#include "app/internal/AppLog.h"
#include "app/start/ProgramStart.h"
#include "app/window/GaugePanel.h"
#include "app/window/MainKeyFilter.h"
#include "app/window/MainKeyboard.h"
#include "app/window/MainMenus.h"
#include "app/window/MainWindowLogic.h"
#include "app/window/PendingCommands.h"
#include "app/window/ProgressModel.h"
#include "app/window/ProgressTone.h"
#include "app/window/SpokenUIStrings.h"
#include "app/window/TVBActions.h"
#include "app/window/ToolbarImages.h"
#include "editor/embossing/EmbosserProfile.h"
#include "editor/tabs/MultiTabEditor.h"
#include "editor/tabs/TabEditor.h"
#include "platform/audio/PlaySineWave.h"
#include "platform/musiclib/MusicLibrary.h"
#include "platform/os/PathHelper.h"
#include "platform/os/TextFill.h"
#include "platform/richview/actions/RVActions.h"
#include "platform/richview/actions/RVControlPanel.h"
#include "platform/richview/actions/RVStyleCombos.h"
#include "platform/richview/formats/RVDocumentFormats.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/view/RVSpell.h"
#include "platform/richview/view/SRichViewEdit.h"
#include "settings/AppConfig.h"
#include "settings/JNSpeaker.h"
#include "settings/RVALocalize.h"
#include "translation/BrailleConverter.h"
#include "translation/LibLouis.h"
#include "translation/MathCat.h"
#include "translation/MusicBraille.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFontComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStackedLayout>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <chrono>

namespace {

// Qt names a combo box on Linux by its value; a screen reader learns what the box is for from
// the label bound to it, which must share the box's parent. The pair goes on the tool bar as
// one widget, so hiding the box's place hides its label too.
QWidget *LabelledToolbarBox(QToolBar *bar, QComboBox *box)
{
    auto *holder = new QWidget(bar);
    holder->setObjectName(box->objectName() + QStringLiteral("Place"));
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(4, 0, 0, 0);
    auto *label = new QLabel(holder);
    label->setObjectName(QStringLiteral("lbl") + box->objectName().mid(3));
    box->setParent(holder);
    label->setBuddy(box);
    layout->addWidget(label);
    layout->addWidget(box);
    return holder;
}

// The label shows the name the box gives itself in the interface language.
void LocalizeToolbarLabel(QComboBox *box)
{
    if (auto *label = box->parentWidget()->findChild<QLabel *>(
            QStringLiteral("lbl") + box->objectName().mid(3), Qt::FindDirectChildrenOnly)) {
        label->setText(box->accessibleName());
    }
}

// The progress tone's clock: milliseconds of the monotonic clock, wrapping at 32 bits.
quint32 TickCount()
{
    using namespace std::chrono;
    return quint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

QString EntryCaption(const TMainMenuEntry &entry)
{
    if (!entry.CaptionKey.isEmpty()) {
        return GetLocalizedText(entry.CaptionKey);
    }
    if (entry.CaptionMessage != 0) {
        return GetLocalizedMessage(entry.CaptionMessage);
    }
    return QString();
}

QString EntryHint(const TMainMenuEntry &entry)
{
    if (!entry.HintKey.isEmpty()) {
        return GetLocalizedText(entry.HintKey);
    }
    if (entry.HintMessage != 0) {
        return GetLocalizedMessage(entry.HintMessage);
    }
    return QString();
}

// A hint "short|long" gives the tool tip and the status-bar text.
template <typename T> void ApplyHint(T *command, const QString &hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    command->setToolTip(bar < 0 ? hint : hint.left(bar));
    command->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

// The hint of a command, with the reason added when the command is not built yet.
QString CommandHint(const QString &hint, const QString &name, const QString &action = QString())
{
    const TPendingCommand *pending = FindPendingCommand(name, action);
    return pending ? PendingHint(hint, pending->Reason) : hint;
}

} // namespace

TfrmMain::TfrmMain(TProgramStart &start, const TCommandLine &commandLine, TUserMessageSink messages,
                   QWidget *parent)
    : QMainWindow(parent)
    , fStart(start)
    , fCommandLine(commandLine)
    , fMessages(std::move(messages))
    , fOpenUrl([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("frmMain"));
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    FormDestroy();
}

void TfrmMain::FormCreate()
{
    if (!fBrailleFont.Load(
            JoinPath(fStart.Environment().ProgramFolder, QStringLiteral("fonts/TVBraille6.ttf")))) {
        qCWarning(lcApp).noquote() << fBrailleFont.Error();
    }
    // Numbers in files and dialogs use '.' whatever the user's locale says.
    QLocale::setDefault(QLocale::c());

    fStart.PrepareSettings();
    if (!AppConfig) {
        qCWarning(lcApp) << "the main window was made before the settings unit started";
        return;
    }
    TBrailleOptions &braille = AppConfig->BrailleOptions();
    const QSize page
        = BraillePageSizeFromProfile(EmbosserProfileFile(), QSize(braille.CPL, braille.LPP));
    braille.CPL = page.width();
    braille.LPP = page.height();
    braillePaper = {braille.CPL, braille.LPP};

    setWindowTitle(GetLocalizedText(QStringLiteral("tvam_msg_ProgramTitle"),
                                    QStringLiteral("Tavren Braille")));

    CreateActions();

    // The client area: the document tabs above the translation bar.
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("pnlClient"));
    auto *clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 4, 0, 0);
    clientLayout->setSpacing(0);
    multiEditors = new TMultiTabEditor(client);
    multiEditors->setObjectName(QStringLiteral("multiEditors"));
    QList<QIcon> images;
    for (int index = 0; index < kToolbarImageCount; ++index) {
        images.append(ToolbarIcon(index));
    }
    multiEditors->SetImages(images);
    multiEditors->SetReadObjectDetail(AppConfig->GeneralOptions().ReadObjectDetail);
    multiEditors->SetOnChange([this](QObject *) { ActiveTabChanged(); });
    multiEditors->SetOnCloseTab(
        [this](QObject *, TSRichViewEditor *srv, bool &canClose) { CloseTabQuery(srv, canClose); });
    clientLayout->addWidget(multiEditors, 1);
    setCentralWidget(client);

    CreateMenus();
    CreateToolbars();
    CreateTranslationBar();
    CreateStatusBar();
    CreateProgress();
    RebuildRecentFilesMenu();
    BuildTranslationTablesMenu();
    WireDocumentCommands();
    // Every hit of the find and replace commands and every replacement is spoken.
    for (TrvAction *action : {fActions.tvbFind, fActions.tvbReplace}) {
        static_cast<TTVBActionFind *>(action)->SetOnFoundText(
            [this](TrvAction *, QTextEdit *, const QString &text) { FoundText(text); });
    }
    static_cast<TTVBActionFind *>(fActions.tvbReplace)
        ->SetOnReplaceText(
            [this](TrvAction *, QTextEdit *, const QString &text) { ReplacedText(text); });
    // And where Go to went.
    static_cast<TTVBActionGoto *>(fActions.tvbGoto)
        ->SetOnGoneTo([this](TrvAction *, const QString &place) { FoundText(place); });
    // The link or line of a style's description that gets keyboard focus is spoken.
    static_cast<TTVBActionStyleTemplates *>(fActions.tvbStyleTemplates)
        ->SetOnFocusedItem(
            [this](const TRVData &data, int itemNo) { StyleItemFocused(data, itemNo); });
    WireCommandHandlers();
    // Insert commands that stay in the menu tree without being shown.
    for (const char *hidden :
         {"mnuInsEditNote", "mnuInsFootNote", "mnuInsEndNote", "mnuInsSideNote", "mnuInsNumber"}) {
        if (QAction *item = MenuItem(QLatin1String(hidden))) {
            item->setVisible(false);
        }
    }
    UpdateMenusForDocType(dtNone);

    int resolution = 1;
    AppConfig->TactileOptions().MaxWidth
        = GraphicMaxWidthFromProfile(EmbosserProfileFile(), resolution);
    translator = std::make_unique<TLouisTranslator>();
    translator->SetGraphicRes(resolution);
    translator->SetOnTranslating(
        [this](QObject *sender, const QString &msg, int completed, int total) {
            ShowProgress(sender, msg, completed, total);
        });
    fMusicLibrary = std::make_unique<TMusicLibrary>(LouisTableFolders());
    fMusicBraille = std::make_unique<TMusicBraille>(*fMusicLibrary);
    fMusicBraille->SetOnTranslating(
        [this](QObject *sender, const QString &msg, int completed, int total) {
            ShowProgress(sender, msg, completed, total);
        });
    fMusicBraille->SetOnProfileError([this](QObject *sender, const QString &profile) {
        Q_UNUSED(sender)
        fMessages({TUserMessage::umWarning,
                   FillText(GetLocalizedText(QStringLiteral("tvam_msg_MusicProfileNotRead"),
                                             QStringLiteral("The music transcription profile %s "
                                                            "cannot be read. The music is "
                                                            "transcribed with the options "
                                                            "loaded before.")),
                            {QDir::toNativeSeparators(profile)}),
                   WarningCaption()});
    });
    fMusicBraille->SetProgramFolder(fStart.Environment().ProgramFolder);
    const QString profile = ResolveMusicProfile(AppConfig->MusicOptions().Profile,
                                                fStart.Environment().ProgramFolder, DataFolder());
    if (!profile.isEmpty() && !fMusicBraille->LoadOptions(profile)) {
        fMusicBraille->ReportProfileError(profile);
    }
    SetMusicBraille(fMusicBraille.get());
    SetUpMathReader();

    // The spelling dictionaries wait for the first document or command that checks spelling.
    rvHunSpell = std::make_unique<TRVSpellChecker>();
    InstallKeyFilter();
    RestoreWindowPosition();
}

void TfrmMain::CreateActions()
{
    rvaControlPanel = new TRVAControlPanel(this);
    rvaControlPanel->setObjectName(QStringLiteral("rvaControlPanel"));
    rvaControlPanel->MakeMainControlPanel();
    rvaControlPanel->SetUseTextCodePageDialog(false);
    rvaControlPanel->SetDefaultFileFormat(ffeCustom);
    rvaControlPanel->SetDefaultMargin(0);
    rvaControlPanel->SetLanguage(GetLanguageEnglishName());
    fActionUI = std::make_unique<TTVBActionUI>();
    rvaControlPanel->SetUI(fActionUI.get());

    fImages = new TRVImageList(this);
    for (int index = 0; index < kToolbarImageCount; ++index) {
        fImages->Add(ToolbarIcon(index));
    }
    actList = new TRVActionList(this);
    actList->setObjectName(QStringLiteral("actList"));
    actList->SetImages(fImages);
    RegisterDocumentFormats(rvaControlPanel->FileFormats());
    fActions = CreateMainActions(this, rvaControlPanel, actList, *AppConfig);
    fActions.rvaExport->SetFilter(fActions.rvaExport->Filter() & ~RVFilterBit(ffeTextANSI));
}

TrvAction *TfrmMain::Action(const QString &name) const
{
    return fActions.ByName.value(name);
}

QAction *TfrmMain::BindMenuItem(const TMainMenuEntry &entry, QMenu *menu)
{
    TrvAction *action = Action(entry.Action);
    if (!action) {
        // A rich-text action this program does not have yet: no entry.
        return nullptr;
    }
    const bool ownTexts = !entry.CaptionKey.isEmpty() || entry.CaptionMessage != 0;
    if (!ownTexts && !entry.OwnHandler) {
        // The entry is the action itself: caption, hint, image, shortcut and state follow it.
        menu->addAction(action);
        return action;
    }
    // An entry of its own that shows the action's state: its own caption (an action may
    // stand behind several entries), or its own click.
    auto *proxy = new QAction(this);
    proxy->setObjectName(entry.Name);
    proxy->setProperty("boundAction", entry.Action);
    proxy->setIcon(action->icon());
    menu->addAction(proxy);
    fProxies.insert(entry.Name, proxy);
    if (!entry.OwnHandler) {
        connect(proxy, &QAction::triggered, action, [action] { action->trigger(); });
    }
    connect(action, &QAction::changed, proxy, [this, name = entry.Name] { UpdateProxy(name); });
    return proxy;
}

void TfrmMain::UpdateProxy(const QString &name)
{
    QAction *proxy = fProxies.value(name);
    const TrvAction *action = proxy ? Action(proxy->property("boundAction").toString()) : nullptr;
    if (!action) {
        return;
    }
    proxy->setEnabled(action->isEnabled() && Built(name) && fDocEnabled.value(name, true)
                      && !LongOperationRunning());
    proxy->setVisible(action->isVisible());
}

void TfrmMain::CreateMenus()
{
    menuBar()->setObjectName(QStringLiteral("mnuMain"));
    for (const TMainMenuEntry &entry : MainMenuEntries()) {
        QMenu *parentMenu = fMenus.value(entry.Parent);
        const bool topLevel = entry.Parent == QLatin1String("mnuMain");
        if (!topLevel && !parentMenu) {
            qCWarning(lcApp) << "menu entry without its menu:" << entry.Name;
            continue;
        }
        switch (entry.Kind) {
        case TMenuEntryKind::Submenu: {
            auto *menu = new QMenu(this);
            menu->setObjectName(entry.Name);
            menu->menuAction()->setObjectName(entry.Name);
            if (topLevel) {
                menuBar()->addMenu(menu);
            } else {
                parentMenu->addMenu(menu);
            }
            fMenus.insert(entry.Name, menu);
            fMenuItems.insert(entry.Name, menu->menuAction());
            break;
        }
        case TMenuEntryKind::Separator: {
            QAction *separator = parentMenu->addSeparator();
            separator->setObjectName(entry.Name);
            fMenuItems.insert(entry.Name, separator);
            break;
        }
        case TMenuEntryKind::Item:
        case TMenuEntryKind::CheckItem: {
            if (!entry.Action.isEmpty()) {
                if (QAction *item = BindMenuItem(entry, parentMenu)) {
                    fMenuItems.insert(entry.Name, item);
                }
                break;
            }
            auto *item = new QAction(this);
            item->setObjectName(entry.Name);
            item->setCheckable(entry.Kind == TMenuEntryKind::CheckItem);
            if (!entry.Shortcut.isEmpty()) {
                item->setShortcut(QKeySequence(entry.Shortcut));
            }
            parentMenu->addAction(item);
            fMenuItems.insert(entry.Name, item);
            break;
        }
        }
    }

    // The window's own commands; those in the pending-command table stay disabled.
    connect(MenuItem(QStringLiteral("mnuExit")), &QAction::triggered, this,
            &TfrmMain::mnuExitClick);
    connect(MenuItem(QStringLiteral("mnuHeaderFooter")), &QAction::triggered, this,
            &TfrmMain::mnuHeaderFooterClick);
    connect(MenuItem(QStringLiteral("mnuMathMusicObjects")), &QAction::triggered, this,
            &TfrmMain::mnuMathMusicObjectsClick);
    connect(MenuItem(QStringLiteral("mnuKeystrokes")), &QAction::triggered, this,
            &TfrmMain::mnuKeystrokesClick);
    connect(MenuItem(QStringLiteral("mnuOptions")), &QAction::triggered, this,
            &TfrmMain::mnuOptionsClick);
    connect(MenuItem(QStringLiteral("mnuOpenHelp")), &QAction::triggered, this,
            &TfrmMain::mnuOpenHelpClick);
    connect(MenuItem(QStringLiteral("mnuTutorial")), &QAction::triggered, this,
            &TfrmMain::mnuTutorialClick);
    connect(MenuItem(QStringLiteral("mnuWhatsnew")), &QAction::triggered, this,
            &TfrmMain::mnuWhatsnewClick);
    connect(MenuItem(QStringLiteral("mnuAbout")), &QAction::triggered, this,
            &TfrmMain::mnuAboutClick);
    connect(MenuItem(QStringLiteral("mnuCheckForUpdate")), &QAction::triggered, this,
            [this] { mnuCheckForUpdateClick(false); });
    connect(MenuItem(QStringLiteral("mnuFirstPageHeader")), &QAction::triggered, this,
            [this] { mnuFirstPageHeaderClick(false); });
    connect(MenuItem(QStringLiteral("mnuEvenPageHeader")), &QAction::triggered, this,
            [this] { mnuFirstPageHeaderClick(true); });
    connect(MenuItem(QStringLiteral("mnuTextDirection")), &QAction::triggered, this,
            &TfrmMain::mnuTextDirectionClick);
    connect(MenuItem(QStringLiteral("mnuTranslationBar")), &QAction::triggered, this,
            &TfrmMain::mnuTranslationBarClick);
    connect(MenuItem(QStringLiteral("mnuInsPicture")), &QAction::triggered, this,
            &TfrmMain::mnuInsPictureClick);
    connect(MenuItem(QStringLiteral("mnuSpellCheck")), &QAction::triggered, this,
            &TfrmMain::mnuSpellCheckClick);
    connect(MenuItem(QStringLiteral("mnuSaveAsMP3")), &QAction::triggered, this,
            &TfrmMain::mnuSaveAsMP3Click);
    connect(MenuItem(QStringLiteral("mnuOCR")), &QAction::triggered, this, &TfrmMain::mnuOCRClick);
    // Screen-reader add-ons exist only for readers of another system; Orca needs none.
    for (const char *name : {"mnuInstallAddon", "mnuAddOnNVDA", "mnuJawsScript"}) {
        if (QAction *item = MenuItem(QLatin1String(name))) {
            item->setVisible(false);
        }
    }
    for (auto it = fMenuItems.cbegin(); it != fMenuItems.cend(); ++it) {
        if (qobject_cast<TrvAction *>(it.value())) {
            continue; // an action keeps its own state
        }
        if (fProxies.contains(it.key())) {
            UpdateProxy(it.key());
        } else if (!it.value()->isSeparator()) {
            it.value()->setEnabled(Built(it.key()));
        }
    }

    // Items that stay in the menus but are not shown.
    fActions.tvbInsPageCount->setVisible(false);
    // The AI assistant has no shortcut: its menu item is the one way to it.
    if (auto *ai = qobject_cast<TTVBActionAI *>(fActions.tvbAI)) {
        ai->SetOnRun([this](QTextEdit *target) { RunAICommand(target); });
    }
    // An action that no menu item or tool button shows still answers its shortcut.
    for (TrvAction *action : fActions.ByName) {
        if (!action->shortcut().isEmpty() && action->associatedObjects().isEmpty()) {
            addAction(action);
        }
    }

    // The translation bar follows its setting from the start.
    const TGeneralOptions &general = AppConfig->GeneralOptions();
    MenuItem(QStringLiteral("mnuTranslationBar"))->setChecked(general.ShowTranslationBar);
}

void TfrmMain::CreateToolbars()
{
    const QHash<QString, int> titles = {{QStringLiteral("tbrFile"), 13},
                                        {QStringLiteral("tbrTable"), 18},
                                        {QStringLiteral("tbrFormat"), 15}};
    QHash<QString, QToolBar *> bars;
    for (const QString &name :
         {QStringLiteral("tbrFile"), QStringLiteral("tbrTable"), QStringLiteral("tbrFormat")}) {
        auto *bar = addToolBar(QString());
        bar->setObjectName(name);
        bar->setIconSize(QSize(16, 16));
        bar->setMovable(false);
        bars.insert(name, bar);
    }
    tbrFile = bars.value(QStringLiteral("tbrFile"));
    tbrTable = bars.value(QStringLiteral("tbrTable"));
    tbrFormat = bars.value(QStringLiteral("tbrFormat"));

    for (const TToolbarEntry &entry : MainToolbarEntries()) {
        QToolBar *bar = bars.value(entry.Toolbar);
        if (entry.Separator) {
            fToolbarSlots.insert(entry.Name, bar->addSeparator());
            continue;
        }
        QWidget *control = nullptr;
        if (entry.Name == QLatin1String("cboStyles")) {
            cboStyles = new TRVStyleTemplateComboBox(bar, rvaControlPanel);
            cboStyles->setMinimumContentsLength(14);
            cboStyles->SetShowAllStyles(true);
            control = cboStyles;
        } else if (entry.Name == QLatin1String("cboFont")) {
            cboFont = new TRVFontNameComboBox(bar, rvaControlPanel);
            cboFont->SetActionFont(fActions.Standard.FontEx);
            control = cboFont;
        } else if (entry.Name == QLatin1String("cboFontSize")) {
            cboFontSize = new TRVFontSizeComboBox(bar, rvaControlPanel);
            cboFontSize->SetActionFont(fActions.Standard.FontEx);
            control = cboFontSize;
        } else {
            TrvAction *action = entry.Action.isEmpty() ? nullptr : Action(entry.Action);
            if (!entry.Action.isEmpty() && !action) {
                continue; // a rich-text action this program does not have yet
            }
            auto *button = new QToolButton(bar);
            button->setAutoRaise(true);
            button->setFocusPolicy(Qt::NoFocus); // the menus reach every command
            if (action) {
                button->setDefaultAction(action);
            } else {
                button->setIcon(ToolbarIcon(entry.Image));
            }
            control = button;
        }
        control->setObjectName(entry.Name);
        fToolbarControls.insert(entry.Name, control);
        auto *box = qobject_cast<QComboBox *>(control);
        fToolbarSlots.insert(entry.Name,
                             bar->addWidget(box ? LabelledToolbarBox(bar, box) : control));
        if (entry.Name.startsWith(QLatin1String("cbo"))) {
            // The boxes follow the editor the actions work on; the document kind may turn
            // them off.
            control->setFocusPolicy(Qt::StrongFocus);
        } else if (entry.Action.isEmpty()) {
            control->setEnabled(Built(entry.Name));
        }
    }
    if (auto *picture = qobject_cast<QToolButton *>(ToolbarControl(QStringLiteral("btnInsPic")))) {
        connect(picture, &QToolButton::clicked, this, &TfrmMain::mnuInsPictureClick);
    }
}

void TfrmMain::CreateTranslationBar()
{
    txtTransBar = new QPlainTextEdit(centralWidget());
    txtTransBar->setObjectName(QStringLiteral("txtTransBar"));
    txtTransBar->setReadOnly(true);
    QPalette palette = txtTransBar->palette();
    palette.setColor(QPalette::Text, QColor(0x00, 0x80, 0x00));
    txtTransBar->setPalette(palette);
    centralWidget()->layout()->addWidget(txtTransBar);

    const TGeneralOptions &general = AppConfig->GeneralOptions();
    const bool ticked = MenuItem(QStringLiteral("mnuTranslationBar"))->isChecked();
    txtTransBar->hide();
    if (ticked) {
        txtTransBar->setFixedHeight(TranslationBarHeight(general.TranslationBarMode));
        txtTransBar->show();
    }
}

void TfrmMain::CreateStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    bar->setSizeGripEnabled(true);

    // Panel 0 holds the hints, with the gauge drawn over it while long work runs.
    auto *panel0 = new QWidget(bar);
    panel0->setObjectName(QStringLiteral("statusPanel0"));
    auto *stack = new QStackedLayout(panel0);
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->setContentsMargins(0, 0, 0, 0);
    fStatusPanels[0] = new QLabel(panel0);
    stack->addWidget(fStatusPanels[0]);
    pnlGauge = new TGaugePanel(panel0);
    pnlGauge->setObjectName(QStringLiteral("pnlGauge"));
    pnlGauge->setFrameShape(QFrame::NoFrame);
    pnlGauge->SetShowPercent(false);
    pnlGauge->SetGaugeForeColor(palette().color(QPalette::Highlight));
    pnlGauge->setAutoFillBackground(true);
    stack->addWidget(pnlGauge);
    pnlGauge->hide();
    bar->addWidget(panel0, 1);

    const int widths[] = {0, 120, 320, 100};
    for (int i = 1; i < 4; ++i) {
        fStatusPanels[i] = new QLabel(bar);
        fStatusPanels[i]->setObjectName(QStringLiteral("statusPanel%1").arg(i));
        fStatusPanels[i]->setMinimumWidth(widths[i]);
        bar->addPermanentWidget(fStatusPanels[i]);
    }
    fStatusPanels[0]->setObjectName(QStringLiteral("lblHint"));
    for (int panel = 0; panel < 4; ++panel) {
        SetStatusPanel(panel, QString());
    }
    pnlGauge->SetName(
        GetLocalizedText(QStringLiteral("tvam_statusbar_Progress"), QStringLiteral("Progress")));
}

void TfrmMain::SetProgressTonePlayer(std::unique_ptr<TPlaySineWave> player)
{
    playSine = std::move(player);
}

TPlaySineWave &TfrmMain::ProgressTonePlayer()
{
    if (!playSine) {
        playSine = std::make_unique<TPlaySineWave>();
    }
    return *playSine;
}

void TfrmMain::CreateProgress()
{
    // The audio device is opened by the first progress tone, not while the window starts.
    TProgressModel::TToneSink tone{
        [this] { MakeProgressToneSink(ProgressTonePlayer()).open(); },
        [this](int frequency) { MakeProgressToneSink(ProgressTonePlayer()).play(frequency); }};
    fProgress = std::make_unique<TProgressModel>(
        &TickCount, std::move(tone), [](const QString &text) { ScreenReader().SpeakText(text); },
        [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; });
    fProgress->SetOnGaugeChanged([this](const TGaugeState &gauge) {
        pnlGauge->SetGaugeWidth(pnlGauge->width() / 3);
        pnlGauge->SetValue(gauge.value);
        pnlGauge->SetText(gauge.text);
        pnlGauge->setVisible(gauge.visible);
        pnlGauge->Refresh();
    });
    fProgress->SetPumpEvents([] { QCoreApplication::processEvents(); });
}

void TfrmMain::ShowProgress(QObject *sender, const QString &msg, int completed, int total)
{
    Q_UNUSED(sender);
    // The report lets events run (the tone, the gauge): nothing may close the document meanwhile.
    TLongOperationScope scope(*this);
    // The music library's reports are steps inside an outer operation; it reports through
    // its own sender once it exists.
    fProgress->ShowProgress(TProgressSender::Other, msg, completed, total);
}

void TfrmMain::BeginLongOperation()
{
    if (fLongOperations++ > 0) {
        return;
    }
    fActionsEnabledBefore = rvaControlPanel->ActionsEnabled();
    rvaControlPanel->SetActionsEnabled(false);
    rvaControlPanel->UpdateActions();
    // The window's own commands: every enabled menu item and tool-bar control that is not an
    // action (those follow the control panel).
    fLockedCommands.clear();
    QList<QObject *> commands;
    for (QAction *item : std::as_const(fMenuItems)) {
        if (!qobject_cast<TrvAction *>(item) && !item->isSeparator() && !item->menu()) {
            commands.append(item);
        }
    }
    for (QAction *item : std::as_const(fRecentFileItems)) {
        commands.append(item);
    }
    if (mnuTransTables) {
        for (QAction *item : mnuTransTables->actions()) {
            commands.append(item);
        }
    }
    for (QWidget *control : std::as_const(fToolbarControls)) {
        commands.append(control);
    }
    for (QObject *command : std::as_const(commands)) {
        auto *item = qobject_cast<QAction *>(command);
        auto *control = qobject_cast<QWidget *>(command);
        if (item && item->isEnabled()) {
            item->setEnabled(false);
            fLockedCommands.append(item);
        } else if (control && control->isEnabled()) {
            control->setEnabled(false);
            fLockedCommands.append(control);
        }
    }
}

void TfrmMain::EndLongOperation()
{
    if (fLongOperations == 0 || --fLongOperations > 0) {
        return;
    }
    for (const QPointer<QObject> &command : std::as_const(fLockedCommands)) {
        if (auto *item = qobject_cast<QAction *>(command.data())) {
            item->setEnabled(true);
        } else if (auto *control = qobject_cast<QWidget *>(command.data())) {
            control->setEnabled(true);
        }
    }
    fLockedCommands.clear();
    rvaControlPanel->SetActionsEnabled(fActionsEnabledBefore);
    rvaControlPanel->UpdateActions();
    for (auto it = fProxies.cbegin(); it != fProxies.cend(); ++it) {
        UpdateProxy(it.key());
    }
}

void TfrmMain::InstallKeyFilter()
{
    fKeyFilter = new TMainKeyFilter(
        this, [this] { return KeyUpState(); },
        [this](const TKeyUpAction &action) { RunKeyUpAction(action); }, this);
    qApp->installEventFilter(fKeyFilter);
}

TKeyUpState TfrmMain::KeyUpState() const
{
    TKeyUpState state;
    auto canFocus = [this](QWidget *control) {
        const QAction *slot = fToolbarSlots.value(control ? control->objectName() : QString());
        return control && control->isEnabled() && (!slot || slot->isVisible());
    };
    state.fontCanFocus = canFocus(cboFont);
    state.fontSizeCanFocus = canFocus(cboFontSize);
    state.stylesCanFocus = canFocus(cboStyles);
    state.transBarCanFocus = txtTransBar->isVisible() && txtTransBar->isEnabled();
    state.transBarHasFocus = txtTransBar->hasFocus();
    if (const TSRichViewEditor *editor = GetActiveEditor()) {
        state.hasDocument = true;
        state.activeDocKind = editor->DocType();
        state.printPreview = editor->ViewMode() == srvvmPrintPreview;
        state.inSubEditor = editor->ActivePart() != rvdpBody;
    }
    auto down = [this](const char *name) {
        const QAction *action = Action(QLatin1String(name));
        return action && action->isChecked();
    };
    state.boldDown = down("rvaFontBold");
    state.italicDown = down("rvaFontItalic");
    state.underlineDown = down("rvaFontUnderline");
    return state;
}

void TfrmMain::RunKeyUpAction(const TKeyUpAction &action)
{
    const bool speech = action.command == TKeyUpCommand::SpeakText
                        || action.command == TKeyUpCommand::SpeakMessage;
    if (LongOperationRunning() && !speech) {
        return; // tabs and views stay as they are while a long operation works on them
    }
    switch (action.command) {
    case TKeyUpCommand::SpeakText:
        ScreenReader().SpeakText(GetLocalizedText(action.textKey));
        break;
    case TKeyUpCommand::SpeakMessage:
        ScreenReader().SpeakText(GetLocalizedMessage(action.messageNumber));
        break;
    case TKeyUpCommand::ClearCaption:
        setWindowTitle(QString());
        break;
    case TKeyUpCommand::FocusFont:
        cboFont->setFocus();
        break;
    case TKeyUpCommand::FocusFontSize:
        cboFontSize->setFocus();
        break;
    case TKeyUpCommand::FocusStyles:
        cboStyles->setFocus();
        break;
    case TKeyUpCommand::FocusTransBar:
        txtTransBar->setFocus();
        break;
    case TKeyUpCommand::NextTab:
        setWindowTitle(QString());
        multiEditors->NextEditor();
        break;
    case TKeyUpCommand::PriorTab:
        setWindowTitle(QString());
        multiEditors->PriorEditor();
        break;
    case TKeyUpCommand::FocusDocument:
        if (TSRichViewEditor *editor = GetActiveEditor()) {
            editor->setFocus();
        }
        break;
    case TKeyUpCommand::LeaveBrailleView:
        LeaveBrailleView();
        break;
    case TKeyUpCommand::LeavePrintPreview:
        if (TSRichViewEditor *editor = GetActiveEditor()) {
            editor->SetViewMode(srvvmNormal);
            editor->SetZoom(125);
        }
        break;
    case TKeyUpCommand::ReturnToMainText:
        if (TSRichViewEditor *editor = GetActiveEditor()) {
            editor->StartEditing(rvdpBody);
            editor->ScrollToCaret();
        }
        break;
    case TKeyUpCommand::ApplyStyleTemplate:
        ApplyHeadingTemplate(action.templateName);
        break;
    case TKeyUpCommand::None:
        break;
    }
}

void TfrmMain::RestoreWindowPosition()
{
    const TWindowPos &pos = AppConfig->GeneralOptions().WindowPos;
    if (pos.Left == -1) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    if (pos.Right > pos.Left && pos.Bottom > pos.Top) {
        move(pos.Left, pos.Top);
        resize(pos.Right - pos.Left, pos.Bottom - pos.Top);
        return;
    }
    // The designed placement: centred on the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        const QSize size = available.size() * 3 / 4;
        resize(size);
        move(available.center() - QPoint(size.width() / 2, size.height() / 2));
    }
}

QAction *TfrmMain::MenuItem(const QString &name) const
{
    return fMenuItems.value(name);
}

QMenu *TfrmMain::Menu(const QString &name) const
{
    return fMenus.value(name);
}

QWidget *TfrmMain::ToolbarControl(const QString &name) const
{
    return fToolbarControls.value(name);
}

bool TfrmMain::Built(const QString &name) const
{
    if (FindPendingCommand(name)) {
        return false;
    }
    // A submenu whose entries have not come yet has nothing to offer.
    const QMenu *menu = fMenus.value(name);
    return !menu || !menu->actions().isEmpty();
}

void TfrmMain::SetCommandState(const QString &name, bool visible, bool value)
{
    if (name == QLatin1String("txtTransBar")) {
        if (visible) {
            txtTransBar->setVisible(value);
        }
        return;
    }
    // A command that is not built stays disabled whatever the document.
    const bool enable = value && Built(name) && !LongOperationRunning();
    if (fProxies.contains(name)) {
        if (visible) {
            fProxies.value(name)->setVisible(value);
        } else {
            fDocEnabled.insert(name, value);
            UpdateProxy(name);
        }
        return;
    }
    if (auto *action = qobject_cast<TrvAction *>(fMenuItems.value(name))) {
        // An action decides its enabled state from its target; the kind decides where it shows.
        if (visible) {
            action->setVisible(value);
        }
        return;
    }
    if (QAction *item = fMenuItems.value(name)) {
        if (visible) {
            item->setVisible(value);
        } else {
            item->setEnabled(enable);
        }
        return;
    }
    if (QWidget *control = fToolbarControls.value(name)) {
        auto *button = qobject_cast<QToolButton *>(control);
        const bool actionButton = button && qobject_cast<TrvAction *>(button->defaultAction());
        if (visible) {
            fToolbarSlots.value(name)->setVisible(value);
        } else if (!actionButton) {
            control->setEnabled(enable);
        }
    }
}

void TfrmMain::UpdateMenusForDocType(TEditorDocType docType)
{
    const TSRichViewEditor *editor = GetActiveEditor();
    for (const TMenuStateChange &change : MenuStateForDocType(
             docType, MenuItem(QStringLiteral("mnuTranslationBar"))->isChecked(),
             editor ? editor->FileName() : QString(), multiEditors ? multiEditors->Count() : 0)) {
        SetCommandState(change.Name, change.Property == TMenuStateChange::Visible, change.Value);
    }
}

void TfrmMain::RebuildRecentFilesMenu()
{
    QMenu *file = Menu(QStringLiteral("mnuFile"));
    for (QAction *item : std::as_const(fRecentFileItems)) {
        file->removeAction(item);
        delete item;
    }
    fRecentFileItems.clear();

    // The recent files sit between the separator after the properties item and the next one.
    const QList<QAction *> items = file->actions();
    const qsizetype after = items.indexOf(MenuItem(QLatin1String(kRecentFilesAfter)));
    QAction *before = items.value(after + 2);
    const QStringList &recent = AppConfig->RecentFiles();
    const QStringList captions = RecentFileCaptions(recent, file->font());
    for (qsizetype i = 0; i < recent.size(); ++i) {
        auto *item = new QAction(captions.at(i), this);
        item->setObjectName(QStringLiteral("mnuRecentFile%1").arg(i + 1));
        item->setStatusTip(recent.at(i));
        item->setToolTip(recent.at(i));
        connect(item, &QAction::triggered, this,
                [this, fileName = recent.at(i)] { RecentFileClick(fileName); });
        file->insertAction(before, item);
        fRecentFileItems.append(item);
    }
}

void TfrmMain::BuildTranslationTablesMenu()
{
    QMenu *tools = Menu(QStringLiteral("mnuTools"));
    bool enabled = false;
    if (mnuTransTables) {
        enabled = mnuTransTables->menuAction()->isEnabled();
        fMenuItems.remove(QStringLiteral("mnuTransTables"));
        delete mnuTransTables;
    }
    mnuTransTables = new QMenu(this);
    mnuTransTables->setObjectName(QStringLiteral("mnuTransTables"));
    QAction *entry = mnuTransTables->menuAction();
    entry->setObjectName(QStringLiteral("mnuTransTables"));
    entry->setData(kTagTransTablesMenu);
    entry->setText(GetLocalizedText(QStringLiteral("tvam_menu_TranslationTables")));
    entry->setEnabled(enabled);
    tools->insertMenu(tools->actions().value(kTransTablesPosition), mnuTransTables);
    fMenuItems.insert(QStringLiteral("mnuTransTables"), entry);

    for (const TTableMenuItem &table : TranslationTableMenuItems(AppConfig->BrailleTables())) {
        if (table.Separator) {
            mnuTransTables->addSeparator();
            continue;
        }
        QAction *item = mnuTransTables->addAction(table.Caption);
        item->setData(table.Tag);
        item->setShortcut(table.Shortcut);
        ApplyHint(item, table.Hint);
        connect(item, &QAction::triggered, this,
                [this, tag = table.Tag] { ApplyTranslationTable(tag); });
    }
}

void TfrmMain::LocalizeMainWindow()
{
    // The actions first: menu items of their own set their captions afterwards.
    actList->Localize();
    for (TrvAction *action : std::as_const(fActions.ByName)) {
        if (const TPendingCommand *pending = FindPendingCommand(action->objectName())) {
            ApplyHint(action, PendingHint(action->Hint(), pending->Reason));
        }
    }
    for (const TMainMenuEntry &entry : MainMenuEntries()) {
        QAction *item = MenuItem(entry.Name);
        if (!item || entry.Kind == TMenuEntryKind::Separator) {
            continue;
        }
        if (qobject_cast<TrvAction *>(item)) {
            continue; // localized with the actions
        }
        QString caption = EntryCaption(entry);
        if (caption.isEmpty() && fProxies.contains(entry.Name)) {
            caption = Action(entry.Action)->text();
        }
        if (!caption.isEmpty()) {
            item->setText(caption);
            if (QMenu *menu = Menu(entry.Name)) {
                menu->setTitle(caption);
            }
        }
        QString hint = EntryHint(entry);
        if (hint.isEmpty() && fProxies.contains(entry.Name)) {
            hint = Action(entry.Action)->Hint();
        }
        hint = CommandHint(hint, entry.Name, entry.Action);
        if (!hint.isEmpty()) {
            ApplyHint(item, hint);
        }
    }
    for (const TToolbarEntry &entry : MainToolbarEntries()) {
        auto *button = qobject_cast<QToolButton *>(ToolbarControl(entry.Name));
        if (!button || !entry.Action.isEmpty()) {
            continue;
        }
        const QString caption = entry.CaptionMessage != 0
                                    ? StripAccelerator(GetLocalizedMessage(entry.CaptionMessage))
                                    : QString();
        const QString hint = entry.HintKey.isEmpty() ? caption : GetLocalizedText(entry.HintKey);
        button->setText(caption.isEmpty() ? hint : caption);
        ApplyHint(button, CommandHint(hint, entry.Name));
        button->setAccessibleName(caption.isEmpty() ? hint.section(QLatin1Char('|'), 0, 0)
                                                    : caption);
    }
    // A tool bar is read by its title; its overflow button gets the same name.
    for (const auto &[bar, message] :
         {std::pair{tbrFile, 13}, std::pair{tbrTable, 18}, std::pair{tbrFormat, 15}}) {
        const QString title = StripAccelerator(GetLocalizedMessage(message));
        bar->setWindowTitle(title);
        bar->setAccessibleName(title);
        for (QToolButton *extension : bar->findChildren<QToolButton *>(
                 QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly)) {
            extension->setAccessibleName(title);
        }
    }
    cboFont->Localize();
    cboFontSize->Localize();
    cboStyles->Localize();
    for (QComboBox *box : std::initializer_list<QComboBox *>{cboFont, cboFontSize, cboStyles}) {
        LocalizeToolbarLabel(box);
    }
    txtTransBar->setAccessibleName(
        StripAccelerator(GetLocalizedText(QStringLiteral("tvam_menu_TranslationBar"))));
    pnlGauge->setAccessibleName(StripAccelerator(
        GetLocalizedText(QStringLiteral("tvam_acc_Progress"), QStringLiteral("Progress"))));

    // The tables submenu: its caption, the two fixed items, then the tables in catalogue
    // order for as many items as there are.
    if (mnuTransTables) {
        mnuTransTables->menuAction()->setText(
            GetLocalizedText(QStringLiteral("tvam_menu_TranslationTables")));
        mnuTransTables->setTitle(mnuTransTables->menuAction()->text());
        const QList<QAction *> items = mnuTransTables->actions();
        const QList<TTableMenuItem> texts = TranslationTableMenuItems(AppConfig->BrailleTables());
        for (qsizetype i = 0; i < items.size() && i < texts.size(); ++i) {
            if (!items[i]->isSeparator()) {
                items[i]->setText(texts[i].Caption);
                ApplyHint(items[i], texts[i].Hint);
            }
        }
    }
    // The tab set's rulers and every document's spoken words in the new language.
    multiEditors->Localize();
    const TUIStrings words = LoadSpokenUIStrings();
    for (int index = 0; index < multiEditors->Count(); ++index) {
        multiEditors->GetEditor(index)->SetUIStrings(words);
    }
    // The panels' accessible names in the new language, their texts as they are.
    for (int panel = 0; panel < 4; ++panel) {
        SetStatusPanel(panel, fStatusPanels[panel]->text());
    }
    pnlGauge->SetName(
        GetLocalizedText(QStringLiteral("tvam_statusbar_Progress"), QStringLiteral("Progress")));
    UpdateStatusBar();
}

void TfrmMain::SetStatusPanel(int panel, const QString &text)
{
    static const char *const kCaptionKeys[4][2] = {
        {"tvam_statusbar_Hint", "Hint"},
        {"tvam_statusbar_State", "Document state"},
        {"tvam_statusbar_Position", "Position"},
        {"tvam_statusbar_Status", "Status"},
    };
    Q_ASSERT(panel >= 0 && panel < 4);
    QLabel *label = fStatusPanels[panel];
    const QString caption = GetLocalizedText(QLatin1String(kCaptionKeys[panel][0]),
                                             QLatin1String(kCaptionKeys[panel][1]));
    label->setText(text);
    // A name replaces the text a label would be read by, so the name carries both.
    label->setAccessibleName(text.isEmpty() ? caption : caption + QStringLiteral(": ") + text);
}

void TfrmMain::UpdateStatusBar()
{
    // The active document's state; without one the panels keep their texts.
    const TSRichViewEditor *editor = GetActiveEditor();
    if (!editor) {
        return;
    }
    SetStatusPanel(1, editor->Modified() ? GetLocalizedText(QStringLiteral("tvam_msg_Modified"))
                                         : QString());
    int line = 0;
    int column = 0;
    editor->GetCaretLineCol(line, column);
    // The count known so far: the panel follows the idle layout of a long document instead of
    // making each caret move wait for the last page.
    QString position = FillText(GetLocalizedText(QStringLiteral("tvam_statusbar_LineCol")),
                                {QString::number(line), QString::number(column),
                                 QString::number(editor->CurrentPage()),
                                 QString::number(editor->KnownPageCount())});
    if (KindKeepsBraillePaper(editor->DocType())) {
        position += QStringLiteral(" - %1x%2")
                        .arg(editor->BraillePaper().cpl)
                        .arg(editor->BraillePaper().lpp);
        position += QStringLiteral(" - %1").arg(editor->BrailleUnicode() ? QStringLiteral("Unicode")
                                                                         : QStringLiteral("ASCII"));
    }
    SetStatusPanel(2, position);
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!fShown) {
        fShown = true;
        FormShow();
    }
}

void TfrmMain::FormShow()
{
    LocalizeMainWindow();

    switch (fCommandLine.Kind) {
    case TCommandLine::clNewFromTemplate:
        NewFromTemplateFile(fCommandLine.FileName);
        break;
    case TCommandLine::clOpenFile:
        OpenDocumentFile(fCommandLine.FileName);
        break;
    case TCommandLine::clNone:
        break;
    }

    if (AppConfig->GeneralOptions().ShowItemInfoDlg() && !frmInfo) {
        // A window of its own (no owner), freed with the main window.
        frmInfo = std::make_unique<TfrmInfo>();
        frmInfo->SetEditor(GetActiveEditor());
        ScreenReader().SetOnSpeak(
            [previous = ScreenReader().OnSpeak(),
             info = QPointer<TfrmInfo>(frmInfo.get())](QObject *sender, const QString &text) {
                if (previous) {
                    previous(sender, text);
                }
                if (info) {
                    info->AddSpokenText(text);
                }
            });
        frmInfo->show();
    }

    ScreenReader().SpeakText(windowTitle());

    // The start-up notices run once the window is on screen and the event loop runs.
    const TGeneralOptions &general = AppConfig->GeneralOptions();
    if (general.AutoCheckUpdate) {
        QMetaObject::invokeMethod(
            this, [this] { AppNotice(0); }, Qt::QueuedConnection);
    }
    if ((general.InstallAddOn & 1) == 0 && ScreenReader().IsNVDARunning()) {
        QMetaObject::invokeMethod(
            this, [this] { AppNotice(1); }, Qt::QueuedConnection);
    }
    if ((general.InstallAddOn & 2) == 0 && ScreenReader().IsJawsRunning()) {
        QMetaObject::invokeMethod(
            this, [this] { AppNotice(2); }, Qt::QueuedConnection);
    }
}

void TfrmMain::AppNotice(int notice)
{
    QCoreApplication::processEvents();
    if (notice == 0 && AppConfig && AppConfig->GeneralOptions().CanCheckUpdate()) {
        mnuCheckForUpdateClick(true);
    }
    // The add-on offers (1 and 2) need a screen reader that never runs on this system.
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // Never while a long operation works on a document.
    if (!LongOperationRunning() && FormCloseQuery()) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool TfrmMain::FormCloseQuery()
{
    if (GetActiveEditor() && GetActiveEditor()->DocType() == dtBrailleView) {
        LeaveBrailleView();
    }
    // Every document is asked, last to first, whether it may close (save, discard or
    // cancel); after the first refusal nothing more is asked or closed.
    for (int index = multiEditors->Count() - 1; index >= 0; --index) {
        bool canClose = true;
        CloseTabQuery(multiEditors->GetEditor(index), canClose);
        if (!canClose) {
            return false;
        }
        multiEditors->RemoveEditor(index);
    }
    return true;
}

void TfrmMain::CloseTabQuery(TSRichViewEditor *srv, bool &canClose)
{
    if (LongOperationRunning()) {
        canClose = false; // a long operation may be working on it
        return;
    }
    if (!srv) {
        return;
    }
    SetSaveListsForKind(srv->DocType());
    canClose = fActions.tvbSaveFile->CanCloseDoc(srv);
    const int entry = canClose ? fActions.tvbSaveFile->FindDoc(srv) : -1;
    if (entry >= 0) {
        fActions.tvbSaveFile->DeleteDoc(entry);
    }
}

TSRichViewEditor *TfrmMain::GetActiveEditor() const
{
    return multiEditors ? multiEditors->ActiveEditor() : nullptr;
}

void TfrmMain::ApplyHeadingTemplate(const QString &templateName)
{
    TSRichViewEditor *editor = GetActiveEditor();
    TRVDocument *document = editor ? editor->Document() : nullptr;
    if (!document) {
        return;
    }
    const TRVStyleTemplate *found = nullptr;
    const TRVStyleTemplateCollection &templates = document->Style().StyleTemplates;
    for (int index = 0; index < templates.Count() && !templateName.isEmpty(); ++index) {
        if (templates.Item(index).Name.compare(templateName, Qt::CaseInsensitive) == 0) {
            found = &templates.Item(index);
            break;
        }
    }
    if (!found) {
        // No template of that name (or none asked for): the paragraphs keep theirs.
        QApplication::beep();
        return;
    }
    // The box applies it to the whole paragraphs of the selection, as one undo step.
    cboStyles->ApplyTemplate(found->Id);
}

void TfrmMain::LeaveBrailleView()
{
    TSRichViewEditor *view = GetActiveEditor();
    if (!view || view->DocType() != dtBrailleView) {
        return;
    }
    multiEditors->RemoveEditor(multiEditors->ActiveIndex());
    if (saveActiveIndex >= 0 && saveActiveIndex < multiEditors->Count()
        && multiEditors->ActiveIndex() != saveActiveIndex) {
        multiEditors->GotoEditor(saveActiveIndex);
    }
    multiEditors->SetTabsVisible(true);
    for (QToolBar *bar : {tbrFile, tbrTable, tbrFormat}) {
        bar->show();
    }
    menuBar()->show();
    rvaControlPanel->SetActionsEnabled(true);
    fActions.tvbClose->setShortcut(QKeySequence(QStringLiteral("Ctrl+F4")));
}

void TfrmMain::FormDestroy()
{
    if (AppConfig) {
        TWindowPos &pos = AppConfig->GeneralOptions().WindowPos;
        if (isMaximized()) {
            pos = {-1, 0, 0, 0};
        } else if (isMinimized()) {
            pos = {-2, 0, 0, 0};
        } else {
            // The position of the frame and the size of the window, as they are restored.
            pos = {x(), y(), x() + width(), y() + height()};
        }
    }
    if (fKeyFilter) {
        qApp->removeEventFilter(fKeyFilter);
    }
    // The tabs outlive this object's members: they must not keep the spell checker.
    for (int index = 0; multiEditors && index < multiEditors->Count(); ++index) {
        multiEditors->GetEditor(index)->SetSpellChecker(nullptr);
    }
    rvHunSpell.reset();
    frmInfo.reset();
    fProgress.reset();
    playSine.reset();
    SetMusicBraille(nullptr);
    fMusicBraille.reset();
    fMusicLibrary.reset();
    translator.reset();
    fBrailleFont.Release();
}

void TfrmMain::mnuExitClick()
{
    close();
}
