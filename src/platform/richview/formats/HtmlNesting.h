#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Qt's HTML importer compares every element with the style rules and margins of all its
// ancestors, so a page whose elements nest hundreds of thousands deep keeps it busy for hours.
// HTML from outside is measured before it reaches the importer. Browsers stop building the
// tree at 512 levels, so no page meant to be read nests deeper.
constexpr int kHtmlNestingLimit = 512;

// How deep the importer would nest the elements of `html`, counted in one linear pass and
// never less than the importer nests them: elements without content (br, img, hr, meta,
// written "<x/>"), comments and declarations add no level, and elements the importer closes
// implicitly (a table cell at the next cell or row, a list item in a list item, a paragraph
// in a paragraph) end theirs. Script content is skipped: it is no markup and never shown.
// Counting stops above `limit`, the result is then limit + 1.
int HtmlNestingDepth(QStringView html, int limit = kHtmlNestingLimit);

// `html` as it may go to the importer, without the content of its scripts; nothing when its
// elements nest deeper than kHtmlNestingLimit.
std::optional<QString> HtmlForImporter(const QString &html);
