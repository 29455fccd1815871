#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// One row-starting run of sample numbers in a group: symbol cells or template numbers.
struct TMathSampleRange
{
    int First = 0;
    int Last = -1;
    int Count() const { return Last - First + 1; }
    bool operator==(const TMathSampleRange &other) const = default;
};

struct TMathSampleGroup
{
    QString Id;
    QList<TMathSampleRange> Ranges;
    int SampleCount() const;
    QString NameKey() const { return QStringLiteral("tvam_mathcat_Group_") + Id; }
};

struct TMathSampleSection
{
    QString Id;
    bool Symbols = false; // its samples are symbol cells, else templates
    QList<TMathSampleGroup> Groups;
    QString NameKey() const { return QStringLiteral("tvam_mathcat_Section_") + Id; }
};

// A group of the math editor's grids: one range of a catalogue group.
struct TMathEditorGroup
{
    QString Id;
    bool Symbols = false;
    TMathSampleRange Range;
};

struct TMathEditorSection
{
    QString Id;
    bool Symbols = false;
    QList<TMathEditorGroup> Groups;
    QString NameKey() const;
    QString GroupNameKey(int group) const;
};

// The equation samples the insert-equation dialog and the math editor offer: the numbered
// symbols, the cells that place them in the symbol groups, the numbered templates, and the
// sections and groups that arrange them (read from "MathCatalogue.xml"). Names are language
// keys, looked up by the caller. Plain data: nothing is drawn or checked here.
class TMathCatalogue
{
public:
    static constexpr int FirstTemplateSearchId = 526;  // search ids: symbols, templates, then
    static constexpr int FirstFavouriteSearchId = 768; // the favourites

    // False with Error() when the file cannot be read or is not a catalogue; the catalogue is
    // then empty.
    bool Load(const QString &fileName);
    bool Loaded() const { return !fSymbols.isEmpty(); }
    const QString &Error() const { return fError; }

    int SymbolCount() const { return int(fSymbols.size()); }
    int CellCount() const { return int(fCells.size()); }
    int TemplateCount() const { return int(fTemplates.size()); }
    // Symbol `number` counts from 1; empty beyond the list.
    QString Symbol(int number) const;
    QString Template(int number) const;
    // The symbol number a cell of the symbol groups shows; 0 for no cell.
    int CellSymbol(int cell) const;

    const QList<TMathSampleSection> &Sections() const { return fSections; }
    const QList<TMathEditorSection> &EditorSymbolSections() const { return fEditorSymbols; }
    const QList<TMathEditorSection> &EditorStructureSections() const { return fEditorStructures; }

    // The text of a sample, marks included: a symbol cell or a template number.
    QString Sample(bool symbols, int sample) const;
    QString SampleNameKey(bool symbols, int sample) const;
    static QString SymbolKey(int number);
    // Templates 150 and 151 came late and take the two keys after the others.
    static QString TemplateKey(int number);

    // The search list: symbols (ids 0 to 525), then templates (526 to 767).
    int SearchCount() const { return SymbolCount() + TemplateCount(); }
    QString SearchSample(int id) const;
    QString SearchNameKey(int id) const;

    // The program's catalogue, read from the program folder at the first call unless
    // LoadShared read another file before.
    static const TMathCatalogue &Shared();
    static bool LoadShared(const QString &fileName);

private:
    QStringList fSymbols;
    QList<int> fCells;
    QStringList fTemplates;
    QList<TMathSampleSection> fSections;
    QList<TMathEditorSection> fEditorSymbols;
    QList<TMathEditorSection> fEditorStructures;
    QString fError;
};

// What inserting a sample puts in the expression: its text without the first "*", and the
// word that followed the "*" selected (SelStart -1 when there was none).
struct TSampleInsertion
{
    QString Text;
    int SelStart = -1;
    int SelLength = 0;
    bool operator==(const TSampleInsertion &other) const = default;
};
TSampleInsertion SampleInsertion(const QString &sample);

// A sample's text: the "%" of a colour word removed and the word given by `colourWord` (left
// alone without one), and the first "*" removed unless `keepStar`.
using TColourWordFunction = std::function<QString(const QString &word)>;
QString SampleLatex(const QString &sample, bool keepStar,
                    const TColourWordFunction &colourWord = TColourWordFunction());
