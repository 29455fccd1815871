#include "editor/tabs/DocumentTabBar.h"

#include "settings/RVALocalize.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace {

// One document tab, addressed by its place in the row: after a tab is closed or moved the
// interface at that place reads whatever tab stands there now, which is what the row's
// focus and selection events (sent with the place) mean.
class TDocumentTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    TDocumentTabAccessible(QTabBar *bar, int index)
        : bar(bar)
        , index(index)
    {}

    bool isValid() const override { return bar && index < bar->count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return bar ? QAccessible::queryAccessibleInterface(bar.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override {}
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid()) {
            return {};
        }
        switch (t) {
        case QAccessible::Name: {
            const QString name = bar->accessibleTabName(index);
            return name.isEmpty() ? StripAccelerator(bar->tabText(index)) : name;
        }
        case QAccessible::Description:
            return bar->tabToolTip(index);
        default:
            return {};
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        s.selected = bar->currentIndex() == index;
        s.focused = s.selected && bar->hasFocus();
        s.invisible = !bar->isVisible() || !bar->isTabVisible(index);
        s.disabled = !bar->isTabEnabled(index);
        return s;
    }

    QRect rect() const override
    {
        if (!isValid() || !bar->isVisible()) {
            return {};
        }
        const QRect r = bar->tabRect(index);
        return QRect(bar->mapToGlobal(r.topLeft()), r.size());
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (isValid() && name == pressAction()) {
            bar->setCurrentIndex(index);
        }
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<QTabBar> bar;
    int index;
};

// The row itself: its name is the widget's accessible name, its children the tabs in order.
// The scroll and close buttons stay out of the tree: the keyboard reaches every tab without
// them (Ctrl+Tab, the Window menu, Ctrl+F4).
class TDocumentTabBarAccessible : public QAccessibleWidget
{
public:
    explicit TDocumentTabBarAccessible(QTabBar *bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList)
    {}

    ~TDocumentTabBarAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(tabs)) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return Bar()->count(); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= Bar()->count()) {
            return nullptr;
        }
        if (const auto found = tabs.constFind(index); found != tabs.cend()) {
            return QAccessible::accessibleInterface(*found);
        }
        auto *tab = new TDocumentTabAccessible(Bar(), index);
        tabs.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (auto it = tabs.cbegin(); it != tabs.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child) {
                return it.key() < Bar()->count() ? it.key() : -1;
            }
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        const int index = Bar()->tabAt(Bar()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? child(index) : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? widget()->accessibleName() : QAccessibleWidget::text(t);
    }

private:
    QTabBar *Bar() const { return static_cast<QTabBar *>(widget()); }

    mutable QHash<int, QAccessible::Id> tabs;
};

QAccessibleInterface *DocumentTabBarFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("TDocumentTabBar") && object && object->isWidgetType()) {
        return new TDocumentTabBarAccessible(static_cast<QTabBar *>(object));
    }
    return nullptr;
}

} // namespace

TDocumentTabBar::TDocumentTabBar(QWidget *parent)
    : QTabBar(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(DocumentTabBarFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
