/*
 * Picks the text editor the rich-text actions work on and keeps their enabled state current as
 * that editor changes. Focus changes and a new default control lead to FollowTarget(), which moves
 * the signal connections and the event filter from the old editor to the new one. Signals from the
 * followed editor only request an update; a zero-delay timer then runs UpdateActions(), which
 * checks the target again before it asks the registered actions to update themselves. The rest
 * hands work to the program's handlers, with a fallback when none is set.
 */
#include "platform/richview/actions/RVControlPanel.h"

#include "platform/richview/actions/RVActionDialogs.h"
#include "platform/richview/actions/RVActions.h"
#include "platform/richview/model/RVDocument.h"

#include <QApplication>
#include <QEvent>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

namespace {

// The QPointer turns null when the main panel is destroyed, so the next panel constructed takes
// the role; other existing panels don't inherit it.
QPointer<TRVAControlPanel> &MainPanel()
{
    static QPointer<TRVAControlPanel> panel;
    return panel;
}

} // namespace

TRVAControlPanel::TRVAControlPanel(QObject *parent)
    : QObject(parent)
{
    if (!MainPanel()) {
        MainPanel() = this;
    }
    // focusChanged belongs to QApplication, so a program running on a plain QCoreApplication gets
    // no focus tracking.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        connect(qApp, &QApplication::focusChanged, this, [this] { FollowTarget(); });
    }
}

TRVAControlPanel::~TRVAControlPanel()
{
    // Cut here because QObject's own destructor would do so only after this class's fields, which
    // the connected lambdas use, are gone.
    for (const QMetaObject::Connection &connection : fFollowConnections) {
        disconnect(connection);
    }
}

TRVAControlPanel *TRVAControlPanel::MainControlPanel()
{
    return MainPanel().data();
}

void TRVAControlPanel::MakeMainControlPanel()
{
    MainPanel() = this;
}

// ----- target

QWidget *TRVAControlPanel::DefaultControl() const
{
    return fDefaultControl;
}

void TRVAControlPanel::SetDefaultControl(QWidget *control)
{
    fDefaultControl = control;
    FollowTarget();
    ScheduleUpdate();
}

bool TRVAControlPanel::IsRichEditor(const QTextEdit *editor)
{
    return editor && editor->document()
           && qobject_cast<TRVDocument *>(editor->document()->parent()) != nullptr;
}

QTextEdit *TRVAControlPanel::EditorOfControl(QWidget *control) const
{
    if (!control) {
        return nullptr;
    }
    // The program's resolver has the last word: its null means no editor, and the child search
    // below is not tried.
    if (fEditorOfControl) {
        return fEditorOfControl(control);
    }
    if (auto *editor = qobject_cast<QTextEdit *>(control); IsRichEditor(editor)) {
        return editor;
    }
    for (QTextEdit *editor : control->findChildren<QTextEdit *>()) {
        if (IsRichEditor(editor)) {
            return editor;
        }
    }
    return nullptr;
}

QTextEdit *TRVAControlPanel::TargetEditor() const
{
    if (auto *focused = qobject_cast<QTextEdit *>(QApplication::focusWidget());
        IsRichEditor(focused)) {
        return focused;
    }
    return EditorOfControl(fDefaultControl);
}

QTextEdit *TRVAControlPanel::RootEditor(QTextEdit *editor) const
{
    if (!editor) {
        return nullptr;
    }
    // A null answer from the resolver falls back to the editor itself, so the result is null only
    // for a null argument.
    if (fRootEditorOf) {
        if (QTextEdit *root = fRootEditorOf(editor)) {
            return root;
        }
    }
    return editor;
}

void TRVAControlPanel::FollowTarget()
{
    QTextEdit *target = TargetEditor();
    // Makes the call cheap when nothing moved, which matters because every UpdateActions() starts
    // with it.
    if (target == fFollowed) {
        return;
    }
    for (const QMetaObject::Connection &connection : fFollowConnections) {
        disconnect(connection);
    }
    fFollowConnections.clear();
    if (fFollowedObject) {
        fFollowedObject->removeEventFilter(this);
    }
    fFollowed = target;
    fFollowedObject = target;
    if (target) {
        auto schedule = [this] { ScheduleUpdate(); };
        // Runs while the editor is being destroyed, so it only clears the pointers; otherwise the
        // next FollowTarget() would call removeEventFilter() on a dead object.
        auto forget = [this] {
            fFollowed = nullptr;
            fFollowedObject = nullptr;
            ScheduleUpdate();
        };
        fFollowConnections << connect(target, &QTextEdit::selectionChanged, this, schedule)
                           << connect(target, &QTextEdit::cursorPositionChanged, this, schedule)
                           << connect(target, &QTextEdit::textChanged, this, schedule)
                           << connect(target, &QTextEdit::undoAvailable, this, schedule)
                           << connect(target, &QTextEdit::redoAvailable, this, schedule)
                           << connect(target, &QObject::destroyed, this, forget);
        // A change of any part (a header edited in its own editor) changes the document's
        // modified state.
        if (TRVDocument *document = TrvAction::DocumentOf(target)) {
            for (int part = 0; part < rvdpCount; ++part) {
                fFollowConnections << connect(document->TextDocument(TRVDocPart(part)),
                                              &QTextDocument::modificationChanged, this, schedule);
            }
        }
        target->installEventFilter(this);
    }
    // Emitted once the new target is fully recorded, so a slot that calls UpdateActions() does not
    // repeat the switch.
    emit TargetChanged(target);
    ScheduleUpdate();
}

bool TRVAControlPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fFollowedObject
        && (event->type() == QEvent::ReadOnlyChange || event->type() == QEvent::EnabledChange)) {
        ScheduleUpdate();
    }
    // The event is only observed and still reaches the editor.
    return QObject::eventFilter(watched, event);
}

// ----- actions

void TRVAControlPanel::RegisterAction(TrvAction *action)
{
    if (action && !fActions.contains(action)) {
        fActions.append(action);
        ScheduleUpdate();
    }
}

void TRVAControlPanel::UnregisterAction(TrvAction *action)
{
    fActions.removeAll(action);
    // Also drops entries whose actions were destroyed without unregistering.
    fActions.removeAll(nullptr);
}

QList<TrvAction *> TRVAControlPanel::Actions() const
{
    QList<TrvAction *> actions;
    for (const QPointer<TrvAction> &action : fActions) {
        if (action) {
            actions.append(action);
        }
    }
    return actions;
}

void TRVAControlPanel::UpdateActions()
{
    FollowTarget();
    // Actions() returns a separate list, so registering or unregistering during an update does not
    // disturb this loop.
    for (TrvAction *action : Actions()) {
        action->Update();
    }
}

void TRVAControlPanel::ScheduleUpdate()
{
    // One timer serves all requests until it fires: if an edit emits textChanged and
    // cursorPositionChanged, the second request returns here and the actions update once.
    if (fUpdateScheduled) {
        return;
    }
    fUpdateScheduled = true;
    QTimer::singleShot(0, this, &TRVAControlPanel::RunScheduledUpdate);
}

void TRVAControlPanel::RunScheduledUpdate()
{
    // Cleared first so that a request made during the update, such as FollowTarget()'s on a new
    // target, starts another timer instead of being lost.
    fUpdateScheduled = false;
    UpdateActions();
}

void TRVAControlPanel::SetActionsEnabled(bool enabled)
{
    fActionsEnabled = enabled;
    ScheduleUpdate();
}

// ----- services

IRVActionUI &TRVAControlPanel::UI() const
{
    if (fUI) {
        return *fUI;
    }
    // Created on first use and kept for the panel's lifetime, so the returned reference stays
    // valid across calls.
    if (!fStandardUI) {
        fStandardUI = std::make_unique<TRVStandardActionUI>();
    }
    return *fStandardUI;
}

bool TRVAControlPanel::DoCustomFileOperation(TrvAction *sender, QTextEdit *edit,
                                             const QString &fileName, TRVAFileOperation operation,
                                             TrvFileSaveFilter &saveFormat, int &customFilterIndex)
{
    if (!fOnCustomFileOperation) {
        return false;
    }
    bool success = false;
    // Cleared before the handler runs, so a reason found afterwards comes from this run and not an
    // earlier one.
    fCustomFileError.clear();
    fOnCustomFileOperation(sender, edit, fileName, operation, saveFormat, customFilterIndex,
                           success);
    return success;
}

void TRVAControlPanel::DoDownload(const QString &source)
{
    if (fOnDownload) {
        fOnDownload(source);
    }
}

// Compiled with this file, so build trees configured before the file existed link it.
#include "moc_RVControlPanel.cpp"
