#pragma once

#include <QString>

class TAppConfig;
struct TParaStyle;

// The Braille indicators the settings define for emphasis, links and styled paragraphs, and
// where the page layout writes them. All read the settings' FontSymbols and ParaStyles.

// The font attributes of a text run that can carry an indicator.
struct TEmphasis
{
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};

// The run with the "Bold", "Italic" and "Underline" indicators of its attributes, each
// wrapping the result of the one before: a letter, word or phrase indicator by the trimmed
// text's length and word count. Headings and titles get only symbols shown always; a link
// ("Hyperlink") gets none.
QString AddEmphasisSymbols(const TAppConfig &config, const QString &text, const TEmphasis &emphasis,
                           const QString &styleName);

// A link run: with a target, the text, a space and the target between the begin and end
// symbols of the "Hyperlink" style (else "Normal"); without one the text between them.
QString FormatHyperlink(const TAppConfig &config, const QString &text, const QString &target);

// The paragraph between the begin and end symbols of its style (else "Normal"); links and
// table-of-contents entries ("Hyperlink", "Toc") stay as they are.
QString AddParaSymbols(const TAppConfig &config, const QString &text, const QString &styleName);

// The style of that name, else "Normal", else none.
const TParaStyle *ParaStyleOrNormal(const TAppConfig &config, const QString &name);
// A begin or end symbol as written: the blank cell U+2800 stands for a space.
QString SymbolText(const QString &symbol);
