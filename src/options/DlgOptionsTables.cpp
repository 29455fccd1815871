// The Translation tables, Tactile graphic and Math pages of the options dialog.

#include "dialogs/controls/ColorCombo.h"
#include "options/DlgOptions.h"
#include "options/internal/OptionsWidgets.h"
#include "settings/AppConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

QWidget *TfrmOptions::CreateTablesPage()
{
    auto *page = MakeControl<QWidget>(pagOptions, "tabTranslationTables");
    cboMainBrailleTable = MakeControl<QComboBox>(page, "cboMainBrailleTable");
    lvwTranslationTables = MakeControl<QListWidget>(page, "lvwTranslationTables");
    edtOnTag = MakeDotEdit(page, "edtOnTag");
    edtOffTag = MakeDotEdit(page, "edtOffTag");
    cboColor = MakeControl<TColorCombo>(page, "cboColor");
    cboBrailleOutput = MakeControl<QComboBox>(page, "cboBrailleOutput");
    cboBrailleOutput->addItems({QStringLiteral("ASCII"), QStringLiteral("Unicode")});
    cboAlwaysSaveAs = MakeControl<QComboBox>(page, "cboAlwaysSaveAs");
    cboAlwaysSaveAs->addItems({QStringLiteral("ASCII"), QStringLiteral("Unicode")});
    cboAsciiEncoding = MakeControl<QComboBox>(page, "cboAsciiEncoding");
    cboUnicodeEncoding = MakeControl<QComboBox>(page, "cboUnicodeEncoding");
    // The colour box names its colour after its caption; the caption comes from its label.
    auto *lblColor = MakeControl<QLabel>(page, "lblColor");

    auto *marks = new QGridLayout;
    marks->addWidget(MakeLabel(page, "lblOnTag", edtOnTag), 0, 0);
    marks->addWidget(edtOnTag, 0, 1);
    marks->addWidget(MakeLabel(page, "lblOffTag", edtOffTag), 0, 2);
    marks->addWidget(edtOffTag, 0, 3);
    marks->addWidget(lblColor, 1, 0);
    marks->addWidget(cboColor, 1, 1, 1, 3);
    auto *form = new QFormLayout;
    form->addRow(MakeLabel(page, "lblBrailleOutput", cboBrailleOutput), cboBrailleOutput);
    form->addRow(MakeLabel(page, "lblAsciiEncoding", cboAsciiEncoding), cboAsciiEncoding);
    form->addRow(MakeLabel(page, "lblUnicodeEncoding", cboUnicodeEncoding), cboUnicodeEncoding);
    form->addRow(MakeLabel(page, "lblAlwaysSaveAs", cboAlwaysSaveAs), cboAlwaysSaveAs);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(MakeLabel(page, "lblMainBrailleTable", cboMainBrailleTable));
    layout->addWidget(cboMainBrailleTable);
    layout->addWidget(MakeLabel(page, "lblLanguages", lvwTranslationTables));
    layout->addWidget(lvwTranslationTables, 1);
    layout->addLayout(marks);
    layout->addLayout(form);

    connect(lvwTranslationTables, &QListWidget::currentRowChanged, this,
            [this] { ShowTableMarks(); });
    connect(lvwTranslationTables, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!fShowingTables && fTables) {
            fTables->SetChecked(lvwTranslationTables->row(item), item->checkState() == Qt::Checked);
        }
    });
    auto markChanged = [this](bool begin) {
        const int row = lvwTranslationTables->currentRow();
        if (fShowingTables || !fTables || row < 0) {
            return;
        }
        if (begin) {
            fTables->SetBeginDots(row, edtOnTag->text());
        } else {
            fTables->SetEndDots(row, edtOffTag->text());
        }
    };
    connect(edtOnTag, &QLineEdit::textEdited, this, [markChanged] { markChanged(true); });
    connect(edtOffTag, &QLineEdit::textEdited, this, [markChanged] { markChanged(false); });
    cboColor->SetOnColorChange([this](QObject *) {
        const int row = lvwTranslationTables->currentRow();
        if (!fShowingTables && fTables && row >= 0) {
            fTables->SetTableColor(row, cboColor->ChosenColor());
        }
    });
    connect(cboBrailleOutput, &QComboBox::activated, this, [this](int index) {
        if (fTables) {
            fTables->SetOutput(index);
            UpdateEncodingLists();
        }
    });
    connect(cboAsciiEncoding, &QComboBox::activated, this, [this](int index) {
        if (fTables) {
            fTables->ChooseEncoding(false, index);
        }
    });
    connect(cboUnicodeEncoding, &QComboBox::activated, this, [this](int index) {
        if (fTables) {
            fTables->ChooseEncoding(true, index);
        }
    });
    return page;
}

void TfrmOptions::FillTranslationTablesPage()
{
    fTables = std::make_unique<TTablesPageModel>(*dlgConfig);
    fTables->Load();
    fShowingTables = true;
    cboMainBrailleTable->clear();
    cboMainBrailleTable->addItems(fTables->Rows);
    cboMainBrailleTable->setCurrentIndex(fTables->MainTable);
    lvwTranslationTables->clear();
    for (int row = 0; row < fTables->Rows.size(); ++row) {
        auto *item = new QListWidgetItem(fTables->Rows.at(row), lvwTranslationTables);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(fTables->Checked.at(row) ? Qt::Checked : Qt::Unchecked);
    }
    cboAsciiEncoding->clear();
    cboAsciiEncoding->addItems(fTables->AsciiNames);
    cboAsciiEncoding->setCurrentIndex(fTables->AsciiEncoding);
    cboUnicodeEncoding->clear();
    cboUnicodeEncoding->addItems(fTables->UnicodeNames);
    cboUnicodeEncoding->setCurrentIndex(fTables->UnicodeEncoding);
    cboBrailleOutput->setCurrentIndex(fTables->OutputCode);
    cboAlwaysSaveAs->setCurrentIndex(fTables->AlwaysSaveAs);
    fShowingTables = false;
    lvwTranslationTables->setCurrentRow(0);
    UpdateEncodingLists();
}

void TfrmOptions::ShowTableMarks()
{
    const int row = lvwTranslationTables->currentRow();
    if (!fTables || row < 0) {
        return;
    }
    fShowingTables = true;
    edtOnTag->setText(fTables->BeginDots(row));
    edtOffTag->setText(fTables->EndDots(row));
    cboColor->SetChosenColor(fTables->TableColor(row));
    fShowingTables = false;
}

void TfrmOptions::UpdateEncodingLists()
{
    const bool unicode = cboBrailleOutput->currentIndex() == 1;
    cboAsciiEncoding->setEnabled(!unicode);
    cboUnicodeEncoding->setEnabled(unicode);
}

void TfrmOptions::StoreTablesPage()
{
    fTables->MainTable = cboMainBrailleTable->currentIndex();
    fTables->AlwaysSaveAs = cboAlwaysSaveAs->currentIndex();
    fTables->OutputCode = std::max(0, cboBrailleOutput->currentIndex());
    fTables->AsciiEncoding = cboAsciiEncoding->currentIndex();
    fTables->UnicodeEncoding = cboUnicodeEncoding->currentIndex();
    fTables->Store();
}

QWidget *TfrmOptions::CreateTactilePage()
{
    auto *page = MakeControl<QWidget>(pagOptions, "tabTactileGraphic");
    chkConvertAllImages = MakeControl<QCheckBox>(page, "chkConvertAllImages");
    chkConvertAltText = MakeControl<QCheckBox>(page, "chkConvertAltText");
    chkUseImageRes = MakeControl<QCheckBox>(page, "chkUseImageRes");
    chkKeepOrgPic = MakeControl<QCheckBox>(page, "chkKeepOrgPic");
    auto *layout = new QVBoxLayout(page);
    for (QCheckBox *box : {chkConvertAllImages, chkConvertAltText, chkUseImageRes, chkKeepOrgPic}) {
        layout->addWidget(box);
    }
    layout->addStretch(1);
    return page;
}

void TfrmOptions::FillTactileGraphicPage()
{
    fTactile.Load(*dlgConfig);
    chkConvertAllImages->setChecked(fTactile.ConvertAllImages);
    chkConvertAltText->setChecked(fTactile.ConvertAltText);
    chkUseImageRes->setChecked(fTactile.UseImageRes);
    chkKeepOrgPic->setChecked(fTactile.KeepOrgPicture);
}

void TfrmOptions::StoreTactilePage()
{
    fTactile.ConvertAllImages = chkConvertAllImages->isChecked();
    fTactile.ConvertAltText = chkConvertAltText->isChecked();
    fTactile.UseImageRes = chkUseImageRes->isChecked();
    fTactile.KeepOrgPicture = chkKeepOrgPic->isChecked();
    fTactile.Store(*dlgConfig);
}

void TfrmOptions::CreateMathPages()
{
    QWidget *braille = pagMath->widget(0);
    cboBrailleCode = MakeControl<QComboBox>(braille, "cboBrailleCode");
    chkUseDropNumber = MakeControl<QCheckBox>(braille, "chkUseDropNumber");
    cboBrailleHighlight = MakeControl<QComboBox>(braille, "cboBrailleHighlight");
    auto *brailleForm = new QFormLayout(braille);
    brailleForm->addRow(MakeLabel(braille, "lblBrailleCode", cboBrailleCode), cboBrailleCode);
    brailleForm->addRow(chkUseDropNumber);
    brailleForm->addRow(MakeLabel(braille, "lblBrailleHighlight", cboBrailleHighlight),
                        cboBrailleHighlight);
    connect(cboBrailleCode, &QComboBox::currentTextChanged, this, [this](const QString &code) {
        chkUseDropNumber->setEnabled(TMathPageModel::DropNumberApplies(code));
    });

    QWidget *speech = pagMath->widget(1);
    cboSpeechFor = MakeControl<QComboBox>(speech, "cboSpeechFor");
    cboSpeechLanguage = MakeControl<QComboBox>(speech, "cboSpeechLanguage");
    cboSpeechStyle = MakeControl<QComboBox>(speech, "cboSpeechStyle");
    cboSpeechVerbosity = MakeControl<QComboBox>(speech, "cboSpeechVerbosity");
    spnSpeechRate = MakeControl<QSpinBox>(speech, "spnSpeechRate");
    spnSpeechRate->setRange(0, 100);
    spnPauseFactor = MakeControl<QSpinBox>(speech, "spnPauseFactor");
    spnPauseFactor->setRange(0, 100);
    cboSubjectArea = MakeControl<QComboBox>(speech, "cboSubjectArea");
    cboSpeechChemistry = MakeControl<QComboBox>(speech, "cboSpeechChemistry");
    chkSpeechSound = MakeControl<QCheckBox>(speech, "chkSpeechSound");
    auto *speechForm = new QFormLayout(speech);
    speechForm->addRow(MakeLabel(speech, "lblSpeechFor", cboSpeechFor), cboSpeechFor);
    speechForm->addRow(MakeLabel(speech, "lblSpeechLanguage", cboSpeechLanguage),
                       cboSpeechLanguage);
    speechForm->addRow(MakeLabel(speech, "lblSpeechStyle", cboSpeechStyle), cboSpeechStyle);
    speechForm->addRow(MakeLabel(speech, "lblSpeechVerbosity", cboSpeechVerbosity),
                       cboSpeechVerbosity);
    speechForm->addRow(MakeLabel(speech, "lblSpeechRate", spnSpeechRate), spnSpeechRate);
    speechForm->addRow(MakeLabel(speech, "lblPauseFactor", spnPauseFactor), spnPauseFactor);
    speechForm->addRow(MakeLabel(speech, "lblSubjectArea", cboSubjectArea), cboSubjectArea);
    speechForm->addRow(MakeLabel(speech, "lblSpeechChemistry", cboSpeechChemistry),
                       cboSpeechChemistry);
    speechForm->addRow(chkSpeechSound);
    // The speech engine has no choice of impairment, subject area, chemistry speech or sounds:
    // settings that would change nothing are not offered (their values are kept).
    for (QWidget *unused : std::initializer_list<QWidget *>{cboSpeechFor, cboSubjectArea,
                                                            cboSpeechChemistry, chkSpeechSound}) {
        speechForm->setRowVisible(unused, false);
    }

    QWidget *navigation = pagMath->widget(2);
    cboNavMode = MakeControl<QComboBox>(navigation, "cboNavMode");
    chkResetNavMode = MakeControl<QCheckBox>(navigation, "chkResetNavMode");
    cboNavSpeech = MakeControl<QComboBox>(navigation, "cboNavSpeech");
    chkResetNavSpeech = MakeControl<QCheckBox>(navigation, "chkResetNavSpeech");
    cboNavVerbosity = MakeControl<QComboBox>(navigation, "cboNavVerbosity");
    chkAutoZoomOut = MakeControl<QCheckBox>(navigation, "chkAutoZoomOut");
    auto *navForm = new QFormLayout(navigation);
    navForm->addRow(MakeLabel(navigation, "lblNavMode", cboNavMode), cboNavMode);
    navForm->addRow(chkResetNavMode);
    navForm->addRow(MakeLabel(navigation, "lblNavSpeech", cboNavSpeech), cboNavSpeech);
    navForm->addRow(chkResetNavSpeech);
    navForm->addRow(MakeLabel(navigation, "lblNavVerbosity", cboNavVerbosity), cboNavVerbosity);
    navForm->addRow(chkAutoZoomOut);
    // The navigation never zooms out by itself: nothing to choose.
    navForm->setRowVisible(chkAutoZoomOut, false);
}

void TfrmOptions::FillMathPages()
{
    fMath.Load(*dlgConfig, QDir(fContext.ProgramFolder).filePath(QStringLiteral("Rules")));
    cboBrailleCode->clear();
    cboBrailleCode->addItems(fMath.BrailleCodes);
    cboBrailleCode->setCurrentIndex(fMath.BrailleCode);
    chkUseDropNumber->setChecked(fMath.UseDropNumber);
    chkUseDropNumber->setEnabled(TMathPageModel::DropNumberApplies(cboBrailleCode->currentText()));
    cboSpeechLanguage->clear();
    cboSpeechLanguage->addItems(fMath.SpeechLanguages);
    cboSpeechLanguage->setCurrentIndex(fMath.SpeechLanguage);
    cboBrailleHighlight->setCurrentIndex(fMath.BrailleNavHighlight);
    cboSpeechStyle->setCurrentIndex(fMath.SpeechStyle);
    cboSpeechVerbosity->setCurrentIndex(fMath.SpeechVerbosity);
    chkSpeechSound->setChecked(fMath.SpeechSound);
    cboSpeechFor->setCurrentIndex(fMath.Impairment);
    spnSpeechRate->setValue(fMath.MathRate);
    spnPauseFactor->setValue(fMath.PauseFactor);
    cboSubjectArea->setCurrentIndex(fMath.SubjectArea);
    cboSpeechChemistry->setCurrentIndex(fMath.Chemistry);
    cboNavMode->setCurrentIndex(fMath.NavMode);
    chkResetNavMode->setChecked(fMath.ResetNavMode);
    cboNavSpeech->setCurrentIndex(fMath.NavSpeech);
    chkResetNavSpeech->setChecked(fMath.ResetNavSpeech);
    cboNavVerbosity->setCurrentIndex(fMath.NavVerbosity);
    chkAutoZoomOut->setChecked(fMath.AutoZoomOut);
}

void TfrmOptions::StoreMathPages()
{
    fMath.BrailleCode = cboBrailleCode->currentIndex();
    fMath.SpeechLanguage = cboSpeechLanguage->currentIndex();
    fMath.UseDropNumber = chkUseDropNumber->isChecked();
    fMath.BrailleNavHighlight = std::max(0, cboBrailleHighlight->currentIndex());
    fMath.SpeechStyle = std::max(0, cboSpeechStyle->currentIndex());
    fMath.SpeechVerbosity = std::max(0, cboSpeechVerbosity->currentIndex());
    fMath.SpeechSound = chkSpeechSound->isChecked();
    fMath.Impairment = std::max(0, cboSpeechFor->currentIndex());
    fMath.MathRate = spnSpeechRate->value();
    fMath.PauseFactor = spnPauseFactor->value();
    fMath.SubjectArea = std::max(0, cboSubjectArea->currentIndex());
    fMath.Chemistry = std::max(0, cboSpeechChemistry->currentIndex());
    fMath.NavMode = std::max(0, cboNavMode->currentIndex());
    fMath.ResetNavMode = chkResetNavMode->isChecked();
    fMath.NavSpeech = std::max(0, cboNavSpeech->currentIndex());
    fMath.ResetNavSpeech = chkResetNavSpeech->isChecked();
    fMath.NavVerbosity = std::max(0, cboNavVerbosity->currentIndex());
    fMath.AutoZoomOut = chkAutoZoomOut->isChecked();
    fMath.Store(*dlgConfig);
}
