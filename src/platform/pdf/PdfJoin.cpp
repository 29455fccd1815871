/*
 * Builds a new PDF in memory by appending one page at a time from the source files, then writes it
 * in a single step at the end. A missing page or an unreadable source therefore ends the call
 * before the output file is opened.
 */
#include "platform/pdf/PdfJoin.h"

#include <QFile>
#include <exception>
#include <list>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <vector>

bool JoinPdfPages(const QList<TPdfPageSource> &pages, const QString &fileName, int &missing,
                  QString &error)
{
    missing = -1;
    error.clear();
    // qpdf reports damaged input and failed writes by exceptions; none may leave here.
    try {
        QPDF out;
        out.emptyPDF();
        QPDFPageDocumentHelper outPages(out);
        // A list never moves its elements, so the documents that the copied pages refer to stay in
        // place as more are added.
        std::list<QPDF> sources; // kept until the output is written
        for (qsizetype i = 0; i < pages.size(); ++i) {
            const TPdfPageSource &page = pages[i];
            QPDF &pdf = sources.emplace_back();
            pdf.processFile(QFile::encodeName(page.File).constData());
            std::vector<QPDFPageObjectHelper> filePages = QPDFPageDocumentHelper(pdf).getAllPages();
            // The sign is tested first, as a negative index would become a huge unsigned one.
            if (page.PageIndex < 0 || std::size_t(page.PageIndex) >= filePages.size()) {
                missing = int(i);
                return false;
            }
            outPages.addPage(filePages.at(std::size_t(page.PageIndex)), false);
            if (page.Rotation != 0) {
                // The page just appended is the last one, and the turn adds to the rotation it
                // already has: 90 degrees with Rotation 1 becomes 180.
                outPages.getAllPages().back().rotatePage(90 * page.Rotation, true);
            }
        }
        // The writer keeps the name's pointer until it writes.
        const QByteArray outName = QFile::encodeName(fileName);
        QPDFWriter writer(out, outName.constData());
        writer.write();
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
        return false;
    }
    return true;
}
