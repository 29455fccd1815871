// The main window's plain-Braille copies of a rich Braille document, and the saving of a rich
// Braille document as a Braille file through such a copy.

#include "app/documents/DocumentRoads.h"
#include "app/internal/AppLog.h"
#include "app/printing/PlainBrailleCopy.h"
#include "app/window/MainEditor.h"
#include "app/window/TVBActions.h"
#include "editor/tabs/EditorDocument.h"
#include "editor/tabs/MultiTabEditor.h"
#include "editor/tabs/TabEditor.h"
#include "platform/richview/model/RVDocument.h"
#include "settings/AppConfig.h"
#include "translation/BrailleCells.h"
#include "translation/BrailleConverter.h"

#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// A plain Braille document's lines as a Braille text file, replaced in one step.
bool WriteBrailleTextFile(const TSRichViewEditor &plain, const QString &fileName, QString &error)
{
    QStringList lines;
    const QTextDocument *body = plain.Document()->TextDocument(rvdpBody);
    for (QTextBlock block = body->begin(); block.isValid(); block = block.next()) {
        lines.append(block.text());
    }
    if (lines == QStringList{QString()}) {
        lines.clear(); // an empty document writes an empty file
    }
    const QByteArray bytes
        = BrailleFileBytes(lines, plain.BraillePaper().cpl, plain.BrailleUnicode());
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

void WriteLaidOutLines(const TSRichViewEditor &source, TRVDocument &target, bool formFeeds,
                       bool unicode)
{
    QStringList paragraphs;
    const QTextDocument *body = source.Document()->TextDocument(rvdpBody);
    for (QTextBlock block = body->begin(); block.isValid(); block = block.next()) {
        paragraphs.append(block.text());
    }
    const TBraillePaper paper = source.BraillePaper();
    const TPageCells cells = unicode ? pcUnicode6 : pcAscii;
    QTextDocument *doc = target.TextDocument(rvdpBody);
    target.Body().Clear();
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    const QTextCharFormat charFormat = target.TextStyleFormat(0);
    const QTextBlockFormat blockFormat = target.ParaStyleFormat(0);
    bool first = true;
    for (const QString &line :
         SplitLaidOutParagraphs(paragraphs, paper.cpl, paper.lpp, formFeeds)) {
        if (first) {
            cursor.setBlockFormat(blockFormat);
            cursor.setBlockCharFormat(charFormat);
            first = false;
        } else {
            cursor.insertBlock(blockFormat, charFormat);
        }
        cursor.insertText(ToPageCells(line, cells), charFormat);
    }
}

std::unique_ptr<TSRichViewEditor>
TfrmMain::MakePlainBrailleCopy(TSRichViewEditor &source, TBrailleCopyMode mode, TCaretPos *caret)
{
    // Never shown: no parent window, no size, and no page layout until someone shows it.
    auto copy = std::make_unique<TSRichViewEditor>();
    copy->resize(0, 0);
    copy->SetDocType(dtBraillePlain);
    SetBrailleTextStyle(*copy->Document());
    // The paper the layout fills: the Braille options' at this moment.
    const TBrailleOptions &options = AppConfig->BrailleOptions();
    copy->SetBraillePaper({options.CPL, options.LPP});
    copy->DocInfo() = source.DocInfo();

    const TPlainBrailleConversion conversion
        = PlainBrailleConversion(mode, source.BrailleUnicode(), options);
    copy->SetBrailleUnicode(PlainBrailleCopyIsUnicode(conversion, source.BrailleUnicode()));
    if (source.LaidOutPages()) {
        // Its pages are laid out already: laying them out again would indent and wrap them
        // twice.
        copy->SetBraillePaper(source.BraillePaper());
        WriteLaidOutLines(source, *copy->Document(), mode != bcmBRA && mode != bcmBRL,
                          copy->BrailleUnicode());
        copy->SetModified(source.Modified());
        return copy;
    }
    TCaretPos noCaret;
    {
        TLongOperationScope scope(*this);
        // The conversion tables travel with this one layout: the translator keeps no tables,
        // so no later translation can pick them up.
        translator->BraillePlainText(*source.Document(), *copy->Document(),
                                     caret ? *caret : noCaret, true, mode, conversion.Option,
                                     conversion.Tables);
    }
    copy->SetModified(source.Modified());
    return copy;
}

std::unique_ptr<TSRichViewEditor> TfrmMain::MakePrintBrailleCopy(TSRichViewEditor &source,
                                                                 TCaretPos *caret)
{
    return MakePlainBrailleCopy(source, bcmPrint, caret);
}

bool TfrmMain::SaveBrailleFile(TSRichViewEditor *tab, const QString &fileName)
{
    const auto mode = TBrailleCopyMode(PlainBrailleMode(fileName));
    std::unique_ptr<TSRichViewEditor> copy = MakePlainBrailleCopy(*tab, mode);
    if (mode == bcmPEF) {
        if (!copy->SavePEF(fileName)) {
            fFileError = copy->Error();
            return false;
        }
    } else if (!WriteBrailleTextFile(*copy, fileName, fFileError)) {
        qCInfo(lcApp).noquote() << "writing" << fileName << "failed:" << fFileError;
        return false;
    }
    copy.reset();
    // The written file takes the rich document's place once the save has returned: it opens
    // in a plain Braille tab, and the rich tab, saved and so unmodified, closes without a
    // question. Should the file not open again, the rich tab stays.
    QPointer<TSRichViewEditor> rich = tab;
    QMetaObject::invokeMethod(
        this,
        [this, rich, fileName] {
            if (!rich || !OpenDocumentFile(fileName)) {
                return;
            }
            if (rich) {
                rich->SetModified(false);
                RemoveDocumentTab(rich);
                ActiveTabChanged();
            }
        },
        Qt::QueuedConnection);
    return true;
}

bool TfrmMain::SavePlainBrailleFile(TSRichViewEditor *tab, const QString &fileName)
{
    // The document is already laid out in lines: they are written in its own encoding.
    const bool written = LowerExtension(fileName) == QLatin1String(".pef")
                             ? tab->SavePEF(fileName)
                             : WriteBrailleTextFile(*tab, fileName, fFileError);
    if (!written) {
        if (fFileError.isEmpty()) {
            fFileError = tab->Error();
        }
        qCInfo(lcApp).noquote() << "writing" << fileName << "failed:" << fFileError;
    }
    return written;
}
