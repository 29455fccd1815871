#include "app/ocr/DlgOCR.h"
#include "app/ocr/Scanner.h"
#include "app/window/MainEditor.h"
#include "editor/tabs/MultiTabEditor.h"
#include "editor/tabs/TabEditor.h"
#include "platform/os/TextFill.h"
#include "platform/richview/formats/RVHtmlFile.h"
#include "platform/richview/model/RVDocument.h"
#include "settings/AppConfig.h"
#include "settings/JNSpeaker.h"
#include "settings/RVALocalize.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTextCursor>
#include <QTextDocumentFragment>

void TfrmMain::SetOcrWindowSetup(std::function<void(TfrmOCR &window)> setup)
{
    fOcrWindowSetup = std::move(setup);
}

void TfrmMain::mnuOCRClick()
{
    TOcrWindowHooks hooks;
    hooks.OpenFiles = [this](const QString &title, const QString &filter, bool many) {
        if (many) {
            return QFileDialog::getOpenFileNames(this, title, QString(), filter);
        }
        const QString file = QFileDialog::getOpenFileName(this, title, QString(), filter);
        return file.isEmpty() ? QStringList() : QStringList{file};
    };
    hooks.SaveFile = [this](const QString &proposed) {
        return QFileDialog::getSaveFileName(this, QString(), proposed,
                                            GetLocalizedText(QStringLiteral("tvam_ocr_PDFFilter"),
                                                             QStringLiteral("PDF files (*.pdf)")));
    };
    hooks.Ask = [this](const QString &question) {
        return QMessageBox::question(
                   this,
                   GetLocalizedText(QStringLiteral("rvam_Confirm"), QStringLiteral("Confirm")),
                   question)
               == QMessageBox::Yes;
    };
    hooks.ShowError = [this](const QString &text) { ShowError(text); };
    hooks.Speak = [](const QString &text) { ScreenReader().SpeakText(text); };
    hooks.Languages = [] {
        QList<QPair<QString, bool>> languages;
        const TGeneralOptions &general = AppConfig->GeneralOptions();
        for (int i = 0; i < general.OCRCount(); ++i) {
            languages.append({general.GetOCRs(i), general.GetSelectedOCRs(i)});
        }
        return languages;
    };
    hooks.SetLanguageSelected = [](const QString &name, bool selected) {
        TGeneralOptions &general = AppConfig->GeneralOptions();
        for (int i = 0; i < general.OCRCount(); ++i) {
            if (general.GetOCRs(i) == name) {
                general.SetSelectedOCRs(i, selected);
            }
        }
    };
    hooks.SaveSettings = [] {
        if (AppConfig->Loaded()) {
            AppConfig->SaveSettings();
        }
    };

    TfrmOCR window(DataFolder(), MakeSaneScanner(), std::move(hooks), this);
    if (fOcrWindowSetup) {
        fOcrWindowSetup(window);
    }
    if (window.exec() != QDialog::Accepted || !window.PreviewHasContent()) {
        return;
    }
    if (!GetActiveEditor()) {
        if (QAction *item = MenuItem(QStringLiteral("mnuNew"))) {
            item->trigger();
        }
    }
    TSRichViewEditor *editor = GetActiveEditor();
    if (!editor || !editor->Document()) {
        return;
    }
    // The preview's HTML is read by the document model's own reader, so that its pictures
    // become picture items; the files lie in the window's private folder until it goes.
    const QString htmlFile = QDir(window.PictureFolder()).filePath(QStringLiteral("preview.html"));
    QFile file(htmlFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(window.PreviewHtml().toUtf8()) < 0) {
        return;
    }
    file.close();
    TRVDocument recognized;
    TRVHtmlFile reader;
    if (!reader.Load(htmlFile, recognized)) {
        return;
    }
    QTextCursor cursor = editor->textCursor();
    cursor.insertFragment(QTextDocumentFragment(recognized.TextDocument(rvdpBody)));
    editor->setTextCursor(cursor);
    editor->document()->setModified(true);
    if (multiEditors) {
        multiEditors->SetTabCaption(multiEditors->ActiveIndex(), QStringLiteral("-"), 145);
    }
}
