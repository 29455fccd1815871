#pragma once

#include <QString>
#include <QStringList>

// The paper sources of the current print queue and the one the program's ink print jobs ask
// for. The queue is read through libcups; GUI thread only.

struct TPaperSources
{
    QStringList Sources; // the queue's "media-source" values, in its order
    QString Default;     // the queue's default source; empty when it names none
};

// The sources of the default print queue; empty when there is no queue, the scheduler cannot
// be reached or the queue lists no sources.
TPaperSources CurrentPrinterPaperSources();

// The program's printer settings: what later ink print jobs ask the queue for. Lives for the
// whole run; an empty source leaves the choice to the queue.
struct TInkPrinterSettings
{
    QString PaperSource;
};
TInkPrinterSettings &InkPrinterSettings();
