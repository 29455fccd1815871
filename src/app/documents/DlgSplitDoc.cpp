#include "app/documents/DlgSplitDoc.h"

#include "editor/tabs/TabEditor.h"
#include "platform/os/TextFill.h"
#include "platform/richview/model/RVDocument.h"
#include "settings/RVALocalize.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kMsgRemove = 331;

// An entry's number; a heading child's node index in the heading tree and item number.
constexpr int kNumberRole = Qt::UserRole;
constexpr int kHeadingIndexRole = Qt::UserRole;
constexpr int kHeadingItemRole = Qt::UserRole + 1;

QString SpokenName(QString caption)
{
    caption.remove(QLatin1Char('&'));
    if (caption.endsWith(QLatin1Char(':'))) {
        caption.chop(1);
    }
    return caption.trimmed();
}

QPushButton *Button(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

QTreeWidget *Tree(QWidget *parent, const char *name)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(QLatin1String(name));
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return tree;
}

int NumberOf(const QTreeWidgetItem *entry)
{
    return entry->data(0, kNumberRole).toInt();
}

QString EntryText(int number)
{
    if (number == kSplitFirstPages) {
        return GetLocalizedText("tvam_splitdoc_FirstPages", "First pages");
    }
    if (number == kSplitLastPages) {
        return GetLocalizedText("tvam_splitdoc_LastPages", "Last pages");
    }
    return FillText(GetLocalizedText("tvam_splitdoc_Volume", "Volume %d"),
                    {QString::number(number)});
}

} // namespace

TfrmSplitDoc::TfrmSplitDoc(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSplitDoc"));
    lblDocStructure = new QLabel(this);
    lblDocStructure->setObjectName(QStringLiteral("lblDocStructure"));
    tvwHeadings = Tree(this, "tvwHeadings");
    tvwHeadings->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lblDocStructure->setBuddy(tvwHeadings);
    lblVolumes = new QLabel(this);
    lblVolumes->setObjectName(QStringLiteral("lblVolumes"));
    tvwVolumes = Tree(this, "tvwVolumes");
    tvwVolumes->setSelectionMode(QAbstractItemView::SingleSelection);
    lblVolumes->setBuddy(tvwVolumes);

    btnAdd = Button(this, "btnAdd");
    btnAdd->setEnabled(false);
    btnRemove = Button(this, "btnRemove");
    btnRemove->setEnabled(false);
    btnNew = Button(this, "btnNew");
    btnNewFirstPage = Button(this, "btnNewFirstPage");
    btnNewLastPage = Button(this, "btnNewLastPage");
    btnOK = Button(this, "btnOK");
    btnOK->setDefault(true);
    btnCancel = Button(this, "btnCancel");

    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemoveClick(); });
    connect(btnNew, &QPushButton::clicked, this, [this] { btnNewClick(0); });
    connect(btnNewFirstPage, &QPushButton::clicked, this, [this] { btnNewClick(1); });
    connect(btnNewLastPage, &QPushButton::clicked, this, [this] { btnNewClick(2); });
    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOK); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(tvwHeadings, &QTreeWidget::currentItemChanged, this, [this] { tvwHeadingsChange(); });
    connect(tvwHeadings, &QTreeWidget::itemDoubleClicked, this, [this] { btnAddClick(); });
    connect(tvwVolumes, &QTreeWidget::itemDoubleClicked, this, [this] { btnRemoveClick(); });
    tvwHeadings->installEventFilter(this);
    tvwVolumes->installEventFilter(this);

    auto *trees = new QGridLayout;
    trees->addWidget(lblDocStructure, 0, 0);
    trees->addWidget(tvwHeadings, 1, 0);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(btnAdd);
    middle->addWidget(btnRemove);
    middle->addStretch();
    trees->addLayout(middle, 1, 1);
    trees->addWidget(lblVolumes, 0, 2);
    trees->addWidget(tvwVolumes, 1, 2);
    auto *volumeButtons = new QHBoxLayout;
    volumeButtons->addWidget(btnNew);
    volumeButtons->addWidget(btnNewFirstPage);
    volumeButtons->addWidget(btnNewLastPage);
    trees->addLayout(volumeButtons, 2, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(trees);
    layout->addLayout(buttons);

    setTabOrder(tvwHeadings, btnAdd);
    setTabOrder(btnAdd, btnRemove);
    setTabOrder(btnRemove, tvwVolumes);
    setTabOrder(tvwVolumes, btnNew);
    setTabOrder(btnNew, btnNewFirstPage);
    setTabOrder(btnNewFirstPage, btnNewLastPage);
    setTabOrder(btnNewLastPage, btnOK);
    setTabOrder(btnOK, btnCancel);
}

void TfrmSplitDoc::showEvent(QShowEvent *event)
{
    if (!fShownOnce) {
        fShownOnce = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TfrmSplitDoc::FormShow()
{
    tvwHeadings->clear();
    fHeadingNodes.clear();
    if (srv) {
        const TRVData body = srv->Document()->Body();
        const QString page = GetLocalizedText("tvam_splitdoc_Page", "page");
        const QList<TSplitHeading> headings
            = PlaceSplitHeadings(SplitHeadingParas(body, srv->Document()->Style()));
        for (const TSplitHeading &heading : headings) {
            const int pageNo
                = srv->GetPageNo(body, heading.ItemNo, body.GetOffsBeforeItem(heading.ItemNo));
            const QString text = FillText(QStringLiteral("%s (%s %d)"),
                                          {heading.Text, page, QString::number(pageNo)});
            QTreeWidgetItem *node = heading.Parent < 0
                                        ? new QTreeWidgetItem(tvwHeadings)
                                        : new QTreeWidgetItem(fHeadingNodes[heading.Parent]);
            node->setText(0, text);
            node->setData(0, kHeadingItemRole, heading.ItemNo);
            fHeadingNodes.append(node);
        }
        tvwHeadings->expandAll();
        if (!fHeadingNodes.isEmpty()) {
            tvwHeadings->setCurrentItem(fHeadingNodes.first());
        }
    }

    setWindowTitle(GetLocalizedText("tvam_splitdoc_Title", "Split document"));
    lblDocStructure->setText(GetLocalizedText("tvam_splitdoc_DocStruct", "&Document structure:"));
    tvwHeadings->setAccessibleName(SpokenName(lblDocStructure->text()));
    lblVolumes->setText(GetLocalizedText("tvam_splitdoc_Volumes", "&Volumes:"));
    tvwVolumes->setAccessibleName(SpokenName(lblVolumes->text()));
    btnNewFirstPage->setText(GetLocalizedText("tvam_btn_NewFirstPage", "New &first pages"));
    btnNewLastPage->setText(GetLocalizedText("tvam_btn_NewLastPage", "New &last pages"));
    btnNew->setText(GetLocalizedText("tvam_btn_NewVol", "&New volume"));
    btnAdd->setText(GetLocalizedText("tvam_btn_Add", "&Add"));
    btnRemove->setText(GetLocalizedMessage(kMsgRemove));
    btnOK->setText(GetLocalizedMessage(kMsgOK));
    btnCancel->setText(GetLocalizedMessage(kMsgCancel));
}

QList<TSplitEntry> TfrmSplitDoc::Entries() const
{
    QList<TSplitEntry> entries;
    for (int i = 0; i < tvwVolumes->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *entry = tvwVolumes->topLevelItem(i);
        TSplitEntry e;
        e.Number = NumberOf(entry);
        if (entry->childCount() > 0) {
            e.HeadingItem = entry->child(0)->data(0, kHeadingItemRole).toInt();
        }
        entries.append(e);
    }
    return entries;
}

QTreeWidgetItem *TfrmSplitDoc::EntryOf(QTreeWidgetItem *node)
{
    return node && node->parent() ? node->parent() : node;
}

QTreeWidgetItem *TfrmSplitDoc::HeadingNode(int index) const
{
    return index >= 0 && index < fHeadingNodes.size() ? fHeadingNodes[index] : nullptr;
}

void TfrmSplitDoc::btnAddClick()
{
    QTreeWidgetItem *volume = tvwVolumes->currentItem();
    QTreeWidgetItem *heading = tvwHeadings->currentItem();
    if (!volume || !heading || heading->isDisabled()) {
        return;
    }
    QTreeWidgetItem *child = volume->parent()           ? volume
                             : volume->childCount() > 0 ? volume->child(0)
                                                        : nullptr;
    if (child) {
        // The entry starts at the new heading instead: the one it named is free again.
        if (QTreeWidgetItem *before = HeadingNode(child->data(0, kHeadingIndexRole).toInt())) {
            before->setDisabled(false);
        }
    } else {
        child = new QTreeWidgetItem(volume);
        volume->setExpanded(true);
    }
    child->setText(0, heading->text(0));
    child->setData(0, kHeadingIndexRole, int(fHeadingNodes.indexOf(heading)));
    child->setData(0, kHeadingItemRole, heading->data(0, kHeadingItemRole));
    tvwVolumes->setCurrentItem(child);
    heading->setDisabled(true);
    btnAdd->setEnabled(false);
}

void TfrmSplitDoc::btnNewClick(int tag)
{
    int number = 0;
    if (tag == 1) {
        number = kSplitFirstPages;
        btnNewFirstPage->setEnabled(false);
    } else if (tag == 2) {
        number = kSplitLastPages;
        btnNewLastPage->setEnabled(false);
    } else {
        QList<int> numbers;
        for (int i = 0; i < tvwVolumes->topLevelItemCount(); ++i) {
            numbers.append(NumberOf(tvwVolumes->topLevelItem(i)));
        }
        number = NextVolumeNumber(numbers);
    }
    auto *entry = new QTreeWidgetItem;
    entry->setText(0, EntryText(number));
    entry->setData(0, kNumberRole, number);
    tvwVolumes->addTopLevelItem(entry);
    SortVolumes(entry);
    btnRemove->setEnabled(true);
    UpdateAdd();
}

void TfrmSplitDoc::btnRemoveClick()
{
    QTreeWidgetItem *node = tvwVolumes->currentItem();
    if (!btnRemove->isEnabled() || !node) {
        return;
    }
    QTreeWidgetItem *child = node->parent()           ? node
                             : node->childCount() > 0 ? node->child(0)
                                                      : nullptr;
    if (child) {
        if (QTreeWidgetItem *heading = HeadingNode(child->data(0, kHeadingIndexRole).toInt())) {
            heading->setDisabled(false);
        }
    }
    if (!node->parent()) {
        if (NumberOf(node) == kSplitFirstPages) {
            btnNewFirstPage->setEnabled(true);
        } else if (NumberOf(node) == kSplitLastPages) {
            btnNewLastPage->setEnabled(true);
        }
    }
    delete node;
    btnRemove->setEnabled(tvwVolumes->topLevelItemCount() > 0);
    UpdateAdd();
}

void TfrmSplitDoc::tvwHeadingsChange()
{
    UpdateAdd();
}

void TfrmSplitDoc::UpdateAdd()
{
    const QTreeWidgetItem *heading = tvwHeadings->currentItem();
    btnAdd->setEnabled(tvwVolumes->topLevelItemCount() > 0 && heading && !heading->isDisabled());
}

void TfrmSplitDoc::SortVolumes(QTreeWidgetItem *select)
{
    // By number: the first pages always first, the last pages always last.
    QList<QTreeWidgetItem *> entries;
    while (tvwVolumes->topLevelItemCount() > 0) {
        entries.append(tvwVolumes->takeTopLevelItem(0));
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
                         return NumberOf(a) < NumberOf(b);
                     });
    tvwVolumes->addTopLevelItems(entries);
    for (QTreeWidgetItem *entry : entries) {
        entry->setExpanded(true);
    }
    tvwVolumes->setCurrentItem(select);
}

bool TfrmSplitDoc::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == tvwHeadings && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            btnAddClick();
            return true;
        }
        if (watched == tvwVolumes && key == Qt::Key_Delete) {
            btnRemoveClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmSplitDoc::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F6) {
        if (tvwHeadings->hasFocus()) {
            tvwVolumes->setFocus();
        } else {
            tvwHeadings->setFocus();
        }
        return;
    }
    QDialog::keyReleaseEvent(event);
}

// Compiled here so that builds made before this file had its Q_OBJECT class pick it up too.
#include "moc_DlgSplitDoc.cpp"
