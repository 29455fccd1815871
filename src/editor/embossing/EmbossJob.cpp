#include "editor/embossing/EmbossJob.h"

#include "editor/embossing/EmbosserModel.h"
#include "editor/embossing/EmbosserProfile.h"
#include "platform/os/TextFill.h"
#include "platform/printing/CupsRawSink.h"
#include "platform/printing/FileRawSink.h"
#include "platform/richview/model/RVData.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "settings/RVALocalize.h"

#include <algorithm>
#include <utility>

namespace {

QString Localized(const char *key, const char *defaultText, const QStringList &args = {})
{
    return FillText(GetLocalizedText(QLatin1String(key), QString::fromUtf8(defaultText)), args);
}

// Width and height in inches from a paper size such as "8.5x11", always with "." as the
// decimal separator.
bool ParsePaperSize(const QString &size, double *width, double *height)
{
    const QStringList parts = size.split(QLatin1Char('x'));
    if (parts.size() != 2) {
        return false;
    }
    bool widthOk = false;
    bool heightOk = false;
    *width = parts[0].trimmed().toDouble(&widthOk);
    *height = parts[1].trimmed().toDouble(&heightOk);
    return widthOk && heightOk && *width > 0 && *height > 0;
}

// The text of a line without the form feed that the layout puts at the start of every page
// after the first: the model's page end already feeds the sheet, and a second feed would
// emboss a blank sheet after every page.
QString LineText(const TEmbossPage &page, qsizetype index)
{
    const QString &text = page[index].text;
    if (index == 0 && text.startsWith(QLatin1Char('\f'))) {
        return text.mid(1);
    }
    return text;
}

// A piece that ends a line loses its line end and every blank or control before it: the file
// adds its own CR LF after every piece.
QByteArray FileLine(QByteArray piece)
{
    if (piece.endsWith("\r\n")) {
        qsizetype end = piece.size();
        while (end > 0 && static_cast<unsigned char>(piece[end - 1]) <= 32) {
            --end;
        }
        piece.truncate(end);
    }
    return piece;
}

} // namespace

TEmbossJob::TEmbossJob(const TEmbosserProfile *profile, TEmbosserModel *model)
    : fProfile(profile)
    , fModel(model)
{}

bool TEmbossJob::Pieces(const QList<TEmbossPage> &pages, const TEmbossRange &range, bool forFile,
                        QList<QByteArray> *pieces)
{
    pieces->clear();
    fError.clear();
    if (!SetUpModel()) {
        return false;
    }
    const int count = int(pages.size());
    int from = range.fromPage <= 0 ? 1 : range.fromPage;
    int to = range.toPage <= 0 ? count : range.toPage;
    if (from > to) {
        std::swap(from, to);
    }
    from = std::max(from, 1);
    to = std::min(to, count);
    const int copies = std::max(range.copies, 1);

    // Document and page pieces of a file job become lines only when they hold something;
    // line pieces always do.
    auto addControl = [&](const QByteArray &piece) {
        if (!forFile) {
            pieces->append(piece);
        } else if (!piece.isEmpty()) {
            pieces->append(FileLine(piece));
        }
    };
    auto addLine
        = [&](const QByteArray &piece) { pieces->append(forFile ? FileLine(piece) : piece); };
    auto addPage = [&](int pageNumber) {
        const TEmbossPage &page = pages[pageNumber - 1];
        if (fProfile->InkPrinting()) {
            addControl(fModel->StartInkPage());
            for (qsizetype i = 0; i < page.size(); ++i) {
                addLine(fModel->PrintInkLine(LineText(page, i)));
            }
        }
        addControl(fModel->StartPage(forFile ? 0 : int(page.size())));
        for (qsizetype i = 0; i < page.size(); ++i) {
            const TEmbossLine &line = page[i];
            QByteArray piece;
            if (line.newTag == QLatin1String("BeginPic")) {
                if (range.useImageRes) {
                    fModel->SetGraphicRes(line.graphicRes);
                }
                piece = fModel->Resolution() + fModel->GraphicOn();
            }
            piece += fModel->PrintLine(LineText(page, i), pageNumber);
            if (line.newTag == QLatin1String("EndPic")) {
                piece += fModel->GraphicOff();
            }
            addLine(piece);
        }
        addControl(pageNumber < to ? fModel->EndPage() : fModel->EndDoc());
    };

    addControl(fModel->StartDoc());
    if (range.collate) {
        for (int copy = 0; copy < copies; ++copy) {
            for (int page = from; page <= to; ++page) {
                addPage(page);
            }
        }
    } else {
        for (int page = from; page <= to; ++page) {
            for (int copy = 0; copy < copies; ++copy) {
                addPage(page);
            }
        }
    }
    return true;
}

bool TEmbossJob::Send(const QList<TEmbossPage> &pages, const TEmbossRange &range,
                      const QString &title, IRawPrintSink &sink)
{
    QList<QByteArray> pieces;
    if (!Pieces(pages, range, false, &pieces)) {
        return false;
    }
    const QString destination = fProfile->DriverName();
    if (!sink.Open(destination, title)) {
        return SinkFailed(sink, destination);
    }
    for (const QByteArray &piece : std::as_const(pieces)) {
        // An empty write would end the document early on some sinks; it carries nothing.
        if (!piece.isEmpty() && !sink.Write(piece)) {
            return SinkFailed(sink, destination);
        }
    }
    if (!sink.Close()) {
        return SinkFailed(sink, destination);
    }
    return true;
}

bool TEmbossJob::SaveToFile(const QList<TEmbossPage> &pages, const TEmbossRange &range,
                            const QString &fileName, IRawPrintSink &sink)
{
    fError.clear();
    if (fileName.isEmpty()) {
        return Fail(
            Localized("tvam_msg_EmbossNoFileName", "No file was named for the embossing job."));
    }
    // The file holds the very bytes the embosser would get, so that it can be sent to the
    // embosser later as it stands.
    QList<QByteArray> pieces;
    if (!Pieces(pages, range, false, &pieces)) {
        return false;
    }
    QByteArray bytes;
    for (const QByteArray &piece : std::as_const(pieces)) {
        bytes += piece;
    }
    if (!sink.Open(fileName, QString()) || !sink.Write(bytes) || !sink.Close()) {
        return SinkFailed(sink, fileName);
    }
    return true;
}

bool TEmbossJob::SetUpModel()
{
    if (!fProfile || !fModel) {
        return Fail(Localized("tvam_msg_EmbosserProfileEmpty",
                              "The embosser profile file holds no profile."));
    }
    const TPaper *paper = fProfile->SelectedPaper();
    if (!paper) {
        return Fail(Localized("tvam_msg_EmbosserProfileNoPaper",
                              "The embosser profile \"%s\" names no paper of its embosser. "
                              "Choose a paper for it.",
                              {fProfile->ProfileName()}));
    }
    double width = 0;
    double height = 0;
    if (!ParsePaperSize(paper->PaperSize(), &width, &height)) {
        return Fail(Localized("tvam_msg_EmbossPaperNoSize",
                              "The paper \"%s\" has no size in inches, so it cannot be "
                              "embossed. Choose another paper in the embosser profile.",
                              {paper->PaperName()}));
    }
    fModel->SetMaxCPL(paper->CPL());
    fModel->SetMaxLPP(paper->LPP());
    fModel->SetCPL(fProfile->CPL());
    fModel->SetLPP(fProfile->LPP());
    fModel->SetLeftMargin(fProfile->LeftMargin());
    fModel->SetTopMargin(fProfile->TopMargin());
    fModel->SetDoubleSide(fProfile->DoubleSide());
    fModel->SetPageWidth(float(width));
    fModel->SetPageHeight(float(height));
    fModel->SetInkPrinting(fProfile->InkPrinting());
    fModel->SetInkFontName(fProfile->InkFontName());
    fModel->SetInkBrailleWidth(fProfile->InkBrailleWidth());
    fModel->SetInkDoubleWidth(fProfile->InkDoubleWidth());
    fModel->SetInkDoubleHeight(fProfile->InkDoubleHeight());
    fModel->SetGraphicRes(fProfile->GraphicRes());
    return true;
}

bool TEmbossJob::Fail(const QString &text)
{
    fError = text;
    return false;
}

bool TEmbossJob::SinkFailed(const IRawPrintSink &sink, const QString &destination)
{
    return Fail(RawPrintErrorText(sink, destination));
}

QList<TEmbossPage> EmbossPages(const TRVData &body, int linesPerPage)
{
    QList<TEmbossPage> pages;
    const int count = body.ItemCount();
    for (int itemNo = 0; itemNo < count; ++itemNo) {
        if (!body.IsParaStart(itemNo) && !pages.isEmpty() && !pages.last().isEmpty()) {
            pages.last().last().text += body.GetItemText(itemNo);
            continue;
        }
        TEmbossLine line;
        line.text = body.GetItemText(itemNo);
        line.itemNo = itemNo;
        const auto item = body.GetItem(itemNo);
        if (const auto *text = dynamic_cast<const TTVBTextItemInfo *>(item.get())) {
            line.newTag = text->NewTag;
            line.graphicRes = text->GraphicRes;
        }
        const bool pageMark = line.text.startsWith(QLatin1Char('\f'));
        if (pages.isEmpty() || (pageMark && !pages.last().isEmpty())
            || (linesPerPage > 0 && pages.last().size() >= linesPerPage)) {
            pages.append(TEmbossPage());
        }
        pages.last().append(line);
    }
    return pages;
}

QPair<int, int> PagesHoldingItems(const QList<TEmbossPage> &pages, int firstItem, int lastItem)
{
    int from = 0;
    int to = 0;
    for (qsizetype page = 0; page < pages.size(); ++page) {
        for (const TEmbossLine &line : pages[page]) {
            if (line.itemNo >= 0 && line.itemNo <= firstItem) {
                from = int(page) + 1;
            }
            if (line.itemNo >= 0 && line.itemNo <= lastItem) {
                to = int(page) + 1;
            }
        }
    }
    return {from, to};
}

std::unique_ptr<TEmbosserProfile> LoadEmbossProfile(const QString &fileName, QString *error)
{
    auto profile = std::make_unique<TEmbosserProfile>(fileName);
    if (!profile->LoadProfile()) {
        if (error) {
            *error = profile->Error();
        }
        return nullptr;
    }
    const TEmbosser *embosser = profile->SelectedEmbosser();
    if (!embosser || !embosser->EmbosserModel()) {
        if (error) {
            *error = Localized("tvam_msg_EmbosserProfileNoEmbosser",
                               "The embosser profile \"%s\" names no known embosser. Choose an "
                               "embosser for it.",
                               {profile->ProfileName()});
        }
        return nullptr;
    }
    return profile;
}

std::unique_ptr<IRawPrintSink> CreateRawPrintSink(const QString &driverName)
{
    if (driverName.startsWith(QLatin1Char('/'))) {
        return std::make_unique<TFileRawSink>();
    }
    return std::make_unique<TCupsRawSink>();
}

QString RawPrintErrorText(const IRawPrintSink &sink, const QString &destination)
{
    switch (sink.ErrorCode()) {
    case rpeNoPrintService:
        return Localized("tvam_msg_NoPrintService",
                         "No print service is running, so no printer can be reached. Start the "
                         "print service, or give a file or device path as the embosser's "
                         "printer in the embosser profile.");
    case rpeNoQueue:
        return Localized("tvam_msg_PrintQueueMissing",
                         "The printer \"%s\" does not exist. Choose one of the printers in the "
                         "embosser profile.",
                         {destination});
    case rpeJobRefused:
        return Localized("tvam_msg_EmbossJobNotStarted",
                         "The embossing job for \"%s\" could not be started: %s",
                         {destination, sink.Error()});
    case rpeNone:
    case rpeWriteFailed:
    case rpeFinishFailed:
        break;
    }
    return Localized("tvam_msg_EmbossJobFailed",
                     "The embossing job for \"%s\" failed and was cancelled: %s",
                     {destination, sink.Error()});
}
