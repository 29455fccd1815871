#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The bridge to liblouis: plain functions that turn the program's UTF-16 strings into
// liblouis's four-byte characters and back. A table list names the tables of one translation,
// separated by commas, each as stored in the settings (".\tables\en-us-g2.ctb") or as a bare
// table name ("unicode.dis"); every name is looked up in the table folders and only existing
// files there reach liblouis.
// liblouis keeps its compiled tables and its log callback for the whole process; only the GUI
// thread calls these functions.

enum TLouisErrorCode {
    louisOk = 0,
    louisTableNotFound = 1,     // a name of the table list names no file in the table folders
    louisTranslationFailed = 2, // liblouis refused: a table does not compile, or the call failed
    louisOutputTooLong = 3,     // the translation outgrew every output buffer the bridge allows
};

// Print to Braille. An empty table list or text gives the empty text without a call. On a
// failure the result is empty and LouisLastErrorCode() says why.
// With `withoutUndefined` a character the tables cannot translate gives nothing instead of
// liblouis's escape of its code.
QString LouisTranslate(const QString &tableList, const QString &text,
                       bool withoutUndefined = false);

// Braille to print; otherwise as LouisTranslate.
QString LouisBackTranslate(const QString &tableList, const QString &text);

// The version text of liblouis.
QString LouisVersion();

// Releases every table liblouis has loaded, and forgets the resolved table lists. Called once
// at program end; a later translation loads its tables again.
void LouisFree();

// Code points to UTF-16: a code point from U+10000 on becomes a surrogate pair.
QString UCS4ToUnicodeString(const QList<uint> &codePoints);
QString UCS4ToUnicodeString(const uint *codePoints, qsizetype count);

// The outcome of the last LouisTranslate or LouisBackTranslate: cleared when a call starts.
// The text is localized and ends with liblouis's own messages, when it gave any.
TLouisErrorCode LouisLastErrorCode();
QString LouisLastError();

// The folders searched for tables, in order. By default the program folder's "tables" and
// then the system's liblouis table folder. Setting them forgets the resolved table lists.
QStringList LouisTableFolders();
QString LouisSystemTableFolder();
void SetLouisTableFolders(const QStringList &folders);

// The table list as liblouis receives it: every name replaced by its file in the table
// folders, in file-system encoding. False, with `missing` set to the first name that names no
// file there, when a name is empty, leaves the tables folder, or is not found.
bool ResolveLouisTableList(const QString &tableList, QByteArray &resolved, QString *missing);
