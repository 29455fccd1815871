#include "editor/print/PaperSources.h"

#include <cups/cups.h>
#include <memory>

namespace {

// The queue list of libcups, freed with the count it was made with.
class TCupsDests
{
public:
    TCupsDests() { fCount = cupsGetDests2(CUPS_HTTP_DEFAULT, &fDests); }
    ~TCupsDests() { cupsFreeDests(fCount, fDests); }
    TCupsDests(const TCupsDests &) = delete;
    TCupsDests &operator=(const TCupsDests &) = delete;

    cups_dest_t *Default() const { return cupsGetDest(nullptr, nullptr, fCount, fDests); }

private:
    cups_dest_t *fDests = nullptr;
    int fCount = 0;
};

} // namespace

TPaperSources CurrentPrinterPaperSources()
{
    TPaperSources result;
    TCupsDests dests;
    cups_dest_t *dest = dests.Default();
    if (!dest) {
        return result;
    }
    const std::unique_ptr<cups_dinfo_t, decltype(&cupsFreeDestInfo)> info(
        cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest), &cupsFreeDestInfo);
    if (!info) {
        return result;
    }
    if (ipp_attribute_t *supported
        = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info.get(), CUPS_MEDIA_SOURCE)) {
        for (int i = 0; i < ippGetCount(supported); ++i) {
            if (const char *value = ippGetString(supported, i, nullptr)) {
                result.Sources.append(QString::fromUtf8(value));
            }
        }
    }
    if (ipp_attribute_t *fallback
        = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info.get(), CUPS_MEDIA_SOURCE)) {
        if (const char *value = ippGetString(fallback, 0, nullptr)) {
            result.Default = QString::fromUtf8(value);
        }
    }
    return result;
}

TInkPrinterSettings &InkPrinterSettings()
{
    static TInkPrinterSettings settings;
    return settings;
}
