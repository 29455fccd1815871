#pragma once

#include "dialogs/format/BookmarkList.h"

#include <QDialog>
#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class TSRichViewEdit;

// The bookmark dialog: lists the document's bookmarks and adds, renames, deletes and goes to
// them. Unlike the other insert dialogs it changes the document itself, at once: each change
// is one undo step and stays however the dialog closes. The editor is not owned and must
// outlive the dialog.
class TfrmInsBookmark : public QDialog
{
    Q_OBJECT
public:
    static constexpr int mrGoTo = 1;
    static constexpr int mrClose = 8;
    // The list entry's role holding which checkpoint of its name it is.
    static constexpr int OccurrenceRole = Qt::UserRole;

    explicit TfrmInsBookmark(QWidget *parent = nullptr);

    // Lists the bookmarks of the editor's document and proposes a name from the word at the
    // caret; new bookmarks go where the caret is now.
    void Init(TSRichViewEdit *editor);

    // Reports a refused name; by default a warning box.
    using TErrorEvent = std::function<void(const QString &message)>;
    void SetOnError(TErrorEvent event) { fOnError = std::move(event); }

    QLabel *lblBookmarkName = nullptr;
    QLineEdit *edtBookmarkName = nullptr;
    QLabel *lblBookmarks = nullptr;
    QListWidget *lstBookmarks = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnRename = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnGoTo = nullptr;
    QGroupBox *grpSortBy = nullptr;
    QRadioButton *radName = nullptr;
    QRadioButton *radLocation = nullptr;
    QPushButton *btnClose = nullptr;

public slots:
    void reject() override;

private:
    void btnAddClick();
    void btnRenameClick();
    void btnDeleteClick();
    void btnGoToClick();
    void SortByClick();
    void UpdateButtons();
    void Report(const QString &message);
    QListWidgetItem *AddEntry(const TBookmarkEntry &entry);
    static TBookmarkEntry EntryOf(const QListWidgetItem *item);

    TSRichViewEdit *rve = nullptr;
    std::unique_ptr<TBookmarkList> fList;
    TRVDocPart fCaretPart = rvdpBody; // where the caret was when the dialog opened
    int fCaretPosition = 0;
    TErrorEvent fOnError;
};
