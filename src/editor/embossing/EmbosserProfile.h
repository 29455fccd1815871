#pragma once

#include "editor/embossing/EmbosserModel.h"

#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TXMLConfig;

// One paper an embosser takes.
class TPaper
{
public:
    TPaper() = default;
    TPaper(const QString &name, const QString &size, int cpl, int lpp, bool customSize = false);

    // The paper is the profile's own custom size.
    bool CustomSize() const { return fCustomSize; }
    void SetCustomSize(bool value) { fCustomSize = value; }
    const QString &PaperName() const { return fPaperName; }
    void SetPaperName(const QString &value) { fPaperName = value; }
    // Width and height in inches joined by "x" ("8.5x11"); "–--" for a paper without a
    // physical size.
    const QString &PaperSize() const { return fPaperSize; }
    void SetPaperSize(const QString &value) { fPaperSize = value; }
    int CPL() const { return fCPL; }
    void SetCPL(int value) { fCPL = value; }
    int LPP() const { return fLPP; }
    void SetLPP(int value) { fLPP = value; }

private:
    bool fCustomSize = false;
    QString fPaperName;
    QString fPaperSize;
    int fCPL = 0;
    int fLPP = 0;
};

// One embosser of the profile file: its model, its name and the papers it takes.
// Owns its papers and its model.
class TEmbosser
{
public:
    int ClassID() const { return fClassID; }
    // Null when the class number names no registered model class.
    TEmbosserModel *EmbosserModel() const { return fEmbosserModel.get(); }
    const QString &EmbosserName() const { return fEmbosserName; }
    int PaperCount() const { return int(fPaperList.size()); }
    // Driven through its printer driver (a Braille font) instead of raw bytes.
    bool UsePrinterDriver() const { return fUsePrinterDriver; }

    void AddPaper(const TPaper &paper);
    // Null outside 0 .. PaperCount() - 1. The pointer stays valid while the embosser lives.
    TPaper *GetPaper(int index) const;
    // Replaces the paper at `index`; an index outside the list changes nothing.
    void SetPaper(int index, const TPaper &paper);

private:
    friend class TEmbosserProfile;

    std::vector<std::unique_ptr<TPaper>> fPaperList;
    int fClassID = 0;
    std::unique_ptr<TEmbosserModel> fEmbosserModel;
    QString fEmbosserName;
    bool fUsePrinterDriver = false;
};

// The in-memory view of the file "Embossers.profile": the embossers with their papers, the
// default cells and lines per paper, and one named profile. Each operation opens the file
// afresh, so changes made by another object in between are seen. Created and freed around
// each use; shows nothing itself: failures leave a localized Error() for the caller.
class TEmbosserProfile
{
public:
    enum TErrorCode {
        epNone = 0,
        epNoFileName = 1,     // the object was made without a file name
        epFileError = 2,      // the file could not be read or written (the XML layer's reason)
        epNoProfile = 3,      // the file holds no profile
        epNoEmbosser = 4,     // the profile's embosser index names no embosser of the list
        epNoPaper = 5,        // the profile's paper index names no paper of its embosser
        epNoCellsOrLines = 6, // the profile has no cells per line or no lines per page
        epProfilesFull = 7,   // every profile number 1 to 255 is taken
        epInvalidCPL = 8,     // cells per line below 1 refused
        epInvalidLPP = 9      // lines per page below 1 refused
    };

    explicit TEmbosserProfile(const QString &fileName);
    ~TEmbosserProfile();

    TEmbosserProfile(const TEmbosserProfile &) = delete;
    TEmbosserProfile &operator=(const TEmbosserProfile &) = delete;

    // Reads the embossers, the default values and one profile: the first whose name is
    // `selectProfile`, or with an empty name the one marked selected; otherwise the last
    // one. False when the file cannot be read or holds no profile, and also when the chosen
    // profile names no embosser or paper of the lists or ends with no cells or lines: the
    // lists and the profile's values are loaded all the same, so that it can be mended.
    bool LoadProfile(const QString &selectProfile = QString());
    // Writes the current values as a new profile under the first free number and marks it
    // selected. Refuses (epProfilesFull) when all 255 numbers are taken.
    bool AddProfile();
    // Writes the current values into the current profile, marks it selected, and writes the
    // default values.
    bool SaveProfile();
    // Deletes the current profile from the file and empties this object.
    bool RemoveProfile();

    // The file's migrations; each does nothing when the file is already at its version, and
    // ends by loading the selected profile again. False when the file could not be updated.
    bool UpdateTo2306();
    bool UpdateTo2310();

    QString GetProfile(int index) const; // empty outside 0 .. ProfileCount() - 1
    int ProfileCount() const { return int(fProfileList.size()); }
    TEmbosser *GetEmbosser(int index) const; // null outside 0 .. EmbosserCount() - 1
    int EmbosserCount() const { return int(fEmbosserList.size()); }
    // The features of the first embosser with exactly that name; empty when there is none.
    TSupported GetSupported(const QString &embosserName) const;

    // Cells per line (width) and lines per page (height) the user chose for a paper; 0 and 0
    // when none.
    QSize GetDefaultCplLpp(const QString &paperName) const;
    void SetDefaultCplLpp(const QString &paperName, QSize value);

    const QString &FileName() const { return fFileName; }
    const QString &ProfileName() const { return fProfileName; }
    void SetProfileName(const QString &value) { fProfileName = value; }
    // Printer queue of the embosser.
    const QString &DriverName() const { return fDriverName; }
    void SetDriverName(const QString &value) { fDriverName = value; }
    int EmbosserIndex() const { return fEmbosserIndex; } // -1 when unset
    void SetEmbosserIndex(int value) { fEmbosserIndex = value; }
    TEmbosser *SelectedEmbosser() const;           // null when EmbosserIndex is outside the list
    int PaperIndex() const { return fPaperIndex; } // -1 when unset
    void SetPaperIndex(int value) { fPaperIndex = value; }
    TPaper *SelectedPaper() const; // null when there is no selected embosser or paper
    int CPL() const { return fCPL; }
    // Cells per line; a value below 1 is refused (false, epInvalidCPL) and the old one kept.
    bool SetCPL(int value);
    int LPP() const { return fLPP; }
    // Lines per page; a value below 1 is refused (false, epInvalidLPP) and the old one kept.
    bool SetLPP(int value);
    int TopMargin() const { return fTopMargin; } // in lines
    void SetTopMargin(int value) { fTopMargin = value; }
    int LeftMargin() const { return fLeftMargin; } // in cells
    void SetLeftMargin(int value) { fLeftMargin = value; }
    bool DoubleSide() const { return fDoubleSide; }
    void SetDoubleSide(bool value) { fDoubleSide = value; }
    bool InkPrinting() const { return fInkPrinting; }
    void SetInkPrinting(bool value) { fInkPrinting = value; }
    // The tactile resolution index 0, 1, 2 (1.6, 2.0, 2.5 mm between dots).
    int GraphicRes() const { return fGraphicRes; }
    void SetGraphicRes(int value) { fGraphicRes = value; }
    const QString &InkFontName() const { return fInkFontName; }
    void SetInkFontName(const QString &value) { fInkFontName = value; }
    bool InkBrailleWidth() const { return fInkBrailleWidth; }
    void SetInkBrailleWidth(bool value) { fInkBrailleWidth = value; }
    bool InkDoubleWidth() const { return fInkDoubleWidth; }
    void SetInkDoubleWidth(bool value) { fInkDoubleWidth = value; }
    bool InkDoubleHeight() const { return fInkDoubleHeight; }
    void SetInkDoubleHeight(bool value) { fInkDoubleHeight = value; }
    // The profile's own paper size; an empty name means none.
    TPaper &CustomPaper() { return fCustomPaper; }
    const TPaper &CustomPaper() const { return fCustomPaper; }
    bool PrintToFile() const { return fPrintToFile; }
    void SetPrintToFile(bool value) { fPrintToFile = value; }
    const QString &FileToPrint() const { return fFileToPrint; }
    void SetFileToPrint(const QString &value) { fFileToPrint = value; }
    // The file's format version ("2306", "2310"), read by LoadProfile.
    const QString &Version() const { return fVersion; }

    const QString &Error() const { return fError; } // empty after a success
    int ErrorCode() const { return fErrorCode; }    // epNone after a success

private:
    void ClearError();
    bool Fail(TErrorCode code, const QString &text);
    void ResetValues();
    void WriteProfileValues(TXMLConfig &store, const QString &element) const;
    void WriteDefaultValues(TXMLConfig &store) const;
    bool FinishMigration(bool written);

    std::vector<std::unique_ptr<TEmbosser>> fEmbosserList;
    QStringList fProfileList;
    QList<QPair<QString, QSize>> fDefaultValues; // paper name, cells and lines
    QString fNodeProfile;                        // element of the current profile
    QString fSelNodeProfile;                     // element that carried "selected" on loading
    QString fFileName;
    QString fProfileName;
    QString fDriverName;
    int fEmbosserIndex = -1;
    int fPaperIndex = -1;
    int fCPL = 0;
    int fLPP = 0;
    int fTopMargin = 0;
    int fLeftMargin = 0;
    bool fDoubleSide = false;
    bool fInkPrinting = false;
    int fGraphicRes = 1;
    QString fInkFontName;
    bool fInkBrailleWidth = false;
    bool fInkDoubleWidth = false;
    bool fInkDoubleHeight = false;
    TPaper fCustomPaper;
    QString fFileToPrint;
    bool fPrintToFile = false;
    QString fVersion;
    QString fError;
    int fErrorCode = epNone;
};

// The element name under "DefaultValues" of the entry at `index`: "A" to "Z", then "AA",
// "AB", ... so that any number of papers gives valid names.
QString DefaultValueElementName(int index);

// The path of "Embossers.profile", fixed at start-up; empty before and after.
const QString &EmbosserProfileFile();
// Fixes the path: the data folder's file, or the program folder's for a portable run
// (dataFolder "."). When the data folder has no file yet, the shipped one of the program
// folder is copied there (never over an existing file) and made writable.
void InitEmbosserProfileFile(const QString &dataFolder, const QString &programFolder);
// Clears the path when the program ends.
void DoneEmbosserProfileFile();
