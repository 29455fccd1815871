#pragma once

#include "platform/richview/model/RVData.h"

#include <QString>

class TRVStyle;
class TSRichViewEdit;

// Music Braille in Braille documents: a score's lines follow its hidden music item between the
// checkpoints "<tvbMusic" (first line) and "tvbMusic>" (last line, when there are several).

// The number of a paragraph style of `sheet` equal to the paragraph style of the template
// `templateName` ("Normal" when there is no such template) with `options` (TParaOption bits)
// added and bound to that template; reused when present, else added. 0 when neither
// template exists.
int FindParaStyleOfTemplate(TRVStyle &sheet, const QString &templateName, int options);

// Inserts music Braille at the caret of the editor's body as one undo step: lines end with
// CR, "[EOP]" plus the character after it ends a block (a paragraph whose lines are line
// breaks inside it), and a line "[NP]" asks for a new page before the next line when the
// music options say so. Lines become Braille ASCII unless the settings' output is Unicode
// Braille. Sets the music checkpoints; false when nothing could be inserted. With
// `joinPrevious` the insertion joins the undo step of the edit before it.
bool InsertMusicBrailleText(TSRichViewEdit &editor, const QString &braille,
                            bool joinPrevious = false);

// The nearest music item: from `fromItem` to the end of the list, then back from the item
// before it to the start. -1 when the list holds none.
int FindScoreFrom(const TRVData &data, int fromItem);

// The first and last items of the music Braille of the score at item `musicItem`: the first
// "<tvbMusic" after it, up to its "tvbMusic>" (itself for a one-line Braille). False when
// the score has no Braille region before the next score.
bool FindMusicBrailleRegion(const TRVData &data, int musicItem, int &first, int &last);

// After the score information dialog: every score whose tag carries the dialog's mark loses
// the mark and, in a Braille document, gets its music Braille made again in place of the old
// lines. Returns the number of scores made again.
int RetranslateModifiedScores(TSRichViewEdit &editor, bool brailleDocument);
