#include "CommandWindowFixture.h"
#include "app/MainActions.h"
#include "app/TVBActions.h"
#include "common/QtPrinters.h"
#include "platform/richview/actions/RVActionUI.h"
#include "platform/richview/actions/RVControlPanel.h"
#include "settings/AppConfig.h"
#include "translation/DocMarkers.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Answers the score file dialog with one file and records the message boxes.
class ScoreUI : public IRVActionUI
{
public:
    QString FileName;
    QStringList Messages;

    bool ChooseFile(const TRVFileDialogRequest &, QString &fileName, int &filterIndex) override
    {
        fileName = FileName;
        filterIndex = 1;
        return !fileName.isEmpty();
    }
    int MessageBox(QWidget *, const QString &text, const QString &, int) override
    {
        Messages.append(text);
        return rvmrOK;
    }
    std::optional<QColor> ChooseColor(QWidget *, const QColor &, const QString &) override
    {
        return std::nullopt;
    }
    void Beep() override {}
    bool SetUpPrinter(QWidget *, QPrinter &, int, int) override { return false; }
    void PrepareQuickPrinter(QPrinter &) override {}
    void ShowPrintPreview(QWidget *, const std::function<void(QPrinter &)> &) override {}
};

class MusicCommand : public CommandWindow
{
protected:
    void SetUp() override
    {
        CommandWindow::SetUp();
        fWindow->ControlPanel()->SetUI(&fUI);
    }
    void InsertScore(TSRichViewEditor *editor, const QString &fileName)
    {
        fUI.FileName = fileName;
        fWindow->Actions().tvbInsMusicXML->ExecuteTarget(editor);
    }
    static QString Scale()
    {
        return QDir::cleanPath(QStringLiteral(FIXTURES_DIR "/../music/scale.musicxml"));
    }

    ScoreUI fUI;
};

TEST_F(MusicCommand, AScoreInAPrintDocumentTranslatesBetweenTheMusicCheckpoints)
{
    AppConfig->BrailleOptions().OutputCode = 1;
    TSRichViewEditor *source = Source(dtPrintRich, {"Song"});
    source->RichViewEdit()->SetCaret(0, 5);
    InsertScore(source, Scale());
    ASSERT_TRUE(fUI.Messages.isEmpty()) << fUI.Messages.value(0).toStdString();
    const TRVData print = source->Document()->Body();
    ASSERT_EQ(print.ItemCount(), 2);
    EXPECT_EQ(print.GetItemStyle(1), rvsMusic);

    fWindow->MenuItem("mnuTranslateRichText")->trigger();
    ASSERT_TRUE(fMessages.isEmpty()) << fMessages.value(0).Text.toStdString();
    ASSERT_EQ(Active()->DocType(), dtBrailleRich);
    const TRVData braille = Active()->Document()->Body();
    int start = -1;
    int end = -1;
    QStringList lines;
    for (int i = 0; i < braille.ItemCount(); ++i) {
        const auto checkpoint = braille.GetItemCheckpoint(i);
        if (checkpoint && checkpoint->Name == MusicStartCheckpoint) {
            start = i;
        }
        if (start >= 0 && end < 0) {
            lines.append(braille.GetItemText(i));
        }
        if (checkpoint && checkpoint->Name == MusicEndCheckpoint) {
            end = i;
        }
    }
    ASSERT_GE(start, 0);
    ASSERT_GT(end, start);
    EXPECT_EQ(braille.GetItemStyle(start - 1), rvsMusic);
    EXPECT_TRUE(braille.IsItemHidden(start - 1));
    // The title, the signatures and the two measures, ended by the final bar.
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("⠐⠹⠱⠫⠻⠀⠳⠪⠺⠹⠣⠅")))
        << lines.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MusicCommand, FilesThatCannotBeLoadedAreReportedAndNothingIsInserted)
{
    TSRichViewEditor *source = Source(dtPrintRich, {"Song"});
    QTemporaryDir folder;
    const QString midi = folder.filePath(QStringLiteral("tune.mid"));
    QFile file(midi);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("MThd");
    file.close();
    fWindow->Actions().tvbInsMusicXML->SetMuseScoreApp(QString());
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(folder.path()));
    InsertScore(source, midi);
    qputenv("PATH", path);
    ASSERT_EQ(fUI.Messages.size(), 1);
    // The missing notation program is named.
    EXPECT_TRUE(fUI.Messages.first().contains(QStringLiteral("MuseScore 3")));
    InsertScore(source, folder.filePath(QStringLiteral("missing.musicxml")));
    ASSERT_EQ(fUI.Messages.size(), 2);
    EXPECT_EQ(fUI.Messages.last(), QStringLiteral("The file holds no MusicXML score."));
    EXPECT_EQ(source->Document()->Body().ItemCount(), 1);
}

TEST_F(MusicCommand, InABrailleDocumentTheHiddenScoreIsFollowedByItsBraille)
{
    AppConfig->BrailleOptions().OutputCode = 1;
    TSRichViewEditor *target = Source(dtBrailleRich, {"x"});
    target->RichViewEdit()->SetCaret(0, 2);
    InsertScore(target, Scale());
    const TRVData body = target->Document()->Body();
    int music = -1;
    int start = -1;
    int end = -1;
    for (int i = 0; i < body.ItemCount(); ++i) {
        const auto checkpoint = body.GetItemCheckpoint(i);
        music = body.GetItemStyle(i) == rvsMusic ? i : music;
        start = checkpoint && checkpoint->Name == MusicStartCheckpoint ? i : start;
        end = checkpoint && checkpoint->Name == MusicEndCheckpoint ? i : end;
    }
    ASSERT_GE(music, 0);
    EXPECT_TRUE(body.IsItemHidden(music));
    EXPECT_GT(start, music);
    EXPECT_GT(end, start);
    EXPECT_TRUE(body.GetItemText(end).endsWith(QStringLiteral("⠣⠅")));
}

} // namespace
