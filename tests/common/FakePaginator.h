#pragma once

#include "platform/richview/model/RVDocument.h"

#include <QTextBlock>
#include <QTextDocument>

// A paginator for tests: a new page starts at every paragraph with a page break before it
// and after every `paragraphsPerPage` paragraphs (0: no limit). Paragraphs inside tables
// count like any other.
class TFakePaginator : public IRVPaginator
{
public:
    explicit TFakePaginator(QTextDocument *body, int paragraphsPerPage = 0)
        : fBody(body)
        , fParagraphsPerPage(paragraphsPerPage)
    {}

    int PageCount() override { return PageOfPosition(fBody->characterCount() - 1); }

    int PageOfPosition(int position) override
    {
        int page = 1;
        int onPage = 0;
        for (QTextBlock block = fBody->begin(); block.isValid() && block.position() <= position;
             block = block.next()) {
            const bool pageBreak
                = block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
            if (block != fBody->begin()
                && (pageBreak || (fParagraphsPerPage > 0 && onPage == fParagraphsPerPage))) {
                ++page;
                onPage = 0;
            }
            ++onPage;
        }
        return page;
    }

private:
    QTextDocument *fBody;
    int fParagraphsPerPage;
};
