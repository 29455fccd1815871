#pragma once

#include "dialogs/mathmusic/ScoreInfo.h"
#include "platform/richview/model/RVData.h"
#include "platform/richview/model/TVBItemInfo.h"

#include <QDialog>
#include <QStringList>
#include <climits>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TBrailleEdit;

// "Score Info": the transcriber edits, for the music items of a document one after the other,
// what the music Braille transcription needs beyond the notes (titles, printed parts, names
// and Braille names of parts, staves and instrument changes, lyric tables, new print pages,
// the transcription profile). Edits collect in a working copy of the item's MusicXML; Save
// writes it, the profile and the "|hasModified" mark into the item as one change of the
// document. Modal, on the caller's stack; Close and Escape end it with CloseResult.
class TfrmScoreInfo : public QDialog
{
    Q_OBJECT

public:
    static constexpr int CloseResult = 8;
    // Appended to the tag of every saved item; the score-information command re-translates
    // the items that carry it.
    static constexpr QLatin1String ModifiedMark{"|hasModified"};

    explicit TfrmScoreInfo(QWidget *parent = nullptr);
    ~TfrmScoreInfo() override;

    // The item list the dialog walks and the music item it shows first. Always true.
    bool SetItem(const TRVData &data, int itemNo);
    // Saves the shown item (after an OK of the item-properties command).
    void GetItem();
    int SelectedItemNo() const { return fItemNo; }

    // Raised after the dialog has written into the document.
    void SetOnChange(std::function<void()> handler) { fOnChange = std::move(handler); }
    // Asks a yes/no question; the default shows a message box.
    using TConfirmFunction = std::function<bool(const QString &text)>;
    void SetConfirmFunction(TConfirmFunction function) { fConfirm = std::move(function); }
    // The folder of the transcription profiles; DataFolder()/MusicProfiles by default.
    void SetProfileFolder(const QString &folder) { fProfileFolder = folder; }

    QComboBox *cboMusicProfile = nullptr;
    QLineEdit *edtTitle = nullptr;
    QLineEdit *edtSubtitle = nullptr;
    QLineEdit *edtComposer = nullptr;
    QLineEdit *edtArranger = nullptr;
    QLineEdit *edtLyricist = nullptr;
    QLineEdit *edtCopyright = nullptr;
    QListWidget *lstParts = nullptr;
    QLineEdit *edtSelectParts = nullptr;
    QPushButton *btnCheckAll = nullptr;
    QPushButton *btnUncheckAll = nullptr;
    QTabWidget *pgePartProperties = nullptr;
    QComboBox *cboInstrumentType = nullptr;
    QLineEdit *edtPartName = nullptr;
    QLineEdit *edtPartAbbr = nullptr;
    TBrailleEdit *edtBrPartName = nullptr;
    TBrailleEdit *edtBrPartAbbr = nullptr;
    QComboBox *cboMeasures = nullptr;
    QSpinBox *spnStartPageNumbering = nullptr;
    QListWidget *lstStaffName = nullptr;
    TBrailleEdit *edtBrStaffName = nullptr;
    QComboBox *cboIntervalDirection = nullptr;
    QComboBox *cboMultiStaffNaming = nullptr;
    QListWidget *lstInstrumentChange = nullptr;
    QLineEdit *edtInstrumentInfo = nullptr;
    TBrailleEdit *edtBrInstrumentName = nullptr;
    TBrailleEdit *edtBrInstrumentAbbr = nullptr;
    QListWidget *lstLyrics = nullptr;
    QComboBox *cboBrailleTable = nullptr;
    QLabel *lblFileName = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnPrev = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnClose = nullptr;
    QLabel *lblHelp = nullptr;

    // The handlers, public so that the keyboard and the tests reach the same steps.
    void btnSaveClick();
    void btnCloseClick();
    void btnPrevClick();
    void btnNextClick();
    void btnCheckAllClick();
    void btnUncheckAllClick();
    void SetSelectedParts(const QString &text);
    bool ScoreModified() const { return fScoreInfo.Modified; }

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void Localize();
    void FillTableList();
    void FillProfileList();
    void LoadScore();
    void SaveScore();
    void SavePart();
    void LoadPart(int row);
    void ShowStaff(int index);
    void StoreStaff();
    void ShowInstrument(int index);
    void StoreInstrument();
    void ShowLyric(int index);
    void Edited();
    void UpdatePrintPart();
    QList<bool> Ticks() const;
    void SetTicks(const QList<bool> &ticks);
    void MoveTo(int itemNo);
    bool AskSave();
    void WriteTestCopy(const QString &label, const QString &xml) const;
    std::unique_ptr<TTVBMusicItemInfo> Item() const;
    QString Caption() const;

    TRVData fData;
    int fItemNo = -1;
    int fFirstItem = -1;
    int fLastItem = INT_MAX;
    bool fShown = false;
    int fLoading = 0; // filling controls: their change handlers stay quiet
    TScoreInfo fScoreInfo;
    TPartInfo fPartInfo;
    bool fPartLoaded = false;
    int fPartRow = -1;
    int fStaffShown = -1;
    int fInstrumentShown = -1;
    QString fXml;          // working copy of the shown item's MusicXML
    QString fProfile;      // the item's profile as it will be saved
    QList<int> fStaffRows; // index into the part's Staffs of each row of lstStaffName
    QStringList fProfileDescs;
    QStringList fListFileName;
    QString fProfileFolder;
    std::function<void()> fOnChange;
    TConfirmFunction fConfirm;
};
