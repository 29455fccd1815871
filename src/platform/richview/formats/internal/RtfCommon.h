#pragma once

#include "platform/os/UnitScale.h"

#include <QByteArray>
#include <QString>

// Pieces the RTF reader and writer share.

// Bytes in a Windows code page as text: 1252 through the program's own table, the others
// through the C library's converters; undecodable bytes fall back to 1252.
QString DecodeCodePage(const QByteArray &bytes, int codePage);

// The Windows code page of an RTF font character set (\fcharset), 0 when the set has none
// of its own (the default set, symbol fonts).
int CodePageOfCharset(int charset);

// Twips (1440 per inch) and the model's pixels (96 per inch); any int a file holds gives a
// length inside the model's range.
inline int RtfTwipsToPixels(int twips)
{
    return ScaleToModel(twips, 1, 15);
}
inline int RtfPixelsToTwips(int pixels)
{
    return pixels * 15;
}
