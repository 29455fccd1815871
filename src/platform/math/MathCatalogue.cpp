/*
 * Reads the sample catalogue from XML into lists and answers lookups by number. Load fills
 * symbols, templates, cells and sections first, then resolves the editor's groups against them,
 * and keeps the result only if numbers and ranges agree. A symbol sample is a cell number that
 * leads through fCells to a symbol counted from 1, while a template sample indexes fTemplates from
 * 0. SampleInsertion and SampleLatex turn the marks inside a sample's text into a selection or a
 * colour.
 */
#include "platform/math/MathCatalogue.h"

#include "platform/os/PathHelper.h"

#include <QFile>
#include <QHash>
#include <pugixml.hpp>

namespace {

QString Utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// Where a marked word ends: a blank, a command, a script or a brace.
int WordEnd(const QString &text, int from)
{
    int end = from;
    while (end < text.size()) {
        const QChar c = text.at(end);
        if (c == QLatin1Char(' ') || c == QLatin1Char('\\') || c == QLatin1Char('^')
            || c == QLatin1Char('_') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            break;
        }
        ++end;
    }
    return end;
}

// Symbol groups pass `cells`, one running list that all their ranges extend; template groups pass
// null. A misfit clears `ok` but reading goes on, and nothing here sets it back to true, so an
// earlier failure survives.
QList<TMathSampleRange> ReadRanges(const pugi::xml_node &group, QList<int> *cells, bool &ok)
{
    QList<TMathSampleRange> ranges;
    for (pugi::xml_node range : group.children("Range")) {
        // A missing "last" becomes -1, so with a first of 0 or more the count is not positive and
        // the range is refused.
        TMathSampleRange r{range.attribute("first").as_int(), range.attribute("last").as_int(-1)};
        if (r.Count() <= 0) {
            ok = false;
        }
        if (cells) {
            const QStringList numbers = Utf8(range.attribute("cells").value())
                                            .split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // Cells are numbered in file order across groups: after a range from 0 to 2 with its
            // three numbers, the next symbol range has to start at 3.
            if (r.First != cells->size() || numbers.size() != r.Count()) {
                ok = false;
            }
            for (const QString &number : numbers) {
                // Text that is not a number becomes 0, which Load refuses later because symbols
                // count from 1.
                cells->append(number.toInt());
            }
        }
        ranges.append(r);
    }
    return ranges;
}

} // namespace

int TMathSampleGroup::SampleCount() const
{
    int count = 0;
    for (const TMathSampleRange &range : Ranges) {
        count += range.Count();
    }
    return count;
}

QString TMathEditorSection::NameKey() const
{
    return QStringLiteral("tvam_mathcat_Ed%1Section_%2")
        .arg(Symbols ? QStringLiteral("Sym") : QStringLiteral("Struct"), Id);
}

// A group index out of range gives an empty Id, so the key is then the bare prefix.
QString TMathEditorSection::GroupNameKey(int group) const
{
    return QStringLiteral("tvam_mathcat_Ed%1Group_%2")
        .arg(Symbols ? QStringLiteral("Sym") : QStringLiteral("Struct"), Groups.value(group).Id);
}

bool TMathCatalogue::Load(const QString &fileName)
{
    *this = TMathCatalogue();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        fError = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(bytes.constData(), bytes.size());
    const pugi::xml_node root = document.child("MathCatalogue");
    // A parse error can leave a partial tree with a root, so the parse result and the root element
    // are both tested.
    if (!parsed || !root) {
        fError = parsed ? QStringLiteral("no MathCatalogue element") : Utf8(parsed.description());
        return false;
    }

    bool ok = true;
    for (pugi::xml_node symbol : root.child("Symbols").children("Symbol")) {
        // Lookups go by position, so the number in the file serves only as a check that symbol n
        // is the nth element.
        ok = ok && symbol.attribute("n").as_int() == fSymbols.size() + 1;
        fSymbols.append(Utf8(symbol.text().get()));
    }
    for (pugi::xml_node item : root.child("Templates").children("Template")) {
        // The default of -1 makes a missing number fail; a default of 0 would pass for the first
        // template.
        ok = ok && item.attribute("n").as_int(-1) == fTemplates.size();
        fTemplates.append(Utf8(item.text().get()));
    }
    // Lets the editor's groups find a catalogue group's ranges by its id. The kind is kept beside
    // them for the check below; a repeated id keeps the last group.
    QHash<QString, QPair<bool, QList<TMathSampleRange>>> groupsById;
    for (pugi::xml_node section : root.child("Sections").children("Section")) {
        TMathSampleSection s;
        s.Id = Utf8(section.attribute("id").value());
        s.Symbols = section.attribute("symbols").as_bool();
        for (pugi::xml_node group : section.children("Group")) {
            TMathSampleGroup g;
            g.Id = Utf8(group.attribute("id").value());
            g.Ranges = ReadRanges(group, s.Symbols ? &fCells : nullptr, ok);
            ok = ok && !g.Ranges.isEmpty();
            groupsById.insert(g.Id, {s.Symbols, g.Ranges});
            s.Groups.append(g);
        }
        ok = ok && !s.Groups.isEmpty();
        fSections.append(s);
    }
    const pugi::xml_node editor = root.child("Editor");
    for (const char *tag : {"SymbolSection", "StructureSection"}) {
        for (pugi::xml_node section : editor.children(tag)) {
            TMathEditorSection s;
            s.Id = Utf8(section.attribute("id").value());
            s.Symbols = QLatin1String(tag) == QLatin1String("SymbolSection");
            for (pugi::xml_node group : section.children("Group")) {
                const auto found = groupsById.constFind(Utf8(group.attribute("group").value()));
                const int range = group.attribute("range").as_int(-1);
                // The kind has to match because the same range numbers mean cells in one kind and
                // templates in the other. The range attribute counts the group's ranges from 0.
                if (found == groupsById.constEnd() || found->first != s.Symbols || range < 0
                    || range >= found->second.size()) {
                    ok = false;
                    // The entry may not exist, so it must not be read below; the cleared `ok`
                    // already makes the whole load fail.
                    continue;
                }
                TMathEditorGroup g;
                g.Id = Utf8(group.attribute("id").value());
                g.Symbols = s.Symbols;
                g.Range = found->second.at(range);
                s.Groups.append(g);
            }
            (s.Symbols ? fEditorSymbols : fEditorStructures).append(s);
        }
    }
    for (int cell : std::as_const(fCells)) {
        ok = ok && cell >= 1 && cell <= fSymbols.size();
    }
    for (const TMathSampleSection &section : std::as_const(fSections)) {
        // Last is inclusive, so it has to stay below the count: with 242 templates the highest
        // allowed is 241. This waits until here because the counts are final only after reading.
        const int limit = int(section.Symbols ? fCells.size() : fTemplates.size());
        for (const TMathSampleGroup &group : section.Groups) {
            for (const TMathSampleRange &range : group.Ranges) {
                ok = ok && range.First >= 0 && range.Last < limit;
            }
        }
    }
    if (!ok || fSymbols.isEmpty() || fTemplates.isEmpty()) {
        *this = TMathCatalogue();
        // Set after the reset, which clears fError along with the lists.
        fError = QStringLiteral("the catalogue's numbering or ranges do not fit together");
        return false;
    }
    return true;
}

QString TMathCatalogue::Symbol(int number) const
{
    return fSymbols.value(number - 1);
}

QString TMathCatalogue::Template(int number) const
{
    return fTemplates.value(number);
}

int TMathCatalogue::CellSymbol(int cell) const
{
    // A cell beyond the list gives 0, and Symbol(0) then looks up index -1 and gives an empty
    // text, so Sample needs no range check of its own.
    return fCells.value(cell);
}

QString TMathCatalogue::Sample(bool symbols, int sample) const
{
    return symbols ? Symbol(CellSymbol(sample)) : Template(sample);
}

QString TMathCatalogue::SampleNameKey(bool symbols, int sample) const
{
    return symbols ? SymbolKey(CellSymbol(sample)) : TemplateKey(sample);
}

QString TMathCatalogue::SymbolKey(int number)
{
    return QStringLiteral("tvam_math_%1").arg(number);
}

// Templates 0 to 149 have the keys 527 to 676, 150 and 151 have 767 and 768, and from 152 on the
// keys continue at 677, so 153 gives 678.
QString TMathCatalogue::TemplateKey(int number)
{
    if (number < 150) {
        return SymbolKey(527 + number);
    }
    if (number < 152) {
        return SymbolKey(767 + number - 150);
    }
    return SymbolKey(677 + number - 152);
}

// Id 0 is symbol 1, id 525 is symbol 526 and id 526 is template 0. The border is a constant, so
// the ids fit a catalogue of exactly 526 symbols.
QString TMathCatalogue::SearchSample(int id) const
{
    return id < FirstTemplateSearchId ? Symbol(id + 1) : Template(id - FirstTemplateSearchId);
}

QString TMathCatalogue::SearchNameKey(int id) const
{
    return id < FirstTemplateSearchId ? SymbolKey(id + 1) : TemplateKey(id - FirstTemplateSearchId);
}

namespace {

// Tried tells a catalogue that failed to load from one not asked for yet; Loaded() is false for
// both.
struct TSharedCatalogue
{
    TMathCatalogue Catalogue;
    bool Tried = false;
};

TSharedCatalogue &SharedCatalogue()
{
    static TSharedCatalogue shared;
    return shared;
}

} // namespace

const TMathCatalogue &TMathCatalogue::Shared()
{
    TSharedCatalogue &shared = SharedCatalogue();
    if (!shared.Tried) {
        // Set whatever the outcome, so a file that cannot be read is tried once and later calls
        // return the empty catalogue with its Error().
        shared.Tried = true;
        shared.Catalogue.Load(JoinPath(ProgramFolder(), QStringLiteral("MathCatalogue.xml")));
    }
    return shared.Catalogue;
}

// Reads into the same object, so a reference obtained from Shared() stays valid and shows the new
// content, or an empty catalogue after a failure. Setting Tried keeps Shared() from reading the
// program's own file over it.
bool TMathCatalogue::LoadShared(const QString &fileName)
{
    TSharedCatalogue &shared = SharedCatalogue();
    shared.Tried = true;
    return shared.Catalogue.Load(fileName);
}

// In \frac{*a}{b} the star at 6 is taken out and the word from there to the brace at 7 is
// selected: SelStart 6, SelLength 1. A star followed directly by a blank, command, script or brace
// gives a length of 0, a plain caret position.
TSampleInsertion SampleInsertion(const QString &sample)
{
    TSampleInsertion insertion;
    insertion.Text = sample;
    const int star = int(sample.indexOf(QLatin1Char('*')));
    if (star >= 0) {
        insertion.Text.remove(star, 1);
        insertion.SelStart = star;
        insertion.SelLength = WordEnd(insertion.Text, star) - star;
    }
    return insertion;
}

// In \color{%red}x the mark at 7 goes and "red", which ends at the brace, is replaced by what
// `colourWord` returns. That may change the length, so the star is looked up afterwards in the new
// text.
QString SampleLatex(const QString &sample, bool keepStar, const TColourWordFunction &colourWord)
{
    QString text = sample;
    // A backslash before "%" makes it the percent sign, not a mark.
    int percent = int(text.indexOf(QLatin1Char('%')));
    // Testing for more than 0 guards the look back at the character before, and also ends the loop
    // at -1 when no mark is left.
    while (percent > 0 && text.at(percent - 1) == QLatin1Char('\\')) {
        percent = int(text.indexOf(QLatin1Char('%'), percent + 1));
    }
    if (percent >= 0) {
        text.remove(percent, 1);
        if (colourWord) {
            const int end = WordEnd(text, percent);
            text.replace(percent, end - percent, colourWord(text.mid(percent, end - percent)));
        }
    }
    if (!keepStar) {
        const int star = int(text.indexOf(QLatin1Char('*')));
        if (star >= 0) {
            text.remove(star, 1);
        }
    }
    return text;
}
