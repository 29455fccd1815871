#include "FuzzEntries.h"
#include "FuzzInput.h"
#include "editor/files/BrfFile.h"

bool FuzzBrf(const QByteArray &file)
{
    const QStringList lines = TBrfFile::SplitLines(TBrfFile::Decode(file));
    TBrfFile::Measure(lines, TBraillePaper{40, 25});
    return true;
}
