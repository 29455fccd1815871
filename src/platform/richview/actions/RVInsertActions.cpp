#include "platform/richview/actions/RVInsertActions.h"

#include "platform/os/TextFill.h"
#include "platform/richview/actions/RVActionTexts.h"
#include "platform/richview/actions/RVActionUI.h"
#include "platform/richview/actions/RVControlPanel.h"
#include "platform/richview/actions/internal/ActionEdit.h"
#include "platform/richview/formats/HtmlNesting.h"
#include "platform/richview/formats/RVHtmlFile.h"
#include "platform/richview/formats/RVTextEncoding.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/internal/FormatProps.h"
#include "platform/richview/model/internal/Formats.h"
#include "platform/richview/model/internal/RichViewLog.h"
#include "platform/richview/view/SRichViewEdit.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QUrl>
#include <algorithm>

namespace {

// Reads a file in a standard format into a scratch document.
bool LoadStandard(TRVAControlPanel *panel, TRVDocument &scratch, const QString &fileName,
                  TrvFileImportFilter format)
{
    const TRVFileFormatRegistry &formats = panel->FileFormats();
    const TRVDocumentLoader *loader = formats.Loader(format);
    if (!loader && format == ffiTextAuto) {
        loader = formats.Loader(SniffTextFile(fileName).Encoding == rvteUTF16 ? ffiTextUnicode
                                                                              : ffiTextANSI);
    }
    QString error;
    if (!loader || !(*loader)(scratch, fileName, error)) {
        qCInfo(lcRichView) << "inserting" << fileName << "failed:" << error;
        return false;
    }
    return true;
}

int CurrentTextStyle(QTextEdit *editor)
{
    TRVDocument *document = TrvAction::DocumentOf(editor);
    return document ? document->TextStyleOfFormat(editor->currentCharFormat()) : 0;
}

// The fragment of a link at the document position (the character after it, else before).
bool LinkFragmentAt(QTextEdit *editor, QTextFragment &found)
{
    const int position = editor->textCursor().position();
    QTextDocument *doc = editor->document();
    for (int probe : {position, position - 1}) {
        if (probe < 0) {
            continue;
        }
        const QTextBlock block = doc->findBlock(probe);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.contains(probe) && fragment.charFormat().boolProperty(RVProp::Jump)) {
                found = fragment;
                return true;
            }
        }
    }
    return false;
}

} // namespace

int RVCurrentObjectPosition(QTextEdit *editor)
{
    const QTextCursor cursor = editor->textCursor();
    QTextDocument *doc = editor->document();
    const auto isObject = [doc](int position) {
        return position >= 0 && doc->characterAt(position) == QChar::ObjectReplacementCharacter;
    };
    if (cursor.hasSelection()) {
        const int start = cursor.selectionStart();
        return cursor.selectionEnd() - start == 1 && isObject(start) ? start : -1;
    }
    const int position = cursor.position();
    if (isObject(position - 1)) {
        return position - 1;
    }
    return isObject(position) ? position : -1;
}

TRVData RVCurrentObjectItem(QTextEdit *editor, int &itemNo)
{
    itemNo = -1;
    const int position = RVCurrentObjectPosition(editor);
    if (position < 0) {
        return {};
    }
    // After the object character the object item wins over the run that follows.
    const TRVLocation location = LocateInEditor(editor, position + 1);
    if (!location.Data.IsValid() || location.Pos.ItemNo < 0
        || location.Data.GetItemStyle(location.Pos.ItemNo) >= 0) {
        return {};
    }
    itemNo = location.Pos.ItemNo;
    return location.Data;
}

// ----- TrvActionInsertFile

TrvActionInsertFile::TrvActionInsertFile(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomFileAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_InsertFile"), QStringLiteral("&File..."),
                  QStringLiteral("Insert File|Inserts the contents of a file"));
    fFilter = RVFilterBit(ffiRTF) | RVFilterBit(ffiTextAuto) | RVFilterBit(ffiDocX)
              | RVFilterBit(ffiHTML);
}

bool TrvActionInsertFile::InsertFile(QTextEdit *editor, const QString &fileName,
                                     TrvFileImportFilter format, int customFilterIndex)
{
    TRVAControlPanel *panel = ControlPanel();
    if (!panel || !CanEdit(editor)) {
        return false;
    }
    TRVDocument scratch;
    bool success = false;
    if (format == ffiCustom) {
        QTextEdit scratchEditor;
        scratchEditor.setDocument(scratch.TextDocument(rvdpBody));
        TrvFileSaveFilter saveFormat = ffeCustom;
        success = panel->DoCustomFileOperation(this, &scratchEditor, fileName, rvafoInsert,
                                               saveFormat, customFilterIndex);
    } else {
        success = LoadStandard(panel, scratch, fileName, format);
    }
    if (!success) {
        panel->UI().MessageBox(
            DialogOwner(editor),
            FillText(RVActionText("rvam_err_ErrorLoadingFile", "The file %s could not be read."),
                     {fileName}),
            RVActionText("rvam_err_Title", "Error"), rvmbOK | rvmbIconError);
        return false;
    }
    InsertDocumentAtCaret(editor, scratch);
    return true;
}

void TrvActionInsertFile::ExecuteTarget(QTextEdit *target)
{
    const QList<TRVFileFilterLine> lines = OpenFilterLines(fFilter, fCustomFilter);
    TRVFileDialogRequest request;
    request.Owner = DialogOwner(target);
    request.Title = TitleOr(QStringLiteral("rvam_act_InsertFile"), QStringLiteral("&File..."));
    request.Filters = lines;
    request.InitialDir = fInitialDir;
    QString fileName;
    int filterIndex = 1;
    if (!ControlPanel()->UI().ChooseFile(request, fileName, filterIndex) || filterIndex < 1
        || filterIndex > lines.size()) {
        return;
    }
    fInitialDir = FolderOfFile(fileName);
    const TRVFileFilterLine &line = lines.at(filterIndex - 1);
    InsertFile(target, fileName, TrvFileImportFilter(line.Format), line.CustomFilterIndex);
}

void TrvActionInsertFile::UpdateTarget(QTextEdit *target)
{
    setEnabled(CanEdit(target));
}

// ----- TrvActionInsertPicture

TrvActionInsertPicture::TrvActionInsertPicture(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomEditAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_InsertPicture"), QStringLiteral("&Picture..."),
                  QStringLiteral("Insert Picture|Inserts a picture from a file"));
}

bool TrvActionInsertPicture::ChooseFile(QTextEdit *editor, QString &fileName)
{
    TRVFileDialogRequest request;
    request.Owner = DialogOwner(editor);
    request.Title = fDialogTitle.isEmpty()
                        ? StripMenuCaption(RVActionText("rvam_act_InsertPicture", "&Picture..."))
                        : fDialogTitle;
    request.Filters = ParseCustomFilter(fFilter.isEmpty() ? PictureFileFilter(
                                            RVActionText("tvam_flt_PictureFiles", "Picture files"))
                                                          : fFilter,
                                        0);
    request.DefaultExt = fDefaultExt;
    request.FileName = fFileName;
    request.InitialDir = fFileName.isEmpty() ? fInitialDir : FolderOfFile(fFileName);
    int filterIndex = 1;
    if (!ControlPanel()->UI().ChooseFile(request, fileName, filterIndex)) {
        return false;
    }
    fFileName = fileName;
    return true;
}

bool TrvActionInsertPicture::LoadPicture(QTextEdit *editor, const QString &fileName,
                                         TPicture &picture)
{
    const TPictureStatus status = LoadPictureFile(fileName, picture);
    if (status == TPictureStatus::Ok) {
        return true;
    }
    const QString text
        = status == TPictureStatus::TooLarge ? FillText(
              RVActionText("tvam_msg_PictureTooLarge",
                           "The picture is too large: a picture may have at most %d pixels a "
                           "side and %d MB of pixels."),
              {QString::number(MaxPictureSide), QString::number(MaxPictureBytes / (1024 * 1024))})
                                             : RVActionText("rvam_err_ErrorLoadingImageFile",
                                                            "The picture file could not be read.");
    ControlPanel()->UI().MessageBox(DialogOwner(editor), text,
                                    RVActionText("rvam_err_Title", "Error"),
                                    rvmbOK | rvmbIconWarning);
    return false;
}

bool TrvActionInsertPicture::InsertPicture(QTextEdit *editor, TPicture picture,
                                           const QString &fileName)
{
    const qint64 loaded = picture.Image.cacheKey();
    if (fOnInserting) {
        fOnInserting(this, editor, picture.Image, fileName);
    }
    if (picture.Image.isNull()) {
        return false;
    }
    TRVGraphicItemInfo item;
    if (picture.Image.cacheKey() == loaded) {
        item.Image = picture.Image;
        item.ImageBytes = picture.Bytes;
        item.ImageFormat = picture.Format;
    } else {
        item.SetImage(picture.Image);
    }
    item.VAlign = fVAlign;
    item.TextStyleNo = CurrentTextStyle(editor);
    return InsertItemAtCaret(editor, item);
}

void TrvActionInsertPicture::ExecuteTarget(QTextEdit *target)
{
    QString fileName;
    if (!ChooseFile(target, fileName)) {
        return;
    }
    TPicture picture;
    if (LoadPicture(target, fileName, picture)) {
        InsertPicture(target, std::move(picture), fileName);
    }
}

// ----- page fields

TrvActionInsertPageNumber::TrvActionInsertPageNumber(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomEditAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_InsertPageNumber"), QStringLiteral("Page &Number"),
                  QStringLiteral("Insert Page Number|Inserts the number of the page"));
}

std::unique_ptr<TRVPageNumberItemInfo> TrvActionInsertPageNumber::NewField() const
{
    return std::make_unique<TRVPageNumberItemInfo>();
}

void TrvActionInsertPageNumber::ExecuteTarget(QTextEdit *target)
{
    std::unique_ptr<TRVPageNumberItemInfo> field = NewField();
    field->NumberType = fNumberType;
    field->TextStyleNo = CurrentTextStyle(target);
    InsertItemAtCaret(target, *field);
}

TrvActionInsertPageCount::TrvActionInsertPageCount(QObject *parent, TRVAControlPanel *panel)
    : TrvActionInsertPageNumber(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_InsertPageCount"), QStringLiteral("Page &Count"),
                  QStringLiteral("Insert Page Count|Inserts the number of pages"));
}

std::unique_ptr<TRVPageNumberItemInfo> TrvActionInsertPageCount::NewField() const
{
    return std::make_unique<TRVPageCountItemInfo>();
}

// ----- symbol

TrvActionInsertSymbol::TrvActionInsertSymbol(QObject *parent, TRVAControlPanel *panel)
    : TrvDialogAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_InsertSymbol"), QStringLiteral("&Symbol..."),
                  QStringLiteral("Insert Symbol|Inserts a character of any font"));
}

void TrvActionInsertSymbol::InsertSymbol(QTextEdit *editor, char32_t charCode,
                                         const QString &fontName, int protection)
{
    TRVDocument *document = DocumentOf(editor);
    if (!document || editor->isReadOnly()) {
        return;
    }
    const QTextCharFormat typing = editor->currentCharFormat();
    QTextCharFormat format = typing;
    TFontInfo font = ReadFontInfo(format);
    font.FontName = fontName;
    font.Protection |= protection;
    WriteFontInfo(format, font, document->Style().FindOrAddTextStyle(font));
    QTextCursor cursor = editor->textCursor();
    cursor.insertText(QString::fromUcs4(&charCode, 1), format);
    editor->setTextCursor(cursor);
    editor->setCurrentCharFormat(typing);
}

void TrvActionInsertSymbol::ExecuteTarget(QTextEdit *target)
{
    if (fUseCurrentFont) {
        fFontName = CurrentFontInfo(target).FontName;
    }
    if (ShowDialog(target)) {
        InsertSymbol(target, fCharCode, fFontName, fProtection);
    }
}

// ----- equation

TrvActionInsertEquation::TrvActionInsertEquation(QObject *parent, TRVAControlPanel *panel)
    : TrvDialogAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_InsertEquation"), QStringLiteral("&Equation..."),
                  QStringLiteral("Insert Equation|Inserts an equation"));
}

bool TrvActionInsertEquation::InsertEquation(QTextEdit *editor, const QString &latex)
{
    if (latex.trimmed().isEmpty()) {
        return false;
    }
    TRVMathItemInfo item;
    item.LaTeX = latex;
    item.TextStyleNo = CurrentTextStyle(editor);
    return InsertItemAtCaret(editor, item);
}

bool TrvActionInsertEquation::CanShowDialog() const
{
    return !fUserInterface || TrvDialogAction::CanShowDialog();
}

void TrvActionInsertEquation::ExecuteTarget(QTextEdit *target)
{
    if (!fUserInterface || ShowDialog(target)) {
        InsertEquation(target, fExpression);
    }
}

// ----- hyperlink

TrvActionInsertHyperlink::TrvActionInsertHyperlink(QObject *parent, TRVAControlPanel *panel)
    : TrvDialogAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_InsertHyperlink"), QStringLiteral("&Hyperlink..."),
                  QStringLiteral("Insert Hyperlink|Inserts a link or changes the link at the "
                                 "caret"));
}

bool TrvActionInsertHyperlink::GetHyperlinkAtCaret(QTextEdit *editor, QString &text,
                                                   QString &target)
{
    QTextFragment fragment;
    if (!LinkFragmentAt(editor, fragment)) {
        return false;
    }
    text = fragment.text();
    target = DecodeTarget(fragment.charFormat().stringProperty(RVProp::Tag));
    return true;
}

namespace {

// The text style of links made from the caret's style: the document's character template
// of that name when it has one, else the given look.
int LinkStyleNo(QTextEdit *editor, const QString &templateName, const QColor &textColor,
                const QColor &backColor, bool underline)
{
    TRVDocument *document = TrvAction::DocumentOf(editor);
    if (!document) {
        return 0;
    }
    TFontInfo font = CurrentFontInfo(editor);
    font.Jump = true;
    const TRVStyleTemplateCollection &templates = document->Style().StyleTemplates;
    const TRVStyleTemplate *linkTemplate = templates.FindByName(templateName);
    if (linkTemplate && linkTemplate->Kind == rvstkText) {
        templates.ApplyTextTemplate(linkTemplate->Id, font);
        font.StyleTemplateId = linkTemplate->Id;
        font.Jump = true;
        return document->Style().FindOrAddTextStyle(font);
    }
    font.Color = textColor.isValid() ? textColor : QColor(Qt::blue);
    font.BackColor = backColor;
    font.Underline = underline;
    return document->Style().FindOrAddTextStyle(font);
}

// Inserts `text` as one link run at the caret, one undo step; typing goes on in the
// caret's own style.
bool InsertLinkAtCaret(QTextEdit *editor, int styleNo, const QString &text, const QString &tag)
{
    if (!TrvAction::DocumentOf(editor) || text.isEmpty()) {
        return false;
    }
    const QTextCharFormat typing = editor->currentCharFormat();
    TRVTextItemInfo item(styleNo);
    item.ItemText = text;
    item.Tag = tag;
    const bool inserted = InsertItemAtCaret(editor, item);
    editor->setCurrentCharFormat(typing);
    return inserted;
}

} // namespace

int TrvActionInsertHyperlink::GetHyperlinkStyleNo(QTextEdit *editor) const
{
    return LinkStyleNo(editor, StyleTemplateName, TextColor, BackColor, Underline);
}

void TrvActionInsertHyperlink::InsertHyperlink(QTextEdit *editor, const QString &text,
                                               const QString &target)
{
    InsertLinkAtCaret(editor, GetHyperlinkStyleNo(editor), text, EncodeTarget(target));
}

bool TrvActionInsertHyperlink::SetHyperlinkTarget(QTextEdit *editor, const QString &target)
{
    QTextFragment fragment;
    if (!LinkFragmentAt(editor, fragment)) {
        return false;
    }
    QTextCursor cursor(editor->document());
    cursor.setPosition(fragment.position());
    cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setProperty(RVProp::Tag, EncodeTarget(target));
    cursor.mergeCharFormat(format);
    return true;
}

bool TrvActionInsertHyperlink::GoToLink(QTextEdit *editor, const QString &target)
{
    // The paged editor finds checkpoints in every part and shows the page.
    if (auto *paged = qobject_cast<TSRichViewEdit *>(editor)) {
        return paged->GoToLink(target);
    }
    if (target.startsWith(QLatin1Char('#'))) {
        const QString name = target.mid(1);
        for (QTextBlock block = editor->document()->begin(); block.isValid();
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().anchorNames().contains(name)) {
                    QTextCursor cursor(editor->document());
                    cursor.setPosition(it.fragment().position());
                    editor->setTextCursor(cursor);
                    editor->ensureCursorVisible();
                    return true;
                }
            }
        }
        return false;
    }
    // Only web and mail addresses leave the program: a document must not start programs or
    // open local files by a link.
    const QUrl url(target, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")
            && scheme != QLatin1String("mailto"))) {
        return false;
    }
    return QDesktopServices::openUrl(url);
}

bool TrvActionInsertHyperlink::CanShowDialog() const
{
    return bool(fOnHyperlinkForm) || TrvDialogAction::CanShowDialog();
}

void TrvActionInsertHyperlink::ExecuteTarget(QTextEdit *target)
{
    QString text;
    QString linkTarget;
    IsNewLink = !GetHyperlinkAtCaret(target, text, linkTarget);
    if (IsNewLink) {
        text = target->textCursor().selectedText();
        // A selection over paragraphs or lines gives no link text.
        if (text.contains(QChar::ParagraphSeparator) || text.contains(QChar::LineSeparator)
            || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
            text.clear();
        }
    }
    LinkText = text;
    LinkTarget = linkTarget;
    const bool ok = fOnHyperlinkForm ? fOnHyperlinkForm(this, IsNewLink, LinkText, LinkTarget)
                                     : ShowDialog(target);
    if (!ok) {
        return;
    }
    if (IsNewLink) {
        InsertHyperlink(target, LinkText.isEmpty() ? LinkTarget : LinkText, LinkTarget);
    } else {
        SetHyperlinkTarget(target, LinkTarget);
    }
}

// ----- dialogs that do the work

TrvActionInsertCaption::TrvActionInsertCaption(QObject *parent, TRVAControlPanel *panel)
    : TrvDialogAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_InsertCaption"), QStringLiteral("&Caption..."),
                  QStringLiteral("Insert Caption|Inserts a numbered caption"));
}

namespace {

void CollectSequences(const TRVData &data, QList<std::pair<QString, TRVPageNumberType>> &names)
{
    for (int i = 0; i < data.ItemCount(); ++i) {
        const int style = data.GetItemStyle(i);
        if (style == rvsTable) {
            const TRVTable table = data.GetTable(i);
            for (int r = 0; r < table.RowCount(); ++r) {
                for (int c = 0; c < table.ColCount(); ++c) {
                    if (table.HasCell(r, c)) {
                        CollectSequences(table.Cell(r, c), names);
                    }
                }
            }
        } else if (style == rvsSequence) {
            const auto item = data.GetItem(i);
            const auto &seq = static_cast<const TRVSeqItemInfo &>(*item);
            const bool known = std::any_of(names.begin(), names.end(),
                                           [&](const auto &n) { return n.first == seq.SeqName; });
            if (!known) {
                names.append({seq.SeqName, seq.NumberType});
            }
        }
    }
}

} // namespace

QList<std::pair<QString, TRVPageNumberType>>
TrvActionInsertCaption::SequenceNames(const TRVDocument &document)
{
    QList<std::pair<QString, TRVPageNumberType>> names;
    CollectSequences(const_cast<TRVDocument &>(document).Body(), names);
    std::stable_sort(names.begin(), names.end(), [](const auto &a, const auto &b) {
        return a.first.localeAwareCompare(b.first) < 0;
    });
    return names;
}

bool TrvActionInsertCaption::InsertCaption(QTextEdit *target, const QString &seqName,
                                           TRVPageNumberType numberType, const QString &caption,
                                           bool excludeLabel, bool above)
{
    auto *editor = qobject_cast<TSRichViewEdit *>(target);
    TRVDocument *document = editor ? editor->Document() : nullptr;
    TRVInnerEditor *inner = editor ? editor->TopLevelEditor() : nullptr;
    if (!document || !inner || editor->ReadOnly()) {
        return false;
    }
    const TRVData data = inner->Data();
    const int itemNo = inner->CurItemNo();
    if (itemNo < 0 || itemNo >= data.ItemCount()) {
        return false;
    }
    // Tables and lines fill their lines: a caption beside them needs no break of its own.
    const auto fullWidth = [&data](int i) {
        const int style = data.GetItemStyle(i);
        return style == rvsTable || style == rvsBreak;
    };
    const bool hasNext = itemNo + 1 < data.ItemCount();
    QTextDocument *doc = editor->document();
    int position = 0;
    bool breakBefore = false;
    bool breakAfter = false;
    bool newBlockAtEnd = false;
    if (!fullWidth(itemNo)) {
        if (above) {
            position = data.ItemPosition(itemNo, data.GetOffsBeforeItem(itemNo));
            breakBefore = itemNo > 0 && !data.IsFromNewLine(itemNo);
            breakAfter = true;
        } else {
            position = data.ItemPosition(itemNo, data.GetOffsAfterItem(itemNo));
            breakBefore = true;
            breakAfter = hasNext && !fullWidth(itemNo + 1) && !data.IsFromNewLine(itemNo + 1);
        }
    } else if (above) {
        // Before a table or line: the end of the paragraph before it, or the empty paragraph
        // a document starting with a table has before it.
        position = data.ItemPosition(itemNo, 0);
        if (data.GetItemStyle(itemNo) == rvsBreak) {
            if (position == 0) {
                return false;
            }
            --position;
        }
        breakBefore = itemNo > 0;
    } else {
        // After a table or line: the start of the paragraph after it, or a new paragraph
        // when a line ends the list.
        const QTextBlock block = doc->findBlock(data.ItemPosition(itemNo, 0));
        if (data.GetItemStyle(itemNo) == rvsBreak) {
            newBlockAtEnd = !block.next().isValid();
            position
                = newBlockAtEnd ? block.position() + block.length() - 1 : block.next().position();
        } else {
            position = data.ItemPosition(itemNo, 1);
        }
        breakAfter = !newBlockAtEnd && doc->findBlock(position).length() > 1;
    }

    TRVUndoGroup undo(*document, data.Part(), editor->textCursor().position());
    QTextCursor cursor(doc);
    cursor.setPosition(std::clamp(position, 0, doc->characterCount() - 1));
    if (newBlockAtEnd) {
        cursor.insertBlock(document->ParaStyleFormat(0), document->TextStyleFormat(0));
    }
    editor->setTextCursor(cursor);
    TRVInnerEditor *place = editor->TopLevelEditor();
    const int style = place ? place->CurTextStyleNo() : 0;
    const QString lineBreak(QLatin1Char('\n'));
    if (breakBefore) {
        editor->InsertText(lineBreak, style);
    }
    if (!excludeLabel && !seqName.isEmpty()) {
        editor->InsertText(seqName + QLatin1Char(' '), style);
    }
    TRVSeqItemInfo seq;
    seq.SeqName = seqName;
    seq.NumberType = numberType;
    seq.TextStyleNo = style;
    editor->InsertItem(seq);
    editor->InsertText(QStringLiteral(". ") + caption, style);
    const int captionPosition = editor->textCursor().position();
    if (breakAfter) {
        editor->InsertText(lineBreak, style);
        QTextCursor back = editor->textCursor();
        back.setPosition(captionPosition);
        editor->setTextCursor(back);
    }
    document->RemoveLists(editor->ActivePart(), captionPosition, captionPosition);
    const TRVStyleTemplate *captionTemplate
        = document->Style().StyleTemplates.FindByName(QStringLiteral("caption"));
    if (captionTemplate) {
        if (TRVInnerEditor *line = editor->TopLevelEditor()) {
            document->ApplyStyleTemplate(line->Data(), line->CurItemNo(), captionTemplate->Id);
        }
    }
    return true;
}

TrvActionBookmarks::TrvActionBookmarks(QObject *parent, TRVAControlPanel *panel)
    : TrvDialogAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_Bookmarks"), QStringLiteral("&Bookmark..."),
                  QStringLiteral("Bookmark|Inserts or removes bookmarks"));
}

TrvActionBackground::TrvActionBackground(QObject *parent, TRVAControlPanel *panel)
    : TrvDialogAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_Background"), QStringLiteral("Bac&kground..."),
                  QStringLiteral("Background|Changes the background of the document"));
}

// ----- paste special

TrvActionPasteSpecial::TrvActionPasteSpecial(QObject *parent, TRVAControlPanel *panel)
    : TrvDialogAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_PasteSpecial"), QStringLiteral("Paste &Special..."),
                  QStringLiteral("Paste Special|Inserts the clipboard in a format you choose"));
}

namespace {

// A local file whose name a picture reader knows.
bool IsPictureFile(const QUrl &url)
{
    if (!url.isLocalFile()) {
        return false;
    }
    const QString name = url.toLocalFile();
    for (const QString &pattern : PictureFilePatterns()) {
        if (name.endsWith(pattern.mid(1), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

// A web or mail address that a link may point to.
bool IsWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https")
               || scheme == QLatin1String("ftp") || scheme == QLatin1String("mailto"));
}

// Text of its own, not the text Qt makes of a list of files or addresses.
bool HasPlainText(const QMimeData &data)
{
    const QStringList formats = data.formats();
    return std::any_of(formats.begin(), formats.end(), [](const QString &format) {
        return format == QLatin1String("text/plain")
               || format.startsWith(QLatin1String("text/plain;"));
    });
}

const QStringList &RtfTypes()
{
    static const QStringList types{QStringLiteral("text/rtf"), QStringLiteral("application/rtf")};
    return types;
}

// The first picture format of the data with bytes of its own ("image/png"...).
QByteArray EncodedImage(const QMimeData &data)
{
    for (const QString &format : data.formats()) {
        if (format.startsWith(QLatin1String("image/"))) {
            const QByteArray bytes = data.data(format);
            if (!bytes.isEmpty()) {
                return bytes;
            }
        }
    }
    return QByteArray();
}

} // namespace

QList<int> RVPasteKinds(const QMimeData *data, bool equations)
{
    QList<int> kinds;
    if (!data) {
        return kinds;
    }
    if (data->hasFormat(TSRichViewEdit::FragmentMimeType())) {
        kinds.append(rvpkDocument);
    }
    if (std::any_of(RtfTypes().begin(), RtfTypes().end(),
                    [data](const QString &type) { return data->hasFormat(type); })) {
        kinds.append(rvpkRTF);
    }
    if (data->hasHtml()) {
        kinds.append(rvpkHTML);
    }
    if (HasPlainText(*data)) {
        kinds.append(rvpkUnicodeText);
    }
    if (data->hasImage() || !EncodedImage(*data).isEmpty()) {
        kinds.append(rvpkBitmap);
    }
    const QList<QUrl> urls = data->urls();
    if (std::any_of(urls.begin(), urls.end(), IsPictureFile)) {
        kinds.append(rvpkGraphicFiles);
    }
    if (std::any_of(urls.begin(), urls.end(), IsWebAddress)) {
        kinds.append(rvpkURL);
    }
    if (equations && HasPlainText(*data)) {
        kinds.append(rvpkEquation);
    }
    return kinds;
}

bool TrvActionPasteSpecial::PasteAs(QTextEdit *editor, int kind)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !CanEdit(editor)) {
        return false;
    }
    QTextCursor cursor = editor->textCursor();
    switch (kind) {
    case rvpkDocument:
        editor->paste();
        return true;
    case rvpkRTF: {
        for (const QString &type : RtfTypes()) {
            if (!data->hasFormat(type)) {
                continue;
            }
            QTemporaryFile file(QDir::tempPath() + QStringLiteral("/paste-XXXXXX.rtf"));
            TRVDocument scratch;
            if (!file.open() || file.write(data->data(type)) < 0 || !file.flush()
                || !LoadStandard(ControlPanel(), scratch, file.fileName(), ffiRTF)) {
                return false;
            }
            InsertDocumentAtCaret(editor, scratch);
            return true;
        }
        return false;
    }
    case rvpkText:
    case rvpkUnicodeText: {
        if (!data->hasText()) {
            return false;
        }
        QString text = data->text();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        cursor.insertText(text, editor->currentCharFormat());
        editor->setTextCursor(cursor);
        return true;
    }
    case rvpkURL: {
        // The address becomes a link to itself, in the look new links get.
        for (const QUrl &url : data->urls()) {
            if (IsWebAddress(url)) {
                const QString address = url.toString();
                const int styleNo = LinkStyleNo(editor, QStringLiteral("Hyperlink"),
                                                QColor(Qt::blue), QColor(), true);
                return InsertLinkAtCaret(editor, styleNo, address,
                                         TrvActionInsertHyperlink::EncodeTarget(address));
            }
        }
        return false;
    }
    case rvpkBitmap: {
        TRVGraphicItemInfo item;
        // Encoded bytes are measured before they are decoded, and kept as the picture's file.
        const QByteArray bytes = EncodedImage(*data);
        if (!bytes.isEmpty()) {
            if (DecodePicture(bytes, item.Image, &item.ImageFormat) != TPictureStatus::Ok) {
                return false;
            }
            item.ImageBytes = bytes;
        } else {
            item.Image = qvariant_cast<QImage>(data->imageData());
            if (!PictureSizeAllowed(item.Image.size())) {
                return false;
            }
        }
        item.TextStyleNo = CurrentTextStyle(editor);
        return !item.Image.isNull() && InsertItemAtCaret(editor, item);
    }
    case rvpkHTML: {
        if (!data->hasHtml()) {
            return false;
        }
        TRVHtmlFile reader;
        TRVDocument scratch;
        if (TRVDocument *document = DocumentOf(editor)) {
            scratch.Style() = document->Style();
        }
        if (!reader.LoadFromString(data->html(), scratch)) {
            if (reader.ErrorCode() == rvfeTooDeep) {
                ControlPanel()->UI().MessageBox(
                    DialogOwner(editor),
                    FillText(
                        RVActionText("rvam_err_HtmlNestedTooDeep",
                                     "The pasted or dropped HTML nests its elements more than %d "
                                     "levels deep and is not inserted."),
                        {QString::number(kHtmlNestingLimit)}),
                    RVActionText("rvam_err_Title", "Error"), rvmbOK | rvmbIconError);
            }
            return false;
        }
        InsertDocumentAtCaret(editor, scratch);
        return true;
    }
    case rvpkGraphicFiles: {
        bool inserted = false;
        for (const QUrl &url : data->urls()) {
            if (!IsPictureFile(url)) {
                continue;
            }
            TPicture picture;
            if (LoadPictureFile(url.toLocalFile(), picture) != TPictureStatus::Ok) {
                continue;
            }
            TRVGraphicItemInfo item;
            item.Image = picture.Image;
            item.ImageBytes = picture.Bytes;
            item.ImageFormat = picture.Format;
            item.TextStyleNo = CurrentTextStyle(editor);
            if (StoreFileNameInItemName) {
                item.AltText = FileNameWithoutFolder(url.toLocalFile());
            }
            inserted = InsertItemAtCaret(editor, item) || inserted;
        }
        return inserted;
    }
    default:
        if (fOnCustomPaste) {
            fOnCustomPaste(this, editor, kind);
            return true;
        }
        return false;
    }
}

void TrvActionPasteSpecial::ExecuteTarget(QTextEdit *target)
{
    if (fOnShowing) {
        fOnShowing(this);
    }
    PasteKind = 0;
    if (ShowDialog(target) && PasteKind != 0) {
        PasteAs(target, PasteKind);
    }
}

void TrvActionPasteSpecial::UpdateTarget(QTextEdit *target)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    setEnabled(CanEdit(target) && CanShowDialog() && data && !data->formats().isEmpty());
}

// ----- vertical alignment

TrvActionVAlign::TrvActionVAlign(QObject *parent, TRVAControlPanel *panel)
    : TrvDialogAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_VAlign"), QStringLiteral("Object Positio&n..."),
                  QStringLiteral("Object Position|Aligns the object at the caret with the line"));
}

bool TrvActionVAlign::GetItemVAlign(QTextEdit *editor, TRVVAlign &align)
{
    int itemNo = -1;
    const TRVData data = RVCurrentObjectItem(editor, itemNo);
    if (!data.IsValid()) {
        return false;
    }
    const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(itemNo);
    const auto *graphic = dynamic_cast<const TRVGraphicItemInfo *>(item.get());
    if (!graphic) {
        return false;
    }
    align = graphic->VAlign;
    return true;
}

bool TrvActionVAlign::SetItemVAlign(QTextEdit *editor, TRVVAlign align)
{
    int itemNo = -1;
    TRVData data = RVCurrentObjectItem(editor, itemNo);
    if (!data.IsValid() || editor->isReadOnly()) {
        return false;
    }
    const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(itemNo);
    auto *graphic = dynamic_cast<TRVGraphicItemInfo *>(item.get());
    if (!graphic) {
        return false;
    }
    graphic->VAlign = align;
    return data.SetItem(itemNo, *graphic);
}

void TrvActionVAlign::ExecuteTarget(QTextEdit *target)
{
    if (!GetItemVAlign(target, VAlign)) {
        return;
    }
    if (ShowDialog(target)) {
        SetItemVAlign(target, VAlign);
    }
}

void TrvActionVAlign::UpdateTarget(QTextEdit *target)
{
    TRVVAlign align;
    setEnabled(CanEdit(target) && CanShowDialog() && GetItemVAlign(target, align));
}

// ----- item properties

TrvActionItemProperties::TrvActionItemProperties(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomEditAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_ItemProperties"),
                  QStringLiteral("Ob&ject Properties..."),
                  QStringLiteral("Object Properties|Changes the object at the caret"));
}

bool TrvActionItemProperties::FindItem(QTextEdit *editor, TRVData &data, int &itemNo) const
{
    data = RVCurrentObjectItem(editor, itemNo);
    if (data.IsValid()) {
        return true;
    }
    const TRVLocation location = LocateInEditor(editor, editor->textCursor().position());
    // A horizontal line is no object character: the caret on its paragraph names it.
    if (location.Data.IsValid() && location.Pos.ItemNo >= 0
        && location.Data.GetItemStyle(location.Pos.ItemNo) == rvsBreak) {
        data = location.Data;
        itemNo = location.Pos.ItemNo;
        return true;
    }
    TRVDocument *document = DocumentOf(editor);
    if (!document || location.TableItemNo < 0) {
        return false;
    }
    data = document->Part(PartOfEditor(editor));
    itemNo = location.TableItemNo;
    return true;
}

void TrvActionItemProperties::ExecuteTarget(QTextEdit *target)
{
    TRVData data;
    int itemNo = -1;
    if (fOnCustomItemPropertiesDialog && FindItem(target, data, itemNo)) {
        fOnCustomItemPropertiesDialog(this, target, data, itemNo);
    }
}

void TrvActionItemProperties::UpdateTarget(QTextEdit *target)
{
    TRVData data;
    int itemNo = -1;
    setEnabled(CanEdit(target) && fOnCustomItemPropertiesDialog && FindItem(target, data, itemNo));
}

// Compiled with this file, so build trees configured before the file existed link it.
#include "moc_RVInsertActions.cpp"
