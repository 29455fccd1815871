#include "platform/richview/formats/RVFileFormats.h"

#include "platform/richview/model/RVDocument.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

void TRVFileFormatBase::BeginProgress(TRVLongOperation operation, qint64 size)
{
    fOperation = operation;
    fRunningReports = size >= RVLargeFileBytes;
    fLastPercent = -1;
    if (fOnProgress) {
        fOnProgress(fOperation, rvpstgStarting, 0);
    }
}

void TRVFileFormatBase::ReportProgress(qint64 done, qint64 total)
{
    if (!fOnProgress || !fRunningReports || total <= 0) {
        return;
    }
    const int percent = int(std::clamp<qint64>(done * 100 / total, 0, 100));
    if (percent > fLastPercent) {
        fLastPercent = percent;
        fOnProgress(fOperation, rvpstgRunning, percent);
    }
}

void TRVFileFormatBase::EndProgress()
{
    if (fOnProgress) {
        fOnProgress(fOperation, rvpstgEnding, 100);
    }
}

bool TRVFileFormatBase::ReadWholeFile(const QString &fileName, QByteArray &data)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return Fail(rvfeCannotOpen,
                    QStringLiteral("cannot open \"%1\": %2").arg(fileName, file.errorString()));
    }
    data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return Fail(rvfeCannotOpen,
                    QStringLiteral("cannot read \"%1\": %2").arg(fileName, file.errorString()));
    }
    return true;
}

bool TRVFileFormatBase::SaveWholeFile(const QString &fileName, QByteArrayView data)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(data.data(), data.size()) != data.size()
        || !file.commit()) {
        return Fail(rvfeCannotWrite,
                    QStringLiteral("cannot write \"%1\": %2").arg(fileName, file.errorString()));
    }
    return true;
}

bool TRVDocumentReader::LoadFromFile(const QString &fileName, TRVDocument &document)
{
    ClearError();
    QByteArray data;
    if (!ReadWholeFile(fileName, data)) {
        return false;
    }
    return LoadFromData(data, document);
}

bool TRVDocumentWriter::SaveToFile(const QString &fileName, const TRVDocument &document)
{
    QByteArray data;
    if (!SaveToData(document, data)) {
        return false;
    }
    return SaveWholeFile(fileName, data);
}

qint64 TRVDocumentWriter::ProgressSize(const TRVDocument &document)
{
    return qint64(document.TextDocument(rvdpBody)->characterCount()) * 2;
}
