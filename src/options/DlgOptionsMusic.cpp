// The music pages of the options dialog: profiles, format, transcription, instruments, text
// directions, sign and line order, and navigation texts, over one music transcription profile.

#include "options/DlgOptions.h"
#include "options/OptionsMusic.h"
#include "options/OptionsMusicProfiles.h"
#include "options/internal/OptionsWidgets.h"
#include "platform/os/PathHelper.h"
#include "platform/os/TextFill.h"
#include "settings/AppConfig.h"
#include "settings/JNSpeaker.h"
#include "settings/RVALocalize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <climits>

namespace {

constexpr QLatin1String kShippedProfile("Music.profile");
constexpr int kLineKindCount = 8; // line kinds 0 to 7 of a parallel
constexpr int kCustomAlignment = 3;

enum class C { Combo, Check, Spin, Edit, DotEdit, CheckList, List, Button, Group, EndGroup };

// One control of a page in layout order: kind, object name, the label that names it (none
// for check boxes and buttons), and the range of a spin box.
struct TControlRow
{
    C Kind;
    const char *Name;
    const char *Label = nullptr;
    int Min = 0;
    int Max = 0;
};

const TControlRow kFormatRows[] = {
    {C::Combo, "cboFormatType", "lblFormatType"},
    {C::Combo, "cboSBSStyle", "lblSBSStyle"},
    {C::Combo, "cboFirstMeasureAlignment", "lblFirstMeasureAlignment"},
    {C::Spin, "spnRunoverLine", "lblRunoverLine", 0, 5},
    {C::Combo, "cboMeasureNumbering", "lblMeasureNumbering"},
    {C::Combo, "cboMeasureNumberPos", "lblMeasureNumberPos"},
    {C::DotEdit, "edtOpenIndicator", "lblOpenIndicator"},
    {C::DotEdit, "edtCloseIndicator", "lblCloseIndicator"},
    {C::Combo, "cboTranscriptionMode", "lblTranscriptionMode"},
    {C::Check, "chkShowInstruments"},
    {C::Combo, "cboNumberOfMeasures", "lblNumberOfMeasures"},
    {C::Spin, "spnMeasures", "lblMeasures", 1, 32},
    {C::Combo, "cboTitlePagePlacement", "lblTitlePagePlacement"},
    {C::Combo, "cboWriteAdditionalLyrics", "lblWriteAdditionalLyrics"},
    {C::Check, "chkAlignLyric"},
    {C::Combo, "cboWriteChordSymbols", "lblWriteChordSymbols"},
    {C::Check, "chkWriteBass"},
    {C::Check, "chkPlaceOctaveSign"},
    {C::Check, "chkRestate"},
    {C::Check, "chkStateKeySign"},
    {C::Check, "chkPlaceBlankLine"},
    {C::Check, "chkEachPart"},
    {C::Check, "chkEachScore"},
    {C::Check, "chkParallelOnNewPage"},
    {C::Check, "chkShowLineNumber"},
    {C::Combo, "cboShowPageNumber", "lblShowPageNumber"},
    {C::DotEdit, "edtPageIndicator", "lblPageIndicator"},
    {C::Check, "chkPageBreak"},
    {C::Spin, "spnStartPageFrom", "lblStartPageFrom", 1, INT_MAX},
    {C::CheckList, "chkListBreakToNew", "lblBreakToNew"},
};

const TControlRow kTranscriptionRows[] = {
    {C::CheckList, "chkListSymbols", "lblShowMusicSign"},
    {C::Group, "grpSlurTie"},
    {C::Check, "chkApplyTieSign"},
    {C::Check, "chkLongSlurBracket"},
    {C::Check, "chkGraceSlur"},
    {C::Check, "chkStateTie"},
    {C::Check, "chkStateLVTie"},
    {C::Check, "chkRestateSlur"},
    {C::Check, "chkRestateAccidental"},
    {C::Combo, "cboSlurPosInChord", "lblSlurPosInChord"},
    {C::Check, "chkIgnoreSameNote"},
    {C::Group, "grpMultiVoices"},
    {C::Combo, "cboInAccordMode", "lblInAccordMode"},
    {C::Check, "chkApplyPartial"},
    {C::Check, "chkApplyPartialTuplet"},
    {C::Check, "chkShowHandSign"},
    {C::Check, "chkAddSupplement"},
    {C::Check, "chkCombineVoices"},
    {C::Check, "chkRearrangeFingerings"},
    {C::Check, "chkCombineHiddenVoices"},
    {C::Group, "grpOffsetHandling"},
    {C::Combo, "cboDepthStem", "lblDepthStem"},
    {C::Check, "chkApplyStemChord"},
    {C::Check, "chkApplyStemDirection"},
    {C::Check, "chkApplyStemFigured"},
    {C::Check, "chkApplyStemPedals"},
    {C::EndGroup, ""},
    {C::CheckList, "chkListDoubling", "lblDoubling"},
    {C::Check, "chkOnlyDoubling"},
    {C::Check, "chkStopDoubling"},
    {C::Group, "grpNoteGrouping"},
    {C::Combo, "cboNoteGrpMode", "lblNoteGrpMode"},
    {C::Combo, "cboTreatSignature", "lblTreatSignature"},
    {C::Combo, "cboIntervalDirection", "lblIntDir"},
    {C::Combo, "cboVoiceOrder", "lblVoiceOrder"},
    {C::Group, "grpRepetition"},
    {C::Combo, "cboFullMeasure", "lblFullMeasure"},
    {C::Combo, "cboPartialMeasure", "lblPartialMeasure"},
    {C::Combo, "cboPartialFor", "lblPartialFor"},
    {C::Spin, "spnLevelPartial", "lblLevelPartial", 1, 4},
    {C::Check, "chkPartialRepetition"},
    {C::Combo, "cboApplyInTuplet", "lblApplyInTuplet"},
    {C::Check, "chkCountbackRepetition"},
    {C::Check, "chkNumberingRepetition"},
    {C::Check, "chkRepeatOtherParallel"},
    {C::Combo, "cboMultipleRepetition", "lblMultipleRepetition"},
    {C::Spin, "spnMinNumber", "lblMinNumber", 1, INT_MAX},
    {C::Check, "chkLyricRepeat"},
    {C::Check, "chkOneShotRepeat"},
    {C::Check, "chkMatchPitchAndNotated"},
};

const TControlRow kInstrumentRows[] = {
    {C::Group, "grpGeneralInstrument"},
    {C::Combo, "cboOctaveShift", "lblOctaveShift"},
    {C::Group, "grpHarpInstrument"},
    {C::Combo, "cboHarpPedal", "lblHarpPedal"},
    {C::Group, "grpWindBrassInstrument"},
    {C::Check, "chkTranslateAsStopped"},
    {C::Group, "grpStringInstrument"},
    {C::Check, "chkTranslateAsLeftHand"},
    {C::Check, "chkTranslateStoppedTech"},
    {C::Group, "grpPluckInstrument"},
    {C::Check, "chkTranslatePIMA"},
    {C::Check, "chkChangeToCorrect"},
    {C::Check, "chkWritePlucked"},
    {C::Group, "grpScoreType"},
    {C::Combo, "cboVocalStyle", "lblVocalStyle"},
    {C::Check, "chkApplySyllable"},
    {C::Check, "chkRewriteSyllable"},
};

const TControlRow kTextDirectionRows[] = {
    {C::Combo, "cboProcessDic", "lblProcessDic"},
    {C::Edit, "edtWordDic", "lblWordDic"},
    {C::Button, "btnLoadWordDic"},
    {C::Edit, "edtInstrument", "lblInstrument"},
    {C::Button, "btnLoadInstrument"},
    {C::Check, "chkLineBreakToSpace"},
    {C::Combo, "cboAlignObjects", "lblAlignObjects"},
    {C::Combo, "cboAlign", "lblAlign"},
    {C::Spin, "spnFirstLine", "lblFirstLine", 1, 34},
    {C::Spin, "spnRemLines", "lblRemLines", 1, 34},
};

const TControlRow kOrderRows[] = {
    {C::Group, "grpSignOrder"}, {C::List, "lstSignOrder", "lblSignOrder"},
    {C::Button, "btnUp"},       {C::Button, "btnDown"},
    {C::Group, "grpLineOrder"}, {C::List, "lstLineOrder", "lblLineOrder"},
    {C::Button, "btnLineUp"},   {C::Button, "btnLineDown"},
};

const TControlRow kNavigationRows[] = {
    {C::Group, "grpMusicText"},
    {C::Combo, "cboTextLang", "lblTextLang"},
    {C::Combo, "cboReportOctave", "lblReportOctave"},
    {C::Combo, "cboReportChord", "lblReportChord"},
    {C::Combo, "cboReportNotes", "lblReportNotes"},
    {C::Combo, "cboReportAccidentals", "lblReportAccidentals"},
    {C::Check, "chkReportBeatPos"},
};

// Lays the rows out on a page inside a scroll area, so that long pages stay reachable.
template <class Rows> void BuildPage(QWidget *page, const Rows &rows)
{
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *body = new QWidget(scroll);
    auto *bodyLayout = new QVBoxLayout(body);
    auto *form = new QFormLayout;
    bodyLayout->addLayout(form);
    QWidget *parent = body;
    for (const TControlRow &row : rows) {
        QWidget *control = nullptr;
        switch (row.Kind) {
        case C::Group: {
            auto *group = MakeControl<QGroupBox>(body, row.Name);
            bodyLayout->addWidget(group);
            form = new QFormLayout(group);
            parent = group;
            continue;
        }
        case C::EndGroup:
            form = new QFormLayout;
            bodyLayout->addLayout(form);
            parent = body;
            continue;
        case C::Combo:
            control = MakeControl<QComboBox>(parent, row.Name);
            break;
        case C::Check:
            control = MakeControl<QCheckBox>(parent, row.Name);
            break;
        case C::Spin: {
            auto *spin = MakeControl<QSpinBox>(parent, row.Name);
            spin->setRange(row.Min, row.Max);
            control = spin;
            break;
        }
        case C::Edit:
            control = MakeControl<QLineEdit>(parent, row.Name);
            break;
        case C::DotEdit:
            control = MakeDotEdit(parent, row.Name);
            break;
        case C::CheckList:
        case C::List: {
            auto *list = MakeControl<QListWidget>(parent, row.Name);
            list->setMinimumHeight(120);
            control = list;
            break;
        }
        case C::Button:
            control = MakeControl<QPushButton>(parent, row.Name);
            break;
        }
        if (row.Kind == C::CheckList || row.Kind == C::List) {
            form->addRow(MakeLabel(parent, row.Label, control));
            form->addRow(control);
        } else if (row.Label) {
            form->addRow(MakeLabel(parent, row.Label, control), control);
        } else {
            form->addRow(control);
        }
    }
    bodyLayout->addStretch();
    scroll->setWidget(body);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

QString LineKindText(int kind)
{
    static const char *const texts[kLineKindCount]
        = {"Tempo text",    "Harp pedals", "Music notes",  "Pluck",
           "Chord symbols", "Lyrics",      "Figured bass", "Words written below"};
    return GetLocalizedText(QStringLiteral("tvam_options_LineOrderItem%1").arg(kind),
                            QLatin1String(texts[kind]));
}

} // namespace

template <class T> T *TfrmOptions::MusicControl(const QString &name) const
{
    return pagMusicXML->findChild<T *>(name);
}

void TfrmOptions::CreateMusicPages()
{
    fMusicProfile = std::make_unique<TMusicProfile>();
    fMusicProfiles = std::make_unique<TMusicProfileList>(fContext.DataFolder);

    // Profiles
    QWidget *profiles = pagMusicXML->widget(0);
    lvwSelectProfiles = MakeControl<QTreeWidget>(profiles, "lvwSelectProfiles");
    lvwSelectProfiles->setColumnCount(2);
    lvwSelectProfiles->setHeaderHidden(true);
    lvwSelectProfiles->setRootIsDecorated(false);
    lvwSelectProfiles->setAllColumnsShowFocus(true);
    lvwSelectProfiles->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    edtDescription = MakeControl<QLineEdit>(profiles, "edtDescription");
    edtMusicProfileName = MakeControl<QLineEdit>(profiles, "edtMusicProfileName");
    auto *buttons = new QHBoxLayout;
    auto button = [&](const char *name) {
        auto *created = MakeControl<QPushButton>(profiles, name);
        created->setAutoDefault(false);
        buttons->addWidget(created);
        return created;
    };
    btnLoadMusicProfile = button("btnLoadMusicProfile");
    btnDefaultMusicProfile = button("btnDefaultMusicProfile");
    btnSaveMusicProfile = button("btnSaveMusicProfile");
    btnUpdateMusicProfile = button("btnUpdateMusicProfile");
    btnRemoveMusicProfile = button("btnRemoveMusicProfile");
    btnRestoreMusicProfile = button("btnRestoreMusicProfile");
    btnSaveMusicProfile->setEnabled(false);
    auto *profilesLayout = new QVBoxLayout(profiles);
    profilesLayout->addWidget(MakeLabel(profiles, "lblSelectProfiles", lvwSelectProfiles));
    profilesLayout->addWidget(lvwSelectProfiles, 1);
    auto *profileForm = new QFormLayout;
    profileForm->addRow(MakeLabel(profiles, "lblDescription", edtDescription), edtDescription);
    profileForm->addRow(MakeLabel(profiles, "lblMusicProfileName", edtMusicProfileName),
                        edtMusicProfileName);
    profilesLayout->addLayout(profileForm);
    profilesLayout->addLayout(buttons);
    lvwSelectProfiles->installEventFilter(this);
    connect(lvwSelectProfiles, &QTreeWidget::itemDoubleClicked, this,
            [this] { btnLoadMusicProfileClick(); });
    connect(lvwSelectProfiles, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) {
                if (!fShowingMusic && item) {
                    fMusicProfiles->Select(lvwSelectProfiles->indexOfTopLevelItem(item));
                }
            });
    connect(edtMusicProfileName, &QLineEdit::textChanged, this,
            [this](const QString &name) { btnSaveMusicProfile->setEnabled(!name.isEmpty()); });
    connect(btnLoadMusicProfile, &QPushButton::clicked, this,
            [this] { btnLoadMusicProfileClick(); });
    connect(btnDefaultMusicProfile, &QPushButton::clicked, this,
            [this] { btnDefaultMusicProfileClick(); });
    connect(btnSaveMusicProfile, &QPushButton::clicked, this,
            [this] { btnSaveMusicProfileClick(); });
    connect(btnUpdateMusicProfile, &QPushButton::clicked, this,
            [this] { btnUpdateMusicProfileClick(); });
    connect(btnRemoveMusicProfile, &QPushButton::clicked, this,
            [this] { btnRemoveMusicProfileClick(); });
    connect(btnRestoreMusicProfile, &QPushButton::clicked, this,
            [this] { btnRestoreMusicProfileClick(); });

    BuildPage(pagMusicXML->widget(1), kFormatRows);
    BuildPage(pagMusicXML->widget(2), kTranscriptionRows);
    BuildPage(pagMusicXML->widget(3), kInstrumentRows);
    BuildPage(pagMusicXML->widget(4), kTextDirectionRows);
    BuildPage(pagMusicXML->widget(5), kOrderRows);
    BuildPage(pagMusicXML->widget(6), kNavigationRows);

    // Lists whose items carry the stored value rather than their position.
    auto *sbs = MusicControl<QComboBox>(QStringLiteral("cboSBSStyle"));
    for (int value : {0, 1}) {
        sbs->addItem(QString(), value);
    }
    auto *mode = MusicControl<QComboBox>(QStringLiteral("cboTranscriptionMode"));
    for (int value : {5, 0, 1, 2, 3}) {
        mode->addItem(QString(), value);
    }
    MusicControl<QComboBox>(QStringLiteral("cboVocalStyle"))
        ->addItems({QString(), QStringLiteral("MBC")});

    // Enabling rules follow their source lists.
    for (const char *source :
         {"cboFormatType", "cboTranscriptionMode", "cboMeasureNumbering", "cboNumberOfMeasures",
          "cboShowPageNumber", "cboDepthStem", "cboInAccordMode"}) {
        connect(MusicControl<QComboBox>(QLatin1String(source)), &QComboBox::currentIndexChanged,
                this, [this] { ApplyMusicEnabling(); });
    }
    connect(MusicControl<QComboBox>(QStringLiteral("cboAlignObjects")),
            &QComboBox::currentIndexChanged, this, [this] { cboAlignObjectsClick(); });
    connect(MusicControl<QComboBox>(QStringLiteral("cboAlign")), &QComboBox::currentIndexChanged,
            this, [this] { cboAlignClick(); });
    for (const char *spin : {"spnFirstLine", "spnRemLines"}) {
        connect(MusicControl<QSpinBox>(QLatin1String(spin)), &QSpinBox::valueChanged, this,
                [this] { cboAlignClick(); });
    }

    // Order lists.
    const struct
    {
        const char *List, *Up, *Down;
    } orders[]
        = {{"lstSignOrder", "btnUp", "btnDown"}, {"lstLineOrder", "btnLineUp", "btnLineDown"}};
    for (const auto &order : orders) {
        auto *list = MusicControl<QListWidget>(QLatin1String(order.List));
        auto *up = MusicControl<QPushButton>(QLatin1String(order.Up));
        auto *down = MusicControl<QPushButton>(QLatin1String(order.Down));
        up->setAutoDefault(false);
        down->setAutoDefault(false);
        connect(list, &QListWidget::currentRowChanged, this, [list, up, down](int row) {
            up->setEnabled(row > 0);
            down->setEnabled(row >= 0 && row < list->count() - 1);
        });
        connect(up, &QPushButton::clicked, this, [this, list] { MoveOrderItem(list, -1); });
        connect(down, &QPushButton::clicked, this, [this, list] { MoveOrderItem(list, 1); });
    }

    // File choices of the text direction page.
    const struct
    {
        const char *Button, *Edit, *FilterKey, *Filter;
    } files[] = {{"btnLoadWordDic", "edtWordDic", "tvam_options_WordDicFilter",
                  "Word dictionary files (*.xml)"},
                 {"btnLoadInstrument", "edtInstrument", "tvam_options_InstrumentFilter",
                  "Instrument files (*.xml)"}};
    for (const auto &file : files) {
        auto *edit = MusicControl<QLineEdit>(QLatin1String(file.Edit));
        const QString filter = GetLocalizedText(file.FilterKey, file.Filter);
        MusicControl<QPushButton>(QLatin1String(file.Button))->setAutoDefault(false);
        connect(MusicControl<QPushButton>(QLatin1String(file.Button)), &QPushButton::clicked, this,
                [this, edit, filter] {
                    const QString path
                        = fContext.PickFile ? fContext.PickFile(this, filter) : QString();
                    if (!path.isEmpty()) {
                        edit->setText(path);
                    }
                });
    }
}

QString TfrmOptions::WorkingProfilePath() const
{
    return ResolvePath(dlgConfig->MusicOptions().Profile, fContext.ProgramFolder);
}

void TfrmOptions::ReportMusicError(const QString &text)
{
    if (fContext.ShowError) {
        fContext.ShowError(text);
    }
}

void TfrmOptions::FillMusicPages()
{
    auto *languages = MusicControl<QComboBox>(QStringLiteral("cboTextLang"));
    languages->clear();
    languages->addItems(ListMusicTextLanguages(fContext.ProgramFolder));
    BuildProfileList();

    // The text layout cells fit inside a line of the page.
    const int cells = dlgConfig->BrailleOptions().CPL;
    for (const char *spin : {"spnFirstLine", "spnRemLines"}) {
        MusicControl<QSpinBox>(QLatin1String(spin))->setRange(1, std::max(1, cells - 6));
    }

    // The pages count as filled only with a profile's values in them: a profile that cannot
    // be read leaves them out of OK, so the file is not overwritten with what the pages hold.
    if (!LoadProfileFrom(WorkingProfilePath())) {
        ReportMusicError(
            FillText(GetLocalizedText("tvam_msg_MusicProfileUnreadable",
                                      "The music profile could not be read, so the music "
                                      "options are not saved: %s"),
                     {fMusicProfile->Error()}));
        return;
    }
    MusicControl<QListWidget>(QStringLiteral("chkListSymbols"))->setCurrentRow(0);
}

bool TfrmOptions::LoadProfileFrom(const QString &fileName)
{
    if (!fMusicProfile->LoadFrom(ResolvePath(fileName, fContext.ProgramFolder))) {
        return false;
    }
    ShowMusicProfile();
    fMusicFilled = true;
    return true;
}

void TfrmOptions::ShowMusicProfile()
{
    ShowProfileValues();
    cboAlignObjectsClick();
    ApplyMusicEnabling();
}

void TfrmOptions::ShowProfileValues()
{
    const QScopedValueRollback showing(fShowingMusic, true);
    const TMusicProfile &profile = *fMusicProfile;
    for (const TMusicProfileKey &key : MusicProfileKeys()) {
        QWidget *control = MusicControl<QWidget>(key.Control);
        if (auto *list = qobject_cast<QListWidget *>(control); list && key.Item >= 0) {
            if (QListWidgetItem *item = list->item(key.Item)) {
                item->setCheckState(profile.Boolean(key.Key) ? Qt::Checked : Qt::Unchecked);
            }
        } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
            check->setChecked(profile.Boolean(key.Key));
        } else if (auto *spin = qobject_cast<QSpinBox *>(control)) {
            spin->setValue(profile.Integer(key.Key));
        } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            edit->setText(profile.Text(key.Key));
        } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
            const int value = profile.Integer(key.Key);
            if (key.Control == QLatin1String("cboSBSStyle")
                || key.Control == QLatin1String("cboTranscriptionMode")) {
                combo->setCurrentIndex(combo->findData(value));
            } else if (key.Control == QLatin1String("cboNumberOfMeasures")) {
                combo->setCurrentIndex(value != 0 ? 1 : 0);
                MusicControl<QSpinBox>(QStringLiteral("spnMeasures"))->setValue(value);
            } else if (key.Control == QLatin1String("cboTextLang")) {
                const QString file = profile.Text(key.Key);
                for (int index = 0; index < combo->count(); ++index) {
                    if (combo->itemText(index).startsWith(file)) {
                        combo->setCurrentIndex(index);
                        break;
                    }
                }
            } else if (key.Control != QLatin1String("cboAlignObjects")) {
                combo->setCurrentIndex(value >= 0 && value < combo->count() ? value : -1);
            }
        }
    }
    for (const char *name : {"chkListBreakToNew", "chkListSymbols", "chkListDoubling"}) {
        MusicControl<QListWidget>(QLatin1String(name))->setCurrentRow(0);
    }
    auto *signs = MusicControl<QListWidget>(QStringLiteral("lstSignOrder"));
    signs->clear();
    signs->addItems(CommaTextToList(profile.Text(QStringLiteral("SignOrder/Order"))));
    signs->setCurrentRow(0);
    // A digit that names no line kind has no line to show; it drops out of the order.
    auto *lines = MusicControl<QListWidget>(QStringLiteral("lstLineOrder"));
    lines->clear();
    for (int kind : OrderTextToKinds(profile.Text(QStringLiteral("LineOrder/Order")))) {
        if (kind < kLineKindCount) {
            auto *item = new QListWidgetItem(LineKindText(kind), lines);
            item->setData(Qt::UserRole, kind);
        }
    }
    lines->setCurrentRow(0);
    auto *kinds = MusicControl<QComboBox>(QStringLiteral("cboAlignObjects"));
    if (kinds->currentIndex() < 0) {
        kinds->setCurrentIndex(0);
    }
}

void TfrmOptions::ReadMusicControls()
{
    TMusicProfile &profile = *fMusicProfile;
    for (const TMusicProfileKey &key : MusicProfileKeys()) {
        QWidget *control = MusicControl<QWidget>(key.Control);
        if (auto *list = qobject_cast<QListWidget *>(control); list && key.Item >= 0) {
            if (QListWidgetItem *item = list->item(key.Item)) {
                profile.SetBoolean(key.Key, item->checkState() == Qt::Checked);
            }
        } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
            profile.SetBoolean(key.Key, check->isChecked());
        } else if (auto *spin = qobject_cast<QSpinBox *>(control)) {
            profile.SetInteger(key.Key, spin->value());
        } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            profile.SetText(key.Key, edit->text());
        } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
            // A list without a choice keeps the value it was given by the profile.
            const int index = combo->currentIndex();
            if (key.Control == QLatin1String("cboTextLang")) {
                profile.SetText(key.Key, combo->currentText().section(QLatin1Char(':'), 0, 0));
            } else if (key.Control == QLatin1String("cboAlignObjects") || index < 0) {
                continue;
            } else if (key.Control == QLatin1String("cboSBSStyle")
                       || key.Control == QLatin1String("cboTranscriptionMode")) {
                profile.SetInteger(key.Key, combo->currentData().toInt());
            } else if (key.Control == QLatin1String("cboNumberOfMeasures")) {
                profile.SetInteger(
                    key.Key, index == 1
                                 ? MusicControl<QSpinBox>(QStringLiteral("spnMeasures"))->value()
                                 : 0);
            } else {
                profile.SetInteger(key.Key, index);
            }
        }
    }
    QStringList signs;
    auto *signList = MusicControl<QListWidget>(QStringLiteral("lstSignOrder"));
    for (int row = 0; row < signList->count(); ++row) {
        signs.append(signList->item(row)->text());
    }
    profile.SetText(QStringLiteral("SignOrder/Order"), ListToCommaText(signs));
    QList<int> kinds;
    auto *lineList = MusicControl<QListWidget>(QStringLiteral("lstLineOrder"));
    for (int row = 0; row < lineList->count(); ++row) {
        kinds.append(lineList->item(row)->data(Qt::UserRole).toInt());
    }
    profile.SetText(QStringLiteral("LineOrder/Order"), KindsToOrderText(kinds));
}

bool TfrmOptions::SaveProfileTo(const QString &fileName)
{
    if (!fMusicFilled) {
        return false; // the pages hold no profile's values
    }
    ReadMusicControls();
    // Keys the pages do not know come from the working profile, or from the shipped one
    // while the user has none yet.
    const QString working = WorkingProfilePath();
    const QString base = QFileInfo::exists(working)
                             ? working
                             : QDir(fContext.ProgramFolder).filePath(kShippedProfile);
    if (!fMusicProfile->SaveTo(ResolvePath(fileName, fContext.ProgramFolder), base)) {
        ReportMusicError(fMusicProfile->Error());
        return false;
    }
    return true;
}

void TfrmOptions::UpdateFormatControls()
{
    const int type = MusicControl<QComboBox>(QStringLiteral("cboFormatType"))->currentIndex();
    auto *measures = MusicControl<QComboBox>(QStringLiteral("cboNumberOfMeasures"));
    measures->setEnabled(type == 1 || type == 2);
    MusicControl<QWidget>(QStringLiteral("cboFirstMeasureAlignment"))->setEnabled(type == 0);
    MusicControl<QWidget>(QStringLiteral("spnRunoverLine"))->setEnabled(type == 0 || type == 1);
    MusicControl<QWidget>(QStringLiteral("cboSBSStyle"))->setEnabled(type == 2);
    MusicControl<QWidget>(QStringLiteral("spnMeasures"))
        ->setEnabled(measures->isEnabled() && measures->currentIndex() == 1);
}

void TfrmOptions::ApplyMusicEnabling()
{
    UpdateFormatControls();
    auto position = [this](const char *name) {
        return MusicControl<QComboBox>(QLatin1String(name))->currentIndex();
    };
    auto enable = [this](std::initializer_list<const char *> names, bool on) {
        for (const char *name : names) {
            MusicControl<QWidget>(QLatin1String(name))->setEnabled(on);
        }
    };
    enable({"chkShowInstruments"}, position("cboTranscriptionMode") != 1);
    enable({"cboMeasureNumberPos", "edtOpenIndicator", "edtCloseIndicator"},
           position("cboMeasureNumbering") > 0);
    enable({"edtPageIndicator"}, position("cboShowPageNumber") > 0);
    enable(
        {"chkApplyStemChord", "chkApplyStemDirection", "chkApplyStemFigured", "chkApplyStemPedals"},
        position("cboDepthStem") > 0);
    enable({"chkApplyPartial", "chkApplyPartialTuplet"}, position("cboInAccordMode") > 0);
    enable({"spnFirstLine", "spnRemLines"}, position("cboAlign") == kCustomAlignment);
}

void TfrmOptions::cboAlignObjectsClick()
{
    const int kind = MusicControl<QComboBox>(QStringLiteral("cboAlignObjects"))->currentIndex();
    if (kind < 0 || fShowingMusic) {
        return;
    }
    const TObjectAlign align = fMusicProfile->Align(kind);
    {
        const QScopedValueRollback showing(fShowingMusic, true);
        MusicControl<QSpinBox>(QStringLiteral("spnFirstLine"))->setValue(align.FirstLine);
        MusicControl<QSpinBox>(QStringLiteral("spnRemLines"))->setValue(align.RemLines);
        MusicControl<QComboBox>(QStringLiteral("cboAlign"))
            ->setCurrentIndex(
                align.Alignment >= 0 && align.Alignment <= kCustomAlignment ? align.Alignment : -1);
    }
    cboAlignClick();
}

void TfrmOptions::cboAlignClick()
{
    if (fShowingMusic) {
        return;
    }
    const int kind = MusicControl<QComboBox>(QStringLiteral("cboAlignObjects"))->currentIndex();
    const int alignment = MusicControl<QComboBox>(QStringLiteral("cboAlign"))->currentIndex();
    auto *first = MusicControl<QSpinBox>(QStringLiteral("spnFirstLine"));
    auto *rest = MusicControl<QSpinBox>(QStringLiteral("spnRemLines"));
    if (kind >= 0 && alignment >= 0) {
        fMusicProfile->SetAlign(kind, {alignment, first->value(), rest->value()});
    }
    first->setEnabled(alignment == kCustomAlignment);
    rest->setEnabled(alignment == kCustomAlignment);
}

void TfrmOptions::MoveOrderItem(QListWidget *list, int step)
{
    const int row = list->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= list->count()) {
        return;
    }
    list->insertItem(target, list->takeItem(row));
    list->setCurrentRow(target);
}

void TfrmOptions::StoreMusicPages()
{
    TMusicOptions &music = dlgConfig->MusicOptions();
    music.EachPartOnNewPage = MusicControl<QCheckBox>(QStringLiteral("chkEachPart"))->isChecked();
    music.EachScoreOnNewPage = MusicControl<QCheckBox>(QStringLiteral("chkEachScore"))->isChecked();
    music.ParallelOnNewPage
        = MusicControl<QCheckBox>(QStringLiteral("chkParallelOnNewPage"))->isChecked();
    TMusicNavMode &nav = music.NavMode;
    nav.TextLanguage = MusicControl<QComboBox>(QStringLiteral("cboTextLang"))
                           ->currentText()
                           .section(QLatin1Char(':'), 0, 0);
    nav.ReportOctave = MusicControl<QComboBox>(QStringLiteral("cboReportOctave"))->currentIndex();
    nav.ReportChord = MusicControl<QComboBox>(QStringLiteral("cboReportChord"))->currentIndex();
    nav.ReportNotes = MusicControl<QComboBox>(QStringLiteral("cboReportNotes"))->currentIndex();
    nav.ReportAccidentals
        = MusicControl<QComboBox>(QStringLiteral("cboReportAccidentals"))->currentIndex();
    nav.ReportBeatPos = MusicControl<QCheckBox>(QStringLiteral("chkReportBeatPos"))->isChecked();
}

// Profiles page

void TfrmOptions::BuildProfileList()
{
    if (!fMusicProfiles->Build()) {
        ReportMusicError(fMusicProfiles->Error());
    }
    ShowProfileRows();
}

void TfrmOptions::ShowProfileRows()
{
    const QScopedValueRollback showing(fShowingMusic, true);
    lvwSelectProfiles->clear();
    for (const TMusicProfileList::TRow &row : fMusicProfiles->Rows()) {
        new QTreeWidgetItem(lvwSelectProfiles, {row.Name, row.Description});
    }
    if (QTreeWidgetItem *selected = lvwSelectProfiles->topLevelItem(fMusicProfiles->Selected())) {
        lvwSelectProfiles->setCurrentItem(selected);
    }
    const bool rows = !fMusicProfiles->Rows().isEmpty();
    btnLoadMusicProfile->setEnabled(rows);
    btnRemoveMusicProfile->setEnabled(rows);
}

void TfrmOptions::btnLoadMusicProfileClick()
{
    const QString name = fMusicProfiles->SelectedName();
    if (name.isEmpty()) {
        return;
    }
    if (!LoadProfileFrom(fMusicProfiles->ProfilePath(name))) {
        ReportMusicError(fMusicProfile->Error());
        return;
    }
    ScreenReader().SpeakText(
        FillText(GetLocalizedText("tvam_msg_LoadMusicProfile", "Profile %s loaded"), {name}));
}

void TfrmOptions::btnDefaultMusicProfileClick()
{
    if (!LoadProfileFrom(QDir(fContext.ProgramFolder).filePath(kShippedProfile))) {
        ReportMusicError(fMusicProfile->Error());
        return;
    }
    ScreenReader().SpeakText(
        GetLocalizedText("tvam_msg_UseDefMusicProfile", "Default profile loaded"));
}

void TfrmOptions::btnSaveMusicProfileClick()
{
    const QString name = edtMusicProfileName->text();
    if (!MusicProfileNameAccepted(name)) {
        ReportMusicError(FillText(GetLocalizedText("tvam_msg_BadMusicProfileName",
                                                   "A profile name cannot hold \"/\" or \"\\\" or "
                                                   "begin with \".\": %s"),
                                  {name}));
        edtMusicProfileName->setFocus();
        return;
    }
    // A listed name in other letter case means that profile's file, not a second one.
    const int listed = fMusicProfiles->IndexOf(name);
    const QString fileName = listed >= 0 ? fMusicProfiles->Rows().at(listed).Name : name;
    QDir().mkpath(QFileInfo(fMusicProfiles->ProfilePath(fileName)).absolutePath());
    if (!SaveProfileTo(fMusicProfiles->ProfilePath(fileName))) {
        return;
    }
    fMusicProfiles->AddSaved(fileName, edtDescription->text());
    ShowProfileRows();
    lvwSelectProfiles->setFocus();
    edtMusicProfileName->clear();
    btnLoadMusicProfileClick();
    ScreenReader().SpeakText(
        FillText(GetLocalizedText("tvam_msg_SaveMusicProfile", "Profile %s saved"), {name}));
}

void TfrmOptions::btnUpdateMusicProfileClick()
{
    const QString name = fMusicProfiles->SelectedName();
    if (name.isEmpty() || !SaveProfileTo(fMusicProfiles->ProfilePath(name))) {
        return;
    }
    fMusicProfiles->SetSelectedDescription(edtDescription->text());
    if (QTreeWidgetItem *item = lvwSelectProfiles->topLevelItem(fMusicProfiles->Selected())) {
        item->setText(1, edtDescription->text());
    }
    ScreenReader().SpeakText(
        FillText(GetLocalizedText("tvam_msg_UpdateMusicProfile", "Profile %s updated"), {name}));
}

void TfrmOptions::btnRemoveMusicProfileClick()
{
    const QString name = fMusicProfiles->SelectedName();
    if (name.isEmpty() || !fMusicProfiles->RemoveSelected()) {
        return;
    }
    ShowProfileRows();
    ScreenReader().SpeakText(
        FillText(GetLocalizedText("tvam_msg_RemoveMusicProfile", "Profile %s removed"), {name}));
}

void TfrmOptions::btnRestoreMusicProfileClick()
{
    QStringList ticked;
    if (!fContext.AskRestore || !fContext.AskRestore(this, fContext.DataFolder, ticked)) {
        return;
    }
    fMusicProfiles->Restore(ticked, [this](const QString &target) {
        return fContext.Confirm
               && fContext.Confirm(
                   FillText(GetLocalizedText("tvam_msg_FileExists",
                                             "The file %s exists already. Replace it?"),
                            {target}));
    });
    BuildProfileList();
}

bool TfrmOptions::ProfileListKey(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        return false;
    }
    btnLoadMusicProfileClick();
    return true;
}
