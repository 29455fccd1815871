#pragma once

#include <QTabBar>

// The row of document tabs. Its own class so that a screen reader gets the row's own name
// ("documents") and one named page tab per document: the stock tab-bar interface names the row
// after the current tab and so leaves it unnamed while no document is open.
class TDocumentTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit TDocumentTabBar(QWidget *parent = nullptr);
};
