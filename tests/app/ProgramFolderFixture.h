#pragma once

#include "app/start/ProgramStart.h"
#include "common/RecordingSpeechBackend.h"
#include "common/TestPaths.h"
#include "settings/JNSpeaker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

inline QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(bytes) == bytes.size();
}

// The [CONTROLS] texts of the shipped English language file, by key.
inline QHash<QString, QString> ShippedEnglishTexts()
{
    QHash<QString, QString> texts;
    const QString content = QString::fromUtf8(ReadBytes(ShippedDataPath("Lang/TVB.English")));
    bool controls = false;
    for (QString line : content.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            controls = line == QLatin1String("[CONTROLS]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (controls && equals > 0) {
            texts.insert(line.left(equals), line.mid(equals + 1));
        }
    }
    return texts;
}

// A program folder with the shipped data and the first-run folders, and an empty home, in a
// temporary folder. Start() and Stop() run the program's units as the program does, with a
// speaker that records what it says; the current directory is put back afterwards.
class ProgramFolderFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fRoot.isValid());
        fSavedCurrent = QDir::currentPath();
        fProgram = fRoot.filePath("program");
        fHome = fRoot.filePath("home");
        QDir().mkpath(fHome);
        for (const char *file :
             {"TVB.config", "TVB.newconfig", "Lang/TVB.English", "TRVAMessageID.msg",
              "SRVAMessageID.msg", "Embossers.profile", "fonts/TVBraille6.ttf"}) {
            ASSERT_TRUE(WriteBytes(ProgramPath(file), ReadBytes(ShippedDataPath(file)))) << file;
        }
        ASSERT_TRUE(WriteBytes(ProgramPath("Music.profile"), "<Music/>"));
        ASSERT_TRUE(WriteBytes(ProgramPath("Math.custom"), "<Math/>"));
        ASSERT_TRUE(WriteBytes(ProgramPath("MusicProfiles/Standard.profile"), "<P/>"));
        ASSERT_TRUE(WriteBytes(ProgramPath("HunSpell/en_US.dic"), "1\nword\n"));
        ASSERT_TRUE(WriteBytes(ProgramPath("OCR/eng.traineddata"), "ocr"));
        fEnvironment = {ProgramPath("tvb"), fProgram, fHome, QStringLiteral("reader")};
    }

    void TearDown() override
    {
        if (fStart) {
            fStart->StopUnits();
        }
        fStart.reset();
        QDir::setCurrent(fSavedCurrent);
    }

    QString ProgramPath(const QString &relative) const { return QDir(fProgram).filePath(relative); }
    QString DataPath(const QString &relative) const
    {
        return QDir(fHome).filePath(QStringLiteral("Tavren/TVB/") + relative);
    }

    // Starts the units as the program body does; the settings are prepared by the caller
    // (the window does it while it is made).
    void StartUnits()
    {
        fSpoken = std::make_shared<QStringList>();
        fStart = std::make_unique<TProgramStart>(
            fEnvironment,
            [log = fSpoken] {
                auto backend = std::make_unique<TRecordingSpeechBackend>();
                auto speaker = std::make_unique<TJawsNVDASpeaker>(std::move(backend));
                speaker->SetOnSpeak([log](QObject *, const QString &text) { log->append(text); });
                return speaker;
            },
            [this](const TUserMessage &message) { fMessages.append(message); });
        fStart->StartUnits();
    }

    // Starts the units and prepares the settings, as the start of the program does.
    void Start()
    {
        StartUnits();
        fStart->PrepareSettings();
    }

    // Saves and stops, as the program's end does.
    bool Stop()
    {
        const bool saved = fStart->SaveSettings();
        fStart->StopUnits();
        return saved;
    }

    QTemporaryDir fRoot;
    QString fSavedCurrent;
    QString fProgram;
    QString fHome;
    TProgramEnvironment fEnvironment;
    std::unique_ptr<TProgramStart> fStart;
    QList<TUserMessage> fMessages;
    std::shared_ptr<QStringList> fSpoken; // every text the speaker said
};
