#include "editor/tabs/TabEditor.h"

#include "editor/embossing/EmbossJob.h"
#include "editor/embossing/EmbosserProfile.h"
#include "editor/files/BrfFile.h"
#include "editor/files/EpubConverter.h"
#include "editor/files/PefFile.h"
#include "editor/internal/EditorLog.h"
#include "editor/print/PDFExporter.h"
#include "editor/speech/EditorReaders.h"
#include "editor/speech/KeyReader.h"
#include "editor/speech/SpokenDescriptions.h"
#include "editor/speech/TableNavigator.h"
#include "editor/tabs/BrailleSixKeys.h"
#include "platform/os/TextFill.h"
#include "platform/printing/FileRawSink.h"
#include "platform/printing/RawPrintSink.h"
#include "platform/richview/formats/DocxReader.h"
#include "platform/richview/formats/DocxWriter.h"
#include "platform/richview/formats/RVTextFile.h"
#include "platform/richview/model/RVDocument.h"
#include "settings/RVALocalize.h"
#include "translation/BrailleConverter.h"
#include "translation/TocBuilder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>

QChar KeyChar(const QKeyEvent &event)
{
    const QString text = event.text();
    if (text.isEmpty() || !text.at(0).isPrint()) {
        return QChar();
    }
    return text.at(0);
}

TSRichViewEditor::TSRichViewEditor(QWidget *parent)
    : TSRichViewEdit(parent)
    , fDocument(std::make_unique<TRVDocument>())
    , fSixKeyFilter(new TSixKeyFilter(sktDocument, this))
{
    // Page numbers are the documents' own fields, never drawn by the editor.
    fDocument->PageProperties().PageNoVisible = false;
    SetDocument(fDocument.get());
    SetZoom(125);
    TSRichViewEdit::SetOnChange([this] {
        if (!fMuteChange && fOnChange) {
            fOnChange();
        }
    });
    InstallReader();
}

void TSRichViewEditor::InstallReader()
{
    fDescriptions = std::make_unique<TSpokenDescriptions>(*this);
    fReaders = std::make_unique<TEditorReaders>(*this, *fDescriptions);
    fTableNavigator = std::make_unique<TTableNavigator>(*this, *fReaders);
    fKeyReader = std::make_unique<TKeyReader>(*this, *fReaders, *fDescriptions, *fTableNavigator);
    fReaders->SetSelectedCells(&fTableNavigator->SelectedCellText());
    SetOnKeyDown(
        [this](int &key, Qt::KeyboardModifiers shift) { fKeyReader->KeyDown(key, shift); });
    SetOnKeyUp(
        [this](int &key, Qt::KeyboardModifiers shift) { fKeyReader->KeyUp(key, shift, fKeyText); });
    SetOnCaretGetOut([this](TRVGetOutDirection dir) { fKeyReader->CaretGetOut(dir); });
    // The editor's table events serve every table it shows, loaded or pasted.
    SetOnCreateInplaceEditor(
        [this](TRVInnerEditor *editor) { fTableNavigator->CreateInplaceEditor(editor); });
    SetOnEnterTable([this](const TRVTable &table, TRVEnterDirection dir) {
        fTableNavigator->EnterTable(table, dir);
    });
    SetOnExitTable([this](const TRVTable &table, TRVCellDirection dir) {
        fTableNavigator->ExitTable(table, dir);
    });
    SetOnCellSelected([this](const TRVTable &table, int row, int col, bool selected) {
        fTableNavigator->CellSelected(table, row, col, selected);
    });
    SetOnSelectionChanged(
        [this](const TRVTable &table) { fTableNavigator->SelectionChanged(table); });
}

void TSRichViewEditor::keyReleaseEvent(QKeyEvent *e)
{
    fKeyText = e->text();
    TSRichViewEdit::keyReleaseEvent(e);
}

TSRichViewEditor::~TSRichViewEditor()
{
    // The view lets go of the document before the document goes; its events reach the
    // readers no more.
    SetOnCreateInplaceEditor({});
    SetOnEnterTable({});
    SetOnExitTable({});
    SetOnCellSelected({});
    SetOnSelectionChanged({});
    SetDocument(nullptr);
}

bool TSRichViewEditor::SpeakMath(const QString &latex, int mode, QString &spoken) const
{
    if (!fOnGetMathExpr) {
        return false;
    }
    spoken = fOnGetMathExpr(const_cast<TSRichViewEditor *>(this), latex, mode);
    return true;
}

bool TSRichViewEditor::SpeakMusic(const QString &text, int mode, QString &spoken) const
{
    if (!fOnGetMusicNavMode) {
        return false;
    }
    spoken = fOnGetMusicNavMode(const_cast<TSRichViewEditor *>(this), text, mode);
    return true;
}

void TSRichViewEditor::SetDocType(TEditorDocType docType)
{
    fDocType = docType;
}

void TSRichViewEditor::SetBraillePaper(const TBraillePaper &paper)
{
    fBraillePaper = KindKeepsBraillePaper(fDocType) ? paper : TBraillePaper{};
}

void TSRichViewEditor::SetBrailleUnicode(bool value)
{
    fBrailleUnicode = value;
    fSixKeyFilter->SetUnicode(value);
}

void TSRichViewEditor::SetSixKeyMode(int mode)
{
    if (mode == fSixKeyMode) {
        return;
    }
    fSixKeyMode = mode;
    fUseSixKey = mode == 1 || mode == 2;
    fSixKeyFilter->SetMode(mode);
    fSixKeyFilter->SetUnicode(fBrailleUnicode);
    if (fUseSixKey) {
        fSixKeyFilter->Watch(this);
    } else {
        fSixKeyFilter->Unwatch(this);
    }
}

bool TSRichViewEditor::Empty() const
{
    return PartIsEmpty(ActiveEditor()->Data()) && PartIsEmpty(Doc().Part(rvdpHeader))
           && PartIsEmpty(Doc().Part(rvdpFooter));
}

int TSRichViewEditor::CurrentLineNo() const
{
    int line = 0;
    int column = 0;
    GetCaretLineCol(line, column);
    return line;
}

void TSRichViewEditor::SetCurrentLineNo(int n)
{
    TSRichViewEdit::SetCurrentLineNo(n);
}

bool TSRichViewEditor::MergeStylesFrom(const QString &rvst)
{
    fMuteChange = true;
    const bool ok = MergeStylesFromFile(Doc(), fDocType, rvst, fError);
    if (ok) {
        Format();
        SetModified(false);
    } else {
        qCWarning(lcEditor) << "style sheet not merged:" << fError;
    }
    fMuteChange = false;
    return ok;
}

void TSRichViewEditor::CopySelection(const TRVData &rvTo, int position)
{
    TRVInnerEditor *body = RichViewEdit();
    if (!body->SelectionExists() || !rvTo.IsValid()) {
        return;
    }
    int startItem = 0, startOffs = 0, endItem = 0, endOffs = 0;
    body->GetSelectionBounds(startItem, startOffs, endItem, endOffs, true);
    const TRVData data = body->Data();
    QTextCursor select(data.TextDocument());
    select.setPosition(data.ItemPosition(startItem, startOffs));
    select.setPosition(data.ItemPosition(endItem, endOffs), QTextCursor::KeepAnchor);
    const QTextDocumentFragment fragment(select);

    QTextCursor insert(rvTo.TextDocument());
    if (position >= 0 && position < rvTo.ItemCount()) {
        insert.setPosition(rvTo.ItemPosition(position, rvTo.GetOffsBeforeItem(position)));
    } else {
        insert.movePosition(QTextCursor::End);
    }
    insert.insertFragment(fragment);
}

void TSRichViewEditor::CopyPage(int pageNo, const TRVData &to, int position)
{
    TRVPageLayout *layout = Layout();
    if (!layout || !to.IsValid()) {
        return;
    }
    const int from = layout->FirstPositionOfPage(pageNo);
    if (from < 0) {
        return;
    }
    int end = layout->FirstPositionOfPage(pageNo + 1);
    QTextDocument *body = Doc().TextDocument(rvdpBody);
    if (end < 0) {
        end = body->characterCount() - 1;
    }
    // A page that starts or ends inside a table brings the rows on the page along, as a
    // fragment of a table range holds the rows it covers.
    QTextCursor select(body);
    select.setPosition(from);
    select.setPosition(end, QTextCursor::KeepAnchor);
    const QTextDocumentFragment fragment(select);
    QTextCursor insert(to.TextDocument());
    if (position >= 0 && position < to.ItemCount()) {
        insert.setPosition(to.ItemPosition(position, to.GetOffsBeforeItem(position)));
    } else {
        insert.movePosition(QTextCursor::End);
    }
    insert.insertFragment(fragment);
}

void TSRichViewEditor::CopyPageLayoutFrom(const TSRichViewEdit &srvFrom)
{
    TRVDocument *source = srvFrom.Document();
    if (!source || source == &Doc()) {
        return;
    }
    Doc().Style().TextStyles = source->Style().TextStyles;
    Doc().Style().ParaStyles = source->Style().ParaStyles;
    Doc().Style().ListStyles = source->Style().ListStyles;

    const TRVPageProperties &from = source->PageProperties();
    TRVPageProperties page = Doc().PageProperties();
    page.PaperFormat = from.PaperFormat;
    if (from.PaperFormat == rvpfCustom) {
        page.PageWidth = from.PageWidth;
        page.PageHeight = from.PageHeight;
    }
    page.LeftMargin = from.LeftMargin;
    page.RightMargin = from.RightMargin;
    page.TopMargin = from.TopMargin;
    page.BottomMargin = from.BottomMargin;
    page.HeaderY = from.HeaderY;
    page.FooterY = from.FooterY;
    page.HeaderVisible = from.HeaderVisible;
    page.FooterVisible = from.FooterVisible;
    ChangePageProperties(page);

    const auto copyPart = [&](TRVDocPart part) {
        const TRVData src = source->Part(part);
        TRVData dst = Doc().Part(part);
        dst.Clear();
        if (src.ItemCount() > 0) {
            dst.InsertItemsFrom(src, 0, src.ItemCount() - 1, 0);
        }
    };
    if (from.HeaderVisible) {
        copyPart(rvdpHeader);
    }
    if (from.FooterVisible) {
        copyPart(rvdpFooter);
    }
    Format();
}

void TSRichViewEditor::SetSelection(int firstItemNo, int firstItemOffs, int lastItemNo,
                                    int lastItemOffs)
{
    RichViewEdit()->SetSelectionBounds(firstItemNo, firstItemOffs, lastItemNo, lastItemOffs);
}

bool TSRichViewEditor::SelectRange(TRVItemPos from, TRVItemPos to)
{
    return RichViewEdit()->SetSelectionBounds(from.ItemNo, from.Offset, to.ItemNo, to.Offset);
}

// ----- table of contents

bool TSRichViewEditor::TocExists() const
{
    int first = -1;
    int last = -1;
    return TocExists(first, last);
}

bool TSRichViewEditor::TocExists(int &itemNo1, int &itemNo2) const
{
    return FindTocRange(Doc().Body(), itemNo1, itemNo2);
}

bool TSRichViewEditor::SelectToc()
{
    TRVItemPos from;
    TRVItemPos to;
    if (!PrepareTocSelection(Doc().Body(), from, to)) {
        return false;
    }
    SelectRange(from, to);
    return true;
}

bool TSRichViewEditor::DeleteTOC()
{
    TRVItemPos from;
    TRVItemPos to;
    TRVUndoGroup undo(Doc(), rvdpBody, RichViewEdit()->CaretPosition());
    if (!PrepareTocSelection(Doc().Body(), from, to)) {
        return false;
    }
    // A table that starts its paragraph goes with its last paragraph end, so that no empty
    // line stays where it was.
    TRVData body = Doc().Body();
    if (from.Offset == body.GetOffsBeforeItem(from.ItemNo) && body.IsParaStart(from.ItemNo)
        && to.ItemNo + 1 < body.ItemCount() && body.IsParaStart(to.ItemNo + 1)) {
        to = {to.ItemNo + 1, body.GetOffsBeforeItem(to.ItemNo + 1)};
    }
    return DeleteTocRange(Doc().Body(), from, to, true);
}

bool TSRichViewEditor::InsertTOC(const QString &tocTitle, int levels, int tocPosition,
                                 QChar tabLeader, bool joinPreviousUndoStep)
{
    if (levels < 1) {
        levels = 1;
    }
    // Headings count only in print and Braille rich text; checked first, since the builder
    // leaves its empty paragraph behind when it finds none.
    if (!KindAllowsToc(fDocType) || !HasTocHeading(Doc().Body(), levels)) {
        return false;
    }
    int itemNo = 0;
    if (tocPosition == 1) {
        itemNo = Doc().Body().ItemCount();
    } else if (tocPosition != 0) {
        itemNo = std::max(0, RichViewEdit()->CurItemNo());
    }
    const QString leader = tabLeader.isNull() ? QString() : QString(tabLeader);
    QTextDocument *text = Doc().TextDocument(rvdpBody);
    const int stepsBefore = text->availableUndoSteps();
    if (InsertTocAt(Doc(), levels, itemNo, tocTitle, leader, fDocType, joinPreviousUndoStep)) {
        return true;
    }
    // The builder takes its entries from the body's own paragraphs; with headings only in
    // table cells it builds nothing and leaves the room it made. Take that back, so a
    // refusal changes nothing.
    if (text->availableUndoSteps() > stepsBefore) {
        text->undo();
    }
    return false;
}

bool TSRichViewEditor::MSWTocExists() const
{
    int first = -1;
    int last = -1;
    return MSWTocExists(first, last);
}

bool TSRichViewEditor::MSWTocExists(int &itemNo1, int &itemNo2) const
{
    return FindMSWTocRange(Doc().Body(), itemNo1, itemNo2);
}

bool TSRichViewEditor::SelectMSWToc()
{
    TRVItemPos from;
    TRVItemPos to;
    if (!PrepareMSWTocSelection(Doc().Body(), from, to)) {
        return false;
    }
    SelectRange(from, to);
    return true;
}

bool TSRichViewEditor::DeleteMSWTOC()
{
    TRVItemPos from;
    TRVItemPos to;
    TRVUndoGroup undo(Doc(), rvdpBody, RichViewEdit()->CaretPosition());
    if (!PrepareMSWTocSelection(Doc().Body(), from, to)) {
        return false;
    }
    return DeleteTocRange(Doc().Body(), from, to, false);
}

// ----- Braille files

bool TSRichViewEditor::LoadBRF(const QString &fileName, const TBraillePaper &defBrPaper)
{
    fError.clear();
    TBrfFile file;
    if (!file.Load(fileName)) {
        fError = file.Error();
        return false;
    }
    const QStringList lines = TBrfFile::SplitLines(file.Text());
    SetBraillePaper(TBrfFile::Measure(lines, defBrPaper));
    const int textStyle = RichViewEdit()->CurTextStyleNo();
    const int paraStyle = std::max(RichViewEdit()->CurParaStyleNo(), 0);
    TRVData body = Doc().Body();
    body.Clear();
    body.AddText(lines.join(u'\n'), textStyle, paraStyle);
    SetBrailleUnicode(file.Unicode());
    return true;
}

bool TSRichViewEditor::LoadPEF(const QString &fileName)
{
    fError.clear();
    TPefFile pef;
    TPEFDocInfo info = fDocInfo;
    QStringList rows;
    if (!pef.Load(fileName, info, rows)) {
        fError = pef.Error();
        return false;
    }
    TRVData body = Doc().Body();
    body.Clear();
    body.AddText(rows.join(u'\n'), 0, 0);
    fDocInfo = info;
    return true;
}

bool TSRichViewEditor::SavePEF(const QString &fileName)
{
    fError.clear();
    TPefFile pef;
    TPEFDocInfo info = fDocInfo;
    info.SetPaperSize(fBraillePaper);
    pef.FillDefaults(info);
    TLouisTranslator translator;
    QString conversionError;
    if (!fBrailleUnicode) {
        // PEF rows hold Unicode Braille: Braille ASCII goes through the display table that
        // gives each character the cell of the same dots, blanks as empty cells.
        pef.SetCellConverter([&](const QString &text) {
            const QString cells = translator.TranslateText(
                text, cdToBraille, QStringLiteral(".\\tables\\ascii-to-unicode.dis"),
                QStringLiteral("unicode.dis"));
            if (conversionError.isEmpty() && translator.ErrorCode() != 0) {
                conversionError = translator.Error();
            }
            return cells;
        });
    }
    const QStringList rows = TRVTextFile::PlainText(Doc().Body()).split(QStringLiteral("\r\n"));
    const QByteArray bytes = pef.Build(info, rows);
    if (bytes.isEmpty()) {
        fError = pef.Error();
        return false;
    }
    if (!conversionError.isEmpty()) {
        fError = conversionError;
        return false;
    }
    fDocInfo = info;
    if (!pef.WriteFile(fileName, bytes)) {
        fError = pef.Error();
        return false;
    }
    return true;
}

// ----- e-books

namespace {

// Stops the running conversion on Escape, whichever window has the focus; every other key
// goes on as usual.
class TEscapeCancels : public QObject
{
public:
    explicit TEscapeCancels(TEpubConverter &converter)
        : fConverter(converter)
    {
        qApp->installEventFilter(this);
    }
    ~TEscapeCancels() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && fConverter.Running()) {
            fConverter.Cancel();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TEpubConverter &fConverter;
};

} // namespace

bool TSRichViewEditor::RunEpubConverter(const QString &pandoc,
                                        const std::function<bool(TEpubConverter &)> &work)
{
    QPointer<TSRichViewEditor> self(this);
    TEpubConverter converter(pandoc);
    converter.SetOnProgress(fOnProgress);
    bool ok = false;
    {
        TEscapeCancels escape(converter);
        ok = work(converter);
    }
    if (!self) {
        // The editor went while events ran; nothing of it may be touched.
        return false;
    }
    if (!ok) {
        fError = converter.Error();
    }
    return ok;
}

bool TSRichViewEditor::LoadEpub(const QString &fileName, const QString &pandoc)
{
    fError.clear();
    TPEFDocInfo info = fDocInfo;
    if (!ReadEpubMetadata(fileName, info, &fError)) {
        return false;
    }
    fDocInfo = info;
    QByteArray docx;
    QPointer<TSRichViewEditor> self(this);
    if (!RunEpubConverter(pandoc, [&](TEpubConverter &c) { return c.EpubToDocx(fileName, docx); })
        || !self) {
        return false;
    }
    TRVDocxReader reader;
    if (!reader.LoadFromData(docx, Doc())) {
        fError = FillText(GetLocalizedText(QStringLiteral("tvam_msg_PanDocFiles"),
                                           QStringLiteral("The converted file could not be read "
                                                          "or written (%s).")),
                          {reader.Error()});
        return false;
    }
    Format();
    return true;
}

bool TSRichViewEditor::SaveEpub(const QString &fileName, const QString &pandoc)
{
    fError.clear();
    TRVDocxWriter writer;
    TRVDocProperties properties;
    properties.Title = fDocInfo.Title();
    properties.Author = fDocInfo.Author();
    properties.Subject = fDocInfo.Subject();
    properties.Comments = fDocInfo.Comments();
    properties.Publisher = fDocInfo.Publisher();
    properties.Language = fDocInfo.Language();
    properties.Identifier = fDocInfo.Identifier();
    writer.SetProperties(properties);
    QByteArray docx;
    if (!writer.SaveToData(Doc(), docx)) {
        fError = FillText(GetLocalizedText(QStringLiteral("tvam_msg_PanDocFiles"),
                                           QStringLiteral("The converted file could not be read "
                                                          "or written (%s).")),
                          {writer.Error()});
        return false;
    }
    const TPEFDocInfo info = fDocInfo;
    return RunEpubConverter(pandoc,
                            [&](TEpubConverter &c) { return c.DocxToEpub(docx, fileName, info); });
}

// ----- PDF

bool TSRichViewEditor::ExportToPDF(const QString &fileName)
{
    fError.clear();
    TPDFExporter exporter;
    exporter.SetDocument(&Doc());
    exporter.SetAuthor(fDocInfo.Author());
    exporter.SetCreator(fDocInfo.Publisher());
    exporter.SetKeywords(fDocInfo.Comments());
    exporter.SetSubject(fDocInfo.Subject());
    exporter.SetTitle(fDocInfo.Title());
    exporter.SetPixelsPerInch(96);
    exporter.SetBuildTOC(true);
    exporter.SetOnProgress(fOnProgress);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = exporter.ExportToPDF(fileName);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        fError = exporter.Error();
    }
    return ok;
}

bool TSRichViewEditor::PrintBrailleText(const QString &title, bool useImageRes, int fromPage,
                                        int toPage, bool printSelectionOnly, int copies,
                                        bool collate)
{
    return Emboss(QString(), title, useImageRes, fromPage, toPage, printSelectionOnly, copies,
                  collate);
}

bool TSRichViewEditor::PrintBrailleText(const QString &fileName, const QString &title,
                                        bool useImageRes, int fromPage, int toPage,
                                        bool printSelectionOnly, int copies, bool collate)
{
    if (fileName.isEmpty()) {
        fError = GetLocalizedText(QStringLiteral("tvam_msg_EmbossNoFileName"),
                                  QStringLiteral("No file was named for the embossing job."));
        return false;
    }
    return Emboss(fileName, title, useImageRes, fromPage, toPage, printSelectionOnly, copies,
                  collate);
}

bool TSRichViewEditor::Emboss(const QString &fileName, const QString &title, bool useImageRes,
                              int fromPage, int toPage, bool printSelectionOnly, int copies,
                              bool collate)
{
    fError.clear();
    std::unique_ptr<TEmbosserProfile> profile = LoadEmbossProfile(EmbosserProfileFile(), &fError);
    if (!profile) {
        return false;
    }
    const QList<TEmbossPage> pages = EmbossPages(Doc().Body(), EmbossLinesPerPage(profile.get()));
    TEmbossRange range{fromPage, toPage, copies, collate, useImageRes};
    if (printSelectionOnly && TopLevelEditor() && TopLevelEditor()->SelectionExists()) {
        int startItem = 0;
        int startOffset = 0;
        int endItem = 0;
        int endOffset = 0;
        TopLevelEditor()->GetSelectionBounds(startItem, startOffset, endItem, endOffset, true);
        const QPair<int, int> held = PagesHoldingItems(pages, startItem, endItem);
        range.fromPage = held.first;
        range.toPage = held.second;
    }
    TEmbossJob job(profile.get(), profile->SelectedEmbosser()->EmbosserModel());
    bool done = false;
    if (!fileName.isEmpty()) {
        TFileRawSink sink;
        done = job.SaveToFile(pages, range, fileName, sink);
    } else {
        const std::unique_ptr<IRawPrintSink> sink = CreateRawPrintSink(profile->DriverName());
        done = job.Send(pages, range, title, *sink);
    }
    if (!done) {
        fError = job.Error();
    }
    return done;
}

int TSRichViewEditor::EmbossLinesPerPage(const TEmbosserProfile *profile) const
{
    // This document is the laid-out plain-Braille copy: its page marks and lines per page are
    // the embosser's pages, whatever the widget's own pagination shows.
    if (fBraillePaper.lpp > 0 || !profile) {
        return std::max(fBraillePaper.lpp, 0);
    }
    return profile->LPP();
}

int TSRichViewEditor::EmbossPageCount() const
{
    std::unique_ptr<TEmbosserProfile> profile;
    if (fBraillePaper.lpp <= 0) {
        QString ignored;
        profile = LoadEmbossProfile(EmbosserProfileFile(), &ignored);
    }
    return int(EmbossPages(Doc().Body(), EmbossLinesPerPage(profile.get())).size());
}

// Compiled here so that builds made before this file had its Q_OBJECT class pick it up too.
#include "moc_TabEditor.cpp"
