#pragma once

#include "platform/richview/model/RVData.h"
#include "platform/richview/model/RVStyle.h"
#include "settings/EditorDocType.h"

#include <QString>

class TRVDocument;
struct TUIStrings;

// What a document editor knows about its document apart from the widget: the document
// kinds and what each allows, the Braille page size, the metadata of Braille and e-book
// files, the style-sheet merge, the tables of contents, and the word and character helpers
// of reading. Plain functions and records over the document model; GUI thread only.

// The rules that differ by kind.
bool KindKeepsBraillePaper(TEditorDocType docType);   // 2, 3, 4; others hold 0 by 0
bool KindUsesBrailleFont(TEditorDocType docType);     // 2, 3, 4: style merges set the Braille font
bool KindHasBrailleTextStyle(TEditorDocType docType); // 3, 4: one text style "Normal" at creation
bool KindIsReadOnly(TEditorDocType docType);          // 4
bool KindAllowsToc(TEditorDocType docType);           // 0, 2
bool KindFollowsSixKeyMode(TEditorDocType docType);   // 2, 3
bool KindShowsRulers(TEditorDocType docType);         // 0, 1, 2

// The screen font of Braille documents.
inline constexpr QLatin1String BrailleScreenFontName("TVBraille 6 dots");
inline constexpr double BrailleScreenFontSize = 20.0; // points, in kind 3 and 4 documents

// The Braille page size of a document.
struct TBraillePaper
{
    int cpl = 0; // cells per line
    int lpp = 0; // lines per page

    bool operator==(const TBraillePaper &other) const = default;
};

// The metadata of a document, written into PEF, EPUB and PDF files. Owned by its editor.
// DocType here is the Dublin Core type text ("Braille"), not the document kind.
class TPEFDocInfo
{
public:
    const QString &Identifier() const { return fIdentifier; }
    void SetIdentifier(const QString &value) { fIdentifier = value; }
    const QString &Title() const { return fTitle; }
    void SetTitle(const QString &value) { fTitle = value; }
    const QString &Author() const { return fAuthor; }
    void SetAuthor(const QString &value) { fAuthor = value; }
    const QString &ModifiedDate() const { return fModifiedDate; }
    void SetModifiedDate(const QString &value) { fModifiedDate = value; }
    const QString &Comments() const { return fComments; }
    void SetComments(const QString &value) { fComments = value; }
    const QString &Publisher() const { return fPublisher; }
    void SetPublisher(const QString &value) { fPublisher = value; }
    const TBraillePaper &PaperSize() const { return fPaperSize; }
    void SetPaperSize(const TBraillePaper &value) { fPaperSize = value; }
    const QString &Language() const { return fLanguage; }
    void SetLanguage(const QString &value) { fLanguage = value; }
    const QString &Contributor() const { return fContributor; }
    void SetContributor(const QString &value) { fContributor = value; }
    const QString &Source() const { return fSource; }
    void SetSource(const QString &value) { fSource = value; }
    const QString &DocType() const { return fDocType; }
    void SetDocType(const QString &value) { fDocType = value; }
    const QString &Subject() const { return fSubject; }
    void SetSubject(const QString &value) { fSubject = value; }
    const QString &Coverage() const { return fCoverage; }
    void SetCoverage(const QString &value) { fCoverage = value; }
    const QString &Relation() const { return fRelation; }
    void SetRelation(const QString &value) { fRelation = value; }
    const QString &Rights() const { return fRights; }
    void SetRights(const QString &value) { fRights = value; }
    const QString &Format() const { return fFormat; }
    void SetFormat(const QString &value) { fFormat = value; }

    bool operator==(const TPEFDocInfo &other) const = default;

private:
    QString fIdentifier;
    QString fTitle;
    QString fAuthor;
    QString fModifiedDate;
    QString fComments;
    QString fPublisher;
    TBraillePaper fPaperSize;
    QString fLanguage;
    QString fContributor;
    QString fSource;
    QString fDocType;
    QString fSubject;
    QString fCoverage;
    QString fRelation;
    QString fRights;
    QString fFormat;
};

// ----- styles

// Sets the font name of the text of every template (and makes the templates define it).
void ModifyParagraph(TRVStyleTemplateCollection &paragraphStyles, const QString &fontName);

// Merges the templates of a style-sheet file into the document by name and applies them:
// for kinds 2 to 4 every template's text takes the Braille screen font, for kind 3 the
// first template's first indent becomes 0. Lengths are converted from the file's unit.
// Clears the document's modified flag and its undo history. False with
// `error` set, and the document unchanged, when the file cannot be read.
bool MergeStylesFromFile(TRVDocument &document, TEditorDocType docType, const QString &rvstFileName,
                         QString &error);

// Replaces the text styles of a new kind 3 or 4 document by the one style "Normal" in the
// Braille screen font at 20 pt.
void SetBrailleTextStyle(TRVDocument &document);

// ----- emptiness

// A part holding nothing but one empty text run (or nothing at all).
bool PartIsEmpty(const TRVData &data);

// ----- tables of contents of the program (between the "<tvbToc" and "tvbToc>" marks)

// A paragraph with an outline level of 1..levels (levels below 1 count as 1) holds a text
// run, in the list or, at any depth, in a cell of one of its tables.
bool HasTocHeading(const TRVData &data, int levels);

// The range SelectToc selects, found with FindTocRange; false when there is none. Clears
// the page break before the range's first item and before the item that follows it, as the
// selection leaves the table of contents and the next page on one page.
bool PrepareTocSelection(const TRVData &data, TRVItemPos &from, TRVItemPos &to);

// Deletes a range that PrepareTocSelection or PrepareMSWTocSelection gave; a paragraph that
// follows whole deleted paragraphs keeps its own style. With removeHeadingAnchors, then
// removes the checkpoint of every item in a heading paragraph (outline level above 0): the
// link targets of the deleted entries.
bool DeleteTocRange(const TRVData &data, TRVItemPos from, TRVItemPos to, bool removeHeadingAnchors);

// ----- tables of contents made by a word processor (entries link to "#_Toc..." targets)

// The first and last entry: the second entry and on, up to the item before the first later
// item that starts a page. Tags are compared without regard to case; a single entry is
// not a table of contents.
bool FindMSWTocRange(const TRVData &data, int &itemNo1, int &itemNo2);
// The range SelectMSWToc selects; clears the page breaks as PrepareTocSelection does.
bool PrepareMSWTocSelection(const TRVData &data, TRVItemPos &from, TRVItemPos &to);

// ----- characters and words

// A word ends at this character: for print rich text at blanks and punctuation
// (RichTextWordDelimiters), for every other kind only at the blank, so in Braille and plain
// text punctuation belongs to the word.
bool IsWordDelimiter(TEditorDocType docType, QChar ch);
// The delimiters of words in print rich text.
const QString &RichTextWordDelimiters();

// The spoken name of a character: the word of uiStrings for line ends, blanks and
// punctuation, else the character itself.
QString CharName(const TUIStrings &uiStrings, QChar ch);

// `s` without its trailing blanks and control characters when it ends with CR LF; else `s`.
QString TrimLineBreak(const QString &s);
