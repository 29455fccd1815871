#pragma once

#include "editor/speech/ReaderHost.h"
#include "editor/speech/UIStrings.h"
#include "editor/tabs/EditorDocument.h"
#include "editor/tabs/EditorEvents.h"
#include "editor/tabs/KeyboardShortcut.h"
#include "platform/richview/view/SRichViewEdit.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QKeyEvent;
class TEditorReaders;
class TEmbosserProfile;
class TEpubConverter;
class TKeyReader;
class TRVDocument;
class TSixKeyFilter;
class TSpokenDescriptions;
class TTableNavigator;

// The character a key press types with the keyboard's layout and state; U+0000 for a key
// that types none (arrows, function keys, modifiers) and for control characters.
QChar KeyChar(const QKeyEvent &event);

// The editor of one document: the paged rich-text editor extended with the document kind,
// the Braille page size, Unicode Braille or Braille ASCII, the document's metadata, six-key
// Braille typing, the reader's words and keys, and the table-of-contents commands. It owns
// its document. A tab of the tab set holds one; the main window also makes hidden ones for
// working copies. It speaks for itself after every key through its key reader, readers,
// spoken descriptions and table navigator, which it creates and installs.
class TSRichViewEditor : public TSRichViewEdit, public IReaderHost
{
    Q_OBJECT

public:
    explicit TSRichViewEditor(QWidget *parent = nullptr);
    ~TSRichViewEditor() override;

    // ----- kind and Braille
    TEditorDocType DocType() const override { return fDocType; }
    // Stores the kind; neither the content nor BraillePaper changes.
    void SetDocType(TEditorDocType docType);
    const TBraillePaper &BraillePaper() const { return fBraillePaper; }
    // Kept for kinds 2 to 4; any other kind stores 0 by 0, so set the kind first.
    void SetBraillePaper(const TBraillePaper &paper);
    // The document already holds laid-out pages (one paragraph per laid-out paragraph, each
    // wrapped at the paper's cells): its Braille copies and views keep its lines.
    bool LaidOutPages() const { return fLaidOutPages; }
    void SetLaidOutPages(bool laidOut) { fLaidOutPages = laidOut; }
    // The Braille is Unicode Braille cells (true) or Braille ASCII; nothing is converted.
    bool BrailleUnicode() const override { return fBrailleUnicode; }
    void SetBrailleUnicode(bool value);
    // 0 off, 1 keys "FDSJKL", 2 keys "VCXM,."; any other mode is off. Six-key typing works
    // in the body, headers, footers and table cells alike.
    int SixKeyMode() const { return fSixKeyMode; }
    void SetSixKeyMode(int mode);
    bool UseSixKey() const { return fUseSixKey; }
    TSixKeyFilter *SixKeyFilter() const { return fSixKeyFilter; }

    // ----- fields the other parts of the program read and write
    const QString &FileName() const { return fFileName; }
    void SetFileName(const QString &fileName) { fFileName = fileName; }
    TPEFDocInfo &DocInfo() { return fDocInfo; }
    const TPEFDocInfo &DocInfo() const { return fDocInfo; }
    // The screen reader echoes characters and words and reads arrow moves itself.
    bool UseReader() const override { return fUseReader; }
    void SetUseReader(bool value) { fUseReader = value; }
    bool SpeakExtraInfo() const override { return fSpeakExtraInfo; }
    void SetSpeakExtraInfo(bool value) { fSpeakExtraInfo = value; }
    const TUIStrings &UIStrings() const override { return fUIStrings; }
    void SetUIStrings(const TUIStrings &value) { fUIStrings = value; }
    TKeyboardShortcut &KeyboardShortcuts() { return fKeyboardShortcuts; }
    const TKeyboardShortcut &KeyboardShortcuts() const override { return fKeyboardShortcuts; }
    bool ReadObjectDetail() const override { return fReadObjectDetail; }
    void SetReadObjectDetail(bool value) { fReadObjectDetail = value; }
    // Kept for the command that shows or hides math and music; the editor does not read it.
    bool ShowHiddenObjects() const { return fShowHiddenObjects; }
    void SetShowHiddenObjects(bool value) { fShowHiddenObjects = value; }
    const TOnGetMathExpr &OnGetMathExpr() const { return fOnGetMathExpr; }
    void SetOnGetMathExpr(TOnGetMathExpr e) { fOnGetMathExpr = std::move(e); }
    const TOnGetMathExpr &OnGetMusicNavMode() const { return fOnGetMusicNavMode; }
    void SetOnGetMusicNavMode(TOnGetMathExpr e) { fOnGetMusicNavMode = std::move(e); }
    // The change event; it stays quiet while styles are merged.
    void SetOnChange(TNotifyEvent e) { fOnChange = std::move(e); }

    // The part being edited holds one empty text run, and the header and footer are empty.
    bool Empty() const;
    // The caret's laid-out line from 1; writing puts the caret at the start of body line n
    // when that line exists, else changes nothing.
    int CurrentLineNo() const;
    void SetCurrentLineNo(int n);

    // ----- speech
    TSRichViewEdit &ReaderEdit() override { return *this; }
    const TSRichViewEdit &ReaderEdit() const override { return *this; }
    bool SpeakMath(const QString &latex, int mode, QString &spoken) const override;
    bool SpeakMusic(const QString &text, int mode, QString &spoken) const override;
    TSpokenDescriptions &Descriptions() const { return *fDescriptions; }
    TEditorReaders &Readers() const { return *fReaders; }
    TTableNavigator &TableNavigator() const { return *fTableNavigator; }
    TKeyReader &KeyReader() const { return *fKeyReader; }

    // ----- styles
    // Merges the templates of a style-sheet file into the document (Braille font for kinds 2
    // to 4, no first indent of the first template for kind 3), quietly, and clears the
    // modified flag. False with Error() set, and nothing changed, when the file can't be read.
    bool MergeStylesFrom(const QString &rvst);
    const QString &Error() const { return fError; }

    // ----- copies and selection
    // Inserts a copy of the body's selection before item `position` of `rvTo`; nothing
    // without a selection.
    void CopySelection(const TRVData &rvTo, int position);
    // Inserts a copy of one page's items (pages from 1) before item `position` of `to`.
    void CopyPage(int pageNo, const TRVData &to, int position);
    // Takes over the styles, the page setup and the header and footer of another editor.
    void CopyPageLayoutFrom(const TSRichViewEdit &srvFrom);
    using TSRichViewEdit::SetSelection;
    // Selects in the body.
    void SetSelection(int firstItemNo, int firstItemOffs, int lastItemNo, int lastItemOffs);

    // ----- table of contents
    bool TocExists() const;
    bool TocExists(int &itemNo1, int &itemNo2) const;
    bool SelectToc();
    bool DeleteTOC();
    // Builds the table of contents of headings with outline levels 1..levels at the start
    // (tocPosition 0), the end (1) or the caret (other values). False, nothing changed, for
    // kinds other than 0 and 2 and without a heading. With joinPreviousUndoStep the insertion
    // joins the undo step before (the deletion of the old table).
    bool InsertTOC(const QString &tocTitle, int levels, int tocPosition, QChar tabLeader,
                   bool joinPreviousUndoStep = false);
    // A table of contents imported from a word processor (links to "#_Toc..." targets).
    bool MSWTocExists() const;
    bool MSWTocExists(int &itemNo1, int &itemNo2) const;
    bool SelectMSWToc();
    bool DeleteMSWTOC();

    // ----- Braille files; each returns false with Error() set and the document unchanged
    // when it fails.
    // Replaces the content by the lines of a BRF or BRA file and sets BraillePaper to the
    // size measured from its first lines (defBrPaper for what they don't tell) and
    // BrailleUnicode to whether the file is Unicode Braille. Set kind 3 first.
    bool LoadBRF(const QString &fileName, const TBraillePaper &defBrPaper);
    // Replaces the content by the rows of a PEF, one paragraph each, and fills DocInfo with
    // its metadata and page size; the caller copies that size into BraillePaper.
    bool LoadPEF(const QString &fileName);
    // Writes one row per line of the body, pages of BraillePaper's lines per page; empty
    // metadata fields get their defaults in DocInfo. Braille ASCII is written as Unicode
    // Braille. Refuses a paper without cells or lines.
    bool SavePEF(const QString &fileName);

    // ----- e-books and PDF; each returns false with Error() set on failure
    // Reads the book's metadata into DocInfo() (kept when the conversion then fails) and its
    // text through the converter `pandoc` (empty: "pandoc" on the search path). Lets events
    // run while the converter works; Escape stops it. A failure leaves the text unchanged.
    bool LoadEpub(const QString &fileName, const QString &pandoc);
    // Writes the document as a book with the metadata of DocInfo(), through the converter.
    bool SaveEpub(const QString &fileName, const QString &pandoc);
    // Writes the document as a PDF file with its metadata, an outline of its headings and
    // working links; the document itself is not changed.
    bool ExportToPDF(const QString &fileName);
    // Progress of the long operations above.
    void SetOnProgress(TEditorProgressEvent e) { fOnProgress = std::move(e); }
    // ----- embossing this laid-out plain-Braille document with the selected embosser
    // profile; each returns false with Error() set, and nothing sent or kept, on failure.
    // Pages count from 1 (0: first or last); with printSelectionOnly the whole pages that
    // hold the selection are embossed. To the profile's printer queue (or its device or file
    // path):
    bool PrintBrailleText(const QString &title, bool useImageRes, int fromPage, int toPage,
                          bool printSelectionOnly, int copies, bool collate);
    // As a text file of CR LF lines; `title` is not used.
    bool PrintBrailleText(const QString &fileName, const QString &title, bool useImageRes,
                          int fromPage, int toPage, bool printSelectionOnly, int copies,
                          bool collate);
    // The number of pages embossing gives this document (its lines per page, else the
    // selected profile's); 0 for an empty document.
    int EmbossPageCount() const;

protected:
    void keyReleaseEvent(QKeyEvent *e) override;

private:
    TRVDocument &Doc() const { return *fDocument; }
    void InstallReader();
    // Both embossing commands; an empty fileName sends the job to the profile's printer.
    bool Emboss(const QString &fileName, const QString &title, bool useImageRes, int fromPage,
                int toPage, bool printSelectionOnly, int copies, bool collate);
    // The lines per page that page the document for embossing; `profile` may be null.
    int EmbossLinesPerPage(const TEmbosserProfile *profile) const;
    // Runs `work` on a converter for `pandoc` while Escape cancels it.
    bool RunEpubConverter(const QString &pandoc,
                          const std::function<bool(TEpubConverter &converter)> &work);
    bool SelectRange(TRVItemPos from, TRVItemPos to);

    std::unique_ptr<TRVDocument> fDocument;
    TSixKeyFilter *fSixKeyFilter = nullptr; // a child
    bool fMuteChange = false;
    TNotifyEvent fOnChange;
    TEditorProgressEvent fOnProgress;
    QString fError;

    std::unique_ptr<TSpokenDescriptions> fDescriptions;
    std::unique_ptr<TEditorReaders> fReaders;
    std::unique_ptr<TTableNavigator> fTableNavigator;
    std::unique_ptr<TKeyReader> fKeyReader;
    QString fKeyText; // what the key being released typed

    TEditorDocType fDocType = dtPrintRich;
    QString fFileName;
    bool fBrailleUnicode = false;
    bool fUseReader = false;
    bool fUseSixKey = false;
    int fSixKeyMode = 0;
    bool fSpeakExtraInfo = false;
    TUIStrings fUIStrings;
    TKeyboardShortcut fKeyboardShortcuts;
    TBraillePaper fBraillePaper;
    bool fLaidOutPages = false;
    TPEFDocInfo fDocInfo;
    bool fReadObjectDetail = false;
    bool fShowHiddenObjects = false;
    TOnGetMathExpr fOnGetMathExpr;
    TOnGetMathExpr fOnGetMusicNavMode;
};
