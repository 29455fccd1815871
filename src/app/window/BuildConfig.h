#pragma once

#include <QString>

// Values fixed when the program is built (CMake cache entries): the version and the maker's
// web pages and contact lines.
QString BuildVersion();
QString TutorialAddress();
// The what's-new page; the Vietnamese one when `uiLanguage` is exactly "Vietnamese".
QString WhatsnewAddress(const QString &uiLanguage);
QString MakerPhone();
QString MakerEmail();
QString MakerWeb();

// The file version of a program file: the build's version for the running program, empty
// for every other file.
QString GetExeFileVersion(const QString &fileName);
