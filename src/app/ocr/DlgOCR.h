#pragma once

#include "app/ocr/OcrDocument.h"

#include <QAction>
#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>

class IScanner;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QScrollArea;
class QSpinBox;
class QTextEdit;
class TOcrEngine;

// What the OCR window asks of its surroundings; tests answer at once. Empty members use the
// program's own (file dialogs, message boxes, the screen reader, the settings).
struct TOcrWindowHooks
{
    // Files to open (one, or several when `many`); empty when cancelled.
    std::function<QStringList(const QString &title, const QString &filter, bool many)> OpenFiles;
    // The name to save under; empty when cancelled.
    std::function<QString(const QString &proposed)> SaveFile;
    // Yes (true) or No to the question.
    std::function<bool(const QString &question)> Ask;
    std::function<void(const QString &text)> ShowError;
    std::function<void(const QString &text)> Speak;
    // The OCR languages as (name, selected) and their store.
    std::function<QList<QPair<QString, bool>>()> Languages;
    std::function<void(const QString &name, bool selected)> SetLanguageSelected;
    std::function<void()> SaveSettings;
};

// The OCR window: a working document of pages (PDF pages, pictures, scans) shown one at a
// time, recognized into an editable preview as HTML (the PDF's own text when a page has
// one, else Tesseract), and inserted into the document by its caller when it closes with
// "Exit and Insert". Keyboard first: every command is a menu action with a shortcut, and
// each result is spoken. The caller keeps it on the stack.
class TfrmOCR : public QDialog
{
    Q_OBJECT
public:
    // `dataFolder` holds the "OCR" language folder; `scanner` may be null (no scanning).
    TfrmOCR(const QString &dataFolder, std::unique_ptr<IScanner> scanner, TOcrWindowHooks hooks,
            QWidget *parent = nullptr);
    ~TfrmOCR() override;

    TOcrDocument &Document() { return fDocument; }
    // The preview's HTML for the caller to insert; the pictures it names lie in PictureFolder()
    // until the window goes.
    QString PreviewHtml() const;
    QString PictureFolder() const;
    bool PreviewHasContent() const;
    // The confidence of the last recognized page.
    int Confidence() const { return fConfidence; }
    // The area of the page image (300 dpi pixels) that recognition reads; empty: all.
    void SetSelection(const QRect &area) { fSelection = area; }

    // Commands, as the menu runs them.
    void OpenFiles(bool import);
    void ScanPages();
    bool Save();
    bool SaveAs();
    void CloseDocument(bool keepPreview = false);
    void DeletePage();
    void RotatePage(int quarterTurns);
    void MovePage(int to);
    void GoToPage(int page);
    // `range` "all" or a page-range text.
    void Recognize(const QString &range);

    QSpinBox *spnPageNo = nullptr;
    QLineEdit *edtPageRange = nullptr;
    QLabel *lblConfidence = nullptr;
    QLabel *lblOCRPage = nullptr;
    QProgressBar *pgbOCRPage = nullptr;
    QTextEdit *trvPreview = nullptr;
    QMenu *mnuLanguages = nullptr;
    QAction *Action(const QString &name) const { return fActions.value(name); }

protected:
    // Closes the working document (asking to save it) and saves the settings, whatever the
    // way out; the preview stays only for "Exit and Insert".
    void done(int result) override;

private:
    QAction *MakeAction(const char *name, const char *key, const char *english,
                        const QKeySequence &shortcut = {});
    void BuildMenus(QMenuBar *bar);
    void BuildLanguages();
    QStringList SelectedLanguages() const;
    void UpdateActions();
    void ShowPage();
    void SetPageCount(int current);
    QString RecognizePage(int index, TOcrEngine *engine, int &confidence);
    void Speak(const QString &text);
    void SpeakPageCount();
    void ShowError(const QString &text);

    QString fDataFolder;
    std::unique_ptr<IScanner> fScanner;
    TOcrWindowHooks fHooks;
    TOcrDocument fDocument;
    QString pdfFileName;
    QRect fSelection;
    int fConfidence = 0;
    bool fClosing = false;
    QHash<QString, QAction *> fActions;
    QLabel *imgPage = nullptr;
    QScrollArea *scrPage = nullptr;
    struct TWork;
    std::unique_ptr<TWork> fWork; // the private folder of pictures
};
