#pragma once

#include <QMenu>
#include <QPointer>

class QTextEdit;
class TRVAControlPanel;
struct TRVStandardActions;

// The context menu of the document editors: the actions it is given, brought up to date
// before it shows. It opens on the right mouse button at the pointer and on the context-menu
// key (or Shift+F10) at the caret. Owned by its parent widget.
class TRVAPopupMenu : public QMenu
{
    Q_OBJECT
public:
    explicit TRVAPopupMenu(QWidget *parent = nullptr, TRVAControlPanel *panel = nullptr);

    // Cut, copy, paste; font, paragraph, bullets and numbering; hyperlink and object
    // properties.
    void AddStandardItems(const TRVStandardActions &actions);
    // Shows this menu for the editor's context-menu requests (until Detach).
    void Attach(QTextEdit *editor);
    void Detach(QTextEdit *editor);
    // Updates the actions and shows the menu at a point of the screen.
    void Popup(const QPoint &globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<TRVAControlPanel> fControlPanel;
};
