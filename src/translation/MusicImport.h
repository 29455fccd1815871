#pragma once

#include <QByteArray>
#include <QString>

class TTVBMusicItemInfo;

// Score files into music items: MusicXML read directly, compressed MusicXML (".mxl") unpacked
// in memory, and the notation program's formats (".mscz", ".mscx", ".mid", ".midi", ".mei")
// converted by that program into a private temporary folder that is removed afterwards. Nothing is
// written beside the score, and nothing of an archive reaches the disk.

enum TMusicImportResult {
    mirLoaded = 0,      // the item text holds the MusicXML
    mirNoConverter = 1, // the file needs the notation program and none is configured or found
    mirNoOutput = 2,    // the notation program produced no file, or was stopped
    mirNoMusicXml = 3,  // no MusicXML: no suitable root file, too large, or no such file
};

// Limits on what a compressed score may hold.
struct TMusicImportLimits
{
    int MaxEntries = 10000;
    qint64 MaxUnpackedBytes = 64 * 1024 * 1024; // the root file and the container
    int ConverterTimeoutMs = 120000;
};

// Fills the item's text from a score file (TTVBMusicItemInfo::LoadFromFile). `museScore` is
// the notation program's path; when empty, "mscore3" (or "musescore3") on the PATH is used. Lets
// events run while the program converts. The item is unchanged unless the result is mirLoaded.
int LoadMusicFromFile(TTVBMusicItemInfo &item, const QString &fileName, const QString &museScore,
                      const TMusicImportLimits &limits = {});

// The MusicXML root file of a compressed score, read in memory; empty when the archive cannot
// be read, names no ".xml" or ".musicxml" root that is one of its entries, or is too large.
QByteArray ExtractMusicXmlFromMxl(const QString &fileName, const TMusicImportLimits &limits = {});

// Runs the notation program on `fileName` with its output in a private temporary folder and
// returns the MusicXML it wrote; empty when it did not start, wrote nothing or was stopped
// after the timeout. `started` says whether the program could be started.
QByteArray ConvertWithNotationProgram(const QString &fileName, const QString &museScore,
                                      const TMusicImportLimits &limits = {},
                                      bool *started = nullptr);

// The item text made from a score file's bytes: UTF-16 (either byte order, by its mark) or
// UTF-8; a document type declaration on the second line is dropped, the first line becomes
// the UTF-8 XML declaration, and lines end with CR LF.
QString MusicXmlItemText(const QByteArray &bytes);

// The notation program to run: `configured` when set, else "mscore3" or "musescore3" found on the
// PATH; empty when there is none.
QString NotationProgram(const QString &configured);
