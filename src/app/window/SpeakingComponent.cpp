#include "app/window/SpeakingComponent.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>
#include <algorithm>

namespace {

bool IsWordDelimiter(QChar ch)
{
    static constexpr char16_t delimiters[] = u"\0\t\n\r !\"#$%&'()*,.:;<>?[]^{|}";
    return std::find(std::begin(delimiters), std::end(delimiters) - 1, ch.unicode())
           != std::end(delimiters) - 1;
}

QString WithoutHotKey(QString caption)
{
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return caption;
}

bool IsSilent(const QWidget *control)
{
    const QVariant tag = control->property("Tag");
    return tag.isValid() && tag.toLongLong() == kSilentTag;
}

// The editable text of a widget that takes typing, with its caret; false for other widgets.
bool EditText(QWidget *control, QString &text, int &caret, bool &readOnly, bool &password,
              bool &multiLine)
{
    readOnly = false;
    password = false;
    multiLine = false;
    if (auto *line = qobject_cast<QLineEdit *>(control)) {
        text = line->text();
        caret = line->cursorPosition();
        readOnly = line->isReadOnly();
        password = line->echoMode() != QLineEdit::Normal;
        return true;
    }
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        if (!combo->lineEdit()) {
            return false;
        }
        text = combo->lineEdit()->text();
        caret = combo->lineEdit()->cursorPosition();
        return true;
    }
    if (auto *edit = qobject_cast<QTextEdit *>(control)) {
        text = edit->toPlainText();
        caret = edit->textCursor().position();
        readOnly = edit->isReadOnly();
        multiLine = true;
        return true;
    }
    if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
        text = plain->toPlainText();
        caret = plain->textCursor().position();
        readOnly = plain->isReadOnly();
        multiLine = true;
        return true;
    }
    return false;
}

} // namespace

TSpeakingComponent::TSpeakingComponent(QWidget *owner)
    : QObject(owner)
    , fOwner(owner)
{}

TSpeakingComponent::~TSpeakingComponent()
{
    if (fOwner) {
        RemoveAllControls(fOwner);
    }
}

void TSpeakingComponent::SetEnabled(bool value)
{
    if (value == fEnabled) {
        return;
    }
    fEnabled = value;
    if (!fSpeaker || !fOwner) {
        return;
    }
    if (value) {
        AddAllControls(fOwner);
    } else {
        RemoveAllControls(fOwner);
    }
}

void TSpeakingComponent::SetSpeaker(TCustomSpeaker *speaker)
{
    disconnect(fSpeakerGone);
    fSpeaker = speaker;
    if (speaker) {
        fSpeakerGone = connect(speaker, &QObject::destroyed, this, [this] {
            if (fOwner) {
                RemoveAllControls(fOwner);
            }
            fSpeaker = nullptr;
        });
    }
}

void TSpeakingComponent::AddControl(QWidget *control)
{
    if (!control || fHooks.contains(control)) {
        return;
    }
    THook hook;
    hook.Speaker = fSpeaker;
    control->installEventFilter(this);
    if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        hook.Connections << connect(button, &QAbstractButton::toggled, this,
                                    [this, button](bool on) {
                                        if (on || qobject_cast<QCheckBox *>(button)) {
                                            SpeakControl(button, false);
                                        }
                                    });
    }
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        hook.Connections << connect(combo, &QComboBox::currentIndexChanged, this,
                                    [this, combo] { SpeakControl(combo, false); });
    }
    if (auto *view = qobject_cast<QAbstractItemView *>(control)) {
        if (view->selectionModel()) {
            hook.Connections << connect(view->selectionModel(),
                                        &QItemSelectionModel::currentChanged, this,
                                        [this, view] { SpeakControl(view, false); });
        }
    }
    if (auto *tree = qobject_cast<QTreeView *>(control)) {
        hook.Connections << connect(tree, &QTreeView::expanded, this,
                                    [this, tree] { SpeakControl(tree, false); });
    }
    if (auto *menu = qobject_cast<QMenu *>(control)) {
        hook.Connections << connect(menu, &QMenu::hovered, this,
                                    [this, menu](QAction *action) { MenuHovered(menu, action); });
    }
    hook.Connections << connect(control, &QObject::destroyed, this,
                                [this, control] { fHooks.remove(control); });
    fHooks.insert(control, hook);
}

void TSpeakingComponent::AddAllControls(QWidget *control)
{
    if (!control) {
        return;
    }
    AddControl(control);
    for (QWidget *child : control->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        AddAllControls(child);
    }
}

void TSpeakingComponent::RemoveControl(QWidget *control)
{
    const auto it = fHooks.find(control);
    if (it == fHooks.end()) {
        return;
    }
    for (const QMetaObject::Connection &connection : std::as_const(it->Connections)) {
        disconnect(connection);
    }
    control->removeEventFilter(this);
    fHooks.erase(it);
}

void TSpeakingComponent::RemoveAllControls(QWidget *control)
{
    if (!control) {
        return;
    }
    for (QWidget *child : control->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        RemoveAllControls(child);
    }
    RemoveControl(control);
}

void TSpeakingComponent::SpeakText(const QString &text, bool wait)
{
    if (!fSpeaker || !fEnabled) {
        return;
    }
    const QString spoken = text == QLatin1String(" ") ? fLocalStrings.stSpace : text;
    if (spoken.trimmed().isEmpty()) {
        return;
    }
    Stop();
    bool externalUse = false;
    if (fOnSpeak) {
        fSpeaker->SetState(ssSpeaking);
        fOnSpeak(this, spoken, externalUse);
    }
    if (!externalUse) {
        // Our engines take plain text: markup characters are spoken as they are.
        fSpeaker->SetText(QStringList{spoken});
        fSpeaker->Speak(wait);
    }
}

void TSpeakingComponent::Stop()
{
    if (!fSpeaker) {
        return;
    }
    bool externalUse = false;
    if (fOnStop) {
        fSpeaker->SetState(ssStopped);
        fOnStop(fOwner.data(), externalUse);
    }
    if (!externalUse) {
        fSpeaker->Stop();
    }
}

void TSpeakingComponent::Pause()
{
    if (fSpeaker) {
        fSpeaker->Pause();
    }
}

void TSpeakingComponent::Resume()
{
    if (fSpeaker) {
        fSpeaker->Resume();
    }
}

void TSpeakingComponent::SpeakFromHook(QWidget *control, const QString &text)
{
    const auto it = fHooks.constFind(control);
    TCustomSpeaker *speaker = it != fHooks.constEnd() ? it->Speaker.data() : fSpeaker.data();
    const QString trimmed = text.trimmed();
    if (!speaker || trimmed.isEmpty() || trimmed == QLatin1String(",")) {
        return;
    }
    bool externalUse = false;
    if (fOnStop) {
        speaker->SetState(ssStopped);
        fOnStop(this, externalUse);
    }
    if (!externalUse) {
        speaker->Stop();
    }
    externalUse = false;
    if (fOnSpeak) {
        speaker->SetState(ssSpeaking);
        fOnSpeak(this, trimmed, externalUse);
    }
    if (!externalUse) {
        speaker->SetText(QStringList{trimmed});
        speaker->Speak(false);
    }
}

void TSpeakingComponent::SpeakControl(QWidget *control, bool withLabels)
{
    if (!control || IsSilent(control)) {
        return;
    }
    QString text = DescribeControl(control, withLabels);
    if (fOnBeforeSpeak) {
        fOnBeforeSpeak(this, control, text);
    }
    SpeakFromHook(control, text);
}

QString TSpeakingComponent::CharacterSpokenName(QChar ch) const
{
    return SpokenCharacterName(fLocalStrings, ch);
}

QString TSpeakingComponent::WordAtCaret(const QString &text, int caret)
{
    QString word;
    bool collected = false;
    for (int i = std::min(caret, int(text.size()) - 1); i >= 0; --i) {
        if (IsWordDelimiter(text.at(i))) {
            if (collected) {
                break;
            }
            continue;
        }
        word.prepend(text.at(i));
        collected = true;
    }
    if (caret < text.size() && !IsWordDelimiter(text.at(caret))) {
        for (int i = caret + 1; i < text.size() && !IsWordDelimiter(text.at(i)); ++i) {
            word.append(text.at(i));
        }
    }
    return word;
}

QString TSpeakingComponent::DescribeControl(QWidget *control, bool withLabels) const
{
    if (!control) {
        return {};
    }
    const TLocalStrings &s = fLocalStrings;
    const QString blank = QStringLiteral(" ");
    QString text;
    if (withLabels && qobject_cast<QAbstractButton *>(control) && control->parentWidget()) {
        text += DescribeControl(control->parentWidget(), false);
    }
    if (withLabels && control->parentWidget()) {
        for (QLabel *label : control->parentWidget()->findChildren<QLabel *>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            if (label->buddy() == control) {
                text += WithoutHotKey(label->text()) + blank;
                break;
            }
        }
    }
    if (auto *group = qobject_cast<QGroupBox *>(control)) {
        text += WithoutHotKey(group->title()) + blank;
    } else if (control->isWindow()) {
        text += control->windowTitle() + blank;
    } else if (auto *tabs = qobject_cast<QTabBar *>(control)) {
        text += blank + s.stTabsheet + blank + WithoutHotKey(tabs->tabText(tabs->currentIndex()));
    } else if (auto *pages = qobject_cast<QTabWidget *>(control)) {
        text += blank + s.stTabsheet + blank + WithoutHotKey(pages->tabText(pages->currentIndex()));
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        text += WithoutHotKey(button->text()) + blank;
        if (button->isCheckable()) {
            text += button->isChecked() ? s.stChecked : s.stUnchecked;
        }
    } else if (auto *line = qobject_cast<QLineEdit *>(control)) {
        if (line->isReadOnly()) {
            text += s.stROfield + blank;
        }
        if (line->echoMode() != QLineEdit::Normal) {
            text += s.stPwdfield + blank;
        } else {
            text += line->text() + blank;
        }
    } else if (auto *list = qobject_cast<QListWidget *>(control)) {
        if (QListWidgetItem *item = list->currentItem()) {
            text += item->text();
            if (item->flags() & Qt::ItemIsUserCheckable) {
                text += blank
                        + (item->checkState() == Qt::Checked            ? s.stChecked
                           : item->checkState() == Qt::PartiallyChecked ? s.stGrayed
                                                                        : s.stUnchecked);
            }
        }
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        text += combo->currentText();
    } else if (auto *tree = qobject_cast<QTreeWidget *>(control)) {
        if (QTreeWidgetItem *item = tree->currentItem()) {
            text += item->text(0) + blank;
            if (item->isExpanded()) {
                text += s.stOpened + blank;
            } else if (item->childCount() > 0) {
                text += s.stClosed + blank;
            }
        }
    } else if (auto *slider = qobject_cast<QSlider *>(control)) {
        text += blank + QString::number(slider->value());
    } else if (auto *edit = qobject_cast<QTextEdit *>(control)) {
        if (edit->isReadOnly()) {
            text += s.stROfield + blank;
        }
        text += edit->toPlainText() + blank;
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
        if (plain->isReadOnly()) {
            text += s.stROfield + blank;
        }
        text += plain->toPlainText() + blank;
    }
    return text;
}

void TSpeakingComponent::MenuHovered(QWidget *menu, QAction *action)
{
    if (!action) {
        return;
    }
    QString text = WithoutHotKey(action->text()).left(50);
    if (text.isEmpty()) {
        return;
    }
    if (action->isCheckable() && action->isChecked()) {
        text += QLatin1Char(' ') + fLocalStrings.stChecked;
    } else if (!action->isEnabled()) {
        text += QLatin1Char(' ') + fLocalStrings.stDisabled;
    } else if (action->menu()) {
        text += QLatin1Char(' ') + fLocalStrings.stSubmenu;
    }
    SpeakFromHook(menu, text);
}

void TSpeakingComponent::KeyDown(QWidget *control, QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Control || key == Qt::Key_Escape) {
        Stop();
        return;
    }
    QString text;
    int caret = 0;
    bool readOnly = false;
    bool password = false;
    bool multiLine = false;
    if (!EditText(control, text, caret, readOnly, password, multiLine)) {
        return;
    }
    QString speech;
    if (key == Qt::Key_Backspace && !readOnly) {
        speech = fLocalStrings.stBack + QLatin1Char(' ');
    } else if (key == Qt::Key_Delete && !readOnly) {
        speech = fLocalStrings.stDelete + QLatin1Char(' ');
    } else if (key != Qt::Key_Backspace && key != Qt::Key_Delete && key != Qt::Key_Left
               && key != Qt::Key_Right) {
        return;
    }
    if (!password) {
        int index = -1;
        if (key == Qt::Key_Backspace || key == Qt::Key_Left) {
            index = caret - 1;
        } else if (key == Qt::Key_Right) {
            index = caret + 1;
        } else {
            index = caret;
        }
        if (index >= 0 && index < text.size()) {
            const QString name = CharacterSpokenName(text.at(index));
            speech = readOnly ? name : speech + name;
        }
    }
    SpeakFromHook(control, speech);
}

void TSpeakingComponent::KeyUp(QWidget *control, QKeyEvent *event)
{
    const int key = event->key();
    const TLocalStrings &s = fLocalStrings;
    QString text;
    int caret = 0;
    bool readOnly = false;
    bool password = false;
    bool multiLine = false;
    const bool edit = EditText(control, text, caret, readOnly, password, multiLine);
    if (event->modifiers() & Qt::ControlModifier) {
        if (edit && (key == Qt::Key_Left || key == Qt::Key_Right) && !password) {
            SpeakFromHook(control, WordAtCaret(text, caret));
        }
        return;
    }
    switch (key) {
    case Qt::Key_Shift: {
        const auto it = fHooks.constFind(control);
        if (it != fHooks.constEnd() && it->Speaker && it->Speaker->State() == ssStopped) {
            SpeakControl(control, true);
        }
        return;
    }
    // Qt tells no toggle state of the lock keys: their names are spoken alone.
    case Qt::Key_CapsLock:
        SpeakFromHook(control, s.stCapslock);
        return;
    case Qt::Key_NumLock:
        SpeakFromHook(control, s.stNumlock);
        return;
    case Qt::Key_ScrollLock:
        SpeakFromHook(control, s.stScrolllock);
        return;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return;
    case Qt::Key_Menu:
        SpeakFromHook(control, s.stPopupkey);
        return;
    default:
        break;
    }
    if (qobject_cast<QListWidget *>(control) && key == Qt::Key_Space) {
        SpeakControl(control, false);
        return;
    }
    if (!edit || readOnly || password) {
        return;
    }
    if (((key == Qt::Key_Return || key == Qt::Key_Enter) && multiLine) || key == Qt::Key_Space) {
        if (fSpeakWord) {
            SpeakFromHook(control, WordAtCaret(text, caret));
        }
        return;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && multiLine) {
        QTextCursor cursor;
        if (auto *rich = qobject_cast<QTextEdit *>(control)) {
            cursor = rich->textCursor();
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
            cursor = plain->textCursor();
        }
        SpeakFromHook(control, cursor.block().text());
        return;
    }
    if (key == Qt::Key_Insert) {
        SpeakFromHook(control, s.stInsert);
        return;
    }
    const bool silent = key == Qt::Key_Backspace || key == Qt::Key_Tab || key == Qt::Key_Escape
                        || key == Qt::Key_Delete || key == Qt::Key_Pause
                        || (key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock)
                        || (key >= Qt::Key_Home && key <= Qt::Key_PageDown)
                        || (key >= Qt::Key_F1 && key <= Qt::Key_F12) || key == Qt::Key_Return
                        || key == Qt::Key_Enter;
    if (!silent && fSpeakChar && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        SpeakFromHook(control, event->text());
    }
}

bool TSpeakingComponent::eventFilter(QObject *watched, QEvent *event)
{
    auto *control = qobject_cast<QWidget *>(watched);
    if (control && fHooks.contains(control)) {
        switch (event->type()) {
        case QEvent::FocusIn:
            SpeakControl(control, true);
            break;
        case QEvent::KeyPress:
            KeyDown(control, static_cast<QKeyEvent *>(event));
            break;
        case QEvent::KeyRelease:
            KeyUp(control, static_cast<QKeyEvent *>(event));
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

// ----- TSpeakingForm

TSpeakingForm::TSpeakingForm(QWidget *form)
    : QObject(form)
    , fForm(form)
    , fSpeakStatusBarKey(Qt::ControlModifier, Qt::Key_F1)
{
    form->installEventFilter(this);
    AddSpeakingControls();
}

TSpeakingComponent *TSpeakingForm::GetUISpeaker()
{
    return nullptr;
}

void TSpeakingForm::AddSpeakingControls()
{
    TSpeakingComponent *speaker = GetUISpeaker();
    if (speaker && speaker->Enabled()) {
        speaker->AddAllControls(fForm);
    }
}

QString TSpeakingForm::StatusBarText() const
{
    const QStatusBar *bar = fForm->findChild<QStatusBar *>();
    if (!bar) {
        return {};
    }
    if (!bar->currentMessage().isEmpty()) {
        return bar->currentMessage();
    }
    QString text;
    for (const QLabel *panel : bar->findChildren<QLabel *>()) {
        if (!panel->text().isEmpty()) {
            text += panel->text() + QStringLiteral(", ");
        }
    }
    return text;
}

bool TSpeakingForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fForm && event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QKeyCombination pressed(
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier),
            Qt::Key(key->key()));
        TSpeakingComponent *speaker = GetUISpeaker();
        if (pressed == fSpeakStatusBarKey && speaker && speaker->Speaker()) {
            speaker->SpeakText(StatusBarText(), false);
        }
    }
    return QObject::eventFilter(watched, event);
}
