#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// One reader of outside files as a fuzz target: it is handed any bytes as a whole file.
// Returns false when the reader broke its promise about bad files: it failed without saying
// why. Crashes and memory errors are for the sanitizers to see.
using TFuzzEntry = bool (*)(const QByteArray &file);

struct TFuzzTarget
{
    const char *Name; // the target's folder below fuzz/ and its program's name after "fuzz_"
    TFuzzEntry Entry;
};

// Every target, in a fixed order.
const std::vector<TFuzzTarget> &FuzzTargets();
// Null when no target has that name.
TFuzzEntry FindFuzzEntry(const QString &name);

// The entries, one per file of targets/.
bool FuzzDocx(const QByteArray &file);
bool FuzzRtf(const QByteArray &file);
bool FuzzHtml(const QByteArray &file);
bool FuzzNative(const QByteArray &file);
bool FuzzText(const QByteArray &file);
bool FuzzXmlStore(const QByteArray &file);
bool FuzzSettings(const QByteArray &file);
bool FuzzLanguage(const QByteArray &file);
bool FuzzProfile(const QByteArray &file);
bool FuzzQtg(const QByteArray &file);
bool FuzzWave(const QByteArray &file);
bool FuzzPef(const QByteArray &file);
bool FuzzBrf(const QByteArray &file);
bool FuzzMusic(const QByteArray &file);
bool FuzzMathml(const QByteArray &file);
bool FuzzUpdate(const QByteArray &file);
bool FuzzLegacy(const QByteArray &file);
bool FuzzPlot(const QByteArray &file);
