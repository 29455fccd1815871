/*
 * Moves style settings between the settings copy and the values the style pages show. Load sorts
 * the style names into lists and takes separate copies of the table of contents and table options.
 * The list-level setters change the styles in fConfig directly, while those two copies go back in
 * Store, so Load has to run before Store.
 */
#include "options/OptionsStyles.h"

#include "platform/os/TextFill.h"
#include "settings/AppConfig.h"

#include <algorithm>

namespace {

constexpr int kListLevels = 6;
const char *const kListTypes[] = {"Bullet", "Numbering"};
const char *const kFontSymbols[] = {"Bold", "Italic", "Underline"};

} // namespace

// At 40 cells with first 2 and left 4 the limits are 38, 38 and 35: 40 - 4 - 1 leaves one cell for
// text. A width of 1 gives 0 for all three.
TListIndentLimits ListIndentLimits(int cells, int first, int left)
{
    TListIndentLimits limits;
    limits.MaxFirst = std::max(0, cells - 2);
    limits.MaxLeft = std::max(0, cells - 2);
    limits.MaxRight = std::max(0, cells - std::max(first, left) - 1);
    return limits;
}

TStylesPageModel::TStylesPageModel(TAppConfig &config)
    : fConfig(config)
{}

void TStylesPageModel::Load()
{
    Headings.clear();
    LevelStyles.clear();
    for (const auto &style : fConfig.ParaStyles()) {
        const QString &name = style->Name;
        if (name.startsWith(QLatin1String("level"), Qt::CaseInsensitive)) {
            LevelStyles.append(name);
        }
        // Letter case counts here, unlike in the "level" test above. List levels such as "0Bullet"
        // stay out of Headings, while a "level" style can land in both lists.
        if (name == QLatin1String("TOC") || name == QLatin1String("Body")
            || name.contains(QLatin1String("Bullet"))
            || name.contains(QLatin1String("Numbering"))) {
            continue;
        }
        Headings.append(name);
    }
    Toc = fConfig.TOCOptions();
    // An empty leader counts as none, and Store then writes it as a space.
    TabLeader = Toc.TabLeader == QLatin1String(" ") || Toc.TabLeader.isEmpty() ? 0
                : Toc.TabLeader == QLatin1String(".")                          ? 1
                                                                               : 2;
    Table = fConfig.TableOptions();
}

TParaStyle *TStylesPageModel::Style(const QString &name) const
{
    return name.isEmpty() ? nullptr : fConfig.SearchParaStyle(name);
}

TFontSymbol *TStylesPageModel::FontSymbol(int index) const
{
    return index >= 0 && index < 3 ? fConfig.SearchFontSymbol(QLatin1String(kFontSymbols[index]))
                                   : nullptr;
}

QString TStylesPageModel::LevelStyleName(int type, int level)
{
    // Level 3 of type 1 gives "3Numbering"; a type other than 1 counts as bullets.
    return QString::number(level) + QLatin1String(kListTypes[type == 1 ? 1 : 0]);
}

TParaStyle *TStylesPageModel::LevelStyle(int type, int level) const
{
    return fConfig.SearchParaStyle(LevelStyleName(type, level));
}

int TStylesPageModel::ListStyle(int type) const
{
    const TParaStyle *style = LevelStyle(type, 0);
    return style && style->ListStyle != 0 ? 1 : 0;
}

void TStylesPageModel::SetListStyle(int type, int style)
{
    for (int level = 0; level < kListLevels; ++level) {
        // A level whose style is not found is skipped, and the rest are still set.
        if (TParaStyle *levelStyle = LevelStyle(type, level)) {
            levelStyle->ListStyle = style;
        }
    }
}

void TStylesPageModel::SetBlankLines(int type, bool before, bool after)
{
    for (int level = 0; level < kListLevels; ++level) {
        if (TParaStyle *levelStyle = LevelStyle(type, level)) {
            levelStyle->LineBefore = before ? 1 : 0;
            levelStyle->LineAfter = after ? 1 : 0;
        }
    }
}

void TStylesPageModel::Store() const
{
    TTOCOptions toc = Toc;
    toc.TabLeader = TabLeader == 0   ? QStringLiteral(" ")
                    : TabLeader == 1 ? QStringLiteral(".")
                                     : QStringLiteral("_");
    fConfig.TOCOptions() = toc;
    // The indents live both in the options and in the style "TOC", so they are written together.
    if (TParaStyle *style = fConfig.SearchParaStyle(QStringLiteral("TOC"))) {
        style->FirstLine = toc.FirstIndent;
        style->ListIndent = toc.ListIndent;
        style->LeftIndent = toc.LeftIndent;
        style->RightIndent = toc.RightIndent;
    }
    fConfig.TableOptions() = Table;
}

int TStylesPageModel::Cells(int pageCells) const
{
    if (pageCells > 0) {
        return pageCells;
    }
    return fConfig.BrailleOptions().CPL > 0 ? fConfig.BrailleOptions().CPL : 40;
}
