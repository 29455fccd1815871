#pragma once

#include "settings/EditorDocType.h"

#include <QColor>
#include <QKeySequence>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QFont;
class TBrailleTables;
class TEmbosserProfile;

// The main window's rules that need no window: which commands each document kind shows,
// the items of the translation-tables and recent-files menus, the translation bar's height
// and the widest tactile graphic the embosser paper allows.

// One change UpdateMenusForDocType makes to a menu item, tool button or control by name.
struct TMenuStateChange
{
    enum TProperty { Visible, Enabled };

    QString Name;
    TProperty Property = Visible;
    bool Value = false;

    bool operator==(const TMenuStateChange &) const = default;
};

// What the window's menus and tool buttons become for the active document's kind (dtNone for
// no document). `translationBarTicked`: the View menu's translation-bar item; `fileName`: the
// active tab's file; `tabCount`: the tabs that exist. The translation bar itself appears under
// the name "txtTransBar", the tables submenu under "mnuTransTables".
QList<TMenuStateChange> MenuStateForDocType(TEditorDocType docType, bool translationBarTicked,
                                            const QString &fileName, int tabCount);

// The height of the translation bar at start-up for the general option TranslationBarMode.
int TranslationBarHeight(int mode);

// One item of the translation-tables submenu. Tag -1: the document's default translation;
// -2: no translation; from 0 on: the flat index of a table of the catalogue.
struct TTableMenuItem
{
    QString Caption;
    QString Hint;
    int Tag = 0;
    QKeySequence Shortcut;
    bool Separator = false;
};

inline constexpr int kTagDefaultTranslation = -1;
inline constexpr int kTagNoTranslation = -2;
inline constexpr int kTagTransTablesMenu = -10; // the submenu itself

// The submenu's items: default translation (Alt+D), no translation (Alt+0), a separator,
// then every table ticked for the menus as "language (table)", the first nine with Alt+1 to
// Alt+9. Texts in the current user-interface language.
QList<TTableMenuItem> TranslationTableMenuItems(const TBrailleTables &tables);

// "%d. %s" captions of the recent files, most recent first, numbered from 1; each path
// shortened for a menu to at most `maxWidth` pixels of `font` with an ellipsis in the middle.
QStringList RecentFileCaptions(const QStringList &recentFiles, const QFont &font,
                               int maxWidth = 200);

// The widest tactile graphic the embosser's selected paper allows, in dots, and the profile's
// tactile resolution index (0, 1, 2: 1.6, 2.0 and 2.5 mm between dots). The paper width is
// the number before "x" in its size text (inches); the Braille display paper ("–--") and a
// size that cannot be read count as 24 inches.
int GraphicMaxWidth(const QString &paperSize, int resolution);
// The same from the profile file: its selected profile's paper and resolution. Without a
// readable profile: the 24-inch width at resolution 1.
int GraphicMaxWidthFromProfile(const QString &profileFile, int &resolution);

// Cells per line and lines per page of Braille pages: the selected embosser profile's, so
// that every road (layout, view, files, embossing) makes pages of the size the embosser
// takes; `settings` (cells, lines) when the profile file cannot be read or gives no size.
QSize BraillePageSizeFromProfile(const QString &profileFile, QSize settings);

class TRVData;
struct TLouisTableInfo;

// Gives items firstItem to lastItem of the list the translation-table record `info`: text
// runs, music and page fields; every cell of a table in the range, recursively. Pictures,
// equations and breaks carry no table and are left alone.
void MarkSelectionTable(const TRVData &data, int firstItem, int lastItem,
                        const TLouisTableInfo &info);

// The items a selection marks: from the first item (the next one when the selection starts
// inside it) to the last; a list marker right before the first item is included when the
// selection covers its paragraph from the first item's start to the last item's end.
// False when no whole item remains.
bool SelectionItemRange(const TRVData &data, int startItem, int startOffs, int endItem, int endOffs,
                        int &firstItem, int &lastItem);

// Hides or shows every equation and music item of the list, inside tables too.
void SetMathMusicItemsHidden(const TRVData &data, bool hidden);

// A Delphi colour value ($00BBGGRR) as a colour.
QColor ColorOfTableValue(int value);

// The music library's text for a status code: 0 success, -1 translating, -10 table not found,
// -11 file not found, -12 XML parser error, -13 part not found; empty for any other code.
QString MusicLibraryErrorText(int code);

// Tags of the styles dialog's sample items that belong together: "1" and "2", "3" and "4",
// "5" and "6", "7" and "8", either way round.
bool StyleTagsArePair(const QString &tag, const QString &lastTag);
