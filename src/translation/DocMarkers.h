#pragma once

#include "platform/richview/model/RVStyle.h"

#include <QLatin1String>

// The marks by which translation, page layout, editor and commands recognise what an earlier
// translation or a table of contents put into a document. All are compared exactly.

// Checkpoints around the table of contents; the older names are read, never written.
inline constexpr QLatin1String TocStartCheckpoint("<tvbToc");
inline constexpr QLatin1String TocEndCheckpoint("tvbToc>");
inline constexpr QLatin1String LegacyTocStartCheckpoint("begintoc");
inline constexpr QLatin1String LegacyTocEndCheckpoint("endtoc");
// A heading's anchor is "tvbToc" followed by its entry number; entry n links to it with the
// tag "#tvbToc<n>", and the subtitle line of a Braille table carries "#tvbToc0".
inline constexpr QLatin1String TocHeadingPrefix("tvbToc");
inline constexpr QLatin1String TocEntryTagPrefix("#tvbToc");
inline constexpr QLatin1String TocSubtitleTag("#tvbToc0");

// Checkpoints on the first and last Braille line of a translated music score.
inline constexpr QLatin1String MusicStartCheckpoint("<tvbMusic");
inline constexpr QLatin1String MusicEndCheckpoint("tvbMusic>");
// The tag of the Braille text of a translated equation.
inline constexpr QLatin1String MathTag("<tvbMath>");

// Fonts of translated documents.
inline constexpr QLatin1String BrailleFontName = RVBrailleFontName;
inline constexpr QLatin1String PrintFontName("Calibri");
