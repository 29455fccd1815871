// The General and external-programs pages of the options dialog.

#include "options/DlgOptions.h"
#include "options/internal/OptionsWidgets.h"
#include "platform/os/TextFill.h"
#include "settings/AppConfig.h"
#include "settings/RVALocalize.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

void FillCheckList(QListWidget *list, const QList<TCheckItem> &items)
{
    list->clear();
    for (const TCheckItem &entry : items) {
        auto *item = new QListWidgetItem(entry.Caption, list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.Checked ? Qt::Checked : Qt::Unchecked);
    }
    if (list->count() > 0) {
        list->setCurrentRow(0);
    }
}

} // namespace

QWidget *TfrmOptions::CreateGeneralPage()
{
    auto *page = MakeControl<QWidget>(pagOptions, "tabGeneral");

    lvwUILanguage = MakeControl<QListWidget>(page, "lvwUILanguage");
    lvwUILanguage->setMaximumHeight(110);
    lvwUILanguage->installEventFilter(this);
    lblUILanguage = MakeLabel(page, "lblUILanguage", lvwUILanguage);
    btnMore = MakeControl<QPushButton>(page, "btnMore");
    btnMore->setEnabled(bool(fContext.GetPackages));
    connect(btnMore, &QPushButton::clicked, this, [this] { btnMoreClick(); });

    cboSixKeyMode = MakeControl<QComboBox>(page, "cboSixKeyMode");
    cboSixKeyMode->addItems({QString(), QStringLiteral("FDSJKL"), QStringLiteral("VCXM,.")});
    edtDateTimeFormat = MakeControl<QLineEdit>(page, "edtDateTimeFormat");
    edtHyphen = MakeDotEdit(page, "edtHyphen");
    spnHFBlankLines = MakeControl<QSpinBox>(page, "spnHFBlankLines");
    spnHFBlankLines->setRange(0, 3);
    chkIgnorePageBreaks = MakeControl<QCheckBox>(page, "chkIgnorePageBreaks");
    chkReadObjectDetail = MakeControl<QCheckBox>(page, "chkReadObjectDetail");
    chkRemoveTopBlankLines = MakeControl<QCheckBox>(page, "chkRemoveTopBlankLines");
    auto *grpTranslationBar = MakeControl<QGroupBox>(page, "grpTranslationBar");
    chkShowChar = MakeControl<QCheckBox>(grpTranslationBar, "chkShowChar");
    chkShowWord = MakeControl<QCheckBox>(grpTranslationBar, "chkShowWord");
    chkShowLine = MakeControl<QCheckBox>(grpTranslationBar, "chkShowLine");
    auto *barLayout = new QHBoxLayout(grpTranslationBar);
    barLayout->addWidget(chkShowChar);
    barLayout->addWidget(chkShowWord);
    barLayout->addWidget(chkShowLine);
    chkCheckSpelling = MakeControl<QCheckBox>(page, "chkCheckSpelling");
    cboCheckUpdate = MakeControl<QComboBox>(page, "cboCheckUpdate");

    const QList<QCheckBox *> barBoxes{chkShowChar, chkShowWord, chkShowLine};
    for (int bit = 0; bit < barBoxes.size(); ++bit) {
        QCheckBox *box = barBoxes.at(bit);
        connect(box, &QCheckBox::clicked, this, [this, box, bit](bool checked) {
            box->setChecked(fGeneral.SetBarPart(bit, checked));
        });
    }

    auto *languageRow = new QHBoxLayout;
    languageRow->addWidget(lvwUILanguage, 1);
    languageRow->addWidget(btnMore, 0, Qt::AlignTop);
    auto *form = new QFormLayout;
    form->addRow(MakeLabel(page, "lblSixKeyMode", cboSixKeyMode), cboSixKeyMode);
    form->addRow(MakeLabel(page, "lblDateTimeFormat", edtDateTimeFormat), edtDateTimeFormat);
    form->addRow(MakeLabel(page, "lblHyphen", edtHyphen), edtHyphen);
    form->addRow(MakeLabel(page, "lblHFBlankLines", spnHFBlankLines), spnHFBlankLines);
    form->addRow(MakeLabel(page, "lblCheckUpdate", cboCheckUpdate), cboCheckUpdate);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(lblUILanguage);
    layout->addLayout(languageRow);
    layout->addLayout(form);
    layout->addWidget(chkIgnorePageBreaks);
    layout->addWidget(chkReadObjectDetail);
    layout->addWidget(chkRemoveTopBlankLines);
    layout->addWidget(grpTranslationBar);
    layout->addWidget(chkCheckSpelling);
    layout->addStretch(1);
    return page;
}

void TfrmOptions::FillGeneralPage()
{
    fGeneral.Load(*dlgConfig);
    const QString language = dlgConfig->GeneralOptions().UILanguage;
    const QList<QListWidgetItem *> found = lvwUILanguage->findItems(language, Qt::MatchExactly);
    if (!found.isEmpty()) {
        lvwUILanguage->setCurrentItem(found.constFirst());
    }
    // The label names the language in use, so the list is read with it.
    const QString caption = GetLocalizedText(QStringLiteral("tvam_options_UILanguage"),
                                             QStringLiteral("User interface language"));
    lblUILanguage->setText(
        found.isEmpty() ? caption : FillText(QStringLiteral("%s: %s"), {caption, language}));
    lvwUILanguage->setAccessibleName(lblUILanguage->text());

    cboSixKeyMode->setCurrentIndex(fGeneral.SixKeyMode);
    edtDateTimeFormat->setText(fGeneral.DateTimeFormat);
    edtHyphen->setText(fGeneral.HyphenChar);
    spnHFBlankLines->setValue(fGeneral.HFBlankLines);
    chkIgnorePageBreaks->setChecked(fGeneral.IgnorePageBreaks);
    chkReadObjectDetail->setChecked(fGeneral.ReadObjectDetail);
    chkRemoveTopBlankLines->setChecked(fGeneral.RemoveTopBlankLines);
    chkShowChar->setChecked(fGeneral.TranslationBarMode & 1);
    chkShowWord->setChecked(fGeneral.TranslationBarMode & 2);
    chkShowLine->setChecked(fGeneral.TranslationBarMode & 4);
    chkCheckSpelling->setChecked(fGeneral.LiveCheckSpelling);
    cboCheckUpdate->setCurrentIndex(fGeneral.CheckUpdateCycle);
}

void TfrmOptions::StoreGeneralPage()
{
    fGeneral.SixKeyMode = std::max(0, cboSixKeyMode->currentIndex());
    fGeneral.DateTimeFormat = edtDateTimeFormat->text();
    fGeneral.HyphenChar = edtHyphen->text();
    fGeneral.HFBlankLines = spnHFBlankLines->value();
    fGeneral.IgnorePageBreaks = chkIgnorePageBreaks->isChecked();
    fGeneral.ReadObjectDetail = chkReadObjectDetail->isChecked();
    fGeneral.RemoveTopBlankLines = chkRemoveTopBlankLines->isChecked();
    fGeneral.LiveCheckSpelling = chkCheckSpelling->isChecked();
    fGeneral.CheckUpdateCycle = std::max(0, cboCheckUpdate->currentIndex());
    fGeneral.Store(*dlgConfig);
}

void TfrmOptions::DeleteSelectedLanguage()
{
    QListWidgetItem *item = lvwUILanguage->currentItem();
    if (!item || !item->isSelected()) {
        return;
    }
    QStringList names;
    for (int row = 0; row < lvwUILanguage->count(); ++row) {
        names.append(lvwUILanguage->item(row)->text());
    }
    const int row = lvwUILanguage->row(item);
    if (!CanDeleteLanguage(names, row, fCurrentLanguage)) {
        QApplication::beep();
        return;
    }
    const QString question
        = FillText(GetLocalizedText(QStringLiteral("tvam_options_DeleteLanguage"),
                                    QStringLiteral("Delete the language %s?")),
                   {item->text()});
    if (!fContext.Confirm || !fContext.Confirm(question)) {
        return;
    }
    if (fContext.DeleteLanguage && !fContext.DeleteLanguage(item->text())) {
        return;
    }
    delete lvwUILanguage->takeItem(row);
    lvwUILanguage->setCurrentRow(std::min(row, lvwUILanguage->count() - 1));
}

QWidget *TfrmOptions::CreateThirdPartyPage()
{
    auto *page = MakeControl<QWidget>(pagOptions, "tabThirdPartyApp");
    edtMuseScorePath = MakeControl<QLineEdit>(page, "edtMuseScorePath");
    btnMuseScore = MakeControl<QPushButton>(page, "btnMuseScore");
    edtPanDocPath = MakeControl<QLineEdit>(page, "edtPanDocPath");
    btnPanDoc = MakeControl<QPushButton>(page, "btnPanDoc");
    btnDownloadPanDoc = MakeControl<QPushButton>(page, "btnDownloadPanDoc");
    lvwOCRLangs = MakeControl<QListWidget>(page, "lvwOCRLangs");
    btnDownloadOCRLangs = MakeControl<QPushButton>(page, "btnDownloadOCRLangs");
    btnDeleteOCRLang = MakeControl<QPushButton>(page, "btnDeleteOCRLang");
    lvwHunSpell = MakeControl<QListWidget>(page, "lvwHunSpell");
    btnMoreDict = MakeControl<QPushButton>(page, "btnMoreDict");
    for (QPushButton *download : {btnDownloadPanDoc, btnDownloadOCRLangs, btnMoreDict}) {
        download->setEnabled(bool(fContext.GetPackages));
    }
    connect(btnDownloadPanDoc, &QPushButton::clicked, this, [this] { btnDownloadPanDocClick(); });
    connect(btnDownloadOCRLangs, &QPushButton::clicked, this,
            [this] { btnDownloadOCRLangsClick(); });
    connect(btnMoreDict, &QPushButton::clicked, this, [this] { btnMoreDictClick(); });

    // The program names are not translated.
    auto *lblMuseScorePath = MakeLabel(page, "lblMuseScorePath", edtMuseScorePath);
    lblMuseScorePath->setText(QStringLiteral("MuseScore"));
    auto *lblPanDocPath = MakeLabel(page, "lblPanDocPath", edtPanDocPath);
    lblPanDocPath->setText(QStringLiteral("PanDoc"));

    auto browse = [this](QLineEdit *edit) {
        if (!fContext.PickProgram) {
            return;
        }
        const QString path = fContext.PickProgram(this);
        if (!path.isEmpty()) {
            edit->setText(path);
        }
    };
    connect(btnMuseScore, &QPushButton::clicked, this,
            [this, browse] { browse(edtMuseScorePath); });
    connect(btnPanDoc, &QPushButton::clicked, this, [this, browse] { browse(edtPanDocPath); });
    connect(btnDeleteOCRLang, &QPushButton::clicked, this, [this] { DeleteOcrLanguage(); });

    auto keepOneChecked = [this](QListWidget *list, QList<TCheckItem> &items) {
        connect(list, &QListWidget::itemChanged, this, [this, list, &items](QListWidgetItem *item) {
            if (fFillingLists) {
                return;
            }
            const bool wanted = item->checkState() == Qt::Checked;
            const bool state = TThirdPartyPageModel::SetChecked(items, list->row(item), wanted);
            if (state != wanted) {
                item->setCheckState(state ? Qt::Checked : Qt::Unchecked);
            }
        });
    };
    keepOneChecked(lvwOCRLangs, fThirdParty.OcrLanguages);
    keepOneChecked(lvwHunSpell, fThirdParty.Dictionaries);

    auto *programs = new QGridLayout;
    programs->addWidget(lblMuseScorePath, 0, 0);
    programs->addWidget(edtMuseScorePath, 0, 1);
    programs->addWidget(btnMuseScore, 0, 2);
    programs->addWidget(lblPanDocPath, 1, 0);
    programs->addWidget(edtPanDocPath, 1, 1);
    programs->addWidget(btnPanDoc, 1, 2);
    programs->addWidget(btnDownloadPanDoc, 1, 3);
    auto *ocrButtons = new QHBoxLayout;
    ocrButtons->addWidget(btnDownloadOCRLangs);
    ocrButtons->addWidget(btnDeleteOCRLang);
    ocrButtons->addStretch(1);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(programs);
    layout->addWidget(MakeLabel(page, "lblOCRLangs", lvwOCRLangs));
    layout->addWidget(lvwOCRLangs, 1);
    layout->addLayout(ocrButtons);
    layout->addWidget(MakeLabel(page, "lblHunSpell", lvwHunSpell));
    layout->addWidget(lvwHunSpell, 1);
    layout->addWidget(btnMoreDict, 0, Qt::AlignLeft);
    return page;
}

void TfrmOptions::FillThirdPartyPage()
{
    fThirdParty.Load(*dlgConfig, fContext.ThirdParty);
    edtMuseScorePath->setText(fThirdParty.MuseScorePath);
    edtPanDocPath->setText(fThirdParty.PanDocPath);
    FillOcrList();
    FillDictionaryList();
}

void TfrmOptions::FillOcrList()
{
    fFillingLists = true;
    FillCheckList(lvwOCRLangs, fThirdParty.OcrLanguages);
    fFillingLists = false;
    btnDeleteOCRLang->setEnabled(lvwOCRLangs->count() > 1);
}

void TfrmOptions::FillDictionaryList()
{
    fFillingLists = true;
    FillCheckList(lvwHunSpell, fThirdParty.Dictionaries);
    fFillingLists = false;
}

void TfrmOptions::StoreThirdPartyPage()
{
    fThirdParty.MuseScorePath = edtMuseScorePath->text();
    fThirdParty.PanDocPath = edtPanDocPath->text();
    fThirdParty.Store(*dlgConfig);
}

void TfrmOptions::DeleteOcrLanguage()
{
    const int row = lvwOCRLangs->currentRow();
    if (row < 0 || row >= fThirdParty.OcrLanguages.size() || lvwOCRLangs->count() < 2) {
        return;
    }
    const TCheckItem entry = fThirdParty.OcrLanguages.at(row);
    const QString question
        = FillText(GetLocalizedText(QStringLiteral("tvam_ocr_DeleteOCRLang"),
                                    QStringLiteral("Delete the OCR language %s?")),
                   {entry.Caption});
    if (!fContext.Confirm || !fContext.Confirm(question)) {
        return;
    }
    const QString file = QDir(fContext.ThirdParty.OcrFolder)
                             .filePath(entry.Value + QStringLiteral(".traineddata"));
    QFile::remove(file);
    fThirdParty.OcrLanguages.removeAt(row);
    if (std::none_of(fThirdParty.OcrLanguages.cbegin(), fThirdParty.OcrLanguages.cend(),
                     [](const TCheckItem &item) { return item.Checked; })) {
        fThirdParty.OcrLanguages.first().Checked = true;
    }
    FillOcrList();
    lvwOCRLangs->setCurrentRow(std::min(row, lvwOCRLangs->count() - 1));
    lvwOCRLangs->setFocus();
}

bool TfrmOptions::RunPackages(const TPackageRequest &request, TPackageResult &result)
{
    return fContext.GetPackages && fContext.GetPackages(this, request, result);
}

namespace {

QString PackageText(const char *key, const char *english)
{
    return GetLocalizedText(QLatin1String(key), QLatin1String(english));
}

} // namespace

void TfrmOptions::btnMoreClick()
{
    fGotLanguages = false;
    TPackageRequest request;
    request.Section = QStringLiteral("UILanguages");
    request.TargetFolder = QDir(fContext.DataFolder).filePath(QStringLiteral("Lang"));
    request.Message = PackageText("tvam_update_GetPackageInfo", "Getting the list of packages...");
    TPackageResult result;
    if (!RunPackages(request, result)) {
        return;
    }
    for (const QString &name : std::as_const(result.Names)) {
        if (lvwUILanguage->findItems(name, Qt::MatchExactly).isEmpty()) {
            lvwUILanguage->addItem(name);
        }
    }
    lvwUILanguage->setCurrentRow(lvwUILanguage->count() - 1);
    fGotLanguages = true;
}

void TfrmOptions::btnDownloadOCRLangsClick()
{
    TPackageRequest request;
    request.Section = QStringLiteral("OCRLanguages");
    request.TargetFolder = fContext.ThirdParty.OcrFolder;
    request.Caption = PackageText("tvam_update_OCRTitle", "Get OCR languages");
    request.Message = PackageText("tvam_update_GetPackageInfo", "Getting the list of packages...");
    TPackageResult result;
    if (RunPackages(request, result)) {
        fThirdParty.FillOcrLanguages(*dlgConfig, fContext.ThirdParty.OcrFolder);
        FillOcrList();
    }
}

void TfrmOptions::btnMoreDictClick()
{
    TPackageRequest request;
    request.Section = QStringLiteral("HunSpell");
    request.TargetFolder = QDir(fContext.DataFolder).filePath(QStringLiteral("HunSpell"));
    request.Caption = PackageText("tvam_update_HunSpellTitle", "Get spelling dictionaries");
    request.Message = PackageText("tvam_update_GetPackageInfo", "Getting the list of packages...");
    TPackageResult result;
    if (RunPackages(request, result)) {
        fThirdParty.FillDictionaries(*dlgConfig, fContext.ThirdParty.DictionaryFolders,
                                     fContext.ThirdParty.LangNamesFile);
        FillDictionaryList();
    }
}

void TfrmOptions::btnDownloadPanDocClick()
{
    TPackageRequest request;
    request.Section = QStringLiteral("Apps");
    request.TargetFolder = QDir(fContext.DataFolder).filePath(QStringLiteral("Apps"));
    request.Caption = PackageText("tvam_update_PackageTitle", "Get more packages");
    request.Message = PackageText("tvam_update_GetPackageInfo", "Getting the list of packages...");
    TPackageResult result;
    if (!RunPackages(request, result) || result.Files.isEmpty()) {
        return;
    }
    const QString program = DownloadedProgramPath(request.TargetFolder, result.Files.constFirst());
    if (!program.isEmpty()) {
        edtPanDocPath->setText(program);
    }
}
