#include "app/internal/EscapeCancel.h"
#include "app/speechfile/Mp3Encoder.h"
#include "app/speechfile/Mp3Export.h"
#include "app/window/MainEditor.h"
#include "editor/speech/EditorReaders.h"
#include "editor/tabs/TabEditor.h"
#include "platform/richview/actions/RVActionUI.h"
#include "platform/richview/actions/RVFileFormatRegistry.h"
#include "platform/speech/Speaker5.h"
#include "settings/RVALocalize.h"

#include <QFileInfo>
#include <QStandardPaths>

void TfrmMain::SetMp3EncoderApi(ILameApi *api)
{
    fMp3Api = api;
}

void TfrmMain::mnuSaveAsMP3Click()
{
    QPointer<TSRichViewEditor> editor = GetActiveEditor();
    if (!editor) {
        return;
    }
    const QFileInfo document(editor->FileName());
    TRVFileDialogRequest request;
    request.Save = true;
    request.Owner = this;
    request.Title
        = GetLocalizedText(QStringLiteral("tvam_menu_SaveAsMp3"), QStringLiteral("Save as MP3"))
              .remove(QLatin1Char('&'))
              .remove(QStringLiteral("..."));
    request.Filters = ParseCustomFilter(QStringLiteral("Mp3 files (*.mp3)|*.mp3"), ffiCustom);
    request.DefaultExt = QStringLiteral(".mp3");
    request.FileName = document.fileName().isEmpty()
                           ? QString()
                           : document.completeBaseName() + QStringLiteral(".mp3");
    request.InitialDir = !editor->FileName().isEmpty()
                             ? document.absolutePath()
                             : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString fileName;
    int filterIndex = 1;
    if (!rvaControlPanel->UI().ChooseFile(request, fileName, filterIndex) || !editor) {
        return;
    }
    const QString text = editor->Readers().AllText();
    if (text.trimmed().isEmpty()) {
        return;
    }

    const QString saving
        = GetLocalizedText(QStringLiteral("tvam_msg_Saving"), QStringLiteral("Saving"));
    TLongOperationScope scope(*this);
    TSpeaker5 speaker;
    TMp3Export exporter(fMp3Api);
    TEscapeCancel escape([&exporter] { exporter.Cancel(); });
    exporter.SetOnProgress(
        [this, &speaker, &saving](int percent) { ShowProgress(&speaker, saving, percent, 100); });
    ShowProgress(&speaker, saving, 0, 100);
    const bool saved = exporter.Run(speaker, text, fileName);
    ShowProgress(&speaker, saving, 100, 100);
    if (saved) {
        return;
    }
    switch (exporter.Error()) {
    case TMp3ExportError::None:
    case TMp3ExportError::EmptyText:
        break;
    case TMp3ExportError::Cancelled:
        fMessages(
            {TUserMessage::umInformation,
             GetLocalizedText(QStringLiteral("tvam_msg_Mp3Cancelled"),
                              QStringLiteral("The MP3 export was cancelled; no file was written.")),
             QString()});
        break;
    case TMp3ExportError::Speech:
        ShowError(GetLocalizedText(QStringLiteral("tvam_msg_Mp3SpeechFailed"),
                                   QStringLiteral("The text could not be spoken into a sound file; "
                                                  "no file was written.")));
        break;
    case TMp3ExportError::NoEncoder:
        ShowError(GetLocalizedText(QStringLiteral("tvam_msg_Mp3NoEncoder"),
                                   QStringLiteral("The MP3 encoder could not be started; no file "
                                                  "was written.")));
        break;
    case TMp3ExportError::Encoding:
        ShowError(
            GetLocalizedText(QStringLiteral("tvam_msg_Mp3EncodingFailed"),
                             QStringLiteral("Error encoding: the MP3 file was not written.")));
        break;
    }
}
