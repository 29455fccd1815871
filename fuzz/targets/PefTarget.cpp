#include "FuzzEntries.h"
#include "FuzzInput.h"
#include "editor/files/PefFile.h"

bool FuzzPef(const QByteArray &file)
{
    TPefFile pef;
    TPEFDocInfo info;
    QStringList rows;
    return Explained(pef.Parse(file, QStringLiteral("input.pef"), info, rows), pef.Error());
}
