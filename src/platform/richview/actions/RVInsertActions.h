#pragma once

#include "platform/imaging/PictureFile.h"
#include "platform/richview/actions/RVActions.h"
#include "platform/richview/actions/RVFileActions.h"
#include "platform/richview/model/RVData.h"
#include "platform/richview/model/RVItem.h"
#include "platform/richview/model/RVStyle.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <functional>

class QMimeData;

// The insert actions: a file, a picture, page-number and page-count fields, a symbol, an
// equation, a hyperlink, a caption and bookmarks, paste special, and the vertical alignment
// and properties of the object at the caret. Insertion happens at the caret in place of the
// selection, as one undo step. Dialogs of the program's own come through the dialog hooks
// (TrvDialogAction).

// The object item (picture, equation, field, music, tactile graphic) the caret is on: the one
// selected alone, else the one just before the caret, else the one just after it. The
// document position of its character, -1 when there is none.
int RVCurrentObjectPosition(QTextEdit *editor);
// That object's item list and item number; an invalid list when there is none.
TRVData RVCurrentObjectItem(QTextEdit *editor, int &itemNo);

// Inserts the content of a file chosen by the user.
class TrvActionInsertFile : public TrvCustomFileAction
{
    Q_OBJECT
public:
    explicit TrvActionInsertFile(QObject *parent, TRVAControlPanel *panel = nullptr);

    // Reads the file (custom formats through the program's handler with rvafoInsert, into a
    // scratch document) and inserts its body at the caret. False when it cannot be read.
    bool InsertFile(QTextEdit *editor, const QString &fileName, TrvFileImportFilter format,
                    int customFilterIndex);

    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;
};

// Inserts a picture file as a picture item.
class TrvActionInsertPicture : public TrvCustomEditAction
{
    Q_OBJECT
public:
    explicit TrvActionInsertPicture(QObject *parent, TRVAControlPanel *panel = nullptr);

    const QString &InitialDir() const { return fInitialDir; }
    void SetInitialDir(const QString &folder) { fInitialDir = folder; }
    const QString &DialogTitle() const { return fDialogTitle; }
    void SetDialogTitle(const QString &title) { fDialogTitle = title; }
    // "description|patterns" pairs joined by "|"; empty: every picture format the installed
    // readers take.
    const QString &Filter() const { return fFilter; }
    void SetFilter(const QString &filter) { fFilter = filter; }
    const QString &DefaultExt() const { return fDefaultExt; }
    void SetDefaultExt(const QString &ext) { fDefaultExt = ext; }
    const QString &FileName() const { return fFileName; } // the last chosen
    TRVVAlign VAlign() const { return fVAlign; }
    void SetVAlign(TRVVAlign align) { fVAlign = align; }

    // Before insertion: may change or drop (null image) the picture.
    using TInsertingEvent = std::function<void(TrvAction *sender, QTextEdit *editor, QImage &image,
                                               const QString &fileName)>;
    void SetOnInserting(TInsertingEvent event) { fOnInserting = std::move(event); }

    // Asks for the file: false when cancelled. The chosen name becomes FileName().
    bool ChooseFile(QTextEdit *editor, QString &fileName);
    // Reads a picture file, refusing one above the size limits before it is decoded; a
    // failure is reported in a message box and gives false.
    bool LoadPicture(QTextEdit *editor, const QString &fileName, TPicture &picture);
    // Inserts the picture as an item at the caret (after OnInserting), keeping its file's
    // bytes unless the event changed the image.
    bool InsertPicture(QTextEdit *editor, TPicture picture, const QString &fileName);

    void ExecuteTarget(QTextEdit *target) override;

private:
    QString fInitialDir;
    QString fDialogTitle;
    QString fFilter;
    QString fDefaultExt;
    QString fFileName;
    TRVVAlign fVAlign = rvvaBaseline;
    TInsertingEvent fOnInserting;
};

// Inserts a page-number field in the caret's text style.
class TrvActionInsertPageNumber : public TrvCustomEditAction
{
    Q_OBJECT
public:
    explicit TrvActionInsertPageNumber(QObject *parent, TRVAControlPanel *panel = nullptr);
    TRVPageNumberType NumberType() const { return fNumberType; }
    void SetNumberType(TRVPageNumberType type) { fNumberType = type; }
    void ExecuteTarget(QTextEdit *target) override;

protected:
    // The field to insert; the page-count action gives its own.
    virtual std::unique_ptr<TRVPageNumberItemInfo> NewField() const;

private:
    TRVPageNumberType fNumberType = rvpntDecimal;
};

class TrvActionInsertPageCount : public TrvActionInsertPageNumber
{
    Q_OBJECT
public:
    explicit TrvActionInsertPageCount(QObject *parent, TRVAControlPanel *panel = nullptr);

protected:
    std::unique_ptr<TRVPageNumberItemInfo> NewField() const override;
};

// Inserts a character in a font through the program's symbol dialog.
class TrvActionInsertSymbol : public TrvDialogAction
{
    Q_OBJECT
public:
    explicit TrvActionInsertSymbol(QObject *parent, TRVAControlPanel *panel = nullptr);
    char32_t CharCode() const { return fCharCode; }
    void SetCharCode(char32_t code) { fCharCode = code; }
    const QString &FontName() const { return fFontName; }
    void SetFontName(const QString &name) { fFontName = name; }
    // The dialog starts in the caret's font rather than FontName.
    bool UseCurrentFont() const { return fUseCurrentFont; }
    void SetUseCurrentFont(bool use) { fUseCurrentFont = use; }
    // TRVProtectOption flags the symbol's text style gets; by default the caret beside a
    // symbol does not type on in its font.
    int Protection() const { return fProtection; }
    void SetProtection(int protection) { fProtection = protection; }

    // Inserts the character in the caret's text style with the font changed and `protection`
    // added; the caret's own style stays for further typing.
    static void InsertSymbol(QTextEdit *editor, char32_t charCode, const QString &fontName,
                             int protection = 0);

    void ExecuteTarget(QTextEdit *target) override;

private:
    char32_t fCharCode = 0x2022;
    QString fFontName = QStringLiteral("Symbol");
    bool fUseCurrentFont = true;
    int fProtection = rvprDoNotAutoSwitch;
};

// Inserts an equation (LaTeX) through the program's equation dialog; without the user
// interface Expression is inserted as it stands.
class TrvActionInsertEquation : public TrvDialogAction
{
    Q_OBJECT
public:
    explicit TrvActionInsertEquation(QObject *parent, TRVAControlPanel *panel = nullptr);
    const QString &Expression() const { return fExpression; }
    void SetExpression(const QString &latex) { fExpression = latex; }
    bool UserInterface() const { return fUserInterface; }
    void SetUserInterface(bool show) { fUserInterface = show; }

    static bool InsertEquation(QTextEdit *editor, const QString &latex);

    bool CanShowDialog() const override;
    void ExecuteTarget(QTextEdit *target) override;

private:
    QString fExpression;
    bool fUserInterface = true;
};

// Inserts a hyperlink or changes the target of the one at the caret; follows links.
class TrvActionInsertHyperlink : public TrvDialogAction
{
    Q_OBJECT
public:
    explicit TrvActionInsertHyperlink(QObject *parent, TRVAControlPanel *panel = nullptr);

    // Look of new links (without style templates).
    QColor TextColor = QColor(Qt::blue);
    QColor BackColor;
    QColor HoverColor = QColor(Qt::blue);
    QColor UnderlineColor;
    QColor HoverBackColor;
    QColor HoverUnderlineColor;
    int HoverEffects = 0;
    bool Underline = true;
    QString StyleTemplateName = QStringLiteral("Hyperlink");
    bool AutoAddHyperlinkStyleTemplate = true;

    // What the dialog edits: the link text (read-only for an existing link) and target.
    QString LinkText;
    QString LinkTarget;
    bool IsNewLink = true;

    // Decides in place of the dialog: gets whether the link is new, the text and target by
    // reference; returns whether to go on.
    using THyperlinkFormEvent
        = std::function<bool(TrvAction *sender, bool newLink, QString &text, QString &target)>;
    void SetOnHyperlinkForm(THyperlinkFormEvent event) { fOnHyperlinkForm = std::move(event); }

    // The link run at the caret: its text and decoded target; false when there is none.
    static bool GetHyperlinkAtCaret(QTextEdit *editor, QString &text, QString &target);
    // The target as an item's tag keeps it (and back).
    static QString EncodeTarget(const QString &target) { return target; }
    static QString DecodeTarget(const QString &tag) { return tag; }
    // The text style number of links in the editor's document, from the caret's style.
    int GetHyperlinkStyleNo(QTextEdit *editor) const;
    void InsertHyperlink(QTextEdit *editor, const QString &text, const QString &target);
    bool SetHyperlinkTarget(QTextEdit *editor, const QString &target);
    // Follows a link target: "#name" moves the caret to the checkpoint of that name; web and
    // mail addresses (http, https, mailto) open outside. False for anything else.
    static bool GoToLink(QTextEdit *editor, const QString &target);

    bool CanShowDialog() const override;
    void ExecuteTarget(QTextEdit *target) override;

private:
    THyperlinkFormEvent fOnHyperlinkForm;
};

// A numbered caption above or below the object at the caret, through the program's dialog.
class TrvActionInsertCaption : public TrvDialogAction
{
    Q_OBJECT
public:
    explicit TrvActionInsertCaption(QObject *parent, TRVAControlPanel *panel = nullptr);
    QString SeqName;
    int NumberType = 0;
    bool ExcludeLabel = false;
    bool InsertAbove = false;
    bool UseDefaults = true;

    // The names of the document's numbered sequences (body and table cells), sorted, each
    // once, with the number type of its first item.
    static QList<std::pair<QString, TRVPageNumberType>> SequenceNames(const TRVDocument &document);
    // Inserts a caption line at the item of the caret in its innermost list: the label
    // (sequence name and a blank, unless excluded), the sequence number, ". " and the text;
    // above the item at its start, or below it at its end. Line breaks keep the caption on a
    // line of its own where the item does not already start or fill one. One undo step; the
    // caption paragraph leaves any list and takes the "caption" template when there is one.
    static bool InsertCaption(QTextEdit *editor, const QString &seqName,
                              TRVPageNumberType numberType, const QString &caption,
                              bool excludeLabel, bool above);
};

// Bookmarks (checkpoints) through the program's dialog, which does the work.
class TrvActionBookmarks : public TrvDialogAction
{
    Q_OBJECT
public:
    explicit TrvActionBookmarks(QObject *parent, TRVAControlPanel *panel = nullptr);
};

// The document background through the program's dialog.
class TrvActionBackground : public TrvDialogAction
{
    Q_OBJECT
public:
    explicit TrvActionBackground(QObject *parent, TRVAControlPanel *panel = nullptr);
};

// The ways the clipboard can be pasted. Negative numbers are the program's own formats.
enum TRVPasteKind {
    rvpkDocument = 1,
    rvpkRTF = 2,
    rvpkText = 3, // ANSI text: the same data as Unicode text here, so never offered
    rvpkUnicodeText = 4,
    rvpkBitmap = 5,
    rvpkMetafile = 6, // never offered: no metafiles here
    rvpkHTML = 7,
    rvpkGraphicFiles = 8,
    rvpkURL = 9,
    rvpkEquation = 10,
};

// The kinds the clipboard data can be pasted as, in the order they are offered: a fragment
// of a document of this program, RTF, HTML, text, a picture, picture files on this computer
// (nothing else is read), a web address, and with `equations` the text as an equation.
QList<int> RVPasteKinds(const QMimeData *data, bool equations);

// Pastes the clipboard in a format the user chooses in the program's dialog: the hook sets
// PasteKind (a TRVPasteKind; HTML is pasted without fetching anything it refers to).
class TrvActionPasteSpecial : public TrvDialogAction
{
    Q_OBJECT
public:
    explicit TrvActionPasteSpecial(QObject *parent, TRVAControlPanel *panel = nullptr);
    int PasteKind = 0;
    bool StoreFileNameInItemName = false;

    // Formats the program pastes itself (the equation, its own clipboard formats): gets the
    // kind as chosen.
    using TCustomPasteEvent = std::function<void(TrvAction *sender, QTextEdit *editor, int kind)>;
    void SetOnCustomPaste(TCustomPasteEvent event) { fOnCustomPaste = std::move(event); }
    void SetOnShowing(TActionEvent event) { fOnShowing = std::move(event); }

    // Pastes in one kind; false when the clipboard does not hold it.
    bool PasteAs(QTextEdit *editor, int kind);

    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;

private:
    TCustomPasteEvent fOnCustomPaste;
    TActionEvent fOnShowing;
};

// The vertical alignment of the object at the caret, through the program's dialog.
class TrvActionVAlign : public TrvDialogAction
{
    Q_OBJECT
public:
    explicit TrvActionVAlign(QObject *parent, TRVAControlPanel *panel = nullptr);
    TRVVAlign VAlign = rvvaBaseline;

    // Sets the alignment of the picture-like object at the caret; false when there is none.
    static bool SetItemVAlign(QTextEdit *editor, TRVVAlign align);
    static bool GetItemVAlign(QTextEdit *editor, TRVVAlign &align);

    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;
};

// The properties of the object or table at the caret, through the program's handler.
class TrvActionItemProperties : public TrvCustomEditAction
{
    Q_OBJECT
public:
    explicit TrvActionItemProperties(QObject *parent, TRVAControlPanel *panel = nullptr);

    // Gets the item list and item number of the object (or the table) at the caret.
    using TItemPropertiesEvent
        = std::function<void(TrvAction *sender, QTextEdit *editor, TRVData data, int itemNo)>;
    void SetOnCustomItemPropertiesDialog(TItemPropertiesEvent event)
    {
        fOnCustomItemPropertiesDialog = std::move(event);
    }

    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;

protected:
    // The object at the caret, the horizontal line whose paragraph holds the caret, or the
    // table around it; false for none.
    bool FindItem(QTextEdit *editor, TRVData &data, int &itemNo) const;

private:
    TItemPropertiesEvent fOnCustomItemPropertiesDialog;
};
