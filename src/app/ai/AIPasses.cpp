#include "app/ai/AIPasses.h"

#include "app/ai/OpenAILib.h"
#include "platform/imaging/ChromaKey.h"
#include "platform/os/TextFill.h"
#include "platform/richview/model/RVDocument.h"
#include "settings/RVALocalize.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <cmath>

namespace {

// Reports (message, 0, total) first, then a step whenever the rounded percentage has grown
// by more than `step` points since the last report, and (message, total, total) at the end.
class TStepReporter
{
public:
    TStepReporter(const TAIPassHooks &hooks, QString msg, int total, int step)
        : fHooks(hooks)
        , fMsg(std::move(msg))
        , fTotal(total)
        , fStep(step)
    {
        Report(0);
    }

    void Step(int completed)
    {
        if (fTotal <= 0) {
            return;
        }
        const int percent = int(std::lround(double(completed) * 100.0 / fTotal));
        if (percent - fLast > fStep) {
            fLast = percent;
            Report(completed);
        }
    }

    void End() { Report(fTotal); }

private:
    void Report(int completed)
    {
        if (fHooks.Progress) {
            fHooks.Progress(fMsg, completed, fTotal);
        }
    }

    const TAIPassHooks &fHooks;
    QString fMsg;
    int fTotal;
    int fStep;
    int fLast = 0;
};

QString PreparingText()
{
    return GetLocalizedText(QStringLiteral("tvam_msg_Preparing"), QStringLiteral("Preparing"));
}

bool IsRateLimit(int errCode)
{
    return errCode == 429 || errCode == 520;
}

QByteArray JpegBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no alpha: flatten onto white, as a page shows the picture.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    flat.save(&buffer, "JPEG", 90);
    return bytes;
}

// Whether the removal cleared a pixel that was not transparent before (both ARGB32).
bool NewlyTransparent(const QImage &before, const QImage &after)
{
    if (before.size() != after.size() || after.format() != QImage::Format_ARGB32) {
        return false;
    }
    for (int y = 0; y < before.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(before.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(after.constScanLine(y));
        for (int x = 0; x < before.width(); ++x) {
            if (qAlpha(a[x]) != 0 && qAlpha(b[x]) == 0) {
                return true;
            }
        }
    }
    return false;
}

int CountPictures(const TRVData &data)
{
    int count = 0;
    for (int i = 0; i < data.ItemCount(); ++i) {
        const int style = data.GetItemStyle(i);
        if (style == rvsPicture) {
            ++count;
        } else if (style == rvsTable) {
            const TRVTable table = data.GetTable(i);
            for (int r = 0; r < table.RowCount(); ++r) {
                for (int c = 0; c < table.ColCount(); ++c) {
                    if (table.HasCell(r, c)) {
                        count += CountPictures(table.Cell(r, c));
                    }
                }
            }
        }
    }
    return count;
}

// The description walk over one item list and, recursively, its tables' cells.
class TDescriptionWalk
{
public:
    TDescriptionWalk(IChatClient &client, QString prompt, const TAIPassHooks &hooks, int total)
        : fClient(client)
        , fPrompt(std::move(prompt))
        , fHooks(hooks)
        , fReporter(hooks, PreparingText(), total, 2)
    {}

    bool Cancelled() const { return fCancelled; }
    bool LastSucceeded() const { return fLastSucceeded; }
    void End() { fReporter.End(); }

    void Walk(TRVData data)
    {
        // Each item list keeps its own retry state.
        int retries = 0;
        int lastFailing = -1;
        for (int i = 0; i < data.ItemCount() && !fCancelled; ++i) {
            const int style = data.GetItemStyle(i);
            if (style == rvsTable) {
                const TRVTable table = data.GetTable(i);
                for (int r = 0; r < table.RowCount() && !fCancelled; ++r) {
                    for (int c = 0; c < table.ColCount() && !fCancelled; ++c) {
                        if (table.HasCell(r, c)) {
                            Walk(table.Cell(r, c));
                        }
                    }
                }
                continue;
            }
            if (style != rvsPicture) {
                continue;
            }
            if (!Describe(data, i, retries, lastFailing)) {
                return; // the rate limit held: this list's walk ends
            }
            fReporter.Step(++fCompleted);
            if (fHooks.PumpEvents) {
                fHooks.PumpEvents();
            }
        }
    }

private:
    // False when the walk of this list must end.
    bool Describe(TRVData &data, int itemNo, int &retries, int &lastFailing)
    {
        std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(itemNo);
        auto *picture = dynamic_cast<TRVGraphicItemInfo *>(item.get());
        if (!picture || !picture->AltText.isEmpty()) {
            return true;
        }
        // The picture's own file when it has one; a picture made in memory goes as JPEG.
        const QByteArray bytes
            = !picture->ImageBytes.isEmpty() ? picture->ImageBytes : JpegBytes(picture->Image);
        for (;;) {
            QString error;
            int errCode = 0;
            if (fClient.SendImageRequest(fPrompt, bytes, error, errCode)) {
                fLastSucceeded = true;
                retries = 0;
                if (fClient.AnswerCount() > 0) {
                    picture->AltText = fClient.Answers(0);
                    data.SetItem(itemNo, *picture);
                }
                return true;
            }
            fLastSucceeded = false;
            if (!IsRateLimit(errCode)) {
                return true; // this picture stays as it was
            }
            if (lastFailing == itemNo) {
                ++retries;
            } else {
                lastFailing = itemNo;
            }
            if (retries > 2) {
                if (fHooks.ShowMessage) {
                    fHooks.ShowMessage(
                        FillText(QStringLiteral("imgNo: %d, itemNo: %d, err: %d\r\n"
                                                "msg: %s"),
                                 {QString::number(fCompleted + 1), QString::number(itemNo),
                                  QString::number(errCode), error}));
                }
                return false;
            }
            if (fHooks.Announce) {
                fHooks.Announce(GetLocalizedText(
                    QStringLiteral("tvam_ai_RateLimitWait"),
                    QStringLiteral("The AI service is busy. Waiting 70 seconds before asking "
                                   "again; press Escape to stop.")));
            }
            if (fHooks.Wait && !fHooks.Wait(kAIRateLimitWaitMs)) {
                fCancelled = true;
                return false;
            }
        }
    }

    IChatClient &fClient;
    QString fPrompt;
    const TAIPassHooks &fHooks;
    TStepReporter fReporter;
    int fCompleted = 0;
    bool fCancelled = false;
    bool fLastSucceeded = false;
};

} // namespace

int AIProgressStep(int itemCount)
{
    if (itemCount <= 500) {
        return 20;
    }
    return itemCount < 1000 ? 10 : 15;
}

QString CutSpellAnswer(const QString &answer, const QString &sent)
{
    QString text = answer;
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    const int quote1 = int(text.indexOf(QLatin1Char('"')));
    const int quote2 = quote1 >= 0 ? int(text.indexOf(QLatin1Char('"'), quote1 + 1)) : -1;
    if (quote2 > quote1 && !sent.contains(QLatin1Char('"'))) {
        return text.mid(quote1 + 1, quote2 - quote1 - 1);
    }
    const int colon = int(text.indexOf(QLatin1Char(':')));
    if (colon >= 0) {
        const QString label = text.left(colon).trimmed();
        if (label.isEmpty() || !sent.trimmed().startsWith(label)) {
            return text.mid(colon + 2).trimmed();
        }
    }
    return text;
}

bool AISpellCheckPass(TRVDocument &document, IChatClient &client, const QString &request,
                      const QString &language, const TAIPassHooks &hooks)
{
    const QString prompt
        = !request.isEmpty()
              ? request
              : FillText(QStringLiteral("Spell check in %s, just only return the result, no add "
                                        "more words"),
                         {language});
    TRVData body = document.Body();
    const int total = body.ItemCount();
    TStepReporter reporter(hooks, PreparingText(), total, AIProgressStep(total));
    bool lastSucceeded = false;
    {
        TRVUndoGroup group(document);
        for (int i = 0; i < total && i < body.ItemCount(); ++i) {
            if (body.GetItemStyle(i) < 0) {
                continue;
            }
            const QString text = body.GetItemText(i);
            if (!text.trimmed().isEmpty()) {
                QString error;
                int errCode = 0;
                lastSucceeded = client.SpellCheck(prompt, text, error, errCode);
                if (!lastSucceeded) {
                    break;
                }
                // An empty result would remove the run and move every later item number.
                const QString result = client.AnswerCount() > 0
                                           ? CutSpellAnswer(client.Answers(0), text)
                                           : QString();
                if (!result.isEmpty()) {
                    body.SetItemText(i, result);
                }
            }
            reporter.Step(i + 1);
        }
    }
    reporter.End();
    return lastSucceeded;
}

bool AIDescriptionPass(TRVDocument &document, IChatClient &client, const QString &request,
                       const QString &language, const TAIPassHooks &hooks)
{
    const QString prompt
        = !request.isEmpty()
              ? request
              : FillText(QStringLiteral("Describe this image in %s in no more than 10 words"),
                         {language});
    TRVData body = document.Body();
    TDescriptionWalk walk(client, prompt, hooks, CountPictures(body));
    {
        TRVUndoGroup group(document);
        walk.Walk(body);
    }
    walk.End();
    return walk.LastSucceeded();
}

int AIBackgroundPass(TRVDocument &document, const TAIPassHooks &hooks)
{
    TRVData body = document.Body();
    const int total = body.ItemCount();
    TStepReporter reporter(hooks, PreparingText(), total, AIProgressStep(total));
    int changed = 0;
    {
        TRVUndoGroup group(document);
        for (int i = 0; i < total && i < body.ItemCount(); ++i) {
            if (body.GetItemStyle(i) != rvsPicture) {
                continue;
            }
            std::unique_ptr<TCustomRVItemInfo> item = body.GetItem(i);
            auto *picture = dynamic_cast<TRVGraphicItemInfo *>(item.get());
            if (picture && !picture->Image.isNull()) {
                QImage image = picture->Image.convertToFormat(QImage::Format_ARGB32);
                if (image.width() > MaxBackgroundRemovalWidth) {
                    image = image.scaledToWidth(MaxBackgroundRemovalWidth, Qt::FastTransformation);
                }
                TChromaKey key = GuessChromaKey(image);
                key.Tolerance = std::max(key.Tolerance, MinBackgroundTolerance);
                const QImage cleared = RemoveChromaKey(image, key);
                // Nothing removed: the picture keeps its own pixels and size, not a
                // needlessly re-encoded copy.
                if (NewlyTransparent(image, cleared)) {
                    picture->SetImage(cleared);
                    body.SetItem(i, *picture);
                    ++changed;
                }
            }
            reporter.Step(i + 1);
        }
    }
    reporter.End();
    return changed;
}
