#include "platform/richview/actions/RVActionDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace {

QString FilterEntry(const TRVFileFilterLine &line)
{
    QString patterns = line.Patterns;
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // A description that already shows its patterns is left as it is.
    if (line.Description.contains(QLatin1Char('('))) {
        return line.Description.contains(patterns)
                   ? line.Description
                   : line.Description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return line.Description + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

} // namespace

QString QtFileDialogFilter(const QList<TRVFileFilterLine> &lines)
{
    QStringList entries;
    for (const TRVFileFilterLine &line : lines) {
        entries.append(FilterEntry(line));
    }
    return entries.join(QStringLiteral(";;"));
}

QString FileDialogStartFolder(const QString &requested)
{
    const QString folder = requested.trimmed();
    if (!folder.isEmpty() && QFileInfo(folder).isAbsolute() && QFileInfo(folder).isDir()) {
        return folder;
    }
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString FileDialogStartName(const QString &requested)
{
    QString name = requested.trimmed();
    while (name.startsWith(QLatin1String("./")) || name.startsWith(QLatin1String(".\\"))) {
        name.remove(0, 2);
    }
    if (name == QLatin1String(".") || name.endsWith(QLatin1Char('/'))
        || name.endsWith(QLatin1Char('\\'))) {
        return QString();
    }
    return name;
}

bool TRVStandardActionUI::ChooseFile(const TRVFileDialogRequest &request, QString &fileName,
                                     int &filterIndex)
{
    QFileDialog dialog(request.Owner, request.Title, FileDialogStartFolder(request.InitialDir));
    dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList entries;
    for (const TRVFileFilterLine &line : request.Filters) {
        entries.append(FilterEntry(line));
    }
    dialog.setNameFilters(entries);
    if (request.FilterIndex >= 1 && request.FilterIndex <= entries.size()) {
        dialog.selectNameFilter(entries.at(request.FilterIndex - 1));
    }
    QString ext = request.DefaultExt;
    if (ext.startsWith(QLatin1Char('.'))) {
        ext.remove(0, 1);
    }
    // A save dialog's name without an extension takes the chosen type's (below), not one
    // fixed before the type was chosen.
    if (!request.Save || request.Filters.isEmpty()) {
        dialog.setDefaultSuffix(ext);
    }
    const QString startName = FileDialogStartName(request.FileName);
    if (!startName.isEmpty()) {
        dialog.selectFile(startName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    fileName = dialog.selectedFiles().first();
    filterIndex = int(entries.indexOf(dialog.selectedNameFilter())) + 1;
    if (filterIndex < 1) {
        filterIndex = request.FilterIndex;
    }
    if (request.Save && !request.Filters.isEmpty() && QFileInfo(fileName).suffix().isEmpty()) {
        const TRVSaveTarget target = ResolveSaveTarget(request.Filters, fileName, filterIndex);
        fileName = target.FileName;
        if (QFileInfo(fileName).suffix().isEmpty() && !ext.isEmpty()) {
            fileName += QLatin1Char('.') + ext;
        }
    }
    return true;
}

int TRVStandardActionUI::MessageBox(QWidget *owner, const QString &text, const QString &caption,
                                    int flags)
{
    QMessageBox box(owner);
    box.setWindowTitle(caption);
    box.setText(text);
    const int icon = flags & 0xF0;
    box.setIcon(icon == rvmbIconError         ? QMessageBox::Critical
                : icon == rvmbIconWarning     ? QMessageBox::Warning
                : icon == rvmbIconQuestion    ? QMessageBox::Question
                : icon == rvmbIconInformation ? QMessageBox::Information
                                              : QMessageBox::NoIcon);
    switch (flags & 0x0F) {
    case rvmbYesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case rvmbYesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return rvmrYes;
    case QMessageBox::No:
        return rvmrNo;
    case QMessageBox::Cancel:
        return rvmrCancel;
    default:
        return rvmrOK;
    }
}

std::optional<QColor> TRVStandardActionUI::ChooseColor(QWidget *owner, const QColor &initial,
                                                       const QString &title)
{
    const QColor color = QColorDialog::getColor(initial, owner, title);
    if (!color.isValid()) {
        return std::nullopt;
    }
    return color;
}

void TRVStandardActionUI::Beep()
{
    QApplication::beep();
}

bool TRVStandardActionUI::SetUpPrinter(QWidget *owner, QPrinter &printer, int firstPage,
                                       int lastPage)
{
    QPrintDialog dialog(&printer, owner);
    dialog.setMinMax(firstPage, lastPage);
    dialog.setFromTo(firstPage, lastPage);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

void TRVStandardActionUI::PrepareQuickPrinter(QPrinter &)
{
    // A new QPrinter already stands for the system's default printer.
}

void TRVStandardActionUI::ShowPrintPreview(QWidget *owner,
                                           const std::function<void(QPrinter &)> &paint)
{
    QPrintPreviewDialog dialog(owner);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter *printer) { paint(*printer); });
    dialog.exec();
}
