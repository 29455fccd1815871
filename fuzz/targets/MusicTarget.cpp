#include "FuzzEntries.h"
#include "FuzzInput.h"
#include "platform/musiclib/MusicScore.h"

bool FuzzMusic(const QByteArray &file)
{
    TMusicScore score;
    QString error;
    return Explained(ReadMusicXml(file, score, error), error);
}
