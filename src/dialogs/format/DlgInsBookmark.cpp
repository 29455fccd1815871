#include "dialogs/format/DlgInsBookmark.h"

#include "dialogs/format/FormatControls.h"
#include "platform/richview/view/SRichViewEdit.h"
#include "settings/RVALocalize.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

QPushButton *Button(QWidget *parent, const char *name)
{
    auto *button = MakeNamed<QPushButton>(parent, name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TfrmInsBookmark::TfrmInsBookmark(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInsBookmark"));
    lblBookmarkName = MakeNamed<QLabel>(this, "lblBookmarkName");
    edtBookmarkName = MakeNamed<QLineEdit>(this, "edtBookmarkName");
    lblBookmarks = MakeNamed<QLabel>(this, "lblBookmarks");
    lstBookmarks = MakeNamed<QListWidget>(this, "lstBookmarks");
    btnAdd = Button(this, "btnAdd");
    btnRename = Button(this, "btnRename");
    btnDelete = Button(this, "btnDelete");
    btnGoTo = Button(this, "btnGoTo");
    grpSortBy = MakeNamed<QGroupBox>(this, "grpSortBy");
    radName = MakeNamed<QRadioButton>(grpSortBy, "radName");
    radLocation = MakeNamed<QRadioButton>(grpSortBy, "radLocation");
    radName->setChecked(true);
    btnClose = Button(this, "btnClose");

    auto *sortBy = new QHBoxLayout(grpSortBy);
    sortBy->addWidget(radName);
    sortBy->addWidget(radLocation);
    auto *side = new QVBoxLayout;
    side->addWidget(btnAdd);
    side->addWidget(btnRename);
    side->addWidget(btnDelete);
    side->addWidget(btnGoTo);
    side->addStretch(1);
    side->addWidget(btnClose);
    auto *grid = new QGridLayout(this);
    grid->addWidget(lblBookmarkName, 0, 0);
    grid->addWidget(edtBookmarkName, 1, 0);
    grid->addWidget(lblBookmarks, 2, 0);
    grid->addWidget(lstBookmarks, 3, 0);
    grid->addWidget(grpSortBy, 4, 0);
    grid->addLayout(side, 1, 1, 4, 1);

    setWindowTitle(GetLocalizedText("rvam_bm_Title", "Bookmarks"));
    lblBookmarkName->setText(GetLocalizedText("rvam_bm_Name", "&Bookmark name:"));
    lblBookmarks->setText(GetLocalizedText("rvam_bm_Bookmarks", "B&ookmarks:"));
    btnAdd->setText(GetLocalizedText("rvam_bm_Add", "&Add"));
    btnRename->setText(GetLocalizedText("rvam_bm_Rename", "&Rename"));
    btnDelete->setText(GetLocalizedText("rvam_bm_Delete", "&Delete"));
    btnGoTo->setText(GetLocalizedText("rvam_bm_GoTo", "&Go To"));
    grpSortBy->setTitle(GetLocalizedText("rvam_bm_SortBy", "Sort by"));
    radName->setText(GetLocalizedText("rvam_bm_SBName", "&Name"));
    radLocation->setText(GetLocalizedText("rvam_bm_SBLocation", "&Location"));
    btnClose->setText(Msg(kMsgClose));
    BindLabel(lblBookmarkName, edtBookmarkName);
    BindLabel(lblBookmarks, lstBookmarks);

    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnRename, &QPushButton::clicked, this, [this] { btnRenameClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(btnGoTo, &QPushButton::clicked, this, [this] { btnGoToClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(radName, &QRadioButton::clicked, this, [this] { SortByClick(); });
    connect(radLocation, &QRadioButton::clicked, this, [this] { SortByClick(); });
    // Enter in the name box adds, but only while adding is possible.
    connect(edtBookmarkName, &QLineEdit::returnPressed, this, [this] {
        if (btnAdd->isEnabled()) {
            btnAddClick();
        }
    });
    // Enter in the list, or a double click, goes to the bookmark.
    connect(lstBookmarks, &QListWidget::itemActivated, this, [this] { btnGoToClick(); });
    connect(lstBookmarks, &QListWidget::currentItemChanged, this, [this] { UpdateButtons(); });
    setTabOrder(edtBookmarkName, lstBookmarks);
    setTabOrder(lstBookmarks, radName);
    setTabOrder(radName, radLocation);
    setTabOrder(radLocation, btnAdd);
    setTabOrder(btnAdd, btnRename);
    setTabOrder(btnRename, btnDelete);
    setTabOrder(btnDelete, btnGoTo);
    setTabOrder(btnGoTo, btnClose);
    ApplyLanguageDirection(this);
    edtBookmarkName->setFocus();
}

void TfrmInsBookmark::Init(TSRichViewEdit *editor)
{
    rve = editor;
    fList = std::make_unique<TBookmarkList>(editor ? editor->Document() : nullptr);
    lstBookmarks->clear();
    if (!editor || !editor->Document()) {
        UpdateButtons();
        return;
    }
    const QTextCursor caret = editor->textCursor();
    fCaretPart = editor->ActivePart();
    fCaretPosition = caret.position();
    for (const TBookmarkEntry &entry : fList->Entries()) {
        AddEntry(entry);
    }
    // A name is proposed only from a word of a text item.
    const TRVInnerEditor *inner = editor->TopLevelEditor();
    if (inner && inner->Data().GetItemStyle(inner->CurItemNo()) >= 0 && !caret.hasSelection()) {
        edtBookmarkName->setText(
            TBookmarkList::ProposeName(caret.block().text(), caret.positionInBlock()));
    }
    lstBookmarks->setSortingEnabled(radName->isChecked());
    if (lstBookmarks->count() > 0) {
        lstBookmarks->setCurrentRow(0);
    }
    UpdateButtons();
}

QListWidgetItem *TfrmInsBookmark::AddEntry(const TBookmarkEntry &entry)
{
    auto *item = new QListWidgetItem(entry.Name);
    item->setData(OccurrenceRole, entry.Occurrence);
    lstBookmarks->addItem(item);
    return item;
}

TBookmarkEntry TfrmInsBookmark::EntryOf(const QListWidgetItem *item)
{
    return {item->text(), item->data(OccurrenceRole).toInt()};
}

void TfrmInsBookmark::UpdateButtons()
{
    const bool selected = lstBookmarks->currentItem() != nullptr;
    btnRename->setEnabled(selected);
    btnDelete->setEnabled(selected);
    btnGoTo->setEnabled(selected);
}

void TfrmInsBookmark::Report(const QString &message)
{
    if (message.isEmpty()) {
        return;
    }
    if (fOnError) {
        fOnError(message);
    } else {
        QMessageBox::warning(this, windowTitle(), message);
    }
}

void TfrmInsBookmark::btnAddClick()
{
    if (!fList) {
        return;
    }
    const QString name = edtBookmarkName->text();
    if (!fList->Add(name, fCaretPart, fCaretPosition)) {
        Report(fList->Error());
        edtBookmarkName->setFocus();
        return;
    }
    AddEntry({name, 0});
    lstBookmarks->setCurrentRow(0);
    btnAdd->setEnabled(false);
    lstBookmarks->setFocus();
    UpdateButtons();
}

void TfrmInsBookmark::btnRenameClick()
{
    QListWidgetItem *item = lstBookmarks->currentItem();
    if (!item || !fList) {
        return;
    }
    TBookmarkEntry entry = EntryOf(item);
    if (!fList->Rename(entry, edtBookmarkName->text())) {
        Report(fList->Error());
        return;
    }
    item->setText(entry.Name);
    item->setData(OccurrenceRole, entry.Occurrence);
}

void TfrmInsBookmark::btnDeleteClick()
{
    QListWidgetItem *item = lstBookmarks->currentItem();
    if (!item || !fList) {
        return;
    }
    const TBookmarkEntry entry = EntryOf(item);
    fList->Remove(entry);
    delete item;
    // A later checkpoint of the same name (an older document) moves up one place.
    for (int row = 0; row < lstBookmarks->count(); ++row) {
        QListWidgetItem *other = lstBookmarks->item(row);
        const TBookmarkEntry e = EntryOf(other);
        if (e.Name == entry.Name && e.Occurrence > entry.Occurrence) {
            other->setData(OccurrenceRole, e.Occurrence - 1);
        }
    }
    btnAdd->setEnabled(lstBookmarks->count() == 0);
    UpdateButtons();
}

void TfrmInsBookmark::btnGoToClick()
{
    QListWidgetItem *item = lstBookmarks->currentItem();
    if (!item || !fList || !rve || !btnGoTo->isEnabled()) {
        return;
    }
    const std::optional<TBookmarkPlace> place = fList->Find(EntryOf(item));
    if (!place) {
        return;
    }
    const int offset = place->Data.GetOffsBeforeItem(place->ItemNo);
    rve->SetSelection(place->Data, place->ItemNo, offset, place->ItemNo, offset);
    rve->ScrollToCaret();
    rve->SetFocusSilent();
    done(mrGoTo);
}

void TfrmInsBookmark::SortByClick()
{
    // Turning sorting off keeps the present order; later entries go to the end.
    lstBookmarks->setSortingEnabled(radName->isChecked());
}

void TfrmInsBookmark::reject()
{
    done(mrClose);
}
