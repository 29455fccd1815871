#include "FuzzEntries.h"
#include "FuzzInput.h"
#include "platform/audio/RiffReader.h"

bool FuzzWave(const QByteArray &file)
{
    TWaveData wave;
    ReadWaveData(file, wave);
    return true;
}
