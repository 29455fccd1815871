#include "app/window/BuildConfig.h"

#include <QCoreApplication>
#include <QFileInfo>

QString BuildVersion()
{
    return QStringLiteral(TVB_BUILD_VERSION);
}

QString TutorialAddress()
{
    return QStringLiteral(TVB_TUTORIAL_URL);
}

QString WhatsnewAddress(const QString &uiLanguage)
{
    return uiLanguage == QLatin1String("Vietnamese") ? QStringLiteral(TVB_WHATSNEW_URL_VI)
                                                     : QStringLiteral(TVB_WHATSNEW_URL);
}

QString MakerPhone()
{
    return QStringLiteral(TVB_MAKER_PHONE);
}

QString MakerEmail()
{
    return QStringLiteral(TVB_MAKER_EMAIL);
}

QString MakerWeb()
{
    return QStringLiteral(TVB_MAKER_WEB);
}

QString GetExeFileVersion(const QString &fileName)
{
    const QString running = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString asked = QFileInfo(fileName).canonicalFilePath();
    return !asked.isEmpty() && asked == running ? BuildVersion() : QString();
}
