#pragma once

#include "platform/richview/RVStyle.h"

#include <QString>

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
