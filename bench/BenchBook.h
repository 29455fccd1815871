#pragma once

// The generated print book of the benchmarks: per page a few paragraphs of about 3,000
// characters in all; a heading every 5 pages, a numbered list every 2 pages, a 3 x 3 table
// every 4 pages.

#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/RVHistory.h"

#include <QStringList>
#include <memory>

namespace bench {

inline const QStringList &Sentences()
{
    static const QStringList sentences = {
        "The children of the village went to school every morning with their books.",
        "Knowledge of the world grows through reading, and reading grows with practice.",
        "In 1984 the Council met on 12 March to discuss the new library's opening hours.",
        "\"Would you like some more tea?\" she asked, pouring it before he could answer.",
        "Through the window they could see the mountains, the river and the old mill.",
        "Braille readers move their fingers along each line from left to right.",
        "Although it was late, the shopkeeper still had time for one more customer.",
        "Ought we to have done something else? Perhaps, but nobody could tell then.",
    };
    return sentences;
}

inline QString Paragraph(int n)
{
    QString text;
    for (int i = 0; i < 4; ++i) {
        text += Sentences().at((n * 5 + i * 3) % Sentences().size()) + u' ';
    }
    return text + QString::number(n);
}

// The print document: per page a few paragraphs of about 3,000 characters in all; a heading
// every 5 pages, a numbered list every 2 pages, a 3 x 3 table every 4 pages. `texts` gets
// every run's text, in order, for the bare liblouis loop.
inline std::unique_ptr<TRVDocument> MakeDocument(int pages, QStringList &texts)
{
    auto doc = std::make_unique<TRVDocument>();
    TRVStyle &style = doc->Style();
    TRVStyleTemplate heading;
    heading.Name = QStringLiteral("Heading 1");
    heading.ParaStyle.OutlineLevel = 1;
    const int headingId = style.StyleTemplates.Add(heading);
    TParaInfo headingPara;
    headingPara.OutlineLevel = 1;
    headingPara.StyleTemplateId = headingId;
    const int headingParaNo = style.FindOrAddParaStyle(headingPara);
    TFontInfo headingFont;
    headingFont.Bold = true;
    headingFont.Size = 16;
    headingFont.ParaStyleTemplateId = headingId;
    const int headingStyle = style.FindOrAddTextStyle(headingFont);
    TRVListInfo list;
    TRVListLevel level;
    level.ListType = rvlstDecimal;
    level.FormatString = QStringLiteral("%0:s.");
    list.Levels.append(level);
    const int listNo = style.FindOrAddListStyle(list, QStringLiteral("Numbering"));

    // Built the way a book read from a file is: without undo history.
    SetDocumentUndoEnabled(*doc, false);
    TRVData body = doc->Body();
    body.Clear();
    int n = 0;
    for (int page = 0; page < pages; ++page) {
        if (page % 5 == 0) {
            const QString title = QStringLiteral("Chapter %1").arg(page / 5 + 1);
            body.AddText(title, headingStyle, headingParaNo);
            texts.append(title);
        }
        for (int p = 0; p < 7; ++p) {
            const QString text = Paragraph(n++);
            body.AddText(text, 0, 0);
            texts.append(text);
        }
        if (page % 2 == 1) {
            for (int item = 0; item < 3; ++item) {
                TRVMarkerItemInfo marker;
                marker.ListNo = listNo;
                marker.Reset = item == 0; // every list counts from 1
                body.AddItem(marker);
                const QString text = Sentences().at((n + item) % Sentences().size());
                body.AddText(text, 0);
                texts.append(text);
            }
        }
        if (page % 4 == 3) {
            TRVTable table = body.AddTable(3, 3);
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c) {
                    const QString text = QStringLiteral("Cell %1 of row %2").arg(c + 1).arg(r + 1);
                    TRVData cell = table.Cell(r, c);
                    cell.Clear();
                    cell.AddText(text, 0, 0);
                    texts.append(text);
                }
            }
        }
    }
    SetDocumentUndoEnabled(*doc, true);
    return doc;
}

} // namespace bench
