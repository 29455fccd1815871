#pragma once

#include "platform/richview/model/RVStyle.h"

#include <QString>

// The translation of a rich document, TLouisTranslator::TranslateDoc (rvFrom, rvTo,
// caretItem, convertTo): print to Braille for cdToBraille, else Braille to print, item by
// item, from a body, a header or footer, or a table cell into another item list, which is
// cleared first. Paragraphs keep their style templates (by name, in the target's style
// sheet), line and page breaks, checkpoints, tags, tables (cell by cell), tabs, list markers
// and page fields; every text run is translated with its own table and takes the Braille font
// "TVBraille 6 dots" (or the print font "Calibri"). What an earlier translation made is not
// translated again (DocMarkers.h): a table of contents becomes one empty paragraph with the
// checkpoint "<tvbToc" that the contents are rebuilt at, and the Braille of music scores and
// equations is left out.
//   caretItem: in, -2 for a header, -3 for a footer, or the source item at the caret; out,
// the target item it became (for an item that adds nothing, the last target item before it).
// Only a body (not a header, footer or cell) reports progress through OnTranslating. A run
// that liblouis cannot translate becomes empty text; the translation goes on. An error
// (no document, a target inside the source, a document closed or changed while progress
// was reported) leaves the target cleared, and the translator's Error() says which.

// Paragraph styles of translated documents: a source paragraph takes the style template of
// the same name in the target's style sheet. Used by the document translation and by the
// Braille page layout. Plain functions over a style sheet; they only ever add styles.

// Options a paragraph style gets on top of the one it copies (bits).
enum TParaOption {
    rvpaoKeepLinesTogether = 1,
    rvpaoKeepWithNext = 2,
};

// The number of a paragraph style of `sheet` bound to the template `templateName`, or to
// "Normal" when there is none of that name; 0 when neither exists. The style copies `para`
// (or, when it is null, the template's own paragraph properties) with `options` added, and
// is found among the sheet's styles or added.
int FindParaStyleByTemplateName(TRVStyle &sheet, const QString &templateName, const TParaInfo *para,
                                int options);

// `paraNo` when that style already has `alignment`; otherwise the number of the same style
// with that alignment, marked as not standard (found or added).
int ParaStyleWithAlignment(TRVStyle &sheet, int paraNo, TRVAlignment alignment);

// The display name of the template of a text style: its own template, or else the paragraph
// template recorded with it; empty when it has neither.
QString TextStyleTemplateName(const TRVStyle &sheet, int styleNo);

class TRVDocument;

// Every Braille page carries its number: a translated document whose running heads show no
// page number gets a footer line with one at the right margin, in `table`. The footer is an
// ordinary part of the document, which the user may change or remove. False when a head
// already shows a page number or the footer holds something else (nothing is changed).
bool AddBraillePageNumber(TRVDocument &document, const QString &table);
