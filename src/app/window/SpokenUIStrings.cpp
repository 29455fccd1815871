#include "app/window/SpokenUIStrings.h"

#include "settings/RVALocalize.h"

const QList<TSpokenUIStringField> &SpokenUIStringFields()
{
    static const QList<TSpokenUIStringField> fields{
        {"Checked", &TUIStrings::stChecked, 0},
        {"Unchecked", &TUIStrings::stUnchecked, 0},
        {"Grayed", &TUIStrings::stGrayed, 0},
        {"Delete", &TUIStrings::stDelete, 0},
        {"Insert", &TUIStrings::stInsert, 0},
        {"Back", &TUIStrings::stBack, 0},
        {"Opened", &TUIStrings::stOpened, 0},
        {"Closed", &TUIStrings::stClosed, 0},
        {"Submenu", &TUIStrings::stSubmenu, 0},
        {"Disabled", &TUIStrings::stDisabled, 0},
        {"Tabsheet", &TUIStrings::stTabsheet, 0},
        {"ROfield", &TUIStrings::stROfield, 0},
        {"Pwdfield", &TUIStrings::stPwdfield, 0},
        {"Capslock", &TUIStrings::stCapslock, 0},
        {"Numlock", &TUIStrings::stNumlock, 0},
        {"Scrolllock", &TUIStrings::stScrolllock, 0},
        {"Popupkey", &TUIStrings::stPopupkey, 0},
        {"Winkey", &TUIStrings::stWinkey, 0},
        {"Turnon", &TUIStrings::stTurnon, 0},
        {"Turnoff", &TUIStrings::stTurnoff, 0},
        {"NewLine", &TUIStrings::stNewLine, 0},
        {"Tab", &TUIStrings::stTab, 0},
        {"Space", &TUIStrings::stSpace, 0},
        {"Comma", &TUIStrings::stComma, 0},
        {"Dot", &TUIStrings::stDot, 0},
        {"Colon", &TUIStrings::stColon, 0},
        {"Semicolon", &TUIStrings::stSemicolon, 0},
        {"ExcMrk", &TUIStrings::stExcMrk, 0},
        {"Asterisk", &TUIStrings::stAsterisk, 0},
        {"LParenthesis", &TUIStrings::stLParenthesis, 0},
        {"RParenthesis", &TUIStrings::stRParenthesis, 0},
        {"Minus", &TUIStrings::stMinus, 0},
        {"Apostrophe", &TUIStrings::stApostrophe, 0},
        {"QuotMrk", &TUIStrings::stQuotMrk, 0},
        {"QuesMrk", &TUIStrings::stQuesMrk, 0},
        {"Slash", &TUIStrings::stSlash, 0},
        {"Cent", &TUIStrings::stCent, 0},
        {"Pound", &TUIStrings::stPound, 0},
        {"Yen", &TUIStrings::stYen, 0},
        {"Section", &TUIStrings::stSection, 0},
        {"Copyright", &TUIStrings::stCopyright, 0},
        {"Registered", &TUIStrings::stRegistered, 0},
        {"Multiplication", &TUIStrings::stMultiplication, 0},
        {"Division", &TUIStrings::stDivision, 0},
        {"Page", &TUIStrings::stPage, 0},
        {"Selected", &TUIStrings::stSelected, 0},
        {"Unselected", &TUIStrings::stUnselected, 0},
        {"TopDoc", &TUIStrings::stTopDoc, 0},
        {"EndDoc", &TUIStrings::stEndDoc, 0},
        {"BeginTable", &TUIStrings::stBeginTable, 0},
        {"EndTable", &TUIStrings::stEndTable, 0},
        {"BeginEquation", &TUIStrings::stBeginEquation, 0},
        {"EndEquation", &TUIStrings::stEndEquation, 0},
        {"BeginBrailleGraphic", &TUIStrings::stBeginBrailleGraphic, 0},
        {"EndBrailleGraphic", &TUIStrings::stEndBrailleGraphic, 0},
        {"BeginGraphic", &TUIStrings::stBeginGraphic, 0},
        {"EndGraphic", &TUIStrings::stEndGraphic, 0},
        {"BeginLink", &TUIStrings::stBeginLink, 0},
        {"EndLink", &TUIStrings::stEndLink, 0},
        {"Misspelled", &TUIStrings::stMisspelled, 0},
        {"EndMisspelled", &TUIStrings::stEndMisspelled, 0},
        {"BeginMusic", &TUIStrings::stBeginMusic, 0},
        {"EndMusic", &TUIStrings::stEndMusic, 0},
        {"BeginHorzLine", &TUIStrings::stBeginHorzLine, 0},
        {"EndHorzLine", &TUIStrings::stEndHorzLine, 0},
        {"HeadingLevel", &TUIStrings::stHeadingLevel, 0},
        {"NumberList", &TUIStrings::stNumberList, 0},
        {"BulletList", &TUIStrings::stBulletList, 0},
        {"Row", &TUIStrings::stRow, 0},
        {"Column", &TUIStrings::stColumn, 0},
        {"BeginRow", &TUIStrings::stBeginRow, 0},
        {"EndRow", &TUIStrings::stEndRow, 0},
        {"TopColumn", &TUIStrings::stTopColumn, 0},
        {"BottomColumn", &TUIStrings::stBottomColumn, 0},
        {"RowToRow", &TUIStrings::stRowToRow, 0},
        {"ColToCol", &TUIStrings::stColToCol, 0},
        {"Bold", &TUIStrings::stBold, 1077},                 // rvam_sd_Bold
        {"Italic", &TUIStrings::stItalic, 1079},             // rvam_sd_Italic
        {"Underline", &TUIStrings::stUnderline, 1081},       // rvam_sd_Underlined
        {"StrikeOut", &TUIStrings::stStrikeOut, 1084},       // rvam_sd_StruckOut
        {"AlignLeft", &TUIStrings::stAlignLeft, 1103},       // rvam_sd_al_Left
        {"AlignRight", &TUIStrings::stAlignRight, 1104},     // rvam_sd_al_Right
        {"AlignCenter", &TUIStrings::stAlignCenter, 1105},   // rvam_sd_al_Centered
        {"AlignJustify", &TUIStrings::stAlignJustify, 1106}, // rvam_sd_al_Justify
        {"UnitInches", &TUIStrings::stUnitInches, 1},        // rvam_unit_Inches
        {"UnitMM", &TUIStrings::stUnitMM, 3},                // rvam_unit_MM
        {"UnitCM", &TUIStrings::stUnitCM, 2},                // rvam_unit_CM
        {"UnitPicas", &TUIStrings::stUnitPicas, 4},          // rvam_unit_Picas
        {"UnitPixels", &TUIStrings::stUnitPixels, 5},        // rvam_unit_Pixels
        {"UnitPoints", &TUIStrings::stUnitPoints, 6},        // rvam_unit_Points
        {"FirstIndent", &TUIStrings::stFirstIndent, 1129},   // rvam_sd_FirstLineIndent
        {"LeftIndent", &TUIStrings::stLeftIndent, 1130},     // rvam_sd_LeftIndent
        {"RightIndent", &TUIStrings::stRightIndent, 1131},   // rvam_sd_RightIndent
    };
    return fields;
}

TUIStrings LoadSpokenUIStrings()
{
    TUIStrings strings;
    for (const TSpokenUIStringField &f : SpokenUIStringFields()) {
        strings.*f.field
            = f.messageNumber != 0
                  ? GetLocalizedMessage(f.messageNumber)
                  : GetLocalizedText(QStringLiteral("tvam_msg_") + QLatin1String(f.name));
    }
    return strings;
}
