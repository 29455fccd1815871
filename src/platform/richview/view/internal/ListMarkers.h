#pragma once

#include "platform/richview/model/RVDocument.h"

#include <QRectF>

class QPainter;

// Markers of list levels in the Braille font are not drawn by Qt (TRVListLevel): the editor
// and the page renderer draw them with this after the text, as the marker's shown text
// (TRVData::GetMarkerText, which the program turns into Braille cells) in the paragraph's
// font, before the first line of the paragraph.

// Draws the markers of such lists in the part that meet `clip` (document coordinates).
void DrawBrailleListMarkers(QPainter &painter, TRVDocument &document, TRVDocPart part,
                            const QRectF &clip);
