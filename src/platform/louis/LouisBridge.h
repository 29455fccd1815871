#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The one door to liblouis. liblouis keeps its compiled tables, its log callback and its work
// buffers in process-wide state and is not thread-safe, so every call into it goes through
// these functions under one lock: text translation on the GUI thread, literary text in music
// on the music worker and leaf text in math take turns. Every function may be called from any
// thread.
// A table list names the tables of one translation, separated by commas, each as stored in the
// settings (".\tables\en-us-g2.ctb") or as a bare table name ("unicode.dis"); every name is
// looked up in the table folders and only existing files there reach liblouis.

// The program's default literary Braille table, by file name; the settings keep the same
// table in their stored form (DefaultBrailleTable).
inline constexpr char kDefaultBrailleTable[] = "en-ueb-g1.ctb";

enum TLouisErrorCode {
    louisOk = 0,
    louisTableNotFound = 1,     // a name of the table list names no file in the table folders
    louisTranslationFailed = 2, // liblouis refused: a table does not compile, or the call failed
    louisOutputTooLong = 3,     // the translation outgrew every output buffer the bridge allows
};

// The outcome of one call into liblouis.
struct TLouisResult
{
    TLouisErrorCode code = louisOk;
    QString text;         // the translation; empty on a failure
    QString missingTable; // with louisTableNotFound: the first name that names no table file
    QStringList messages; // what liblouis logged as errors during the call
};

// Print to Braille, or Braille to print when `back`, with a table list in the program's form.
// `withoutUndefined` leaves out characters the tables cannot translate, where liblouis would
// write an escape for them. An empty table list or text gives the empty text without a call.
TLouisResult LouisBridgeTranslate(const QString &tableList, const QString &text, bool back,
                                  bool withoutUndefined = false);

// The same with a table list already in liblouis's form: files in file-system encoding, or
// names liblouis finds in its own table path ("unicode.dis").
TLouisResult LouisBridgeTranslateFiles(const QByteArray &tables, const QString &text, bool back);

// Adds one rule (in table syntax) to a table list in liblouis's form, for the rest of the run;
// false when liblouis refused it.
bool LouisBridgeAddRule(const QByteArray &tables, const QByteArray &rule);

// The version text of liblouis.
QString LouisVersion();

// Releases every table liblouis has loaded, and forgets the resolved table lists. Called once
// at program end; a later translation loads its tables again.
void LouisFree();

// Code points to UTF-16: a code point from U+10000 on becomes a surrogate pair.
QString UCS4ToUnicodeString(const QList<uint> &codePoints);
QString UCS4ToUnicodeString(const uint *codePoints, qsizetype count);

// The folders searched for tables, in order. By default the program folder's "tables" and
// then the system's liblouis table folder. Setting them forgets the resolved table lists.
QStringList LouisTableFolders();
QString LouisSystemTableFolder();
void SetLouisTableFolders(const QStringList &folders);

// The file one table name stands for in the first of `folders` that holds it, or empty. A
// name is bare ("unicode.dis") or in the stored form of the program's tables folder
// (".\tables\en-us-g2.ctb"); a name that would leave the folders ("..", other folders,
// absolute paths) or holds a comma names no table.
QString LouisFindTable(const QString &name, const QStringList &folders);

// The table list as liblouis receives it: every name replaced by its file in the table
// folders, in file-system encoding. False, with `missing` set to the first name that names no
// file there, when a name is empty, leaves the tables folder, or is not found.
bool ResolveLouisTableList(const QString &tableList, QByteArray &resolved, QString *missing);
