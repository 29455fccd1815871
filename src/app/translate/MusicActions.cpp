#include "app/translate/MusicActions.h"

#include "dialogs/mathmusic/DlgScoreInfo.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/RVStyle.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "platform/richview/view/SRichViewEdit.h"
#include "settings/AppConfig.h"
#include "translation/BrailleConverter.h"
#include "translation/DocMarkers.h"
#include "translation/DocTranslator.h"
#include "translation/MusicBraille.h"

#include <QTextBlock>
#include <QTextCursor>

namespace {

bool IsCheckpoint(const TRVData &data, int itemNo, QLatin1String name)
{
    const auto checkpoint = data.GetItemCheckpoint(itemNo);
    return checkpoint && checkpoint->Name == name;
}

// The item that starts at a line's first character.
int ItemOfLine(const TRVData &data, int lineStart, bool empty)
{
    return data.PositionToItem(empty ? lineStart : lineStart + 1).ItemNo;
}

} // namespace

int FindParaStyleOfTemplate(TRVStyle &sheet, const QString &templateName, int options)
{
    return FindParaStyleByTemplateName(sheet, templateName, nullptr, options);
}

bool InsertMusicBrailleText(TSRichViewEdit &editor, const QString &braille, bool joinPrevious)
{
    TRVDocument *document = editor.Document();
    if (!document || editor.ReadOnly() || editor.ActivePart() != rvdpBody) {
        return false;
    }
    const TBrailleOptions options = AppConfig ? AppConfig->BrailleOptions() : TBrailleOptions();
    const TMusicOptions music = AppConfig ? AppConfig->MusicOptions() : TMusicOptions();
    TLouisTranslator translator;
    bool pageBreak = music.EachScoreOnNewPage;

    QTextCursor cursor = editor.textCursor();
    // The document tells its item lists of an edit when the edit block ends: the lines go in
    // as one block, the checkpoints are set in a second one joined to it.
    if (joinPrevious) {
        cursor.joinPreviousEditBlock();
    } else {
        cursor.beginEditBlock();
    }
    cursor.removeSelectedText();
    const QTextBlockFormat following = cursor.blockFormat();
    const int para = FindParaStyleOfTemplate(document->Style(), QStringLiteral("Body"),
                                             rvpaoKeepLinesTogether);
    const QTextBlockFormat blockFormat = document->ParaStyleFormat(para);
    const int textStyle = editor.TopLevelEditor() ? editor.TopLevelEditor()->CurTextStyleNo() : 0;
    const QTextCharFormat charFormat = document->TextStyleFormat(textStyle);
    cursor.setBlockFormat(blockFormat);

    // Lines as (start position, empty) to find their items once all are in.
    QList<QPair<int, bool>> lines;
    const QStringList blocks = braille.split(QLatin1String("[EOP]"));
    for (int b = 0; b < blocks.size(); ++b) {
        // The marker's line end goes with it.
        const QString block = b > 0 ? blocks[b].mid(1) : blocks[b];
        if (block.isEmpty() && !(blocks.size() == 1 && lines.isEmpty())) {
            continue;
        }
        QStringList blockLines = block.split(QLatin1Char('\r'));
        if (blockLines.size() > 1 && blockLines.last().isEmpty()) {
            blockLines.removeLast();
        }
        bool continueParagraph = false;
        for (const QString &line : blockLines) {
            if (line == QLatin1String("[NP]")) {
                pageBreak = music.EachPartOnNewPage;
                continue;
            }
            QString text = line;
            if (options.OutputCode != 1 && !line.isEmpty()) {
                text = translator.TranslateText(line, cdToBraille,
                                                QStringLiteral(".\\tables\\unicode-to-ascii.dis"),
                                                options.AsciiEncoding);
            }
            if (!lines.isEmpty()) {
                if (pageBreak || !continueParagraph) {
                    cursor.insertBlock(blockFormat, charFormat);
                } else {
                    cursor.insertText(QString(QChar::LineSeparator), charFormat);
                }
            }
            lines.append({cursor.position(), text.isEmpty()});
            cursor.insertText(text, charFormat);
            if (pageBreak) {
                QTextBlockFormat broken;
                broken.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                cursor.mergeBlockFormat(broken);
                pageBreak = false;
            } else {
                continueParagraph = true;
            }
        }
    }
    if (lines.isEmpty()) {
        lines.append({cursor.position(), true});
    }
    // What followed the caret goes on in a paragraph of its own, as it was.
    if (!cursor.atBlockEnd()) {
        cursor.insertBlock(following);
    }
    cursor.endEditBlock();
    editor.setTextCursor(cursor);

    cursor.joinPreviousEditBlock();
    TRVData body = document->Body();
    const int first = ItemOfLine(body, lines.first().first, lines.first().second);
    const int last = ItemOfLine(body, lines.last().first, lines.last().second);
    if (first >= 0) {
        body.SetItemCheckpoint(first, {MusicStartCheckpoint, QString()});
    }
    if (last > first) {
        body.SetItemCheckpoint(last, {MusicEndCheckpoint, QString()});
    }
    cursor.endEditBlock();
    return first >= 0;
}

int FindScoreFrom(const TRVData &data, int fromItem)
{
    for (int i = qMax(fromItem, 0); i < data.ItemCount(); ++i) {
        if (data.GetItemStyle(i) == rvsMusic) {
            return i;
        }
    }
    for (int i = qMin(fromItem, data.ItemCount()) - 1; i >= 0; --i) {
        if (data.GetItemStyle(i) == rvsMusic) {
            return i;
        }
    }
    return -1;
}

bool FindMusicBrailleRegion(const TRVData &data, int musicItem, int &first, int &last)
{
    first = -1;
    last = -1;
    for (int i = musicItem + 1; i < data.ItemCount(); ++i) {
        if (data.GetItemStyle(i) == rvsMusic) {
            break;
        }
        if (first < 0 && IsCheckpoint(data, i, MusicStartCheckpoint)) {
            first = i;
            last = i;
        } else if (first >= 0 && IsCheckpoint(data, i, MusicStartCheckpoint)) {
            break; // the next score's Braille: this one had a single line
        } else if (first >= 0 && IsCheckpoint(data, i, MusicEndCheckpoint)) {
            last = i;
            break;
        }
    }
    return first >= 0;
}

int RetranslateModifiedScores(TSRichViewEdit &editor, bool brailleDocument)
{
    TRVDocument *document = editor.Document();
    if (!document) {
        return 0;
    }
    const TBrailleOptions options = AppConfig ? AppConfig->BrailleOptions() : TBrailleOptions();
    int made = 0;
    TRVData body = document->Body();
    // The count is read again on every step: each replacement changes it.
    for (int i = 0; i < body.ItemCount(); ++i) {
        if (body.GetItemStyle(i) != rvsMusic) {
            continue;
        }
        const QString tag = body.GetItemTag(i);
        const qsizetype mark = tag.indexOf(TfrmScoreInfo::ModifiedMark);
        if (mark < 0) {
            continue;
        }
        body.SetItemTag(i, tag.left(mark));
        int first = -1;
        int last = -1;
        if (!brailleDocument || !FindMusicBrailleRegion(body, i, first, last)) {
            continue;
        }
        const std::unique_ptr<TCustomRVItemInfo> item = body.GetItem(i);
        const auto *score = dynamic_cast<const TTVBMusicItemInfo *>(item.get());
        if (!score) {
            continue;
        }
        const QString braille = MusicItemToBraille(*score, options.DefaultCode, options.OutputCode);
        editor.SetSelection(body, first, body.GetOffsBeforeItem(first), last,
                            body.GetOffsAfterItem(last));
        // One undo step with the tag's change.
        if (InsertMusicBrailleText(editor, braille, true)) {
            ++made;
        }
    }
    return made;
}
