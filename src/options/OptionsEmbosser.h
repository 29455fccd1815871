#pragma once

#include "editor/embossing/EmbosserModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TAppConfig;
class TEmbosserProfile;

// One entry of the embosser model list: its text and its index in the profile store.
struct TModelItem
{
    QString Text;
    int StoreIndex = -1;

    bool operator==(const TModelItem &) const = default;
};

// The Embosser page over the profile store: which profile is edited, its model, printer queue,
// paper, cells, lines, margins and features, and the profile actions. The lists and values are
// what the page's controls show; the page copies the user's choices back before acting.
class TEmbosserPageModel
{
public:
    // `printers` lists the installed printer queues (QPrinterInfo in the program).
    TEmbosserPageModel(TEmbosserProfile &store, std::function<QStringList()> printers);

    // The first fill: loads the selected profile, brings the file to the current format and
    // fills lists and values; the model "Generic" heads the model list. False with Error()
    // when the store could not be read; the lists then hold what could be read.
    bool Load();

    QStringList ProfileNames; // sorted
    QList<TModelItem> Models;
    QStringList Printers;   // sorted
    QStringList PaperTexts; // the embosser's papers, then the new-custom-size item

    QString ProfileName;
    int ModelStoreIndex = -1;
    QString Printer;
    int PaperIndex = -1; // the new-custom-size item is PaperTexts.size() - 1
    int CPL = 0;
    int LPP = 0;
    int TopMargin = 0;
    int LeftMargin = 0;
    bool DoubleSide = false;
    bool InkPrinting = false;
    int GraphicRes = 1;
    // Ranges of the cells and lines: the chosen paper's own.
    int MaxCPL = 1;
    int MaxLPP = 1;

    // The features of the model (by store index) that the page enables.
    TSupported Features(int storeIndex) const;
    bool IsNewCustomItem(int paperIndex) const;

    // The paper rule: ranges from the paper, cells and lines from its recorded defaults when
    // both are above 0, else the paper's own; margins 0. Nothing for the new-custom-size item.
    void ChoosePaper(int paperIndex);
    // Defines the custom paper of the profile's embosser: replaces the last paper when it is
    // the custom one, else appends one; then chooses it. Width and height are texts in inches
    // ("0.5"); cells and lines must be above 0, width and height too. False when refused.
    bool SetCustomSize(const QString &width, const QString &height, int cpl, int lpp);
    // Records the shown cells and lines as the chosen paper's defaults; nothing while the
    // new-custom-size item is chosen. False when nothing was recorded.
    bool MakeDefault();
    // Loads another profile and shows its own values: its cells and lines, with the ranges
    // of its paper; the model list then sorts "Generic" in its alphabetical place.
    bool ChooseProfile(const QString &name);
    // Writes a new profile with the shown values at once and makes it the one edited.
    bool AddProfile(const QString &name);
    // Deletes the profile edited from the file at once and loads the one at its place.
    // Refused while it is the only profile.
    bool RemoveProfile();
    // The write-back on OK: the shown values into the store, saved, and the cells and lines
    // into the settings copy's Braille options.
    bool Store(TAppConfig &config);

    const QString &Error() const { return fError; }

private:
    void FillModels(bool genericFirst);
    void FillPapers();
    void ShowStoreValues(bool paperValues);
    void PutValuesIntoStore();
    bool Failed();

    TEmbosserProfile &fStore;
    std::function<QStringList()> fPrinters;
    QString fError;
};

// The custom size dialog's width or height text as stored: "," becomes ".", a leading "."
// gets a "0" in front; empty when the text is not a number above 0.
QString CustomSizeText(const QString &typed);
