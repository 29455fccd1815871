/*
 * Holds the spoken vocabulary as plain strings with default values, so a default-constructed table
 * is complete and replacing only some words leaves the others in English. SpokenCharacterName()
 * reads the words from stNewLine to stDivision; those before them are not used by it. It looks the
 * word up in the table on each call, so a changed word is used from the next call on.
 */
#pragma once

#include <QChar>
#include <QString>

// The words every speaking part of the program says for control states, lock keys and the
// characters it names instead of reading them, in English until the user-interface language
// replaces them.
struct TSpokenWords
{
    QString stChecked = QStringLiteral("checked");
    QString stUnchecked = QStringLiteral("unchecked");
    QString stGrayed = QStringLiteral("grayed");
    QString stDelete = QStringLiteral("delete");
    QString stInsert = QStringLiteral("insert");
    QString stBack = QStringLiteral("back");
    QString stOpened = QStringLiteral("opened");
    QString stClosed = QStringLiteral("closed");
    QString stColumn = QStringLiteral("column");
    QString stRow = QStringLiteral("row");
    QString stSubmenu = QStringLiteral("sub menu");
    QString stDisabled = QStringLiteral("disabled");
    // Kept apart from stTab, though both start as "tab": this one is not returned for the tab
    // character, so a translation can give the two different words.
    QString stTabsheet = QStringLiteral("tab");
    QString stROfield = QStringLiteral("read only field");
    QString stPwdfield = QStringLiteral("password field");
    QString stCapslock = QStringLiteral("caps lock");
    QString stNumlock = QStringLiteral("num lock");
    QString stScrolllock = QStringLiteral("scroll lock");
    QString stPopupkey = QStringLiteral("popup key");
    QString stWinkey = QStringLiteral("win key");
    QString stTurnon = QStringLiteral("on");
    QString stTurnoff = QStringLiteral("off");
    // Spoken for a carriage return, U+000D; the default says "blank" rather than naming the line
    // break.
    QString stNewLine = QStringLiteral("blank");
    QString stTab = QStringLiteral("tab");
    QString stSpace = QStringLiteral("space");
    QString stComma = QStringLiteral("comma");
    QString stDot = QStringLiteral("dot");
    QString stColon = QStringLiteral("colon");
    QString stSemicolon = QStringLiteral("semi colon");
    QString stExcMrk = QStringLiteral("exclamation mark");
    QString stAsterisk = QStringLiteral("asterisk");
    QString stLParenthesis = QStringLiteral("left parenthesis");
    QString stRParenthesis = QStringLiteral("right parenthesis");
    QString stMinus = QStringLiteral("minus");
    QString stApostrophe = QStringLiteral("apostrophe");
    QString stQuotMrk = QStringLiteral("quotation mark");
    QString stQuesMrk = QStringLiteral("question mark");
    QString stSlash = QStringLiteral("slash");
    QString stCent = QStringLiteral("cent");
    QString stPound = QStringLiteral("pound");
    QString stYen = QStringLiteral("yen");
    QString stSection = QStringLiteral("section");
    QString stCopyright = QStringLiteral("copyright");
    QString stRegistered = QStringLiteral("registered");
    // Spoken for U+00D7 only, while '*' gets stAsterisk; in the same way stDivision is for U+00F7
    // and '/' gets stSlash.
    QString stMultiplication = QStringLiteral("multiplication");
    QString stDivision = QStringLiteral("division");
};

// The word spoken for a punctuation or white-space character; the character itself for any
// other.
QString SpokenCharacterName(const TSpokenWords &words, QChar ch);
