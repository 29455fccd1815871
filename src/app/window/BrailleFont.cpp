#include "app/window/BrailleFont.h"

#include "platform/os/PathHelper.h"

#include <QFontDatabase>

TBrailleScreenFont::~TBrailleScreenFont()
{
    Release();
}

QString TBrailleScreenFont::DefaultFileName()
{
    return JoinPath(ProgramFolder(), QStringLiteral("fonts/TVBraille6.ttf"));
}

bool TBrailleScreenFont::Load(const QString &fileName)
{
    Release();
    fError.clear();
    fId = QFontDatabase::addApplicationFont(fileName);
    if (fId < 0) {
        // Not shown to the user: without the font the Braille view falls back to another one.
        fError = QStringLiteral("The Braille screen font %1 could not be loaded.").arg(fileName);
        return false;
    }
    return true;
}

void TBrailleScreenFont::Release()
{
    if (fId >= 0) {
        QFontDatabase::removeApplicationFont(fId);
        fId = -1;
    }
}

QStringList TBrailleScreenFont::Families() const
{
    return fId >= 0 ? QFontDatabase::applicationFontFamilies(fId) : QStringList();
}
