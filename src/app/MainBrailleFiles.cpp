// The main window's plain-Braille copies of a rich Braille document, and the saving of a rich
// Braille document as a Braille file through such a copy.

#include "app/DocumentRoads.h"
#include "app/MainEditor.h"
#include "app/PlainBrailleCopy.h"
#include "app/TVBActions.h"
#include "app/internal/AppLog.h"
#include "editor/EditorDocument.h"
#include "editor/MultiTabEditor.h"
#include "editor/TabEditor.h"
#include "platform/richview/model/RVDocument.h"
#include "settings/AppConfig.h"
#include "translation/BrailleConverter.h"

#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>

std::unique_ptr<TSRichViewEditor> TfrmMain::MakePlainBrailleCopy(TSRichViewEditor &source,
                                                                 TBrailleCopyMode mode)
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
    TCaretPos caret; // no caret to carry over
    {
        TLongOperationScope scope(*this);
        // The conversion tables travel with this one layout: the translator keeps no tables,
        // so no later translation can pick them up.
        translator->BraillePlainText(*source.Document(), *copy->Document(), caret, true, mode,
                                     conversion.Option, conversion.Tables);
    }
    copy->SetModified(source.Modified());
    return copy;
}

std::unique_ptr<TSRichViewEditor> TfrmMain::MakePrintBrailleCopy(TSRichViewEditor &source)
{
    return MakePlainBrailleCopy(source, bcmPrint);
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
    } else {
        QStringList lines;
        const QTextDocument *body = copy->Document()->TextDocument(rvdpBody);
        for (QTextBlock block = body->begin(); block.isValid(); block = block.next()) {
            lines.append(block.text());
        }
        if (lines == QStringList{QString()}) {
            lines.clear(); // an empty document writes an empty file
        }
        QSaveFile file(fileName);
        const QByteArray bytes
            = BrailleFileBytes(lines, copy->BraillePaper().cpl, copy->BrailleUnicode());
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
            || !file.commit()) {
            fFileError = file.errorString();
            qCInfo(lcApp).noquote() << "writing" << fileName << "failed:" << fFileError;
            return false;
        }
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
