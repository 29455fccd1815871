#pragma once

#include "app/documents/DocumentSplit.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TSRichViewEditor;

// The split dialog: the document's headings as a tree, and the volume list the user builds
// from them (volumes, first pages, last pages), each entry starting at one heading. It only
// collects the list; the caller splits. srv is set before the dialog is shown.
class TfrmSplitDoc : public QDialog
{
    Q_OBJECT
public:
    // Results of exec.
    static constexpr int mrOK = 1;
    static constexpr int mrCancel = 2;

    explicit TfrmSplitDoc(QWidget *parent = nullptr);

    // The volume list in its order, with the heading each entry starts at.
    QList<TSplitEntry> Entries() const;
    // Fills the heading tree from srv and sets the texts (called when first shown).
    void FormShow();

    TSRichViewEditor *srv = nullptr;

    QLabel *lblDocStructure = nullptr;
    QTreeWidget *tvwHeadings = nullptr;
    QLabel *lblVolumes = nullptr;
    QTreeWidget *tvwVolumes = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnRemove = nullptr;
    QPushButton *btnNew = nullptr;
    QPushButton *btnNewFirstPage = nullptr;
    QPushButton *btnNewLastPage = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void btnAddClick();
    void btnNewClick(int tag);
    void btnRemoveClick();
    void tvwHeadingsChange();
    // The entry of a volume node (itself, or its parent for a heading child).
    static QTreeWidgetItem *EntryOf(QTreeWidgetItem *node);
    QTreeWidgetItem *HeadingNode(int index) const;
    void SortVolumes(QTreeWidgetItem *select);
    void UpdateAdd();

    QList<QTreeWidgetItem *> fHeadingNodes; // in tree order: a heading child names its index
    bool fShownOnce = false;
};
