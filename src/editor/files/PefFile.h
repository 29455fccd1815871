#pragma once

#include "editor/tabs/EditorDocument.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

// Reads and writes PEF (Portable Embosser Format) files: one line of Braille per row, the
// page size in the volume, Dublin Core metadata in the head. Plain logic over rows and a
// TPEFDocInfo: no editor, no widgets, no speech. GUI thread only.
class TPefFile
{
public:
    // Turns the text of a row into Braille cells before it is written (Braille ASCII into
    // Unicode Braille); unset, the text is taken as Unicode Braille already.
    using TCellConverter = std::function<QString(const QString &)>;

    // The date written for an empty modified date; invalid (the default) means today.
    void SetToday(const QDate &today) { fToday = today; }
    void SetCellConverter(TCellConverter converter) { fCellConverter = std::move(converter); }

    // Fills every empty metadata field of `info` with the text written in its place, so the
    // document keeps what the file says.
    void FillDefaults(TPEFDocInfo &info) const;

    // The whole file: UTF-8, every line ended by CR LF, pages of info.PaperSize().lpp rows,
    // defaults written for empty fields. Empty, with Error() set, when the paper has no cells
    // or lines.
    QByteArray Build(const TPEFDocInfo &info, const QStringList &rows);
    // Build written to fileName; the file is replaced only once it is complete. False with
    // Error() set when the paper is unusable or the file cannot be written.
    bool Save(const QString &fileName, const TPEFDocInfo &info, const QStringList &rows);
    // Writes what Build gave; the file is replaced only once it is complete.
    bool WriteFile(const QString &fileName, const QByteArray &bytes);

    // The cells of one row as written between <row> and </row>; empty for a row that holds
    // nothing but blanks and control characters. A form feed that begins the row (the page
    // mark of a plain-Braille copy) is dropped; blanks and control characters become the
    // empty cell U+2800, and so does anything else that is not a Braille cell.
    QString RowCells(const QString &text) const;

    // Reads a PEF: the rows of all its pages in order, the cells per line and lines per page
    // of its last volume into info.PaperSize(), and the Dublin Core elements it holds into
    // `info` (the last of repeated ones); fields it lacks keep their values. On failure
    // `info` and `rows` are left as they were and Error() names the file and the line.
    bool Load(const QString &fileName, TPEFDocInfo &info, QStringList &rows);
    // Load over bytes already in memory; `fileName` only names the file in Error().
    bool Parse(const QByteArray &bytes, const QString &fileName, TPEFDocInfo &info,
               QStringList &rows);

    const QString &Error() const { return fError; } // empty after a success

    // Files above this size are refused unread.
    static constexpr qint64 MaxFileSize = qint64(256) * 1024 * 1024;

private:
    QDate fToday;
    TCellConverter fCellConverter;
    QString fError;
};

// The text between XML tags as the PEF reader takes it: blanks, tabs, CR and LF trimmed at
// both ends and each run of them inside packed into one blank. The empty Braille cell is no
// blank here, so rows keep their cells.
QString NormalizePefText(const QString &text);
