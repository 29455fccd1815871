#pragma once

#include "common/FileBytes.h"
#include "common/ScopedLocalizer.h"
#include "common/TestPaths.h"
#include "options/DlgOptions.h"
#include "settings/AppConfig.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

inline bool WriteText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The shipped settings loaded from a temporary copy, a data folder of its own, and an options
// dialog over them whose questions are answered by the test.
class OptionsFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        fConfigFile = fDir.filePath("TVB.config");
        ASSERT_TRUE(QFile::copy(ShippedDataPath("TVB.config"), fConfigFile));
        QFile(fConfigFile).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        fSettings.SetProgramFolder(fDir.path());
        ASSERT_TRUE(fSettings.SetConfigFile(fConfigFile));
        ASSERT_TRUE(fSettings.LoadSettings()) << fSettings.Error().toStdString();
        fSettings.SortLouisLanguages();
        fProfileFile = fDir.filePath("Embossers.profile");
        ASSERT_TRUE(QFile::copy(ShippedDataPath("Embossers.profile"), fProfileFile));
        QFile(fProfileFile).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        fSettings.AppendRunTimeParaStyles();
    }

    TOptionsContext Context()
    {
        TOptionsContext context;
        context.DataFolder = fDir.filePath("data");
        context.ProgramFolder = fDir.path();
        context.ThirdParty.OcrFolder = fDir.filePath("data/OCR");
        context.ThirdParty.DictionaryFolders = {fDir.filePath("data/HunSpell")};
        context.ThirdParty.LangNamesFile = fDir.filePath("HunSpell/LangNames.txt");
        context.ThirdParty.FindExecutable = [this](const QString &name) {
            return fExecutables.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
        };
        context.Confirm = [this](const QString &question) {
            fQuestions.append(question);
            return fAnswer;
        };
        context.DeleteLanguage = [this](const QString &name) {
            fDeletedLanguages.append(name);
            return true;
        };
        context.PickProgram = [](QWidget *) { return QString(); };
        context.EmbosserProfileFile = fProfileFile;
        context.PrinterNames = [] { return QStringList{"Embosser queue"}; };
        context.AskCustomSize = [this](QWidget *, TCustomSize &size) {
            size = fCustomSize;
            return !size.Width.isEmpty();
        };
        context.GetPackages = fGetPackages;
        context.ShowError = [this](const QString &text) { fErrors.append(text); };
        context.PickFile = [](QWidget *, const QString &) { return QString(); };
        context.AskRestore = [this](QWidget *, const QString &, QStringList &ticked) {
            ticked = fRestoreTicks;
            return true;
        };
        return context;
    }

    // A dialog over a copy of the settings, shown, as the options command leaves it.
    std::unique_ptr<TfrmOptions> OpenDialog()
    {
        auto dialog = std::make_unique<TfrmOptions>(Context());
        dialog->Config().Assign(fSettings);
        dialog->SetUILanguages({"English (US)", "Deutsch", "Français"}, "English (US)");
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }

    // The bytes the settings file gets from `config`.
    QByteArray SavedBytes(TAppConfig &config)
    {
        const QString path = fDir.filePath(QStringLiteral("saved%1.config").arg(fSaves++));
        QFile::remove(path);
        QFile::copy(fConfigFile, path);
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_TRUE(config.SaveSettings(path)) << config.Error().toStdString();
        return ReadBytes(path);
    }

    TScopedLocalizer fEnglish;
    QTemporaryDir fDir;
    QString fConfigFile;
    QString fProfileFile;
    TCustomSize fCustomSize;
    TAppConfig fSettings;
    QStringList fExecutables;
    QStringList fQuestions;
    QStringList fDeletedLanguages;
    QStringList fErrors;       // error messages shown, in order
    QStringList fRestoreTicks; // the backups the restore dialog answers with
    bool fAnswer = true;
    int fSaves = 0;
    // The package dialog's stand-in; none by default (the download buttons stay disabled).
    std::function<bool(QWidget *, const TPackageRequest &, TPackageResult &)> fGetPackages;
};
