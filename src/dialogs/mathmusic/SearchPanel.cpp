/*
 * Runs an incremental search: a text box filters a list of entries by substring and completes the
 * typed text inline. TSearchList holds the entries, the matching and the record of what was really
 * typed; TSearchPanel feeds it from the box and shows the rows. With automatic search on, an edit
 * runs BoxChanged, TextToSearch and FilterItems, which writes the completion back into the box.
 * Down or Enter moves on to the list, where Enter or a double click hands over the current row.
 */
#include "dialogs/mathmusic/SearchPanel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

// Returns the entry's position, not its id; duplicate ids are accepted.
int TSearchList::AddItem(const QString &text, int id)
{
    fEntries.append({text, id});
    return int(fEntries.size()) - 1;
}

QList<TSearchList::TResult> TSearchList::Filter(const QString &searchText) const
{
    QList<TResult> results;
    // Without this, an empty search would match every entry, since any text contains the empty
    // string.
    if (searchText.isEmpty()) {
        return results;
    }
    for (const TResult &entry : fEntries) {
        const QString lower = entry.Text.toLower();
        if (lower.contains(searchText)) {
            // Matches carry the lower-case text, so the rows and the completion show that form.
            results.append({lower, entry.Id});
        }
    }
    return results;
}

// Only the first result can complete the text: "fl" with "flute" first gives "flute" and
// selectFrom 2, so "ute" gets selected. Otherwise the text comes back as it was and nothing is
// left to select.
QString TSearchList::Completion(const QString &searchText, const QList<TResult> &results,
                                int &selectFrom)
{
    selectFrom = int(searchText.size());
    if (!results.isEmpty() && results.first().Text.startsWith(searchText)) {
        return results.first().Text;
    }
    return searchText;
}

QString TSearchList::TextToSearch(const QString &boxText, bool completionWasSelected)
{
    // Backspace over a selected completion only removes the completion: "flute" falls back to
    // "fl", as long as the typed text. One more character is dropped, giving "f"; otherwise the
    // same completion would return at once. Typing "u" instead gives "flu", which is longer and is
    // taken as it stands.
    if (completionWasSelected && boxText.size() == fTyped.size() && !fTyped.isEmpty()) {
        fTyped.chop(1);
    } else {
        fTyped = boxText;
    }
    return fTyped;
}

QString TSearchList::JoinCaption(const QString &boxLabel, const QString &listLabel)
{
    if (boxLabel.isEmpty() && listLabel.isEmpty()) {
        return QString();
    }
    return boxLabel + QLatin1Char('|') + listLabel;
}

void TSearchList::SplitCaption(const QString &caption, QString &boxLabel, QString &listLabel)
{
    const qsizetype bar = caption.indexOf(QLatin1Char('|'));
    if (bar < 0) {
        boxLabel = caption;
        listLabel.clear();
        return;
    }
    boxLabel = caption.left(bar);
    // Splitting is at the first bar, so later bars stay in the list label, which is cut at 255
    // characters.
    listLabel = caption.mid(bar + 1, 255);
}

TSearchPanel::TSearchPanel(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lsb = new QLabel(this);
    sb = new QLineEdit(this);
    sb->setObjectName(QStringLiteral("sb"));
    sb->installEventFilter(this);
    lsb->setBuddy(sb);
    llb = new QLabel(this);
    lb = new QListWidget(this);
    lb->setObjectName(QStringLiteral("lb"));
    lb->installEventFilter(this);
    llb->setBuddy(lb);
    layout->addWidget(lsb);
    layout->addWidget(sb);
    layout->addSpacing(4);
    layout->addWidget(llb);
    layout->addWidget(lb, 1);
    connect(sb, &QLineEdit::textChanged, this, [this] { BoxChanged(); });
    connect(sb, &QLineEdit::returnPressed, this, [this] { InvokeSearch(); });
    connect(lb, &QListWidget::itemDoubleClicked, this, [this] { Choose(); });
}

void TSearchPanel::ClearItems()
{
    fList.ClearItems();
    Reset();
}

void TSearchPanel::Reset()
{
    sb->clear();
    // With automatic search off, BoxChanged ignores the cleared box, so the typed text and the
    // rows are emptied here too.
    fList.ResetTypedText();
    lb->clear();
}

void TSearchPanel::SetAutoHide(bool on)
{
    fAutoHide = on;
    ShowResults(!on || lb->count() > 0);
}

QString TSearchPanel::Caption() const
{
    return TSearchList::JoinCaption(lsb->text(), llb->text());
}

void TSearchPanel::SetCaption(const QString &caption)
{
    QString box;
    QString list;
    TSearchList::SplitCaption(caption, box, list);
    lsb->setText(box);
    llb->setText(list);
    lsb->setVisible(!box.isEmpty());
    llb->setVisible(!list.isEmpty() && (!fAutoHide || lb->count() > 0));
    // The ampersand marks the label's shortcut key and should not be part of the name given to
    // screen readers.
    sb->setAccessibleName(QString(box).remove(QLatin1Char('&')));
    lb->setAccessibleName(QString(list).remove(QLatin1Char('&')));
}

int TSearchPanel::SelectedID() const
{
    const QListWidgetItem *item = lb->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

QString TSearchPanel::SelectedText() const
{
    const QListWidgetItem *item = lb->currentItem();
    return item ? item->text() : QString();
}

void TSearchPanel::FocusBox()
{
    sb->setFocus();
}

void TSearchPanel::ShowResults(bool shown)
{
    llb->setVisible(shown && !llb->text().isEmpty());
    lb->setVisible(shown);
}

void TSearchPanel::FilterItems(const QString &searchText)
{
    lb->clear();
    const QList<TSearchList::TResult> results = fList.Filter(searchText);
    fCompletionSelected = false;
    if (results.isEmpty()) {
        return;
    }
    if (fAutoHide) {
        ShowResults(true);
    }
    for (const TSearchList::TResult &result : results) {
        auto *item = new QListWidgetItem(result.Text, lb);
        item->setData(Qt::UserRole, result.Id);
    }
    // A current row lets Enter in the list choose the best-placed match without further movement.
    lb->setCurrentRow(0);
    int selectFrom = 0;
    const QString text = TSearchList::Completion(searchText, results, selectFrom);
    // setText emits textChanged; the flag keeps BoxChanged from taking the completion for typing
    // and filtering again.
    fSettingText = true;
    sb->setText(text);
    sb->setSelection(selectFrom, int(text.size()) - selectFrom);
    fSettingText = false;
    fCompletionSelected = text.size() > selectFrom;
}

void TSearchPanel::InvokeSearch()
{
    if (!fAutoSearch) {
        FilterItems(sb->text());
    }
    if (lb->count() > 0) {
        lb->setFocus();
    }
}

void TSearchPanel::BoxChanged()
{
    if (fSettingText || !fAutoSearch) {
        return;
    }
    const bool completion = fCompletionSelected;
    FilterItems(fList.TextToSearch(sb->text(), completion));
}

void TSearchPanel::Choose()
{
    if (!fOnSelectedItem || !lb->currentItem()) {
        return;
    }
    if (fAutoHide) {
        // Hiding keeps the rows and the current item, so the callback can still read the choice.
        ShowResults(false);
    }
    fOnSelectedItem(lb);
}

bool TSearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == sb && event->type() == QEvent::KeyRelease
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down) {
        InvokeSearch();
        return true;
    }
    if (watched == lb && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Choose();
            // Returning true keeps the key press from also reaching the list widget.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
