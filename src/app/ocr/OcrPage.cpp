#include "app/ocr/OcrPage.h"

#include <QDir>
#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <optional>

namespace {

std::optional<int> ReadInt(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return int(value);
}

void AppendRange(QList<int> &pages, int from, int to)
{
    for (qint64 page = from; page <= to; ++page) {
        pages.append(int(page));
    }
}

// Entries at commas or blanks; a double-quoted entry is taken whole.
QStringList SplitEntries(const QString &text)
{
    QStringList entries;
    QString current;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted && (c == QLatin1Char(',') || c.isSpace())) {
            entries << current;
            current.clear();
        } else {
            current += c;
        }
    }
    entries << current;
    entries.removeAll(QString());
    return entries;
}

bool Before(const TPageObject &a, const TPageObject &b)
{
    if (a.Bottom > b.Top) {
        return true;
    }
    if (b.Bottom > a.Top) {
        return false;
    }
    return a.Left < b.Left;
}

} // namespace

QList<int> ParsePageRange(const QString &text)
{
    QList<int> pages;
    for (const QString &entry : SplitEntries(text)) {
        if (const std::optional<int> number = ReadInt(entry)) {
            if (*number > 0) {
                pages.append(*number);
            } else if (*number < 0) {
                const qint64 last = -qint64(*number);
                if (last <= std::numeric_limits<int>::max()) {
                    AppendRange(pages, int(std::max<qint64>(last - 1, 1)), int(last));
                }
            }
            continue;
        }
        int a = 0;
        std::optional<int> b;
        bool bad = false;
        for (const QString &part : entry.split(QLatin1Char('-'), Qt::SkipEmptyParts)) {
            const std::optional<int> value = ReadInt(part);
            if (!value) {
                bad = true;
                break;
            }
            if (a == 0) {
                a = *value;
            } else if (!b) {
                b = *value;
            }
        }
        if (bad) {
            continue;
        }
        int last = b.value_or(0);
        if (last == 0) {
            last = a + 1;
        }
        if (a > last) {
            std::swap(a, last);
        }
        AppendRange(pages, a, last);
    }
    return pages;
}

void SortReadingOrder(QList<TPageObject> &objects)
{
    for (qsizetype i = 1; i < objects.size(); ++i) {
        TPageObject key = std::move(objects[i]);
        qsizetype j = i - 1;
        while (j >= 0 && Before(key, objects.at(j))) {
            objects[j + 1] = std::move(objects[j]);
            --j;
        }
        objects[j + 1] = std::move(key);
    }
}

QString PlainFontName(const QString &fontName)
{
    QString name = fontName;
    const qsizetype plus = name.indexOf(QLatin1Char('+'));
    if (plus >= 0) {
        name = name.mid(plus + 1);
    }
    const qsizetype dash = name.indexOf(QLatin1Char('-'));
    if (dash >= 0) {
        name = name.left(dash);
    }
    return name;
}

QString PageObjectsHtml(QList<TPageObject> objects, double pageHeight, int pageNo,
                        const QString &pictureFolder)
{
    SortReadingOrder(objects);
    // The style parts of the text met so far; each stays until a text changes it.
    QString fontName;
    QString familyPart;
    QString sizePart;
    QString colorPart;
    QRgb prevColor = qRgb(0, 0, 0) & 0xffffff;
    double prevSize = 0;
    // The run being gathered: texts of one style, closed into the line as a whole, so that
    // every span and bold or italic tag opens and closes inside one paragraph.
    QString run;
    QString runSpan;
    bool runBold = false;
    bool runItalic = false;
    QString line;
    QString page;
    double lastBottom = pageHeight;

    auto flushRun = [&] {
        if (run.isEmpty()) {
            return;
        }
        QString text = runSpan.isEmpty() ? run : runSpan + run + QLatin1String("</span>");
        if (runItalic) {
            text = QLatin1String("<i>") + text + QLatin1String("</i>");
        }
        if (runBold) {
            text = QLatin1String("<b>") + text + QLatin1String("</b>");
        }
        line += text;
        run.clear();
    };
    auto endLine = [&] {
        flushRun();
        if (!line.isEmpty()) {
            page += QLatin1String("<p>") + line + QLatin1String("</p>\r\n");
            line.clear();
        }
    };
    // A box whose upper edge lies below the last box's lower edge starts a new line.
    auto newLineRule = [&](const TPageObject &object) {
        if (object.Top < lastBottom) {
            endLine();
        }
    };

    for (int index = 0; index < objects.size(); ++index) {
        const TPageObject &object = objects.at(index);
        if (object.Kind == TPageObject::tkText && !object.Text.isEmpty()) {
            newLineRule(object);
            const QString name = PlainFontName(object.FontName);
            const double size = object.FontSize == 1 ? 10 : object.FontSize;
            if (name != fontName) {
                fontName = name;
                familyPart = QStringLiteral("font-family:%1;").arg(name.toHtmlEscaped());
            }
            if (size != prevSize) {
                prevSize = size;
                sizePart = QStringLiteral("font-size:%1pt;").arg(std::lround(size));
            }
            const QRgb color = object.Color.rgb() & 0xffffff;
            if (color != prevColor) {
                prevColor = color;
                colorPart = color == 0 ? QString()
                                       : QStringLiteral("color:RGB(%1,%2,%3);")
                                             .arg(qRed(color))
                                             .arg(qGreen(color))
                                             .arg(qBlue(color));
            }
            const QString span
                = QStringLiteral("<span style=\"%1%2%3\">").arg(familyPart, sizePart, colorPart);
            if (span != runSpan || object.Bold != runBold || object.Italic != runItalic) {
                flushRun();
                runSpan = span;
                runBold = object.Bold;
                runItalic = object.Italic;
            }
            run += object.Text.toHtmlEscaped();
            lastBottom = object.Bottom;
        } else if (object.Kind == TPageObject::tkImage && !object.Picture.isNull()) {
            const QString file
                = QDir(pictureFolder)
                      .filePath(QStringLiteral("temp%1-%2.png").arg(pageNo).arg(index));
            if (!object.Picture.save(file, "PNG")) {
                continue;
            }
            newLineRule(object);
            flushRun();
            line += QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\"/>")
                        .arg(file.toHtmlEscaped())
                        .arg(std::lround(object.Right - object.Left))
                        .arg(std::lround(object.Top - object.Bottom));
            lastBottom = object.Bottom;
        }
    }
    endLine();
    return page;
}
