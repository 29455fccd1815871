/*
 * Maps one UTF-16 unit to the word to say for it by a plain switch, taking the words from the
 * caller's table so that they follow the language set there.
 */
#include "platform/speech/SpokenWords.h"

QString SpokenCharacterName(const TSpokenWords &s, QChar ch)
{
    switch (ch.unicode()) {
    case 0x000D:
        return s.stNewLine;
    case 0x0009:
        return s.stTab;
    case 0x0020:
        return s.stSpace;
    case ',':
        return s.stComma;
    case '.':
        return s.stDot;
    case ':':
        return s.stColon;
    case ';':
        return s.stSemicolon;
    case '!':
        return s.stExcMrk;
    case '*':
        return s.stAsterisk;
    case '(':
        return s.stLParenthesis;
    case ')':
        return s.stRParenthesis;
    case '-':
        return s.stMinus;
    case '\'':
        return s.stApostrophe;
    case '"':
        return s.stQuotMrk;
    case '?':
        return s.stQuesMrk;
    case '/':
        return s.stSlash;
    case 0x00A2:
        return s.stCent;
    case 0x00A3:
        return s.stPound;
    case 0x00A5:
        return s.stYen;
    case 0x00A7:
        return s.stSection;
    case 0x00A9:
        return s.stCopyright;
    case 0x00AE:
        return s.stRegistered;
    case 0x00D7:
        return s.stMultiplication;
    case 0x00F7:
        return s.stDivision;
    // Letters, digits and unlisted signs such as '%' come back as a one-character string, so a
    // caller needs no separate path for a character without a name.
    default:
        return QString(ch);
    }
}
