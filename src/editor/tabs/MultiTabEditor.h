#pragma once

#include "editor/tabs/EditorEvents.h"
#include "settings/EditorDocType.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QStackedWidget;
class QTabBar;
class TSclRVRuler;
class TSRichViewEditor;

// How AddEditor advances the naming counters.
enum TAddEditorMode {
    aemNone = 0,           // no counter changes
    aemNewDocument = 1,    // new documents (print and Braille share the counter)
    aemBackTranslated = 2, // back-translations into print
    aemTranslated = 3      // translations into Braille
};

// The client area of the main window: a row of closable, movable tabs, a horizontal and a
// vertical ruler, and one document editor per tab, of which only the active one is shown.
// It owns its editors, gives new and translated documents their default names, keeps the
// editors in tab order, tells the main window when the active tab changed (OnChange) and
// asks it before a tab closes with its close button (OnCloseTab). Shows no message itself.
class TMultiTabEditor : public QWidget
{
    Q_OBJECT

public:
    explicit TMultiTabEditor(QWidget *parent = nullptr);
    ~TMultiTabEditor() override;

    int Count() const;
    // The tab's editor; null for an index outside the tabs.
    TSRichViewEditor *GetEditor(int index) const;
    TSRichViewEditor *Editors(int index) const { return GetEditor(index); }
    TSRichViewEditor *ActiveEditor() const { return fActiveEditor; }
    int ActiveIndex() const { return fActiveIndex; }

    // A new tab and editor of kind docType, made active. The tab shows the file name without
    // its folder and image imageIndex of Images(); the editor is named "srv<n>", read-only
    // for kind 4, and for kinds 3 and 4 has the one text style "Normal" in the Braille font.
    // addMode (TAddEditorMode) says which naming counter advances.
    TSRichViewEditor *AddEditor(const QString &fileName, int addMode, int imageIndex,
                                TEditorDocType docType, int bidiMode = 0);
    // Closes a tab without asking; a negative index does nothing, an index at or beyond the
    // tab count closes the selected tab. When the last tab goes, the counters start again.
    void RemoveEditor(int index);
    // Makes a visible tab active; otherwise nothing.
    void GotoEditor(int index);
    // The next or previous visible tab, wrapping around; nothing with fewer than two tabs.
    void NextEditor();
    void PriorEditor();
    void ShowAllEditors(bool value);
    bool GetEditorVisible(int index) const;
    bool EditorVisible(int index) const { return GetEditorVisible(index); }
    // Hiding the active tab moves to the next visible one.
    void SetEditorVisible(int index, bool value);

    // The index of the first tab whose editor's file name is exactly `name`; -1 when none.
    int FindEditorByName(const QString &name) const;
    // The index of this very editor (two tabs of the same file are told apart); -1 when none.
    int FindEditor(const TSRichViewEditor *srv) const;

    // Sets the tab's text unless tabName is "-", and its image when imageIndex is -1 (none)
    // or more (-2 keeps it). Ignored for an index outside the tabs.
    void SetTabCaption(int index, const QString &tabName, int imageIndex);
    // The editor's file name, and the tab's text (the name without its folder).
    void SetFileName(int index, const QString &fileName);
    // The six-key mode of every Braille rich and plain document (kinds 2 and 3).
    void SetSixKeyMode(int mode);

    // "Document%d.tvd", or the DefaultFileName pattern, with the new-document counter.
    QString DefaultFileName() const;
    void SetDefaultFileName(const QString &pattern) { fDefaultFileName = pattern; }
    // "Braille%d.tvb", or the pattern, with the same counter as print documents.
    QString DefaultBrailleFileName() const;
    void SetDefaultBrailleFileName(const QString &pattern) { fDefaultBrailleFileName = pattern; }
    // fileName without its extension, then for a print rich target "-<n>.tvd" with the
    // back-translation counter, for a Braille rich target "-<n>.tvb" with the translation
    // counter, for other kinds nothing more.
    QString GetDefaultTranslatedFileName(const QString &fileName, TEditorDocType target) const;

    // Gives the row of tabs and the rulers their texts again in the user-interface language.
    void Localize();

    const QList<QIcon> &Images() const { return fImages; }
    void SetImages(const QList<QIcon> &images);
    bool TabsVisible() const;
    void SetTabsVisible(bool value);
    bool ReadObjectDetail() const { return fReadObjectDetail; }
    // Stored and copied into every editor.
    void SetReadObjectDetail(bool value);

    // After the active tab changed and its editor is shown.
    void SetOnChange(TNotifyEvent e) { fOnChange = std::move(e); }
    // Before a tab closes by its close button; the tab stays when canClose comes back false.
    void SetOnCloseTab(TCloseTabEvent e) { fOnCloseTab = std::move(e); }

    QTabBar *TabBar() const { return tabset; }
    TSclRVRuler *HorizontalRuler() const { return hRuler; }
    TSclRVRuler *VerticalRuler() const { return vRuler; }
    bool RulersVisible() const;

private:
    void ActivateTab(int index);
    void CloseTabRequested(int index);
    void TabMoved(int from, int to);
    void DeleteEditor(int index);
    void ShowRulers(bool value);
    void AttachRulers(TSRichViewEditor *editor);
    void Select(int index);
    QIcon ImageAt(int imageIndex) const;

    QList<TSRichViewEditor *> listEditors; // owned, in tab order
    QPointer<TSRichViewEditor> fActiveEditor;
    int editorNumber = 1;
    int newEditorNumber = 1;
    int translatedTVBNumber = 1;
    int translatedTVDNumber = 1;
    QTabBar *tabset = nullptr;
    QWidget *pnlTop = nullptr;
    QWidget *pnlLeft = nullptr;
    QWidget *pnlCorner = nullptr;
    TSclRVRuler *hRuler = nullptr;
    TSclRVRuler *vRuler = nullptr;
    QStackedWidget *stack = nullptr;
    TNotifyEvent fOnChange;
    TCloseTabEvent fOnCloseTab;
    int fActiveIndex = -1;
    QString fDefaultFileName;
    QString fDefaultBrailleFileName;
    bool fReadObjectDetail = false;
    QList<QIcon> fImages;
    bool fSelecting = false;
};
