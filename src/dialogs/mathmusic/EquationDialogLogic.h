#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class TMathEquation;

// The rules of the insert-equation dialog that need no widgets: what its buttons allow, how
// its sizes and border widths are written to an equation item, and its equation files.

// The expression as an equation item keeps it: on one line, line breaks removed with nothing
// in their place.
QString EquationSingleLine(const QString &latex);

// Which buttons the expression allows. `parses` says whether the expression reads as LaTeX.
struct TEquationButtons
{
    bool Ok = false;
    bool Export = false;
    bool Check = false;
    bool OpenEditor = false;
};
TEquationButtons EquationButtonsFor(const QString &expression, bool parses);

// A size text in points as the item keeps it, in half points; false when the text is blank
// or no positive number.
bool DoubledFontSize(const QString &sizeText, int &sizeDouble);

// The border widths offered, in pixels, and their texts ("0 px" to "5 px" with the unit's
// name); the index of a width is what the item's tag keeps.
constexpr int kBorderWidthCount = 6;
int BorderWidthPixels(int index);
QStringList BorderWidthTexts(const QString &unitName);
// The border width index a tag holds; 0 when the tag is no number in range.
int BorderIndexFromTag(const QString &tag);

// Equation files: the first filter entry is LaTeX, the second MathML. The entry chosen, not
// the file's extension, decides.
enum TEquationFileKind { efkLatex = 0, efkMathML = 1 };
// The name to write: one without an extension gets ".latex" or ".mathml".
QString EquationExportFileName(const QString &chosen, TEquationFileKind kind);
// The file's bytes for the expression: UTF-8 LaTeX as the equation reads it, or its MathML.
// An expression that does not read is written as typed (LaTeX) or as its error (MathML).
QByteArray EquationExportBytes(TMathEquation &equation, const QString &expression,
                               TEquationFileKind kind);
// The expression an imported file gives: UTF-8 text, or an older file in the ANSI code page;
// a MathML file gives its LaTeX (empty when it does not read).
QString EquationImportText(TMathEquation &equation, const QByteArray &bytes,
                           TEquationFileKind kind);

// Whether the colour samples show their colour word in the user's language: not in English
// (US), and not for the default, East Asian and Arabic character sets.
bool ColourNamesLocalized(int charset, const QString &languageEnglishName);
// A colour sample's word in the user's language, from the text `message` gives for the
// colour's message number, blanks written as "-". Words without a message stay as they are.
QString LocalizedColourWord(const QString &word, const std::function<QString(int)> &message);
