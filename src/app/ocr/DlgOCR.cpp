#include "app/ocr/DlgOCR.h"

#include "app/ocr/OcrEngine.h"
#include "app/ocr/Scanner.h"
#include "platform/os/TextFill.h"
#include "platform/richview/formats/HtmlNesting.h"
#include "settings/RVALocalize.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>

struct TfrmOCR::TWork
{
    QTemporaryDir Folder;
};

namespace {

// Pages are shown at screen resolution; recognition renders them at 300 dpi.
constexpr double kShowDpi = 96.0;
constexpr double kOcrDpi = 300.0;

// A label that shows a result: read by its text once it has one, by what it is for until then.
void ShowResult(QLabel *label, const QString &caption, const QString &text)
{
    label->setText(text);
    label->setAccessibleName(text.isEmpty() ? caption : text);
}

QString ConfidenceCaption()
{
    return GetLocalizedText("tvam_ocr_Confidence", "Confidence");
}

QString OCRPageCaption()
{
    return GetLocalizedText("tvam_ocr_RecognizedPage", "Recognized page");
}

// The preview takes pasted and dropped HTML only when Qt's importer can read it; else it
// changes nothing and tells `refused`.
class TPreviewEdit : public QTextEdit
{
public:
    TPreviewEdit(QWidget *parent, std::function<void()> refused)
        : QTextEdit(parent)
        , fRefused(std::move(refused))
    {}

protected:
    void insertFromMimeData(const QMimeData *source) override
    {
        static const QString qtRichText = QStringLiteral("application/x-qrichtext");
        if (!source || !acceptRichText() || !(source->hasHtml() || source->hasFormat(qtRichText))) {
            QTextEdit::insertFromMimeData(source);
            return;
        }
        const QString html = source->hasFormat(qtRichText)
                                 ? QString::fromUtf8(source->data(qtRichText))
                                 : source->html();
        const std::optional<QString> importable = HtmlForImporter(html);
        if (!importable) {
            fRefused();
            return;
        }
        QMimeData checked;
        checked.setHtml(*importable);
        if (source->hasText()) {
            checked.setText(source->text());
        }
        QTextEdit::insertFromMimeData(&checked);
    }

private:
    std::function<void()> fRefused;
};

} // namespace

TfrmOCR::TfrmOCR(const QString &dataFolder, std::unique_ptr<IScanner> scanner,
                 TOcrWindowHooks hooks, QWidget *parent)
    : QDialog(parent)
    , fDataFolder(dataFolder)
    , fScanner(std::move(scanner))
    , fHooks(std::move(hooks))
    , fWork(std::make_unique<TWork>())
{
    setObjectName(QStringLiteral("frmOCR"));
    setWindowTitle(GetLocalizedText("tvam_ocr_Title", "OCR"));
    resize(816, 626);

    auto *bar = new QMenuBar(this);
    spnPageNo = new QSpinBox(this);
    spnPageNo->setObjectName(QStringLiteral("spnPageNo"));
    spnPageNo->setRange(0, 0);
    edtPageRange = new QLineEdit(this);
    edtPageRange->setObjectName(QStringLiteral("edtPageRange"));
    edtPageRange->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9,\\-]*")), edtPageRange));
    auto *lblPageNo = new QLabel(GetLocalizedText("tvam_ocr_GoToPage", "&Go to Page"), this);
    lblPageNo->setBuddy(spnPageNo);
    auto *lblPageRange = new QLabel(GetLocalizedText("tvam_ocr_PageRange", "Page R&ange"), this);
    lblPageRange->setBuddy(edtPageRange);
    lblConfidence = new QLabel(this);
    lblConfidence->setObjectName(QStringLiteral("lblConfidence"));
    ShowResult(lblConfidence, ConfidenceCaption(), QString());
    lblOCRPage = new QLabel(this);
    lblOCRPage->setObjectName(QStringLiteral("lblOCRPage"));
    ShowResult(lblOCRPage, OCRPageCaption(), QString());
    pgbOCRPage = new QProgressBar(this);
    pgbOCRPage->setObjectName(QStringLiteral("pgbOCRPage"));
    pgbOCRPage->setAccessibleName(GetLocalizedText("tvam_ocr_Progress", "Recognition progress"));
    pgbOCRPage->setRange(0, 1);
    pgbOCRPage->setValue(0);

    auto *grpPages = new QGroupBox(GetLocalizedText("tvam_ocr_OCRPages", "Pages"), this);
    grpPages->setObjectName(QStringLiteral("grpPages"));
    imgPage = new QLabel(grpPages);
    imgPage->setObjectName(QStringLiteral("ievPicture"));
    imgPage->setAlignment(Qt::AlignCenter);
    scrPage = new QScrollArea(grpPages);
    scrPage->setWidget(imgPage);
    scrPage->setWidgetResizable(true);
    auto *pagesLayout = new QVBoxLayout(grpPages);
    pagesLayout->addWidget(scrPage);

    auto *grpPreview
        = new QGroupBox(GetLocalizedText("tvam_ocr_Preview", "Recognized Content"), this);
    grpPreview->setObjectName(QStringLiteral("grpPreview"));
    trvPreview = new TPreviewEdit(grpPreview, [this] {
        ShowError(
            FillText(GetLocalizedText("rvam_err_HtmlNestedTooDeep",
                                      "The pasted or dropped HTML nests its elements more than %d "
                                      "levels deep and is not inserted."),
                     {QString::number(kHtmlNestingLimit)}));
    });
    trvPreview->setObjectName(QStringLiteral("trvPreview"));
    trvPreview->setAccessibleName(grpPreview->title());
    trvPreview->setTabChangesFocus(true);
    auto *previewLayout = new QVBoxLayout(grpPreview);
    previewLayout->addWidget(trvPreview);
    connect(trvPreview, &QTextEdit::textChanged, this, &TfrmOCR::UpdateActions);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(grpPages);
    splitter->addWidget(grpPreview);

    auto *top = new QHBoxLayout;
    top->addWidget(lblPageNo);
    top->addWidget(spnPageNo);
    top->addWidget(lblPageRange);
    top->addWidget(edtPageRange);
    top->addWidget(lblConfidence);
    top->addWidget(lblOCRPage);
    top->addWidget(pgbOCRPage, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);

    BuildMenus(bar);
    connect(spnPageNo, &QSpinBox::valueChanged, this, [this](int value) {
        if (value <= 0) {
            edtPageRange->clear();
        } else {
            if (!edtPageRange->text().contains(QLatin1Char(','))
                && !edtPageRange->text().contains(QLatin1Char('-'))) {
                edtPageRange->setText(QString::number(value));
            }
        }
        ShowPage();
        UpdateActions();
    });
    UpdateActions();
}

TfrmOCR::~TfrmOCR() = default;

QAction *TfrmOCR::MakeAction(const char *name, const char *key, const char *english,
                             const QKeySequence &shortcut)
{
    auto *action = new QAction(GetLocalizedText(key, english), this);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    fActions.insert(QLatin1String(name), action);
    addAction(action);
    return action;
}

void TfrmOCR::BuildMenus(QMenuBar *bar)
{
    QMenu *file = bar->addMenu(GetLocalizedText("tvam_ocr_File", "&File"));
    file->addAction(
        MakeAction("actOpen", "tvam_ocr_Open", "&Open...", QKeySequence(QStringLiteral("Ctrl+O"))));
    file->addAction(
        MakeAction("actSave", "tvam_ocr_Save", "&Save", QKeySequence(QStringLiteral("Ctrl+S"))));
    file->addAction(MakeAction("actSaveAs", "tvam_ocr_SaveAs", "Save &as..."));
    file->addAction(MakeAction("actClose", "tvam_ocr_Close", "&Close"));
    file->addSeparator();
    file->addAction(MakeAction("actImportPages", "tvam_ocr_Import", "&Import Pages..."));
    file->addAction(MakeAction("actScanPages", "tvam_ocr_Scan", "Sca&n Pages..."));
    file->addSeparator();
    file->addAction(MakeAction("actExitAndInsert", "tvam_ocr_ExitAndInsert", "E&xit and Insert",
                               QKeySequence(QStringLiteral("Ctrl+Q"))));
    file->addAction(MakeAction("mnuExit", "tvam_ocr_Exit", "&Exit"));

    QMenu *page = bar->addMenu(GetLocalizedText("tvam_ocr_Page", "&Page"));
    page->addAction(MakeAction("actFirstPage", "tvam_ocr_FirstPage", "&First Page",
                               QKeySequence(QStringLiteral("Ctrl+Up"))));
    page->addAction(MakeAction("actPriorPage", "tvam_ocr_PriorPage", "&Prior Page",
                               QKeySequence(QStringLiteral("Ctrl+Left"))));
    page->addAction(MakeAction("actNextPage", "tvam_ocr_NextPage", "&Next Page",
                               QKeySequence(QStringLiteral("Ctrl+Right"))));
    page->addAction(MakeAction("actLastPage", "tvam_ocr_LastPage", "&Last Page",
                               QKeySequence(QStringLiteral("Ctrl+Down"))));
    page->addSeparator();
    page->addAction(MakeAction("actMoveTop", "tvam_ocr_MoveTop", "Move to &Top",
                               QKeySequence(QStringLiteral("Ctrl+PgUp"))));
    page->addAction(MakeAction("actMoveUp", "tvam_ocr_MoveUp", "Move &Up",
                               QKeySequence(QStringLiteral("Ctrl+Home"))));
    page->addAction(MakeAction("actMoveDown", "tvam_ocr_MoveDown", "Move &Down",
                               QKeySequence(QStringLiteral("Ctrl+End"))));
    page->addAction(MakeAction("actMoveBottom", "tvam_ocr_MoveBottom", "Move to &Bottom",
                               QKeySequence(QStringLiteral("Ctrl+PgDown"))));
    page->addSeparator();
    page->addAction(MakeAction("actRotateLeft", "tvam_ocr_RotateLeft", "R&otate Left"));
    page->addAction(MakeAction("actRotateRight", "tvam_ocr_RotateRight", "Rotate &Right"));
    page->addAction(MakeAction("actDeletePage", "tvam_ocr_DeletePage", "D&elete Page",
                               QKeySequence(QStringLiteral("Ctrl+Del"))));

    QMenu *recognize = bar->addMenu(GetLocalizedText("tvam_ocr_Recognize", "&Recognize"));
    recognize->addAction(MakeAction("actRecognizePages", "tvam_ocr_RecognizePages",
                                    "&Recognize Pages", QKeySequence(QStringLiteral("Ctrl+R"))));
    recognize->addAction(MakeAction("actRecognizeAllPages", "tvam_ocr_RecognizeAllPages",
                                    "Recognize &All Pages",
                                    QKeySequence(QStringLiteral("Ctrl+Shift+R"))));
    mnuLanguages = recognize->addMenu(GetLocalizedText("tvam_ocr_Language", "&Languages"));
    mnuLanguages->setObjectName(QStringLiteral("mnuLanguages"));
    BuildLanguages();

    auto on = [this](const char *name, std::function<void()> handler) {
        connect(fActions.value(QLatin1String(name)), &QAction::triggered, this, std::move(handler));
    };
    on("actOpen", [this] { OpenFiles(false); });
    on("actImportPages", [this] { OpenFiles(true); });
    on("actScanPages", [this] { ScanPages(); });
    on("actSave", [this] { Save(); });
    on("actSaveAs", [this] { SaveAs(); });
    on("actClose", [this] { CloseDocument(); });
    on("actExitAndInsert", [this] { accept(); });
    on("mnuExit", [this] {
        trvPreview->clear();
        reject();
    });
    on("actFirstPage", [this] { spnPageNo->setValue(spnPageNo->minimum()); });
    on("actPriorPage", [this] { spnPageNo->setValue(spnPageNo->value() - 1); });
    on("actNextPage", [this] { spnPageNo->setValue(spnPageNo->value() + 1); });
    on("actLastPage", [this] { spnPageNo->setValue(spnPageNo->maximum()); });
    on("actMoveTop", [this] { MovePage(0); });
    on("actMoveUp", [this] { MovePage(spnPageNo->value() - 2); });
    on("actMoveDown", [this] { MovePage(spnPageNo->value()); });
    on("actMoveBottom", [this] { MovePage(fDocument.PageCount() - 1); });
    on("actRotateLeft", [this] { RotatePage(-1); });
    on("actRotateRight", [this] { RotatePage(1); });
    on("actDeletePage", [this] { DeletePage(); });
    on("actRecognizePages", [this] { Recognize(edtPageRange->text()); });
    on("actRecognizeAllPages", [this] { Recognize(QStringLiteral("all")); });
}

void TfrmOCR::BuildLanguages()
{
    mnuLanguages->clear();
    QList<QPair<QString, bool>> languages
        = fHooks.Languages ? fHooks.Languages() : QList<QPair<QString, bool>>();
    const bool anySelected = std::any_of(languages.cbegin(), languages.cend(),
                                         [](const auto &entry) { return entry.second; });
    if (!anySelected && !languages.isEmpty()) {
        languages.first().second = true;
        if (fHooks.SetLanguageSelected) {
            fHooks.SetLanguageSelected(languages.first().first, true);
        }
    }
    for (const auto &[name, selected] : std::as_const(languages)) {
        QAction *item = mnuLanguages->addAction(name);
        item->setCheckable(true);
        item->setChecked(selected);
        connect(item, &QAction::toggled, this, [this, item](bool checked) {
            if (!checked && SelectedLanguages().isEmpty()) {
                item->setChecked(true); // one language stays selected
                return;
            }
            if (fHooks.SetLanguageSelected) {
                fHooks.SetLanguageSelected(item->text(), checked);
            }
        });
    }
    mnuLanguages->setEnabled(!languages.isEmpty());
}

QStringList TfrmOCR::SelectedLanguages() const
{
    QStringList names;
    for (QAction *item : mnuLanguages->actions()) {
        if (item->isChecked()) {
            names << item->text().remove(QLatin1Char('&'));
        }
    }
    return names;
}

void TfrmOCR::UpdateActions()
{
    const bool hasPages = fDocument.PageCount() > 0;
    const bool ruleA = hasPages && mnuLanguages->isEnabled();
    for (const char *name : {"actSave", "actSaveAs", "actClose", "actRotateLeft", "actRotateRight",
                             "actDeletePage", "actRecognizePages", "actRecognizeAllPages"}) {
        fActions.value(QLatin1String(name))->setEnabled(ruleA);
    }
    const int page = spnPageNo->value();
    fActions.value(QStringLiteral("actFirstPage"))->setEnabled(page > spnPageNo->minimum());
    fActions.value(QStringLiteral("actPriorPage"))->setEnabled(page > spnPageNo->minimum());
    fActions.value(QStringLiteral("actNextPage"))->setEnabled(page < spnPageNo->maximum());
    fActions.value(QStringLiteral("actLastPage"))->setEnabled(page < spnPageNo->maximum());
    fActions.value(QStringLiteral("actMoveTop"))->setEnabled(hasPages && page > 1);
    fActions.value(QStringLiteral("actMoveUp"))->setEnabled(hasPages && page > 1);
    fActions.value(QStringLiteral("actMoveDown"))
        ->setEnabled(hasPages && page < fDocument.PageCount());
    fActions.value(QStringLiteral("actMoveBottom"))
        ->setEnabled(hasPages && page < fDocument.PageCount());
    fActions.value(QStringLiteral("actExitAndInsert"))->setEnabled(PreviewHasContent());
}

bool TfrmOCR::PreviewHasContent() const
{
    const QTextDocument *document = trvPreview->document();
    return document->blockCount() >= 2 || !document->firstBlock().text().isEmpty();
}

QString TfrmOCR::PreviewHtml() const
{
    return trvPreview->toHtml();
}

QString TfrmOCR::PictureFolder() const
{
    return fWork->Folder.path();
}

void TfrmOCR::SetPageCount(int current)
{
    const QSignalBlocker blocker(spnPageNo);
    const int count = fDocument.PageCount();
    spnPageNo->setRange(count > 0 ? 1 : 0, count);
    spnPageNo->setValue(count > 0 ? std::clamp(current, 1, count) : 0);
    if (count == 0) {
        edtPageRange->clear();
    } else if (!edtPageRange->text().contains(QLatin1Char(','))
               && !edtPageRange->text().contains(QLatin1Char('-'))) {
        edtPageRange->setText(QString::number(spnPageNo->value()));
    }
    ShowPage();
    UpdateActions();
}

void TfrmOCR::ShowPage()
{
    const QImage image = fDocument.Render(spnPageNo->value() - 1, kShowDpi);
    imgPage->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    imgPage->setAccessibleName(image.isNull()
                                   ? GetLocalizedText("tvam_ocr_NoPages", "No pages")
                                   : FillText(GetLocalizedText("tvam_ocr_OCRPage", "Page %d"),
                                              {QString::number(spnPageNo->value())}));
}

void TfrmOCR::GoToPage(int page)
{
    spnPageNo->setValue(page);
}

void TfrmOCR::Speak(const QString &text)
{
    if (fHooks.Speak) {
        fHooks.Speak(text);
    }
}

void TfrmOCR::SpeakPageCount()
{
    Speak(CountText(QStringLiteral("tvam_ocr_PageCount"), QStringLiteral("%d pages"),
                    QStringLiteral("%d page"), fDocument.PageCount()));
}

void TfrmOCR::ShowError(const QString &text)
{
    if (fHooks.ShowError) {
        fHooks.ShowError(text);
    }
}

void TfrmOCR::OpenFiles(bool import)
{
    if (!import && fDocument.PageCount() > 0) {
        CloseDocument();
    }
    const QString filter
        = QStringLiteral("%1;;%2;;%3")
              .arg(GetLocalizedText(
                       "tvam_ocr_AllTypes",
                       "All supported files (*.pdf *.png *.jpg *.jpeg *.bmp *.tif *.tiff)"),
                   GetLocalizedText("tvam_ocr_PDFFilter", "PDF files (*.pdf)"),
                   GetLocalizedText("tvam_ocr_PicFilter",
                                    "Picture files (*.png *.jpg *.jpeg *.bmp *.tif *.tiff)"));
    const QStringList files
        = fHooks.OpenFiles
              ? fHooks.OpenFiles(import ? GetLocalizedText("tvam_ocr_ImportFile", "Import pages")
                                        : GetLocalizedText("tvam_ocr_OpenFile", "Open"),
                                 filter, import)
              : QStringList();
    if (files.isEmpty()) {
        return;
    }
    const int before = fDocument.PageCount();
    for (const QString &file : files) {
        if (!fDocument.Import(file)) {
            ShowError(fDocument.Error());
        }
    }
    if (fDocument.PageCount() == before) {
        return;
    }
    SetPageCount(import ? fDocument.PageCount() : 1);
    SpeakPageCount();
}

void TfrmOCR::ScanPages()
{
    const QStringList devices = fScanner ? fScanner->Devices() : QStringList();
    if (devices.isEmpty()) {
        ShowError(
            GetLocalizedText("tvam_ocr_NoScanner",
                             "No scanner was found. Check that it is connected and switched on."));
        return;
    }
    QImage sheet;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool scanned = fScanner->Acquire(0, sheet, error);
    QApplication::restoreOverrideCursor();
    if (!scanned) {
        ShowError(FillText(GetLocalizedText("tvam_ocr_ScanFailed", "The scanner did not scan: %s"),
                           {error}));
        return;
    }
    fDocument.AddPicture(sheet);
    SetPageCount(fDocument.PageCount());
    SpeakPageCount();
}

bool TfrmOCR::Save()
{
    if (pdfFileName.isEmpty()) {
        return SaveAs();
    }
    if (!fDocument.SaveAsPdf(pdfFileName)) {
        ShowError(fDocument.Error());
        return false;
    }
    return true;
}

bool TfrmOCR::SaveAs()
{
    const QString proposed = pdfFileName.isEmpty() ? QStringLiteral("Untitled.pdf") : pdfFileName;
    QString name = fHooks.SaveFile ? fHooks.SaveFile(proposed) : QString();
    if (name.isEmpty()) {
        return false;
    }
    if (QFileInfo(name).suffix().isEmpty()) {
        name += QStringLiteral(".pdf");
    }
    pdfFileName = name;
    return Save();
}

void TfrmOCR::CloseDocument(bool keepPreview)
{
    if (fDocument.Modified() && fDocument.PageCount() > 0 && fHooks.Ask) {
        const QString name = pdfFileName.isEmpty() ? QStringLiteral("Untitled.pdf") : pdfFileName;
        if (fHooks.Ask(FillText(GetLocalizedText(QStringLiteral("rvam_SaveChanges"),
                                                 QStringLiteral("Save changes to %s?")),
                                {name}))) {
            Save();
        }
    }
    fDocument.Clear();
    pdfFileName.clear();
    ShowResult(lblOCRPage, OCRPageCaption(), QString());
    pgbOCRPage->setValue(0);
    if (!keepPreview) {
        trvPreview->clear();
    }
    SetPageCount(0);
}

void TfrmOCR::DeletePage()
{
    const int page = spnPageNo->value();
    if (!fDocument.DeletePage(page - 1)) {
        return;
    }
    trvPreview->clear();
    SetPageCount(std::min(page, fDocument.PageCount()));
}

void TfrmOCR::RotatePage(int quarterTurns)
{
    fDocument.Rotate(spnPageNo->value() - 1, quarterTurns);
    ShowPage();
}

void TfrmOCR::MovePage(int to)
{
    const int from = spnPageNo->value() - 1;
    if (fDocument.MovePage(from, to)) {
        SetPageCount(to + 1);
    }
}

QString TfrmOCR::RecognizePage(int index, TOcrEngine *engine, int &confidence)
{
    double pageHeight = 0;
    const QList<TPageObject> objects = fDocument.Objects(index, pageHeight);
    const QString html = PageObjectsHtml(objects, pageHeight, index + 1, PictureFolder());
    if (!html.isEmpty()) {
        confidence = 99;
        return html;
    }
    confidence = 0;
    if (!engine) {
        return QString();
    }
    const QImage image = fDocument.Render(index, kOcrDpi);
    const QString text = engine->Recognize(image, fSelection, confidence).trimmed();
    QStringList paragraphs;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty()) {
            paragraphs << QStringLiteral("<p>%1</p>").arg(line.toHtmlEscaped());
        }
    }
    return paragraphs.join(QLatin1String("\r\n"));
}

void TfrmOCR::Recognize(const QString &range)
{
    QList<int> pages;
    if (range == QLatin1String("all")) {
        for (int page = 1; page <= fDocument.PageCount(); ++page) {
            pages << page;
        }
    } else {
        pages = ParsePageRange(range);
    }
    TOcrEngine engine(SelectedLanguages(), fDataFolder);
    if (!engine.Ready()) {
        ShowError(FillText(GetLocalizedText("tvam_ocr_error", "OCR error: %s (%d)"),
                           {engine.Error(), QStringLiteral("0")}));
        return;
    }
    ShowResult(lblOCRPage, OCRPageCaption(), QString());
    pgbOCRPage->setRange(0, std::max<int>(1, int(pages.size())));
    pgbOCRPage->setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    trvPreview->clear();
    QString html;
    int lastPage = 0;
    for (int i = 0; i < pages.size(); ++i) {
        const int page = pages.at(i);
        if (page < 1 || page > fDocument.PageCount()) {
            continue;
        }
        {
            const QSignalBlocker blocker(spnPageNo);
            spnPageNo->setValue(page);
        }
        ShowPage();
        html += RecognizePage(page - 1, &engine, fConfidence) + QLatin1String("\r\n");
        lastPage = page;
        ShowResult(
            lblOCRPage, OCRPageCaption(),
            FillText(GetLocalizedText("tvam_ocr_OCRPage", "Page %d"), {QString::number(page)}));
        pgbOCRPage->setValue(i + 1);
        Speak(lblOCRPage->text());
        QCoreApplication::processEvents();
    }
    QApplication::restoreOverrideCursor();
    if (!html.trimmed().isEmpty()) {
        if (lastPage > 0 && !edtPageRange->text().contains(QLatin1Char(','))
            && !edtPageRange->text().contains(QLatin1Char('-'))) {
            edtPageRange->setText(QString::number(lastPage));
        }
        trvPreview->setHtml(QStringLiteral("<html>\r\n<head>\r\n<meta charset=\"UTF-8\"/>\r\n"
                                           "</head>\r\n<body>\r\n%1\r\n</body>\r\n</html>")
                                .arg(html));
        QFont font = lblConfidence->font();
        font.setItalic(fConfidence < 80);
        lblConfidence->setFont(font);
        ShowResult(lblConfidence, ConfidenceCaption(),
                   QStringLiteral("%1 %2%").arg(ConfidenceCaption()).arg(fConfidence));
        Speak(FillText(
            GetLocalizedText("tvam_ocr_Done", "Recognition finished, confidence %d percent."),
            {QString::number(fConfidence)}));
    } else {
        Speak(GetLocalizedText("tvam_ocr_Empty", "No text was recognized."));
    }
    trvPreview->setFocus();
    UpdateActions();
}

void TfrmOCR::done(int result)
{
    if (!fClosing) {
        fClosing = true;
        CloseDocument(result == QDialog::Accepted);
        if (fHooks.SaveSettings) {
            fHooks.SaveSettings();
        }
    }
    QDialog::done(result);
}
