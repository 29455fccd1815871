#pragma once

#include "options/OptionsDialog.h"
#include "options/OptionsEmbosser.h"
#include "options/OptionsFrame.h"
#include "options/OptionsGeneral.h"
#include "options/OptionsStyles.h"
#include "options/OptionsTables.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;
class QKeyEvent;
class TMusicProfile;
class TMusicProfileList;
class QTreeWidgetItem;
class TAppConfig;
class TEmbosserProfile;
class TColorCombo;
struct TStyleControls;

// A custom paper size as typed: width and height in inches, cells and lines.
struct TCustomSize
{
    QString Width;
    QString Height;
    int CPL = 0;
    int LPP = 0;
};

// One run of the package dialog that a download button of the pages asks for.
struct TPackageRequest
{
    QString Section;      // "UILanguages", "OCRLanguages", "HunSpell" or "Apps"
    QString TargetFolder; // where the packages are installed
    QString Caption;      // the dialog's caption; empty keeps its own
    QString Message;      // the first message line
};

// What a package run gave: the names of the packages ticked and the file names of the
// packages of the run, both in list order.
struct TPackageResult
{
    QStringList Names;
    QStringList Files;
};

// Where the dialog finds what lies outside the settings; the program's places by default.
struct TOptionsContext
{
    QString DataFolder;
    QString ProgramFolder;
    TThirdPartyFolders ThirdParty;
    // Asks Yes or No; the program shows a question box, tests answer.
    std::function<bool(const QString &question)> Confirm;
    // Deletes a user-interface language file by English name; false when it failed.
    std::function<bool(const QString &englishName)> DeleteLanguage;
    // Lets the user pick an executable; empty when cancelled.
    std::function<QString(QWidget *parent)> PickProgram;
    // The embosser profile file, and the installed printer queues.
    QString EmbosserProfileFile;
    std::function<QStringList()> PrinterNames;
    // Asks for a custom paper size; false when cancelled.
    std::function<bool(QWidget *parent, TCustomSize &size)> AskCustomSize;
    // Runs the package dialog; true when it closed after a run without a failure. Without
    // it the download buttons stay disabled.
    std::function<bool(QWidget *parent, const TPackageRequest &request, TPackageResult &result)>
        GetPackages;
    // Shows an error message (the program: a message box with the error icon).
    std::function<void(const QString &text)> ShowError;
    // Lets the user pick a file of the filter ("Names (*.xml)"); empty when cancelled.
    std::function<QString(QWidget *parent, const QString &filter)> PickFile;
    // Asks which backed-up music profiles to restore; false when cancelled.
    std::function<bool(QWidget *parent, const QString &dataFolder, QStringList &ticked)> AskRestore;

    static TOptionsContext FromSystem(const QString &dataFolder, const QString &programFolder);
};

// The options dialog: a navigation tree beside a stack of pages over a settings copy. Each
// page (or group of pages) is filled from the copy on its first visit and writes back on OK,
// in a fixed order; a page never visited writes nothing. Owns the copy; the caller reads it
// back after Execute().
class TfrmOptions : public QDialog, public IOptionsDialog
{
    Q_OBJECT

public:
    explicit TfrmOptions(TOptionsContext context, QWidget *parent = nullptr);
    ~TfrmOptions() override;

    // IOptionsDialog
    TAppConfig &Config() override { return *dlgConfig; }
    void SetUILanguages(const QStringList &names, const QString &current) override;
    bool Execute() override;
    bool GotLanguages() const override { return fGotLanguages; }
    QString SelectedUILanguage() const override;
    int GraphicRes() const override;
    bool SaveProfileTo(const QString &fileName) override;

    // Shows the page of a tree node (its absolute index), filling it on its first visit.
    void ShowNode(int index);
    // The tree node shown; -1 when none.
    int CurrentNode() const;
    bool Visited(TOptionsFiller filler) const { return fVisits.Visited(filler); }
    // Writes every filled page back into the copy, in the write-back order (what OK does).
    void WriteBack();
    // The help line: the hint of the control that has the focus.
    QString HelpText() const;

    // The page models, for tests.
    const TGeneralPageModel &GeneralModel() const { return fGeneral; }
    const TThirdPartyPageModel &ThirdPartyModel() const { return fThirdParty; }
    const TEmbosserPageModel *EmbosserModel() const { return fEmbosser.get(); }
    const TTablesPageModel *TablesModel() const { return fTables.get(); }
    const TStylesPageModel *StylesModel() const { return fStyles.get(); }

    // Reads a music transcription profile into the music pages; false, with the pages as they
    // were, when it cannot be read (the error is on the profile model, not reported here).
    bool LoadProfileFrom(const QString &fileName);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    QWidget *CreateGeneralPage();
    QWidget *CreateThirdPartyPage();
    QWidget *CreateGroupPage(const char *tabName, const char *stackName, int firstNode,
                             QStackedWidget *&stack);
    void tvwNavigationChange();
    void Fill(TOptionsFiller filler);
    void FillGeneralPage();
    void FillThirdPartyPage();
    void FillOcrList();
    void FillDictionaryList();
    void StoreGeneralPage();
    void StoreThirdPartyPage();
    QWidget *CreateEmbosserPage();
    void FillEmbosserPage();
    void ShowEmbosserModel();
    void ReadEmbosserControls();
    void UpdateEmbosserFeatures();
    void ShowPaperRanges();
    void cboPaperSizeChange();
    void AskCustomPaperSize();
    void btnNewEmbosserProfileClick();
    void btnSaveEmbosserProfileClick();
    void btnRemoveEmbosserProfileClick();
    void EndNewProfile();
    void StoreEmbosserPage();
    // The list styles' indent limits follow the cells per line.
    void AdjustListIndentLimits(int cells);
    QWidget *CreateTablesPage();
    QWidget *CreateTactilePage();
    void CreateMathPages();
    void FillTranslationTablesPage();
    void FillTactileGraphicPage();
    void FillMathPages();
    void ShowTableMarks();
    void UpdateEncodingLists();
    void StoreTablesPage();
    void StoreTactilePage();
    void StoreMathPages();
    void CreateStylePages();
    void FillStylePages();
    void StoreStylePages();
    void ShowHeading();
    void StoreHeading();
    void ShowFontSymbol();
    void ShowListType();
    void ShowListLevel();
    void StoreListLevel();
    void CreateMusicPages();
    void FillMusicPages();
    void StoreMusicPages();
    void ShowMusicProfile();
    void ShowProfileValues();
    void ReadMusicControls();
    void UpdateFormatControls();
    void ApplyMusicEnabling();
    void cboAlignObjectsClick();
    void cboAlignClick();
    void MoveOrderItem(QListWidget *list, int step);
    QString WorkingProfilePath() const;
    void ReportMusicError(const QString &text);
    void BuildProfileList();
    void ShowProfileRows();
    void btnLoadMusicProfileClick();
    void btnDefaultMusicProfileClick();
    void btnSaveMusicProfileClick();
    void btnUpdateMusicProfileClick();
    void btnRemoveMusicProfileClick();
    void btnRestoreMusicProfileClick();
    // Enter in the profile list loads the selected profile; true when the key was used.
    bool ProfileListKey(QKeyEvent *event);
    template <class T> T *MusicControl(const QString &name) const;
    void DeleteSelectedLanguage();
    void DeleteOcrLanguage();
    bool RunPackages(const TPackageRequest &request, TPackageResult &result);
    void btnMoreClick();
    void btnDownloadOCRLangsClick();
    void btnMoreDictClick();
    void btnDownloadPanDocClick();
    void ShowFocusHelp(QWidget *focused);
    void NextLandmarkFocus(bool backward);
    QWidget *CurrentPage() const;

    TOptionsContext fContext;
    std::unique_ptr<TAppConfig> dlgConfig;
    TOptionsVisits fVisits;
    // Dropped when the dialog starts to go: hiding it in QDialog's destructor moves the
    // focus, and the help line is no longer there to follow it.
    QMetaObject::Connection fFocusHelp;
    bool fGotLanguages = false;
    QString fCurrentLanguage;
    TGeneralPageModel fGeneral;
    TThirdPartyPageModel fThirdParty;
    std::unique_ptr<TEmbosserProfile> emb;
    std::unique_ptr<TEmbosserPageModel> fEmbosser;
    bool fShowingEmbosser = false;
    std::unique_ptr<TTablesPageModel> fTables;
    TTactilePageModel fTactile;
    TMathPageModel fMath;
    bool fShowingTables = false;
    std::unique_ptr<TStylesPageModel> fStyles;
    std::unique_ptr<TStyleControls> fStyleControls;
    bool fShowingStyles = false; // the reentry flag while the style pages show values
    std::unique_ptr<TMusicProfile> fMusicProfile;
    std::unique_ptr<TMusicProfileList> fMusicProfiles;
    bool fMusicFilled = false;  // the music pages hold a profile's values
    bool fShowingMusic = false; // the reentry flag while the music pages show values

    QTreeWidget *tvwNavigation = nullptr;
    QList<QTreeWidgetItem *> fNodes; // by absolute index
    QStackedWidget *pagOptions = nullptr;
    QStackedWidget *pagMath = nullptr;
    QStackedWidget *pagStyles = nullptr;
    QStackedWidget *pagMusicXML = nullptr;
    QWidget *fNoPage = nullptr;
    QLabel *lblHelp = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    // General
    QLabel *lblUILanguage = nullptr;
    QListWidget *lvwUILanguage = nullptr;
    QPushButton *btnMore = nullptr;
    QComboBox *cboSixKeyMode = nullptr;
    QLineEdit *edtDateTimeFormat = nullptr;
    QLineEdit *edtHyphen = nullptr;
    QSpinBox *spnHFBlankLines = nullptr;
    QCheckBox *chkIgnorePageBreaks = nullptr;
    QCheckBox *chkReadObjectDetail = nullptr;
    QCheckBox *chkRemoveTopBlankLines = nullptr;
    QCheckBox *chkShowChar = nullptr;
    QCheckBox *chkShowWord = nullptr;
    QCheckBox *chkShowLine = nullptr;
    QCheckBox *chkCheckSpelling = nullptr;
    QComboBox *cboCheckUpdate = nullptr;

    // External programs
    QLineEdit *edtMuseScorePath = nullptr;
    QPushButton *btnMuseScore = nullptr;
    QLineEdit *edtPanDocPath = nullptr;
    QPushButton *btnPanDoc = nullptr;
    QPushButton *btnDownloadPanDoc = nullptr;
    QListWidget *lvwOCRLangs = nullptr;
    QPushButton *btnDownloadOCRLangs = nullptr;
    QPushButton *btnDeleteOCRLang = nullptr;
    QListWidget *lvwHunSpell = nullptr;
    QPushButton *btnMoreDict = nullptr;
    bool fFillingLists = false;

    // Embosser
    QComboBox *cboProfileName = nullptr;
    QLineEdit *edtPrinterProfileName = nullptr;
    QComboBox *cboEmbosserName = nullptr;
    QComboBox *cboDriverName = nullptr;
    QComboBox *cboPaperSize = nullptr;
    QSpinBox *spnPaperCPL = nullptr;
    QSpinBox *spnPaperLPP = nullptr;
    QSpinBox *spnPaperTopMargin = nullptr;
    QSpinBox *spnPaperLeftMargin = nullptr;
    QPushButton *btnSetAsDefault = nullptr;
    QCheckBox *chkPrintBothSide = nullptr;
    QCheckBox *chkInkPrinting = nullptr;
    QComboBox *cboGraphicRes = nullptr;
    QPushButton *btnNewEmbosserProfile = nullptr;
    QPushButton *btnSaveEmbosserProfile = nullptr;
    QPushButton *btnRemoveEmbosserProfile = nullptr;

    // Translation tables
    QComboBox *cboMainBrailleTable = nullptr;
    QListWidget *lvwTranslationTables = nullptr;
    QLineEdit *edtOnTag = nullptr;
    QLineEdit *edtOffTag = nullptr;
    TColorCombo *cboColor = nullptr;
    QComboBox *cboBrailleOutput = nullptr;
    QComboBox *cboAlwaysSaveAs = nullptr;
    QComboBox *cboAsciiEncoding = nullptr;
    QComboBox *cboUnicodeEncoding = nullptr;

    // Tactile graphic
    QCheckBox *chkConvertAllImages = nullptr;
    QCheckBox *chkConvertAltText = nullptr;
    QCheckBox *chkUseImageRes = nullptr;
    QCheckBox *chkKeepOrgPic = nullptr;

    // Math
    QComboBox *cboBrailleCode = nullptr;
    QCheckBox *chkUseDropNumber = nullptr;
    QComboBox *cboBrailleHighlight = nullptr;
    QComboBox *cboSpeechFor = nullptr;
    QComboBox *cboSpeechLanguage = nullptr;
    QComboBox *cboSpeechStyle = nullptr;
    QComboBox *cboSpeechVerbosity = nullptr;
    QSpinBox *spnSpeechRate = nullptr;
    QSpinBox *spnPauseFactor = nullptr;
    QComboBox *cboSubjectArea = nullptr;
    QComboBox *cboSpeechChemistry = nullptr;
    QCheckBox *chkSpeechSound = nullptr;
    QComboBox *cboNavMode = nullptr;
    QCheckBox *chkResetNavMode = nullptr;
    QComboBox *cboNavSpeech = nullptr;
    QCheckBox *chkResetNavSpeech = nullptr;
    QComboBox *cboNavVerbosity = nullptr;
    QCheckBox *chkAutoZoomOut = nullptr;

    // Music profiles; the other music controls are found by name.
    QTreeWidget *lvwSelectProfiles = nullptr;
    QLineEdit *edtDescription = nullptr;
    QLineEdit *edtMusicProfileName = nullptr;
    QPushButton *btnLoadMusicProfile = nullptr;
    QPushButton *btnDefaultMusicProfile = nullptr;
    QPushButton *btnSaveMusicProfile = nullptr;
    QPushButton *btnUpdateMusicProfile = nullptr;
    QPushButton *btnRemoveMusicProfile = nullptr;
    QPushButton *btnRestoreMusicProfile = nullptr;
};
