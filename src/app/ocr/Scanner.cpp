#include "app/ocr/Scanner.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sane/sane.h>
#include <sane/saneopts.h>
#include <vector>

namespace {

class TSaneScanner : public IScanner
{
public:
    TSaneScanner() { fReady = sane_init(nullptr, nullptr) == SANE_STATUS_GOOD; }
    ~TSaneScanner() override
    {
        if (fReady) {
            sane_exit();
        }
    }

    QStringList Devices() override
    {
        fNames.clear();
        QStringList readable;
        const SANE_Device **devices = nullptr;
        if (!fReady || sane_get_devices(&devices, SANE_TRUE) != SANE_STATUS_GOOD || !devices) {
            return readable;
        }
        for (const SANE_Device **device = devices; *device; ++device) {
            fNames << QString::fromUtf8((*device)->name);
            readable << QStringLiteral("%1 %2").arg(QString::fromUtf8((*device)->vendor),
                                                    QString::fromUtf8((*device)->model));
        }
        return readable;
    }

    bool Acquire(int device, QImage &image, QString &error) override
    {
        if (device < 0 || device >= fNames.size()) {
            error = QString::fromUtf8(sane_strstatus(SANE_STATUS_INVAL));
            return false;
        }
        SANE_Handle handle = nullptr;
        SANE_Status status = sane_open(fNames.at(device).toUtf8().constData(), &handle);
        if (status != SANE_STATUS_GOOD) {
            error = QString::fromUtf8(sane_strstatus(status));
            return false;
        }
        const bool ok = Scan(handle, image, status);
        sane_close(handle);
        if (!ok) {
            error = QString::fromUtf8(sane_strstatus(status));
        }
        return ok;
    }

private:
    // Sheets become pages of 300 dpi; scanners often default to far less, which leaves text
    // too small to recognize. The nearest resolution the device offers; none: its own.
    static void AskForResolution(SANE_Handle handle, int dpi)
    {
        for (SANE_Int option = 1;; ++option) {
            const SANE_Option_Descriptor *d = sane_get_option_descriptor(handle, option);
            if (!d) {
                return;
            }
            if (!d->name || std::strcmp(d->name, SANE_NAME_SCAN_RESOLUTION) != 0) {
                continue;
            }
            if (!SANE_OPTION_IS_ACTIVE(d->cap) || !SANE_OPTION_IS_SETTABLE(d->cap)
                || (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED)
                || d->size != SANE_Int(sizeof(SANE_Word))) {
                return;
            }
            const SANE_Word wanted = d->type == SANE_TYPE_FIXED ? SANE_FIX(dpi) : dpi;
            SANE_Word value = wanted;
            if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range) {
                value = std::clamp(wanted, d->constraint.range->min, d->constraint.range->max);
            } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list
                       && d->constraint.word_list[0] > 0) {
                // The list's first word is its length.
                const SANE_Word *words = d->constraint.word_list;
                value = words[1];
                for (SANE_Word i = 2; i <= words[0]; ++i) {
                    if (std::abs(words[i] - wanted) < std::abs(value - wanted)) {
                        value = words[i];
                    }
                }
            }
            SANE_Int info = 0;
            sane_control_option(handle, option, SANE_ACTION_SET_VALUE, &value, &info);
            return;
        }
    }

    // One frame of grey or RGB, 8 bits a sample.
    static bool Scan(SANE_Handle handle, QImage &image, SANE_Status &status)
    {
        AskForResolution(handle, 300);
        status = sane_start(handle);
        if (status != SANE_STATUS_GOOD) {
            return false;
        }
        SANE_Parameters parameters{};
        status = sane_get_parameters(handle, &parameters);
        if (status != SANE_STATUS_GOOD || parameters.depth != 8
            || (parameters.format != SANE_FRAME_GRAY && parameters.format != SANE_FRAME_RGB)) {
            sane_cancel(handle);
            if (status == SANE_STATUS_GOOD) {
                status = SANE_STATUS_UNSUPPORTED;
            }
            return false;
        }
        std::vector<unsigned char> data;
        std::vector<unsigned char> buffer(64 * 1024);
        for (;;) {
            SANE_Int length = 0;
            status = sane_read(handle, buffer.data(), SANE_Int(buffer.size()), &length);
            if (status == SANE_STATUS_EOF) {
                break;
            }
            if (status != SANE_STATUS_GOOD) {
                sane_cancel(handle);
                return false;
            }
            data.insert(data.end(), buffer.begin(), buffer.begin() + length);
        }
        sane_cancel(handle);
        const int width = parameters.pixels_per_line;
        const int bytesPerLine = parameters.bytes_per_line;
        const int lines = bytesPerLine > 0 ? int(data.size() / std::size_t(bytesPerLine)) : 0;
        if (width <= 0 || lines <= 0) {
            status = SANE_STATUS_IO_ERROR;
            return false;
        }
        const QImage::Format format = parameters.format == SANE_FRAME_GRAY
                                          ? QImage::Format_Grayscale8
                                          : QImage::Format_RGB888;
        image = QImage(data.data(), width, lines, bytesPerLine, format).copy();
        status = SANE_STATUS_GOOD;
        return true;
    }

    bool fReady = false;
    QStringList fNames;
};

} // namespace

std::unique_ptr<IScanner> MakeSaneScanner()
{
    return std::make_unique<TSaneScanner>();
}
