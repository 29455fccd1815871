#pragma once

#include "platform/richview/actions/RVControlPanel.h"

#include <QAction>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class QTextEdit;
class QWidget;
class TRVAControlPanel;
class TRVActionList;
class TRVDocument;
class TRVImageList;

// The base of every rich-text action: a QAction that works on a target editor.
//
// Triggering the action runs Execute(): nothing while its action list is suspended; the
// OnExecute handler instead of the default work when one is set; otherwise, when a target
// exists and HandlesTarget() accepts it, ExecuteTarget(target). The enabled state comes from
// Update(): OnUpdate when set, else UpdateTarget(target) for an accepted target, else
// disabled. The target is the action's own Control when set, else the control panel's target
// (see TRVAControlPanel).
//
// Texts: Localize() takes the caption from the language key (SetCaptionKey) and the hint
// from the same key with "H" appended; a hint "short|long" gives the tool tip and the
// status-bar text. The shortcut is never touched by localization. A program action derives,
// overrides ExecuteTarget / UpdateTarget / Localize as it needs, and is bound to menus and
// tool buttons as any QAction (QMenu::addAction, QToolButton::setDefaultAction).
class TrvAction : public QAction
{
    Q_OBJECT
public:
    // `parent` owns the action; `panel` null means the main control panel.
    explicit TrvAction(QObject *parent, TRVAControlPanel *panel = nullptr);
    ~TrvAction() override;

    TRVAControlPanel *ControlPanel() const { return fControlPanel; }

    // ----- target
    QTextEdit *Control() const;
    void SetControl(QTextEdit *editor); // not owned; null: follow the control panel
    QTextEdit *Target() const;
    // The rich document the editor shows a part of (null for other editors).
    static TRVDocument *DocumentOf(const QTextEdit *editor);

    // ----- running
    // Runs the action as a trigger does; returns whether it did something.
    bool Execute();
    // Brings the enabled (and checked) state up to date.
    void Update();
    using TActionEvent = std::function<void(TrvAction *action)>;
    void SetOnExecute(TActionEvent handler) { fOnExecute = std::move(handler); }
    bool HasOnExecute() const { return bool(fOnExecute); }
    void SetOnUpdate(TActionEvent handler) { fOnUpdate = std::move(handler); }
    // Switch of the program's: a disabled action stays disabled whatever its target.
    bool Disabled() const { return fDisabled; }
    void SetDisabled(bool disabled);
    TRVActionList *ActionList() const;
    void SetActionList(TRVActionList *list); // not owned

    // ----- texts and image
    const QString &CaptionKey() const { return fCaptionKey; }
    // The language key of the caption and the English texts used when the key has none.
    void SetCaptionKey(const QString &key, const QString &defaultCaption,
                       const QString &defaultHint = QString());
    virtual void Localize();
    // Sets caption and hint directly (a hint "short|long" as in Localize).
    void SetCaptionAndHint(const QString &caption, const QString &hint);
    const QString &Hint() const { return fHint; }
    int ImageIndex() const { return fImageIndex; }
    void SetImageIndex(int index);
    TRVImageList *Images() const;
    void SetImages(TRVImageList *images); // not owned

    // The window that owns dialogs shown for the editor (the application's active window
    // when the editor has none).
    static QWidget *DialogOwner(QTextEdit *editor);

    // The work on one editor (the program may call it for an editor of its choice), whether
    // the action can work on an editor, and its enabled state for one. Default update:
    // enabled when the control panel enables actions and the action is not Disabled.
    virtual bool HandlesTarget(QTextEdit *target) const { return target != nullptr; }
    virtual void ExecuteTarget(QTextEdit *target) = 0;
    virtual void UpdateTarget(QTextEdit *target);

protected:
    // Enabled by the base rule: actions enabled on the panel and not Disabled.
    bool BaseEnabled() const;
    // The base rule plus: the editor exists and is not read-only.
    bool CanEdit(QTextEdit *target) const;

    // A linked action: the one set, else the first direct child of `owner` of class T.
    template <typename T> static T *FindLinked(const QPointer<T> &linked, QObject *owner)
    {
        if (linked) {
            return linked.data();
        }
        if (!owner) {
            return nullptr;
        }
        return owner->findChild<T *>(QString(), Qt::FindDirectChildrenOnly);
    }

private:
    void ApplyImage();

    QPointer<TRVAControlPanel> fControlPanel;
    QPointer<QTextEdit> fControl;
    QPointer<TRVActionList> fActionList;
    QPointer<TRVImageList> fImages;
    TActionEvent fOnExecute;
    TActionEvent fOnUpdate;
    bool fDisabled = false;
    QString fCaptionKey;
    QString fDefaultCaption;
    QString fDefaultHint;
    QString fHint;
    int fImageIndex = -1;
};

// The actions of a window as one group: suspended while a modeless dialog that drives them is
// open (their triggers then do nothing), and localized together.
class TRVActionList : public QObject
{
    Q_OBJECT
public:
    enum TState { asNormal = 0, asSuspended = 1 };

    explicit TRVActionList(QObject *parent = nullptr);

    TState State() const { return fState; }
    void SetState(TState state) { fState = state; }
    void Add(TrvAction *action); // also makes this the action's list
    QList<TrvAction *> Actions() const;
    void Localize();
    TRVImageList *Images() const;
    void SetImages(TRVImageList *images); // not owned; given to every action added

private:
    TState fState = asNormal;
    QList<QPointer<TrvAction>> fActions;
    QPointer<TRVImageList> fImages;
};

// The images of the tool bars, by index: what an action's ImageIndex refers to.
class TRVImageList : public QObject
{
    Q_OBJECT
public:
    explicit TRVImageList(QObject *parent = nullptr);
    int Add(const QIcon &icon); // returns its index
    void Replace(int index, const QIcon &icon);
    int Count() const { return int(fIcons.size()); }
    QIcon Icon(int index) const; // a null icon outside the list

signals:
    void Changed();

private:
    QList<QIcon> fIcons;
};

// An action that changes the document: enabled when the target accepts changes.
class TrvCustomEditAction : public TrvAction
{
    Q_OBJECT
public:
    using TrvAction::TrvAction;
    void UpdateTarget(QTextEdit *target) override;
};

// An action whose work is a dialog of the program's own runs it through its dialog hook
// (SetOnDialog): the hook fills the dialog from the action's values, shows it and reads it
// back; it returns true on OK and the action applies the values. Without a hook such an
// action is disabled. A derived action that shows its own dialog in ExecuteTarget overrides
// CanShowDialog() to return true.
// An action with a dialog hook.
class TrvDialogAction : public TrvCustomEditAction
{
    Q_OBJECT
public:
    using TrvCustomEditAction::TrvCustomEditAction;

    using TDialogEvent = std::function<bool(TrvAction *action, QTextEdit *editor)>;
    void SetOnDialog(TDialogEvent dialog) { fOnDialog = std::move(dialog); }
    virtual bool CanShowDialog() const { return bool(fOnDialog); }
    // Runs the hook; false without one or when the user cancels.
    bool ShowDialog(QTextEdit *editor);

    // By default the dialog does the whole work: the action only runs the hook.
    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;

private:
    TDialogEvent fOnDialog;
};

// ----- the clipboard and undo actions

// Copies the selection; enabled when there is one.
class TrvActionCopy : public TrvAction
{
    Q_OBJECT
public:
    explicit TrvActionCopy(QObject *parent, TRVAControlPanel *panel = nullptr);

    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;
};

class TrvActionCut : public TrvCustomEditAction
{
    Q_OBJECT
public:
    explicit TrvActionCut(QObject *parent, TRVAControlPanel *panel = nullptr);

    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;
};

class TrvActionPaste : public TrvCustomEditAction
{
    Q_OBJECT
public:
    explicit TrvActionPaste(QObject *parent, TRVAControlPanel *panel = nullptr);

    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;
};

// Pastes the clipboard's plain text in the current text style.
class TrvActionPasteAsText : public TrvCustomEditAction
{
    Q_OBJECT
public:
    explicit TrvActionPasteAsText(QObject *parent, TRVAControlPanel *panel = nullptr);

    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;
};

class TrvActionUndo : public TrvCustomEditAction
{
    Q_OBJECT
public:
    explicit TrvActionUndo(QObject *parent, TRVAControlPanel *panel = nullptr);

    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;
};

class TrvActionRedo : public TrvCustomEditAction
{
    Q_OBJECT
public:
    explicit TrvActionRedo(QObject *parent, TRVAControlPanel *panel = nullptr);

    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;
};

class TrvActionSelectAll : public TrvAction
{
    Q_OBJECT
public:
    explicit TrvActionSelectAll(QObject *parent, TRVAControlPanel *panel = nullptr);

    void ExecuteTarget(QTextEdit *target) override;
};
