#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;

// What the search panel does with its entries, apart from its widgets: filtering by a part of
// the name (in lower case), completing the box text from the first result, and which text to
// search for after the user changed the box.
class TSearchList
{
public:
    struct TResult
    {
        QString Text; // lower case
        int Id = 0;
        bool operator==(const TResult &other) const = default;
    };

    int AddItem(const QString &text, int id); // returns its index
    void ClearItems() { fEntries.clear(); }
    int ItemCount() const { return int(fEntries.size()); }

    // The entries whose lower-case text holds `searchText` (as typed), in the order added; an
    // empty text finds nothing.
    QList<TResult> Filter(const QString &searchText) const;
    // The box text after filtering: the first result when it begins with the search text, else
    // the search text; `selectFrom` is where the completed tail starts.
    static QString Completion(const QString &searchText, const QList<TResult> &results,
                              int &selectFrom);

    // The text to search for after the box changed to `boxText`. Deleting a selected completion
    // leaves the box as long as the text typed before it; that deletion also takes the last
    // typed character. Any other change is searched as it stands.
    QString TextToSearch(const QString &boxText, bool completionWasSelected);
    const QString &TypedText() const { return fTyped; }
    void ResetTypedText() { fTyped.clear(); }

    // The two label texts as one caption "box label|list label", and back.
    static QString JoinCaption(const QString &boxLabel, const QString &listLabel);
    static void SplitCaption(const QString &caption, QString &boxLabel, QString &listLabel);

private:
    QList<TResult> fEntries;
    QString fTyped;
};

// A labelled search box above a labelled list of results, for finding one entry among many by
// typing part of its name. Down or Enter in the box moves to the results; Enter or a double
// click on a result chooses it (OnSelectedItem).
class TSearchPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TSearchPanel(QWidget *parent = nullptr);

    int AddItem(const QString &text, int id) { return fList.AddItem(text, id); }
    void ClearItems();
    void Reset();
    int ItemCount() const { return fList.ItemCount(); }

    bool AutoSearch() const { return fAutoSearch; }
    void SetAutoSearch(bool on) { fAutoSearch = on; }
    bool AutoHide() const { return fAutoHide; }
    void SetAutoHide(bool on);
    QString Caption() const;
    void SetCaption(const QString &caption);

    int SelectedID() const;       // -1 without results
    QString SelectedText() const; // empty without results

    void SetOnSelectedItem(std::function<void(QObject *sender)> handler)
    {
        fOnSelectedItem = std::move(handler);
    }
    void FocusBox();

    QLineEdit *sb = nullptr;
    QListWidget *lb = nullptr;
    QLabel *lsb = nullptr;
    QLabel *llb = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FilterItems(const QString &searchText);
    void InvokeSearch();
    void BoxChanged();
    void Choose();
    void ShowResults(bool shown);

    TSearchList fList;
    bool fAutoSearch = false;
    bool fAutoHide = false;
    bool fCompletionSelected = false;
    bool fSettingText = false;
    std::function<void(QObject *sender)> fOnSelectedItem;
};
