#include "dialogs/mathmusic/DlgScoreInfo.h"

#include "dialogs/controls/MakeControl.h"
#include "dialogs/mathmusic/BrailleEdit.h"
#include "platform/os/PathHelper.h"
#include "platform/os/TextFill.h"
#include "settings/AppConfig.h"
#include "settings/JNSpeaker.h"
#include "settings/RVALocalize.h"
#include "settings/XMLConfig.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A form row whose label names the control for screen readers too.
void AddRow(QFormLayout *form, const QString &label, QWidget *control)
{
    auto *caption = new QLabel(label);
    caption->setBuddy(control);
    control->setAccessibleName(QString(label).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    form->addRow(caption, control);
}

// A label of the document fit to be a file name: no folders, no parent steps.
QString SafeFileName(const QString &label)
{
    QString name = label;
    name.replace(QRegularExpression(QStringLiteral(R"([/\\:*?"<>|\x00-\x1f])")),
                 QStringLiteral("_"));
    while (name.startsWith(QLatin1Char('.'))) {
        name.remove(0, 1);
    }
    return name.isEmpty() ? QStringLiteral("score") : name;
}

const int kSixKeyModeOff = 0;

// The file name of a stored path, whose folders may be separated by either slash.
QString ExtractFileName(const QString &path)
{
    const qsizetype cut
        = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

} // namespace

TfrmScoreInfo::TfrmScoreInfo(QWidget *parent)
    : QDialog(parent)
{
    FormCreate();
}

TfrmScoreInfo::~TfrmScoreInfo()
{
    for (TBrailleEdit *edit :
         {edtBrPartName, edtBrPartAbbr, edtBrStaffName, edtBrInstrumentName, edtBrInstrumentAbbr}) {
        edit->SetSixKeyMode(kSixKeyModeOff);
    }
}

void TfrmScoreInfo::FormCreate()
{
    setObjectName(QStringLiteral("frmScoreInfo"));
    auto *layout = new QVBoxLayout(this);

    auto *top = new QFormLayout;
    cboMusicProfile = MakeControl<QComboBox>(this, "cboMusicProfile");
    AddRow(top, GetLocalizedText("tvam_scoreinfo_MusicProfile", "Music pro&file:"),
           cboMusicProfile);
    const auto edit = [this](const char *name) { return MakeControl<QLineEdit>(this, name); };
    edtTitle = edit("edtTitle");
    edtSubtitle = edit("edtSubtitle");
    edtComposer = edit("edtComposer");
    edtArranger = edit("edtArranger");
    edtLyricist = edit("edtLyricist");
    edtCopyright = edit("edtCopyright");
    AddRow(top, GetLocalizedText("tvam_scoreinfo_Title", "&Title:"), edtTitle);
    AddRow(top, GetLocalizedText("tvam_scoreinfo_SubTitle", "S&ubtitle:"), edtSubtitle);
    AddRow(top, GetLocalizedText("tvam_scoreinfo_Composer", "C&omposer:"), edtComposer);
    AddRow(top, GetLocalizedText("tvam_scoreinfo_Arranger", "A&rranger:"), edtArranger);
    AddRow(top, GetLocalizedText("tvam_scoreinfo_Lyricist", "L&yricist:"), edtLyricist);
    AddRow(top, GetLocalizedText("tvam_scoreinfo_Copyright", "Copyri&ght:"), edtCopyright);
    layout->addLayout(top);

    auto *parts = new QHBoxLayout;
    auto *partColumn = new QFormLayout;
    lstParts = MakeControl<QListWidget>(this, "lstParts");
    AddRow(partColumn, GetLocalizedText("tvam_scoreinfo_Parts", "P&arts:"), lstParts);
    edtSelectParts = edit("edtSelectParts");
    AddRow(partColumn, GetLocalizedText("tvam_scoreinfo_SelectParts", "Selected parts:"),
           edtSelectParts);
    btnCheckAll = MakeControl<QPushButton>(this, "btnCheckAll");
    btnCheckAll->setText(GetLocalizedText("tvam_scoreinfo_CheckAll", "Check all"));
    btnUncheckAll = MakeControl<QPushButton>(this, "btnUncheckAll");
    btnUncheckAll->setText(GetLocalizedText("tvam_scoreinfo_UncheckAll", "Uncheck all"));
    auto *checkButtons = new QHBoxLayout;
    checkButtons->addWidget(btnCheckAll);
    checkButtons->addWidget(btnUncheckAll);
    partColumn->addRow(checkButtons);
    parts->addLayout(partColumn);

    pgePartProperties = MakeControl<QTabWidget>(this, "pgePartProperties");
    auto *tabPart = MakeControl<QWidget>(pgePartProperties, "tabPart");
    auto *partForm = new QFormLayout(tabPart);
    cboInstrumentType = MakeControl<QComboBox>(tabPart, "cboInstrumentType");
    cboInstrumentType->addItems(InstrumentTypes());
    edtPartName = MakeControl<QLineEdit>(tabPart, "edtPartName");
    edtPartAbbr = MakeControl<QLineEdit>(tabPart, "edtPartAbbr");
    edtBrPartName = MakeControl<TBrailleEdit>(tabPart, "edtBrPartName");
    edtBrPartName->setMaxLength(30);
    edtBrPartAbbr = MakeControl<TBrailleEdit>(tabPart, "edtBrPartAbbr");
    edtBrPartAbbr->setMaxLength(20);
    cboMeasures = MakeControl<QComboBox>(tabPart, "cboMeasures");
    spnStartPageNumbering = MakeControl<QSpinBox>(tabPart, "spnStartPageNumbering");
    spnStartPageNumbering->setRange(0, 9999);
    AddRow(partForm, GetLocalizedText("tvam_scoreinfo_InstrumentType", "&Instrument type:"),
           cboInstrumentType);
    AddRow(partForm, GetLocalizedText("tvam_scoreinfo_PartName", "Part na&me:"), edtPartName);
    AddRow(partForm, GetLocalizedText("tvam_scoreinfo_PartAbbr", "Part abbr&eviation:"),
           edtPartAbbr);
    AddRow(partForm, GetLocalizedText("tvam_scoreinfo_BrPartName", "&Braille part name:"),
           edtBrPartName);
    AddRow(partForm, GetLocalizedText("tvam_scoreinfo_BrPartAbbr", "Braille part abbre&viation:"),
           edtBrPartAbbr);
    AddRow(partForm, GetLocalizedText("tvam_scoreinfo_NewPrintPageAt", "New print page at:"),
           cboMeasures);
    AddRow(partForm,
           GetLocalizedText("tvam_scoreinfo_StartPageNumbering", "Start page numbering at:"),
           spnStartPageNumbering);
    pgePartProperties->addTab(tabPart, GetLocalizedText("tvam_scoreinfo_TabPart", "Part"));

    auto *tabStaff = MakeControl<QWidget>(pgePartProperties, "tabStaff");
    auto *staffForm = new QFormLayout(tabStaff);
    lstStaffName = MakeControl<QListWidget>(tabStaff, "lstStaffName");
    edtBrStaffName = MakeControl<TBrailleEdit>(tabStaff, "edtBrStaffName");
    edtBrStaffName->setMaxLength(20);
    cboIntervalDirection = MakeControl<QComboBox>(tabStaff, "cboIntervalDirection");
    cboIntervalDirection->addItems(
        {GetLocalizedText("tvam_scoreinfo_IntervalDirectionAuto", "Auto"),
         GetLocalizedText("tvam_scoreinfo_IntervalDirectionUp", "Up"),
         GetLocalizedText("tvam_scoreinfo_IntervalDirectionDown", "Down")});
    cboMultiStaffNaming = MakeControl<QComboBox>(tabStaff, "cboMultiStaffNaming");
    cboMultiStaffNaming->addItems({GetLocalizedText("tvam_scoreinfo_MultiStaffNamingAuto", "Auto"),
                                   GetLocalizedText("tvam_scoreinfo_MultiStaffNamingOff", "Off")});
    AddRow(staffForm, GetLocalizedText("tvam_scoreinfo_StaffList", "Sta&ves:"), lstStaffName);
    AddRow(staffForm, GetLocalizedText("tvam_scoreinfo_BrStaffName", "Braille staff na&me:"),
           edtBrStaffName);
    AddRow(staffForm, GetLocalizedText("tvam_scoreinfo_IntervalDirection", "Interval &direction:"),
           cboIntervalDirection);
    AddRow(staffForm, GetLocalizedText("tvam_scoreinfo_MultiStaffNaming", "Mu&lti-staff naming:"),
           cboMultiStaffNaming);
    pgePartProperties->addTab(tabStaff, GetLocalizedText("tvam_scoreinfo_TabStaff", "Staff"));

    auto *tabInstrument = MakeControl<QWidget>(pgePartProperties, "tabInstrument");
    auto *instrumentForm = new QFormLayout(tabInstrument);
    lstInstrumentChange = MakeControl<QListWidget>(tabInstrument, "lstInstrumentChange");
    edtInstrumentInfo = MakeControl<QLineEdit>(tabInstrument, "edtInstrumentInfo");
    edtInstrumentInfo->setReadOnly(true);
    edtBrInstrumentName = MakeControl<TBrailleEdit>(tabInstrument, "edtBrInstrumentName");
    edtBrInstrumentName->setMaxLength(30);
    edtBrInstrumentAbbr = MakeControl<TBrailleEdit>(tabInstrument, "edtBrInstrumentAbbr");
    edtBrInstrumentAbbr->setMaxLength(20);
    AddRow(instrumentForm,
           GetLocalizedText("tvam_scoreinfo_InstrumentChange", "Instrument &changes:"),
           lstInstrumentChange);
    AddRow(instrumentForm, GetLocalizedText("tvam_scoreinfo_InstrumentInfo", "Instrument:"),
           edtInstrumentInfo);
    AddRow(instrumentForm,
           GetLocalizedText("tvam_scoreinfo_BrInstrumentName", "Braille instrument na&me:"),
           edtBrInstrumentName);
    AddRow(instrumentForm,
           GetLocalizedText("tvam_scoreinfo_BrInstrumentAbbr", "Braille instrument abbre&viation:"),
           edtBrInstrumentAbbr);
    pgePartProperties->addTab(tabInstrument,
                              GetLocalizedText("tvam_scoreinfo_TabInstrument", "Instrument"));

    auto *tabLyrics = MakeControl<QWidget>(pgePartProperties, "tabLyrics");
    auto *lyricForm = new QFormLayout(tabLyrics);
    lstLyrics = MakeControl<QListWidget>(tabLyrics, "lstLyrics");
    cboBrailleTable = MakeControl<QComboBox>(tabLyrics, "cboBrailleTable");
    lblFileName = MakeControl<QLabel>(tabLyrics, "lblFileName");
    lblFileName->setFocusPolicy(Qt::StrongFocus);
    lblFileName->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
    AddRow(lyricForm, GetLocalizedText("tvam_scoreinfo_Lyrics", "&Lyrics:"), lstLyrics);
    AddRow(lyricForm, GetLocalizedText("tvam_scoreinfo_BrailleTable", "&Braille table:"),
           cboBrailleTable);
    lyricForm->addRow(lblFileName);
    pgePartProperties->addTab(tabLyrics, GetLocalizedText("tvam_scoreinfo_TabLyric", "Lyric"));
    parts->addWidget(pgePartProperties, 1);
    layout->addLayout(parts);

    auto *buttons = new QHBoxLayout;
    btnSave = MakeControl<QPushButton>(this, "btnSave");
    btnSave->setText(GetLocalizedText("tvam_scoreinfo_Save", "&Save"));
    btnSave->setEnabled(false);
    btnPrev = MakeControl<QPushButton>(this, "btnPrev");
    btnPrev->setText(GetLocalizedText("tvam_scoreinfo_Prev", "&Previous"));
    btnNext = MakeControl<QPushButton>(this, "btnNext");
    btnNext->setText(GetLocalizedText("tvam_scoreinfo_Next", "&Next"));
    btnClose = MakeControl<QPushButton>(this, "btnClose");
    btnClose->setText(GetLocalizedText("tvam_scoreinfo_Close", "Close"));
    for (QPushButton *button : {btnSave, btnPrev, btnNext, btnClose}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    lblHelp = MakeControl<QLabel>(this, "lblHelp");
    lblHelp->setWordWrap(true);
    layout->addWidget(lblHelp);

    // Every edit of score or part data marks the score modified.
    for (QLineEdit *field :
         {edtTitle, edtSubtitle, edtComposer, edtArranger, edtLyricist, edtCopyright, edtPartName,
          edtPartAbbr, static_cast<QLineEdit *>(edtBrPartName),
          static_cast<QLineEdit *>(edtBrPartAbbr), static_cast<QLineEdit *>(edtBrStaffName),
          static_cast<QLineEdit *>(edtBrInstrumentName),
          static_cast<QLineEdit *>(edtBrInstrumentAbbr)}) {
        connect(field, &QLineEdit::textEdited, this, [this] { Edited(); });
    }
    for (QComboBox *box : {cboInstrumentType, cboIntervalDirection, cboMultiStaffNaming}) {
        connect(box, &QComboBox::activated, this, [this] { Edited(); });
    }
    connect(lstParts, &QListWidget::currentRowChanged, this, [this](int row) {
        if (fLoading) {
            return;
        }
        SavePart();
        LoadPart(row);
    });
    connect(lstParts, &QListWidget::itemChanged, this, [this](QListWidgetItem *) {
        if (fLoading) {
            return;
        }
        fScoreInfo.Modified = true;
        btnSave->setEnabled(true);
        UpdatePrintPart();
        edtSelectParts->setText(GetSelectedPartsText(Ticks()));
    });
    connect(btnCheckAll, &QPushButton::clicked, this, [this] { btnCheckAllClick(); });
    connect(btnUncheckAll, &QPushButton::clicked, this, [this] { btnUncheckAllClick(); });
    edtSelectParts->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,-]*")), this));
    connect(edtSelectParts, &QLineEdit::returnPressed, this,
            [this] { SetSelectedParts(edtSelectParts->text()); });
    connect(cboMeasures, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < fPartInfo.PagingMeasures.Count()) {
            ++fLoading;
            spnStartPageNumbering->setValue(fPartInfo.PagingMeasures.Items(index).PageNumber);
            --fLoading;
        }
    });
    connect(spnStartPageNumbering, &QSpinBox::valueChanged, this, [this](int value) {
        if (fLoading) {
            return;
        }
        Edited();
        const int index = cboMeasures->currentIndex();
        if (index >= 0 && index < fPartInfo.PagingMeasures.Count()) {
            fPartInfo.PagingMeasures.Items(index).PageNumber = value;
        }
    });
    connect(lstStaffName, &QListWidget::currentRowChanged, this, [this](int row) {
        if (fLoading) {
            return;
        }
        StoreStaff();
        ShowStaff(row);
    });
    connect(lstInstrumentChange, &QListWidget::currentRowChanged, this, [this](int row) {
        if (fLoading) {
            return;
        }
        StoreInstrument();
        ShowInstrument(row);
    });
    connect(lstLyrics, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!fLoading) {
            ShowLyric(row);
        }
    });
    connect(cboBrailleTable, &QComboBox::activated, this, [this](int index) {
        lblFileName->setText(fListFileName.value(index));
        const int row = lstLyrics->currentRow();
        if (row >= 0 && row < fPartInfo.Lyrics.Count() && index >= 0) {
            fPartInfo.Lyrics.Items(row).BrailleTable = fListFileName.value(index);
            Edited();
        }
    });
    connect(cboMusicProfile, &QComboBox::activated, this, [this](int index) {
        if (index <= 0) {
            fProfile.clear();
            lblHelp->setText(cboMusicProfile->itemText(0));
        } else {
            // Written with the score by Save, so that it is one change of the document.
            fProfile = JoinPath(fProfileFolder,
                                cboMusicProfile->itemText(index) + QStringLiteral(".profile"));
            lblHelp->setText(fProfileDescs.value(index));
        }
        fScoreInfo.Modified = true;
        btnSave->setEnabled(true);
    });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnPrev, &QPushButton::clicked, this, [this] { btnPrevClick(); });
    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });

    // F1 and F6 are the dialog's own wherever the focus is.
    for (QWidget *child : findChildren<QWidget *>()) {
        child->installEventFilter(this);
    }
    fProfileFolder = JoinPath(DataFolder(), QStringLiteral("MusicProfiles"));
}

bool TfrmScoreInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier && key->key() == Qt::Key_F1) {
            ScreenReader().SpeakText(lblHelp->text());
            return true;
        }
        if (key->modifiers() == Qt::NoModifier && key->key() == Qt::Key_F6) {
            if (watched == cboMusicProfile) {
                lstParts->setFocus();
            } else {
                cboMusicProfile->setFocus();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmScoreInfo::Localize()
{
    setWindowTitle(Caption());
}

QString TfrmScoreInfo::Caption() const
{
    const std::unique_ptr<TTVBMusicItemInfo> item = Item();
    return QStringLiteral("%1 - %2").arg(GetLocalizedText("tvam_scoreinfo_Caption", "Score Info"),
                                         item ? item->Text : QString());
}

std::unique_ptr<TTVBMusicItemInfo> TfrmScoreInfo::Item() const
{
    if (!fData.IsValid() || fItemNo < 0 || fItemNo >= fData.ItemCount()) {
        return nullptr;
    }
    std::unique_ptr<TCustomRVItemInfo> item = fData.GetItem(fItemNo);
    auto *music = dynamic_cast<TTVBMusicItemInfo *>(item.get());
    if (!music) {
        return nullptr;
    }
    item.release();
    return std::unique_ptr<TTVBMusicItemInfo>(music);
}

bool TfrmScoreInfo::SetItem(const TRVData &data, int itemNo)
{
    fData = data;
    fItemNo = itemNo;
    setWindowTitle(Caption());
    FillTableList();
    return true;
}

void TfrmScoreInfo::GetItem()
{
    SaveScore();
}

void TfrmScoreInfo::FillTableList()
{
    ++fLoading;
    cboBrailleTable->clear();
    fListFileName.clear();
    const QString defaultCode = AppConfig ? AppConfig->BrailleOptions().DefaultCode : QString();
    if (AppConfig) {
        for (const auto &language : AppConfig->BrailleTables().LouisLanguages) {
            const QString languageName = GetLocalizedText(language->Value, language->Name);
            for (const auto &table : language->LouisTables) {
                const qsizetype bar = table->Name.indexOf(QLatin1Char('|'));
                const QString key = bar < 0 ? table->Name : table->Name.mid(bar + 1);
                const QString entry
                    = QStringLiteral("%1 (%2)").arg(languageName, GetLocalizedText(key, key));
                const QString fileName = ExtractFileName(table->FileName);
                if (table->FileName == defaultCode) {
                    cboBrailleTable->insertItem(0, entry);
                    fListFileName.prepend(fileName);
                } else {
                    cboBrailleTable->addItem(entry);
                    fListFileName.append(fileName);
                }
            }
        }
    }
    if (!fListFileName.isEmpty()) {
        cboBrailleTable->setCurrentIndex(0);
        lblFileName->setText(fListFileName.first());
    }
    --fLoading;
}

void TfrmScoreInfo::FillProfileList()
{
    ++fLoading;
    cboMusicProfile->clear();
    fProfileDescs.clear();
    cboMusicProfile->addItem(GetLocalizedText("tvam_options_Default", "Default"));
    fProfileDescs.append(QString());
    const QFileInfoList files = QDir(fProfileFolder)
                                    .entryInfoList({QStringLiteral("*.profile")}, QDir::Files,
                                                   QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files) {
        cboMusicProfile->addItem(file.completeBaseName());
        TXMLConfig profile;
        fProfileDescs.append(profile.LoadFromFile(file.absoluteFilePath())
                                 ? profile.GetValue(QStringLiteral("Description"), "")
                                 : QString());
    }
    --fLoading;
}

void TfrmScoreInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!fShown) {
        // Loaded once when shown: coming back from a message box or a screen reader's window
        // keeps what was typed.
        fShown = true;
        FormShow();
    }
}

void TfrmScoreInfo::FormShow()
{
    Localize();
    FillProfileList();
    const int mode = AppConfig ? AppConfig->GeneralOptions().SixKeyMode : 0;
    for (TBrailleEdit *edit :
         {edtBrPartName, edtBrPartAbbr, edtBrStaffName, edtBrInstrumentName, edtBrInstrumentAbbr}) {
        edit->SetSixKeyMode(mode == 1 || mode == 2 ? mode : kSixKeyModeOff);
    }
    LoadScore();
    btnPrev->setEnabled(true);
    btnNext->setEnabled(true);
}

void TfrmScoreInfo::LoadScore()
{
    ++fLoading;
    fPartLoaded = false;
    fPartRow = -1;
    fStaffShown = -1;
    fInstrumentShown = -1;
    lstParts->clear();
    const std::unique_ptr<TTVBMusicItemInfo> item = Item();
    fXml = item ? item->ItemText : QString();
    fProfile = item ? item->Profile : QString();
    fScoreInfo.LoadXML(fXml.toUtf8());
    edtTitle->setText(fScoreInfo.Title);
    edtSubtitle->setText(fScoreInfo.Subtitle);
    edtComposer->setText(fScoreInfo.Composer);
    edtArranger->setText(fScoreInfo.Arranger);
    edtLyricist->setText(fScoreInfo.Lyricist);
    edtCopyright->setText(fScoreInfo.Copyright);
    for (const TPartEntry &part : fScoreInfo.PartNames) {
        auto *entry = new QListWidgetItem(part.Caption(), lstParts);
        entry->setData(Qt::UserRole, part.Id);
        entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        entry->setCheckState(part.Print ? Qt::Checked : Qt::Unchecked);
    }
    edtSelectParts->setText(GetSelectedPartsText(Ticks()));

    int profileIndex = 0;
    if (!fProfile.isEmpty()) {
        profileIndex = cboMusicProfile->findText(
            QFileInfo(ExtractFileName(fProfile)).completeBaseName(), Qt::MatchFixedString);
    }
    cboMusicProfile->setCurrentIndex(profileIndex);
    --fLoading;
    if (lstParts->count() > 0) {
        ++fLoading;
        lstParts->setCurrentRow(0);
        --fLoading;
        LoadPart(0);
    } else {
        LoadPart(-1);
    }
    fScoreInfo.Modified = false;
    btnSave->setEnabled(false);
}

void TfrmScoreInfo::LoadPart(int row)
{
    ++fLoading;
    fPartRow = row;
    fStaffShown = -1;
    fInstrumentShown = -1;
    QListWidgetItem *entry = row >= 0 ? lstParts->item(row) : nullptr;
    fPartLoaded = entry != nullptr;
    if (entry) {
        fPartInfo.LoadXML(fXml, entry->data(Qt::UserRole).toString());
        // The tick of the entry is what the part prints, whatever the text says.
        fPartInfo.PrintPart = entry->checkState() == Qt::Checked;
    } else {
        fPartInfo.Clear();
    }
    cboInstrumentType->setCurrentIndex(InstrumentTypes().indexOf(fPartInfo.InstrumentType));
    edtPartName->setText(fPartInfo.PartName);
    edtPartAbbr->setText(fPartInfo.PartAbbr);
    edtBrPartName->setText(fPartInfo.BrailleName);
    edtBrPartAbbr->setText(fPartInfo.BrailleAbbr);
    cboMeasures->clear();
    for (const TPagingMeasure &measure : fPartInfo.PagingMeasures) {
        cboMeasures->addItem(measure.MeasureName);
    }
    cboMeasures->setCurrentIndex(cboMeasures->count() > 0 ? 0 : -1);
    spnStartPageNumbering->setValue(
        fPartInfo.PagingMeasures.Count() > 0 ? fPartInfo.PagingMeasures.Items(0).PageNumber : 0);

    lstStaffName->clear();
    fStaffRows.clear();
    int staves = 0;
    for (int i = 0; i < fPartInfo.Staffs.Count(); ++i) {
        const TStaffInfo &staff = fPartInfo.Staffs.Items(i);
        if (staff.Visible) {
            lstStaffName->addItem(staff.StaffName);
            fStaffRows.append(i);
            staves = qMax(staves, staff.StaffNumber);
        }
    }
    const bool hasStaves = !fStaffRows.isEmpty();
    for (QWidget *control :
         {static_cast<QWidget *>(edtBrStaffName), static_cast<QWidget *>(cboIntervalDirection),
          static_cast<QWidget *>(cboMultiStaffNaming)}) {
        control->setEnabled(hasStaves);
    }
    lstStaffName->setCurrentRow(hasStaves ? 0 : -1);
    ShowStaff(hasStaves ? 0 : -1);

    lstInstrumentChange->clear();
    for (const TInstrumentInfo &change : fPartInfo.Instruments) {
        lstInstrumentChange->addItem(
            FillText(GetLocalizedText("tvam_scoreinfo_ChangedAtMeasure", "Changed at measure %s"),
                     {change.MeasureNumber}));
    }
    const bool hasChanges = fPartInfo.Instruments.Count() > 0;
    if (entry) {
        entry->setText(
            hasChanges
                ? FillText(GetLocalizedText("tvam_scoreinfo_PartCaptionChanges",
                                            "%s: %s, %d staves, %d instrument"),
                           {fPartInfo.PartID, fPartInfo.PartName, QString::number(staves),
                            QString::number(fPartInfo.Instruments.Count())})
                : FillText(GetLocalizedText("tvam_scoreinfo_PartCaption", "%s: %s, %d staves"),
                           {fPartInfo.PartID, fPartInfo.PartName, QString::number(staves)}));
    }
    for (QWidget *control : {static_cast<QWidget *>(edtBrInstrumentName),
                             static_cast<QWidget *>(edtBrInstrumentAbbr)}) {
        control->setEnabled(hasChanges);
    }
    lstInstrumentChange->setCurrentRow(hasChanges ? 0 : -1);
    ShowInstrument(hasChanges ? 0 : -1);

    lstLyrics->clear();
    for (TLyricInfo &line : fPartInfo.Lyrics) {
        lstLyrics->addItem(
            FillText(GetLocalizedText("tvam_scoreinfo_LyricLine", "Lyric %s"), {line.LyricNumber}));
        if (line.BrailleTable.isEmpty() && !fListFileName.isEmpty()) {
            line.BrailleTable = fListFileName.first();
        }
    }
    const bool hasLyrics = fPartInfo.Lyrics.Count() > 0;
    cboBrailleTable->setEnabled(hasLyrics);
    lblFileName->setEnabled(hasLyrics);
    if (hasLyrics) {
        lstLyrics->setCurrentRow(0);
        ShowLyric(0);
    } else {
        cboBrailleTable->setCurrentIndex(-1);
        lblFileName->clear();
    }
    --fLoading;
}

void TfrmScoreInfo::ShowStaff(int index)
{
    ++fLoading;
    fStaffShown = index;
    if (index >= 0 && index < fStaffRows.size()) {
        const TStaffInfo &staff = fPartInfo.Staffs.Items(fStaffRows[index]);
        edtBrStaffName->setText(staff.BrailleName);
        cboIntervalDirection->setCurrentIndex(staff.Interval == QLatin1String("up")     ? 1
                                              : staff.Interval == QLatin1String("down") ? 2
                                                                                        : 0);
        cboMultiStaffNaming->setCurrentIndex(staff.MultiNaming == QLatin1String("off") ? 1 : 0);
    } else {
        edtBrStaffName->clear();
        cboIntervalDirection->setCurrentIndex(-1);
    }
    --fLoading;
}

void TfrmScoreInfo::StoreStaff()
{
    if (fStaffShown < 0 || fStaffShown >= fStaffRows.size()) {
        return;
    }
    TStaffInfo &staff = fPartInfo.Staffs.Items(fStaffRows[fStaffShown]);
    staff.BrailleName = edtBrStaffName->text();
    const int direction = cboIntervalDirection->currentIndex();
    staff.Interval = direction <= 0   ? QStringLiteral("auto")
                     : direction == 1 ? QStringLiteral("up")
                                      : QStringLiteral("down");
    staff.MultiNaming
        = cboMultiStaffNaming->currentIndex() <= 0 ? QStringLiteral("auto") : QStringLiteral("off");
}

void TfrmScoreInfo::ShowInstrument(int index)
{
    ++fLoading;
    fInstrumentShown = index;
    if (index >= 0 && index < fPartInfo.Instruments.Count()) {
        const TInstrumentInfo &change = fPartInfo.Instruments.Items(index);
        edtInstrumentInfo->setText(change.Info);
        edtBrInstrumentName->setText(change.BrailleName);
        edtBrInstrumentAbbr->setText(change.BrailleAbbr);
    } else {
        edtInstrumentInfo->clear();
        edtBrInstrumentName->clear();
        edtBrInstrumentAbbr->clear();
    }
    --fLoading;
}

void TfrmScoreInfo::StoreInstrument()
{
    if (fInstrumentShown < 0 || fInstrumentShown >= fPartInfo.Instruments.Count()) {
        return;
    }
    TInstrumentInfo &change = fPartInfo.Instruments.Items(fInstrumentShown);
    change.BrailleName = edtBrInstrumentName->text();
    change.BrailleAbbr = edtBrInstrumentAbbr->text();
}

void TfrmScoreInfo::ShowLyric(int index)
{
    ++fLoading;
    const QString table = index >= 0 && index < fPartInfo.Lyrics.Count()
                              ? fPartInfo.Lyrics.Items(index).BrailleTable
                              : QString();
    const int listed = table.isEmpty() ? -1 : int(fListFileName.indexOf(table));
    cboBrailleTable->setCurrentIndex(listed);
    lblFileName->setText(listed >= 0 ? table : QString());
    --fLoading;
}

void TfrmScoreInfo::Edited()
{
    if (fLoading) {
        return;
    }
    fScoreInfo.Modified = true;
    fPartInfo.Modified = true;
    btnSave->setEnabled(true);
}

QList<bool> TfrmScoreInfo::Ticks() const
{
    QList<bool> ticks;
    for (int i = 0; i < lstParts->count(); ++i) {
        ticks.append(lstParts->item(i)->checkState() == Qt::Checked);
    }
    return ticks;
}

void TfrmScoreInfo::SetTicks(const QList<bool> &ticks)
{
    ++fLoading;
    for (int i = 0; i < lstParts->count() && i < ticks.size(); ++i) {
        lstParts->item(i)->setCheckState(ticks[i] ? Qt::Checked : Qt::Unchecked);
    }
    --fLoading;
    UpdatePrintPart();
}

void TfrmScoreInfo::UpdatePrintPart()
{
    if (QListWidgetItem *entry = fPartRow >= 0 ? lstParts->item(fPartRow) : nullptr) {
        const bool print = entry->checkState() == Qt::Checked;
        if (print != fPartInfo.PrintPart) {
            fPartInfo.PrintPart = print;
            fPartInfo.Modified = true;
        }
    }
}

void TfrmScoreInfo::btnCheckAllClick()
{
    const int n = lstParts->count();
    SetTicks(QList<bool>(n, true));
    edtSelectParts->setText(n > 0 ? QStringLiteral("1-%1").arg(n) : QString());
    fScoreInfo.Modified = n > 0;
}

void TfrmScoreInfo::btnUncheckAllClick()
{
    const int n = lstParts->count();
    SetTicks(QList<bool>(n, false));
    edtSelectParts->clear();
    fScoreInfo.Modified = n > 0;
}

void TfrmScoreInfo::SetSelectedParts(const QString &text)
{
    SetTicks(SetSelectedPartsText(text, lstParts->count()));
    edtSelectParts->setText(GetSelectedPartsText(Ticks()));
    fScoreInfo.Modified = true;
}

void TfrmScoreInfo::SavePart()
{
    if (!fPartLoaded || !fPartInfo.Modified || fXml.isEmpty()) {
        return;
    }
    const int type = cboInstrumentType->currentIndex();
    fPartInfo.InstrumentType = type >= 0 ? InstrumentTypes().value(type) : QString();
    fPartInfo.PartName = edtPartName->text();
    fPartInfo.PartAbbr = edtPartAbbr->text();
    fPartInfo.BrailleName = edtBrPartName->text();
    fPartInfo.BrailleAbbr = edtBrPartAbbr->text();
    StoreStaff();
    StoreInstrument();
    QByteArray result;
    if (fPartInfo.SaveXML(fXml, result)) {
        fXml = QString::fromUtf8(result);
        fPartInfo.Modified = false;
    }
}

void TfrmScoreInfo::SaveScore()
{
    std::unique_ptr<TTVBMusicItemInfo> item = Item();
    if (!item) {
        return;
    }
    if (fScoreInfo.Modified) {
        fScoreInfo.Title = edtTitle->text();
        fScoreInfo.Subtitle = edtSubtitle->text();
        fScoreInfo.Composer = edtComposer->text();
        fScoreInfo.Arranger = edtArranger->text();
        fScoreInfo.Lyricist = edtLyricist->text();
        fScoreInfo.Copyright = edtCopyright->text();
        QStringList printParts;
        for (bool tick : Ticks()) {
            printParts.append(tick ? QStringLiteral("yes") : QStringLiteral("no"));
        }
        QByteArray result;
        if (fScoreInfo.SaveXML(fXml.toUtf8(), printParts, result)) {
            fXml = QString::fromUtf8(result);
        }
    }
    SavePart();
    fScoreInfo.Modified = false;
    btnSave->setEnabled(false);
    // The mark is added by every save; the command that re-translates cuts the tag at the
    // first one.
    item->ItemText = fXml;
    item->Profile = fProfile;
    item->Tag += ModifiedMark;
    fData.SetItem(fItemNo, *item);
    if (AppConfig && AppConfig->GeneralOptions().ShowItemInfoDlg()) {
        WriteTestCopy(item->Text, fXml);
    }
    if (fOnChange) {
        fOnChange();
    }
}

void TfrmScoreInfo::WriteTestCopy(const QString &label, const QString &xml) const
{
    // A copy for checking what the music library receives, in the data folder: the program
    // folder may not be writable, and the label must not lead anywhere else.
    QFile file(
        JoinPath(DataFolder(), FillText(QStringLiteral("Test-%s.xml"), {SafeFileName(label)})));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return;
    }
    QString text = xml;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    file.write("\xEF\xBB\xBF");
    file.write(text.toUtf8());
}

void TfrmScoreInfo::btnSaveClick()
{
    SaveScore();
}

bool TfrmScoreInfo::AskSave()
{
    const QString text = GetLocalizedText(
        "tvam_msg_SaveScoreInfo", "The score information has changed. Do you want to save it?");
    if (fConfirm) {
        return fConfirm(text);
    }
    return QMessageBox::question(this, GetLocalizedText("tvam_msg_Confirm", "Confirm"), text,
                                 QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

void TfrmScoreInfo::btnCloseClick()
{
    if ((fScoreInfo.Modified || fPartInfo.Modified) && AskSave()) {
        SaveScore();
    }
    done(CloseResult);
}

void TfrmScoreInfo::reject()
{
    btnCloseClick();
}

void TfrmScoreInfo::MoveTo(int itemNo)
{
    fItemNo = itemNo;
    setWindowTitle(Caption());
    LoadScore();
}

void TfrmScoreInfo::btnNextClick()
{
    if ((fScoreInfo.Modified || fPartInfo.Modified) && AskSave()) {
        SaveScore();
    }
    int found = -1;
    for (int i = fItemNo + 1; fData.IsValid() && i < fData.ItemCount(); ++i) {
        if (fData.GetItemStyle(i) == rvsMusic) {
            found = i;
            break;
        }
    }
    if (found >= 0) {
        MoveTo(found);
        btnNext->setEnabled(found < fLastItem);
        btnPrev->setEnabled(fFirstItem < found);
    } else {
        fLastItem = fItemNo;
        btnNext->setEnabled(false);
    }
    if (!btnNext->isEnabled()) {
        (btnPrev->isEnabled() ? btnPrev : btnClose)->setFocus();
    }
}

void TfrmScoreInfo::btnPrevClick()
{
    if ((fScoreInfo.Modified || fPartInfo.Modified) && AskSave()) {
        SaveScore();
    }
    int found = -1;
    for (int i = fItemNo - 1; fData.IsValid() && i >= 0; --i) {
        if (fData.GetItemStyle(i) == rvsMusic) {
            found = i;
            break;
        }
    }
    if (found >= 0) {
        MoveTo(found);
        btnNext->setEnabled(found < fLastItem);
        btnPrev->setEnabled(fFirstItem < found);
    } else {
        fFirstItem = fItemNo;
        btnPrev->setEnabled(false);
    }
    if (!btnPrev->isEnabled()) {
        (btnNext->isEnabled() ? btnNext : btnClose)->setFocus();
    }
}
