#include "dialogs/mathmusic/DlgMusicNav.h"

#include "dialogs/controls/MakeControl.h"
#include "dialogs/mathmusic/MusicNavLibrary.h"
#include "platform/os/TextFill.h"
#include "settings/AppConfig.h"
#include "settings/JNSpeaker.h"
#include "settings/RVALocalize.h"
#include "translation/MusicBraille.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel *Caption(QWidget *parent, const char *name, const QString &text, QWidget *control)
{
    auto *label = MakeControl<QLabel>(parent, name);
    label->setText(text);
    label->setBuddy(control);
    control->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    return label;
}

// The file name of a stored path, whose folders may be separated by either slash.
QString FileNameOf(const QString &path)
{
    const qsizetype cut
        = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

const int kCommandReportTempo = 23;
const int kCommandGoTo = 14; // + the go-to kind: measure, line, page, parallel

} // namespace

TfrmMusicNav::TfrmMusicNav(IMusicNavLibrary &library, QWidget *parent)
    : QDialog(parent)
    , fLibrary(library)
{
    FormCreate();
}

void TfrmMusicNav::FormCreate()
{
    setObjectName(QStringLiteral("frmMusicNav"));
    setWindowTitle(GetLocalizedText("tvam_musicnavdlg_MusicNav", "Music navigation"));
    auto *layout = new QVBoxLayout(this);

    txtBraille = MakeControl<QPlainTextEdit>(this, "txtBraille");
    txtBraille->setReadOnly(true);
    txtBraille->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    QFont brailleFont(QStringLiteral("FreeMono"));
    brailleFont.setPixelSize(16);
    txtBraille->setFont(brailleFont);
    txtText = MakeControl<QPlainTextEdit>(this, "txtText");
    txtText->setReadOnly(true);
    txtText->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    layout->addWidget(Caption(
        this, "lblBraille", GetLocalizedText("tvam_musicnavdlg_Braille", "&Braille:"), txtBraille));
    layout->addWidget(txtBraille);
    layout->addWidget(
        Caption(this, "lblText", GetLocalizedText("tvam_musicnavdlg_Text", "&Text:"), txtText));
    layout->addWidget(txtText);

    auto *go = new QHBoxLayout;
    cboGoto = MakeControl<QComboBox>(this, "cboGoto");
    cboGoto->addItems({GetLocalizedText("tvam_musicnavdlg_GoMeasure", "Measure"),
                       GetLocalizedText("tvam_musicnavdlg_GoLine", "Line"),
                       GetLocalizedText("tvam_musicnavdlg_GoPage", "Page"),
                       GetLocalizedText("tvam_musicnavdlg_GoParallel", "Parallel")});
    cboGoto->setCurrentIndex(0);
    edtNumber = MakeControl<QLineEdit>(this, "edtNumber");
    edtNumber->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    edtNumber->setText(QStringLiteral("1"));
    btnGo = MakeControl<QPushButton>(this, "btnGo");
    btnGo->setText(GetLocalizedText("tvam_musicnavdlg_Go", "&Go"));
    btnGo->setDefault(true);
    go->addWidget(
        Caption(this, "lblGoto", GetLocalizedText("tvam_musicnavdlg_Goto", "Go t&o:"), cboGoto));
    go->addWidget(cboGoto);
    go->addWidget(Caption(this, "lblNumber",
                          GetLocalizedText("tvam_musicnavdlg_Number", "&Number:"), edtNumber));
    go->addWidget(edtNumber);
    go->addWidget(btnGo);
    layout->addLayout(go);

    auto *play = new QGridLayout;
    chkSpeakText = MakeControl<QCheckBox>(this, "chkSpeakText");
    chkSpeakText->setText(GetLocalizedText("tvam_musicnavdlg_SpeakText", "&Speak text"));
    chkSpeakText->setChecked(true);
    chkPlaySound = MakeControl<QCheckBox>(this, "chkPlaySound");
    chkPlaySound->setText(GetLocalizedText("tvam_musicnavdlg_PlaySound", "&Play sound"));
    chkPlaySound->setChecked(true);
    cboPlayRange = MakeControl<QComboBox>(this, "cboPlayRange");
    cboPlayRange->addItems({GetLocalizedText("tvam_musicnavdlg_CurrentStaff", "Current staff"),
                            GetLocalizedText("tvam_musicnavdlg_CurrentPart", "Current part"),
                            GetLocalizedText("tvam_musicnavdlg_AllPart", "All parts")});
    chkMetronome = MakeControl<QCheckBox>(this, "chkMetronome");
    chkMetronome->setText(GetLocalizedText("tvam_musicnavdlg_Metronome", "&Metronome"));
    chkDefTempo = MakeControl<QCheckBox>(this, "chkDefTempo");
    chkDefTempo->setText(GetLocalizedText("tvam_musicnavdlg_DefTempo", "&Default tempo"));
    spnTempo = MakeControl<QSpinBox>(this, "spnTempo");
    spnTempo->setRange(10, 300);
    spnTempo->setValue(120);
    spnVolume = MakeControl<QSpinBox>(this, "spnVolume");
    spnVolume->setRange(0, 20);
    spnVolume->setValue(10);
    play->addWidget(chkSpeakText, 0, 0);
    play->addWidget(chkPlaySound, 0, 1);
    play->addWidget(Caption(this, "lblPlayRange",
                            GetLocalizedText("tvam_musicnavdlg_PlayRange", "Play &range:"),
                            cboPlayRange),
                    1, 0);
    play->addWidget(cboPlayRange, 1, 1);
    play->addWidget(chkMetronome, 2, 0);
    play->addWidget(chkDefTempo, 2, 1);
    play->addWidget(
        Caption(this, "lblTempo", GetLocalizedText("tvam_musicnavdlg_Tempo", "T&empo:"), spnTempo),
        3, 0);
    play->addWidget(spnTempo, 3, 1);
    play->addWidget(Caption(this, "lblVolume",
                            GetLocalizedText("tvam_musicnavdlg_Volume", "&Volume:"), spnVolume),
                    4, 0);
    play->addWidget(spnVolume, 4, 1);
    layout->addLayout(play);

    btnOK = MakeControl<QPushButton>(this, "btnOK");
    btnOK->setText(GetLocalizedText(QStringLiteral("rvam_btn_OK"), QStringLiteral("OK")));
    btnOK->setAutoDefault(false);
    layout->addWidget(btnOK, 0, Qt::AlignRight);

    connect(btnGo, &QPushButton::clicked, this, [this] { btnGoClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { accept(); });
    connect(cboPlayRange, &QComboBox::activated, this, [this](int index) {
        msPlayRange = index;
        SendOption(QStringLiteral("nav_play_range=%1").arg(index));
    });
    connect(chkMetronome, &QCheckBox::clicked, this, [this](bool on) {
        msMetronome = on;
        SendOption(QStringLiteral("nav_play_metronome=%1").arg(on ? 1 : 0));
    });
    connect(chkDefTempo, &QCheckBox::toggled, this, [this](bool on) {
        spnTempo->setEnabled(!on);
        msTempo = on ? 0 : spnTempo->value();
        SendOption(QStringLiteral("nav_midi_synth_tempo=%1").arg(msTempo));
    });
    connect(spnTempo, &QSpinBox::valueChanged, this, [this](int value) {
        msTempo = value;
        SendOption(QStringLiteral("nav_midi_synth_tempo=%1").arg(value));
    });
    connect(spnVolume, &QSpinBox::valueChanged, this, [this](int value) {
        msVolume = value;
        SendOption(QStringLiteral("nav_midi_synth_volume=") + VolumeText(value));
    });
    txtBraille->installEventFilter(this);
    txtText->installEventFilter(this);

    if (!AppConfig) {
        return;
    }
    TMusicNavMode &nav = AppConfig->MusicOptions().NavMode;
    if (nav.PlayRange == -1) {
        nav.PlayRange = 0;
    }
    cboPlayRange->setCurrentIndex(qBound(0, nav.PlayRange, 2));
    msPlayRange = cboPlayRange->currentIndex();
    // As a user's change would: the handlers keep the library and the tempo box in step.
    chkPlaySound->setChecked(nav.PlaySound);
    chkSpeakText->setChecked(nav.SpeakText);
    chkMetronome->setChecked(nav.Metronome);
    msMetronome = nav.Metronome;
    chkDefTempo->setChecked(nav.Tempo == 0);
    spnTempo->setEnabled(nav.Tempo != 0);
    if (nav.Tempo > 0) {
        spnTempo->setValue(nav.Tempo);
    }
    spnVolume->setValue(qBound(0, nav.Volume, 20));
    msVolume = spnVolume->value();
}

void TfrmMusicNav::SetMusicItem(const TTVBMusicItemInfo &item)
{
    fMusicItem = item;
    fHasItem = true;
}

QString TfrmMusicNav::VolumeText(int tenths)
{
    // QString::number writes the C locale's point whatever the user's locale.
    return QString::number(tenths / 10.0, 'f', 1);
}

QString TfrmMusicNav::NavOptions(const TMusicNavMode &nav)
{
    return QStringLiteral("opt_nav_language_file=.\\Yaml\\%1;fluidsynth_sf_file=.\\%2;"
                          "nav_report_octave=%3;nav_report_chord=%4;nav_report_group_note=%5;"
                          "nav_report_accidental=%6;nav_report_beat_position=%7;"
                          "nav_play_range=%8;nav_play_metronome=%9;")
               .arg(nav.TextLanguage, nav.SoundFonts)
               .arg(nav.ReportOctave)
               .arg(nav.ReportChord)
               .arg(nav.ReportNotes)
               .arg(nav.ReportAccidentals)
               .arg(nav.ReportBeatPos ? 1 : 0)
               .arg(nav.PlayRange)
               .arg(nav.Metronome ? 1 : 0)
           + QStringLiteral("nav_midi_synth_tempo=%1;nav_midi_synth_volume=%2")
                 .arg(nav.Tempo)
                 .arg(VolumeText(nav.Volume));
}

void TfrmMusicNav::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Where no window manager activates the window, the set-up still runs once shown.
    QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TfrmMusicNav::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FormActivate();
    }
}

void TfrmMusicNav::FormActivate()
{
    // Once: coming back from another window keeps the position, and a translation that lets
    // events run cannot start a second set-up inside itself.
    if (fSetUpTried) {
        return;
    }
    fSetUpTried = true;
    TMusicBraille *music = MusicBraille();
    if (!music || !fHasItem || !AppConfig) {
        return;
    }
    const TBrailleOptions &braille = AppConfig->BrailleOptions();
    TMusicOptions &options = AppConfig->MusicOptions();
    QString table = fMusicItem.LouisTable.FileName;
    if (table.isEmpty()) {
        table = braille.DefaultCode;
    }
    music->LoadOptions(options.Profile);
    music->SetOptions(QStringLiteral("opt_full_score_mode=4;table_dir=Tables;"
                                     "braille_table_for_literature_text=%1;"
                                     "opt_braille_line_width=%2;opt_hyphen_folder=HyphenDic")
                          .arg(FileNameOf(table))
                          .arg(braille.CPL));
    if (music->TextTranslate(fMusicItem.ItemText.toUtf8(), false, QStringLiteral("all"))
        != QLatin1String("Ok")) {
        return;
    }
    TMusicNavMode &nav = options.NavMode;
    if (nav.TextLanguage.isEmpty()) {
        nav.TextLanguage = QStringLiteral("nav.en.yaml");
    }
    if (fLibrary.nav_set_options(NavOptions(nav).toUtf8().constData()) != 0) {
        return;
    }
    fSetUp = true;
    ShowPosition();
}

QString TfrmMusicNav::LibraryText(int (IMusicNavLibrary::*call)(char *, int))
{
    QByteArray buffer(TextBufferSize, '\0');
    const int length = (fLibrary.*call)(buffer.data(), TextBufferSize);
    buffer.truncate(qBound(0, length, TextBufferSize));
    const qsizetype zero = buffer.indexOf('\0');
    if (zero >= 0) {
        buffer.truncate(zero);
    }
    return QString::fromUtf8(buffer);
}

void TfrmMusicNav::ShowPosition()
{
    txtBraille->setPlainText(LibraryText(&IMusicNavLibrary::nav_get_braille));
    txtText->setPlainText(chkSpeakText->isChecked() ? LibraryText(&IMusicNavLibrary::nav_get_text)
                                                    : QString());
}

void TfrmMusicNav::ResultStep(int result, bool focusBraille)
{
    if (result == 0) {
        ShowPosition();
        if (focusBraille) {
            txtBraille->setFocus();
        }
        if (chkPlaySound->isChecked()) {
            fLibrary.nav_populate_midi();
            fLibrary.nav_start_play_midi();
        }
        if (chkSpeakText->isChecked()) {
            ScreenReader().SpeakText(txtText->toPlainText());
        }
    } else if (result == 1 || result == -1) {
        ScreenReader().SpeakText(LibraryText(&IMusicNavLibrary::nav_get_message));
    }
}

void TfrmMusicNav::PlayOrPause(bool restart)
{
    if (restart) {
        fLibrary.nav_stop_play_midi();
        fLibrary.nav_populate_midi();
    }
    switch (fLibrary.nav_get_play_midi_status()) {
    case 0:
        fLibrary.nav_start_play_midi();
        break;
    case 1:
        fLibrary.nav_pause_play_midi();
        break;
    case 2:
        fLibrary.nav_resume_play_midi();
        break;
    default:
        break;
    }
}

void TfrmMusicNav::SendOption(const QString &option)
{
    fLibrary.nav_set_options(option.toUtf8().constData());
}

void TfrmMusicNav::btnGoClick()
{
    bool ok = false;
    int number = edtNumber->text().toInt(&ok);
    if (!ok) {
        number = 1;
    }
    const int kind = qMax(cboGoto->currentIndex(), 0);
    ResultStep(fLibrary.nav_send_cmd(kCommandGoTo + kind, number), true);
}

bool TfrmMusicNav::txtTextKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    modifiers &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    enum {
        None,
        Ctrl,
        Alt,
        Other
    } column
        = modifiers == Qt::NoModifier        ? None
          : modifiers == Qt::ControlModifier ? Ctrl
          : modifiers == Qt::AltModifier     ? Alt
                                             : Other;
    // Commands by key for the columns none, Ctrl and Alt; 0 sends nothing.
    struct Row
    {
        int Key;
        int Commands[3];
    };
    static constexpr Row rows[] = {
        {Qt::Key_Right, {1, 6, 0}},  {Qt::Key_Left, {2, 7, 0}},  {Qt::Key_Up, {3, 20, 22}},
        {Qt::Key_Down, {4, 19, 21}}, {Qt::Key_Home, {8, 12, 0}}, {Qt::Key_End, {9, 13, 0}},
    };
    switch (key) {
    case Qt::Key_Escape:
        done(Rejected);
        return true;
    case Qt::Key_Space:
        if (column == Ctrl) {
            fLibrary.nav_send_cmd(kCommandReportTempo, 0);
        } else {
            PlayOrPause(modifiers == Qt::ShiftModifier);
        }
        return true;
    case Qt::Key_Shift:
        ScreenReader().SpeakText(txtText->toPlainText());
        return true;
    case Qt::Key_PageDown:
        ResultStep(fLibrary.nav_send_cmd(10, 0));
        return true;
    case Qt::Key_PageUp:
        ResultStep(fLibrary.nav_send_cmd(11, 0));
        return true;
    case Qt::Key_G:
        if (column == Ctrl) {
            cboGoto->setFocus();
        }
        return true;
    default:
        break;
    }
    for (const Row &row : rows) {
        if (row.Key == key) {
            if (column != Other && row.Commands[column] != 0) {
                ResultStep(fLibrary.nav_send_cmd(row.Commands[column], 0));
            }
            return true;
        }
    }
    return false;
}

bool TfrmMusicNav::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == txtBraille || watched == txtText) && event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        return txtTextKeyDown(keyEvent->key(), keyEvent->modifiers());
    }
    // The keys of the table never reach the text boxes' own shortcuts either.
    if ((watched == txtBraille || watched == txtText)
        && event->type() == QEvent::ShortcutOverride) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (keyEvent->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmMusicNav::reject()
{
    // Escape outside the two text boxes presses OK.
    accept();
}

void TfrmMusicNav::done(int result)
{
    fLibrary.nav_free();
    fLibrary.tv_mxl_free();
    if (result == Accepted && AppConfig) {
        TMusicNavMode &nav = AppConfig->MusicOptions().NavMode;
        nav.PlayRange = cboPlayRange->currentIndex();
        nav.PlaySound = chkPlaySound->isChecked();
        nav.SpeakText = chkSpeakText->isChecked();
        nav.Metronome = chkMetronome->isChecked();
        nav.Volume = spnVolume->value();
        nav.Tempo = chkDefTempo->isChecked() ? 0 : spnTempo->value();
        AppConfig->SaveSettings();
    }
    QDialog::done(result);
}
