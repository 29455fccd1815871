#include "platform/richview/actions/RVActions.h"

#include "platform/richview/actions/RVActionTexts.h"
#include "platform/richview/actions/RVControlPanel.h"
#include "platform/richview/model/RVDocument.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

// ----- TrvAction

TrvAction::TrvAction(QObject *parent, TRVAControlPanel *panel)
    : QAction(parent)
    , fControlPanel(panel ? panel : TRVAControlPanel::MainControlPanel())
{
    if (fControlPanel) {
        fControlPanel->RegisterAction(this);
    }
    // Until the first update has looked at a target, nothing can run.
    setEnabled(false);
    connect(this, &QAction::triggered, this, [this] { Execute(); });
}

TrvAction::~TrvAction()
{
    if (fControlPanel) {
        fControlPanel->UnregisterAction(this);
    }
}

QTextEdit *TrvAction::Control() const
{
    return fControl;
}

TRVActionList *TrvAction::ActionList() const
{
    return fActionList;
}

TRVImageList *TrvAction::Images() const
{
    return fImages;
}

void TrvAction::SetControl(QTextEdit *editor)
{
    fControl = editor;
    if (fControlPanel) {
        fControlPanel->ScheduleUpdate();
    }
}

QTextEdit *TrvAction::Target() const
{
    if (fControl) {
        return fControl;
    }
    return fControlPanel ? fControlPanel->TargetEditor() : nullptr;
}

TRVDocument *TrvAction::DocumentOf(const QTextEdit *editor)
{
    if (!editor || !editor->document()) {
        return nullptr;
    }
    return qobject_cast<TRVDocument *>(editor->document()->parent());
}

bool TrvAction::BaseEnabled() const
{
    return fControlPanel && fControlPanel->ActionsEnabled() && !fDisabled;
}

bool TrvAction::Execute()
{
    if (fActionList && fActionList->State() == TRVActionList::asSuspended) {
        return false;
    }
    Update();
    if (!isEnabled()) {
        return false;
    }
    if (fOnExecute) {
        fOnExecute(this);
    } else {
        QTextEdit *target = Target();
        if (!HandlesTarget(target)) {
            return false;
        }
        ExecuteTarget(target);
    }
    if (fControlPanel) {
        fControlPanel->ScheduleUpdate();
    }
    return true;
}

void TrvAction::Update()
{
    if (fOnUpdate) {
        fOnUpdate(this);
        return;
    }
    QTextEdit *target = Target();
    if (HandlesTarget(target)) {
        UpdateTarget(target);
    } else {
        // A program handler runs without a target (opening a file with no document open).
        setEnabled(fOnExecute && BaseEnabled());
    }
}

void TrvAction::UpdateTarget(QTextEdit *)
{
    setEnabled(BaseEnabled());
}

void TrvAction::SetDisabled(bool disabled)
{
    fDisabled = disabled;
    Update();
}

void TrvAction::SetActionList(TRVActionList *list)
{
    fActionList = list;
}

void TrvAction::SetCaptionKey(const QString &key, const QString &defaultCaption,
                              const QString &defaultHint)
{
    fCaptionKey = key;
    fDefaultCaption = defaultCaption;
    fDefaultHint = defaultHint;
    Localize();
}

void TrvAction::Localize()
{
    if (fCaptionKey.isEmpty()) {
        return;
    }
    const QString caption = RVActionText(fCaptionKey, fDefaultCaption);
    const QString hint
        = RVActionText(fCaptionKey + QLatin1Char('H'),
                       fDefaultHint.isEmpty() ? StripMenuCaption(fDefaultCaption) : fDefaultHint);
    SetCaptionAndHint(caption, hint);
}

void TrvAction::SetCaptionAndHint(const QString &caption, const QString &hint)
{
    // The shortcut is a property of its own: changing the caption leaves it as it is.
    setText(caption);
    fHint = hint;
    setToolTip(RVShortHint(hint));
    setStatusTip(RVLongHint(hint));
}

void TrvAction::SetImageIndex(int index)
{
    fImageIndex = index;
    ApplyImage();
}

void TrvAction::SetImages(TRVImageList *images)
{
    if (fImages) {
        disconnect(fImages, nullptr, this, nullptr);
    }
    fImages = images;
    if (images) {
        connect(images, &TRVImageList::Changed, this, [this] { ApplyImage(); });
    }
    ApplyImage();
}

void TrvAction::ApplyImage()
{
    setIcon(fImages && fImageIndex >= 0 ? fImages->Icon(fImageIndex) : QIcon());
}

QWidget *TrvAction::DialogOwner(QTextEdit *editor)
{
    return editor ? editor->window() : QApplication::activeWindow();
}

// ----- TRVActionList

TRVActionList::TRVActionList(QObject *parent)
    : QObject(parent)
{}

void TRVActionList::Add(TrvAction *action)
{
    if (!action || fActions.contains(action)) {
        return;
    }
    fActions.append(action);
    action->SetActionList(this);
    if (fImages) {
        action->SetImages(fImages);
    }
}

QList<TrvAction *> TRVActionList::Actions() const
{
    QList<TrvAction *> actions;
    for (const QPointer<TrvAction> &action : fActions) {
        if (action) {
            actions.append(action);
        }
    }
    return actions;
}

void TRVActionList::Localize()
{
    for (TrvAction *action : Actions()) {
        action->Localize();
    }
}

TRVImageList *TRVActionList::Images() const
{
    return fImages;
}

void TRVActionList::SetImages(TRVImageList *images)
{
    fImages = images;
    for (TrvAction *action : Actions()) {
        action->SetImages(images);
    }
}

// ----- TRVImageList

TRVImageList::TRVImageList(QObject *parent)
    : QObject(parent)
{}

int TRVImageList::Add(const QIcon &icon)
{
    fIcons.append(icon);
    emit Changed();
    return int(fIcons.size()) - 1;
}

void TRVImageList::Replace(int index, const QIcon &icon)
{
    if (index >= 0 && index < fIcons.size()) {
        fIcons[index] = icon;
        emit Changed();
    }
}

QIcon TRVImageList::Icon(int index) const
{
    return index >= 0 && index < fIcons.size() ? fIcons.at(index) : QIcon();
}

// ----- TrvCustomEditAction

bool TrvAction::CanEdit(QTextEdit *target) const
{
    return BaseEnabled() && target && !target->isReadOnly();
}

void TrvCustomEditAction::UpdateTarget(QTextEdit *target)
{
    setEnabled(CanEdit(target));
}

// ----- TrvDialogAction

bool TrvDialogAction::ShowDialog(QTextEdit *editor)
{
    return fOnDialog && fOnDialog(this, editor);
}

void TrvDialogAction::ExecuteTarget(QTextEdit *target)
{
    ShowDialog(target);
}

void TrvDialogAction::UpdateTarget(QTextEdit *target)
{
    setEnabled(CanEdit(target) && CanShowDialog());
}

// ----- clipboard and undo

namespace {

bool ClipboardHasText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

} // namespace

TrvActionCopy::TrvActionCopy(QObject *parent, TRVAControlPanel *panel)
    : TrvAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_Copy"), QStringLiteral("&Copy"),
                  QStringLiteral("Copy|Copies the selection to the clipboard"));
}

void TrvActionCopy::ExecuteTarget(QTextEdit *target)
{
    target->copy();
}

void TrvActionCopy::UpdateTarget(QTextEdit *target)
{
    setEnabled(BaseEnabled() && target->textCursor().hasSelection());
}

TrvActionCut::TrvActionCut(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomEditAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_Cut"), QStringLiteral("Cu&t"),
                  QStringLiteral("Cut|Cuts the selection and puts it on the clipboard"));
}

void TrvActionCut::ExecuteTarget(QTextEdit *target)
{
    target->cut();
}

void TrvActionCut::UpdateTarget(QTextEdit *target)
{
    setEnabled(CanEdit(target) && target->textCursor().hasSelection());
}

TrvActionPaste::TrvActionPaste(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomEditAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_Paste"), QStringLiteral("&Paste"),
                  QStringLiteral("Paste|Inserts the contents of the clipboard"));
}

void TrvActionPaste::ExecuteTarget(QTextEdit *target)
{
    target->paste();
}

void TrvActionPaste::UpdateTarget(QTextEdit *target)
{
    setEnabled(CanEdit(target) && target->canPaste());
}

TrvActionPasteAsText::TrvActionPasteAsText(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomEditAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_PasteAsText"), QStringLiteral("Paste as Te&xt"),
                  QStringLiteral("Paste as Text|Inserts the text of the clipboard without its "
                                 "formatting"));
}

void TrvActionPasteAsText::ExecuteTarget(QTextEdit *target)
{
    QString text = QGuiApplication::clipboard()->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor cursor = target->textCursor();
    // The typed format of the caret: the text takes the current text style.
    cursor.insertText(text, target->currentCharFormat());
    target->setTextCursor(cursor);
}

void TrvActionPasteAsText::UpdateTarget(QTextEdit *target)
{
    setEnabled(CanEdit(target) && ClipboardHasText());
}

TrvActionUndo::TrvActionUndo(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomEditAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_Undo"), QStringLiteral("&Undo"),
                  QStringLiteral("Undo|Reverts the last action"));
}

void TrvActionUndo::ExecuteTarget(QTextEdit *target)
{
    target->undo();
}

void TrvActionUndo::UpdateTarget(QTextEdit *target)
{
    setEnabled(CanEdit(target) && target->document()->isUndoAvailable());
}

TrvActionRedo::TrvActionRedo(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomEditAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_Redo"), QStringLiteral("&Redo"),
                  QStringLiteral("Redo|Repeats the last undone action"));
}

void TrvActionRedo::ExecuteTarget(QTextEdit *target)
{
    target->redo();
}

void TrvActionRedo::UpdateTarget(QTextEdit *target)
{
    setEnabled(CanEdit(target) && target->document()->isRedoAvailable());
}

TrvActionSelectAll::TrvActionSelectAll(QObject *parent, TRVAControlPanel *panel)
    : TrvAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_SelectAll"), QStringLiteral("Select &All"),
                  QStringLiteral("Select All|Selects the whole document"));
}

void TrvActionSelectAll::ExecuteTarget(QTextEdit *target)
{
    target->selectAll();
}

// Compiled with this file, so build trees configured before the file existed link it.
#include "moc_RVActions.cpp"
