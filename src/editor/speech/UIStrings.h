#pragma once

#include "platform/speech/SpokenWords.h"

#include <QString>

// The words a document editor speaks for states, punctuation, objects, places and formatting.
// Every field starts with its built-in English text; the main window replaces the whole record
// with the words of the user-interface language. Texts with %d and %s are patterns.
struct TUIStrings : TSpokenWords
{
    QString stPage = QStringLiteral("page");
    QString stSelected = QStringLiteral("selected");
    QString stUnselected = QStringLiteral("unselected");
    QString stTopDoc = QStringLiteral("top of document");
    QString stEndDoc = QStringLiteral("end of document");
    QString stBeginTable = QStringLiteral("table with %d rows, %d columns");
    QString stEndTable = QStringLiteral("out of table");
    QString stBeginEquation = QStringLiteral("equation");
    QString stEndEquation = QStringLiteral("out of equation");
    QString stBeginBrailleGraphic = QStringLiteral("begin picture");
    QString stEndBrailleGraphic = QStringLiteral("end picture");
    QString stBeginGraphic = QStringLiteral("graphic");
    QString stEndGraphic = QStringLiteral("out of graphic");
    QString stBeginLink = QStringLiteral("link");
    QString stEndLink = QStringLiteral("out of link");
    QString stMisspelled = QStringLiteral("misspelled");
    QString stEndMisspelled = QStringLiteral("out of misspelled");
    QString stBeginMusic = QStringLiteral("music");
    QString stEndMusic = QStringLiteral("out of music");
    QString stBeginHorzLine = QStringLiteral("horizontal line");
    QString stEndHorzLine = QStringLiteral("out of horizontal line");
    QString stHeadingLevel = QStringLiteral("heading level %d");
    QString stNumberList = QStringLiteral("%s level %d %s");
    QString stBulletList = QStringLiteral("%s level %d bullet");
    QString stBold = QStringLiteral("bold");
    QString stItalic = QStringLiteral("italic");
    QString stUnderline = QStringLiteral("underlined");
    QString stStrikeOut = QStringLiteral("struck out");
    QString stAlignLeft = QStringLiteral("left aligned");
    QString stAlignRight = QStringLiteral("right aligned");
    QString stAlignCenter = QStringLiteral("centered");
    QString stAlignJustify = QStringLiteral("justified");
    QString stBeginRow = QStringLiteral("beginning of row");
    QString stEndRow = QStringLiteral("end of row");
    QString stTopColumn = QStringLiteral("top of column");
    QString stBottomColumn = QStringLiteral("bottom of column");
    QString stUnitInches = QStringLiteral("inches");
    QString stUnitMM = QStringLiteral("milimeters");
    QString stUnitCM = QStringLiteral("centimeters");
    QString stUnitPicas = QStringLiteral("picas");
    QString stUnitPixels = QStringLiteral("pixels");
    QString stUnitPoints = QStringLiteral("points");
    QString stFirstIndent = QStringLiteral("first indent");
    QString stLeftIndent = QStringLiteral("left indent");
    QString stRightIndent = QStringLiteral("right indent");
    QString stRowToRow = QStringLiteral("row %d to row %d");
    QString stColToCol = QStringLiteral("column %d to column %d");
};
