#pragma once

#include <QComboBox>
#include <QFontComboBox>
#include <QMetaObject>
#include <QPointer>

class QTextEdit;
class TRVAControlPanel;
class TrvActionFontEx;

// The style, font-name and font-size boxes of the tool bar. Each follows the editor the
// control panel's actions work on: it shows the value at the caret, applies the user's choice
// to the selection of that editor, and is disabled while there is no editable one.

// The common part: the bound editor and its signals.
class TRVEditorBinding : public QObject
{
    Q_OBJECT
public:
    TRVEditorBinding(QWidget *box, TRVAControlPanel *panel);
    QTextEdit *Editor() const;
    TRVAControlPanel *ControlPanel() const { return fControlPanel; }

signals:
    // The editor changed, or its caret, selection or styles did.
    void Changed();

private:
    void Bind(QTextEdit *editor);

    QPointer<TRVAControlPanel> fControlPanel;
    // Cleared by the editor's destroyed signal. A plain pointer: a QPointer would cast the
    // editor while QWidget's destructor emits that signal, when it is no QTextEdit any more.
    QTextEdit *fEditor = nullptr;
    QList<QMetaObject::Connection> fConnections;
};

// The style templates of the document ("cboStyles"): shows the template of the caret's
// paragraph (of its text for text templates) and applies the chosen one to the selected
// paragraphs (to the selected text for a text template), as one undo step.
class TRVStyleTemplateComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TRVStyleTemplateComboBox(QWidget *parent = nullptr, TRVAControlPanel *panel = nullptr);

    // All templates, or only those marked for quick access (the default).
    bool ShowAllStyles() const { return fShowAllStyles; }
    void SetShowAllStyles(bool all);
    // Applies the template with that id to the bound editor's selection.
    void ApplyTemplate(int templateId);
    void Localize();

private:
    void Refill();

    TRVEditorBinding *fBinding;
    bool fShowAllStyles = false;
    bool fFilling = false;
};

// The font names ("cboFont"): applies a chosen or typed name through the font action
// (ActionFont) with its dialog off, or directly without one.
class TRVFontNameComboBox : public QFontComboBox
{
    Q_OBJECT
public:
    explicit TRVFontNameComboBox(QWidget *parent = nullptr, TRVAControlPanel *panel = nullptr);
    void SetActionFont(TrvActionFontEx *action) { fActionFont = action; }
    void ApplyFontName(const QString &name);
    void Localize();

private:
    void ShowCurrent();

    TRVEditorBinding *fBinding;
    QPointer<TrvActionFontEx> fActionFont;
    bool fShowing = false;
};

// The font sizes in points ("cboFontSize"): the usual sizes to choose from, any size from 1
// to 1638 (halves allowed) to type.
class TRVFontSizeComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TRVFontSizeComboBox(QWidget *parent = nullptr, TRVAControlPanel *panel = nullptr);
    void SetActionFont(TrvActionFontEx *action) { fActionFont = action; }
    // Applies the size; false (nothing changed) for a text that is no size.
    bool ApplyFontSize(const QString &text);
    void Localize();

private:
    void ShowCurrent();

    TRVEditorBinding *fBinding;
    QPointer<TrvActionFontEx> fActionFont;
    bool fShowing = false;
};

// Applies text properties through the font action (its dialog off for the call), or
// directly when there is no action.
void RVApplyFontThroughAction(TrvActionFontEx *action, QTextEdit *editor, const QString &fontName,
                              double size);
