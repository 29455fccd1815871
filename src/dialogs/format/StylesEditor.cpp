/*
 * Keeps a working copy of style templates and carries out edits on it, with at most one template
 * current. Init fills the copy and picks the current id; the setters, Reset and Delete look that
 * id up anew and do nothing when it names no template. Templates refer to each other by id, with
 * -1 for no link. The tree and the lists are built from the copy on request, so they go stale
 * after an edit and must be asked for again.
 */
#include "dialogs/format/StylesEditor.h"

#include "settings/RVALocalize.h"

#include <QSet>
#include <algorithm>

namespace {

enum : int {
    kMsgNoStyle = 1164,
    kMsgParaAndTextStyles = 1184,
    kMsgDefFont = 1185,
    kMsgDefStyleName = 1192,
};

// Pictures of the tree: 0 root, then one per kind.
int PictureOf(TRVStyleTemplateKind kind)
{
    switch (kind) {
    case rvstkParaText:
        return 1;
    case rvstkText:
        return 2;
    case rvstkPara:
        return 3;
    }
    return 1;
}

bool ByText(const TStyleTemplateEntry &a, const TStyleTemplateEntry &b)
{
    return QString::localeAwareCompare(a.Text, b.Text) < 0;
}

bool IsStandardNormal(const QString &name)
{
    TRVStandardStyle kind;
    int level;
    return ParseStandardStyleName(name, kind, level) && kind == rvssnNormal;
}

// True when the template's base chain comes back to it: such a template is shown at the top
// of the tree, or it would not be shown at all.
bool InLoop(const TRVStyleTemplateCollection &templates, const TRVStyleTemplate &templ)
{
    // Follows the bases upward and remembers the ids passed. This second stop is needed when the
    // chain runs into a circle that templ is not part of: with A based on B, B on C and C on B,
    // the walk for A goes B, C, then meets B again and ends with false, while B and C give true.
    QSet<int> seen;
    for (const TRVStyleTemplate *t = templates.Parent(templ); t && !seen.contains(t->Id);
         t = templates.Parent(*t)) {
        if (t->Id == templ.Id) {
            return true;
        }
        seen.insert(t->Id);
    }
    return false;
}

} // namespace

void TStyleTemplatesEditor::Init(const TRVStyleTemplateCollection &templates, TRVStyleUnits units,
                                 int textTemplateId, int paraTemplateId)
{
    fTemplates = templates;
    fTemplates.SetDefStyleName(GetLocalizedMessage(kMsgDefStyleName));
    fTemplates.ResetNameCounter();
    fUnits = units;
    fCurrentId = -1;
    if (fTemplates.FindById(textTemplateId)) {
        Select(textTemplateId);
    } else if (fTemplates.FindById(paraTemplateId)) {
        Select(paraTemplateId);
    }
}

// Builds the node and, by recursion, the subtree of templates based on it. Members of a circle are
// left out as children, which is what makes the recursion end; Tree puts them under the root
// instead.
TStyleTreeNode TStyleTemplatesEditor::NodeOf(const TRVStyleTemplate &templ) const
{
    TStyleTreeNode node{
        GetStyleTemplateDisplayName(templ.Name, true), templ.Id, PictureOf(templ.Kind), {}};
    for (int child : fTemplates.Children(templ.Id)) {
        const TRVStyleTemplate *t = fTemplates.FindById(child);
        if (t && !InLoop(fTemplates, *t)) {
            node.Children.append(NodeOf(*t));
        }
    }
    return node;
}

TStyleTreeNode TStyleTemplatesEditor::Tree() const
{
    TStyleTreeNode root{GetLocalizedMessage(kMsgParaAndTextStyles), -1, 0, {}};
    // An index, not a pointer, since appending to root.Children may move the nodes. It holds only
    // until the sort below, which reorders them.
    int textNode = -1;
    for (const TRVStyleTemplate &t : fTemplates.Items()) {
        if (fTemplates.Parent(t) && !InLoop(fTemplates, t)) {
            continue;
        }
        if (t.Kind == rvstkText && !fTemplates.Parent(t)) {
            if (textNode < 0) {
                textNode = int(root.Children.size());
                root.Children.append({GetLocalizedMessage(kMsgDefFont), -1, 2, {}});
            }
            root.Children[textNode].Children.append(NodeOf(t));
            continue;
        }
        root.Children.append(NodeOf(t));
    }
    std::stable_sort(root.Children.begin(), root.Children.end(),
                     [](const TStyleTreeNode &a, const TStyleTreeNode &b) {
                         return QString::localeAwareCompare(a.Text, b.Text) < 0;
                     });
    return root;
}

int TStyleTemplatesEditor::InitialSelection() const
{
    if (Current()) {
        return fCurrentId;
    }
    // The first node may be the group of text templates, whose id is -1, so -1 does not mean that
    // the tree is empty.
    const TStyleTreeNode root = Tree();
    return root.Children.isEmpty() ? -1 : root.Children.first().Id;
}

// Makes the template current, or none when the id is unknown. This also writes to the copy:
// choosing a standard heading overwrites its outline level and marks the property as set, so a
// mere selection can change a template.
void TStyleTemplatesEditor::Select(int id)
{
    TRVStyleTemplate *templ = fTemplates.FindById(id);
    fCurrentId = templ ? id : -1;
    if (!templ) {
        return;
    }
    // A standard heading always has its own outline level.
    TRVStandardStyle kind;
    int level;
    if (ParseStandardStyleName(templ->Name, kind, level) && kind == rvssnHeadingN) {
        templ->ParaStyle.OutlineLevel = level;
        templ->ValidParaProperties |= PropertyBit(rvpiOutlineLevel);
    }
}

bool TStyleTemplatesEditor::NameEditable() const
{
    TRVStandardStyle kind;
    int level;
    return Current() && !ParseStandardStyleName(Current()->Name, kind, level);
}

// The kind can change only while nothing is based on the template; its children would otherwise be
// left with a base of another family.
bool TStyleTemplatesEditor::KindEditable() const
{
    return Current() && fTemplates.Children(fCurrentId).isEmpty();
}

bool TStyleTemplatesEditor::BaseEditable() const
{
    return Current() && !IsStandardNormal(Current()->Name);
}

bool TStyleTemplatesEditor::FollowingEditable() const
{
    return Current() && Current()->Kind != rvstkText;
}

QString TStyleTemplatesEditor::ShownName() const
{
    return Current() ? GetStyleTemplateDisplayName(Current()->Name, false) : QString();
}

void TStyleTemplatesEditor::SetName(const QString &typed)
{
    TRVStyleTemplate *templ = fTemplates.FindById(fCurrentId);
    if (!templ) {
        return;
    }
    QString name = typed.trimmed();
    name.replace(u'\\', u'/');
    name.replace(u'{', u'(');
    name.replace(u'}', u')');
    if (name.isEmpty()) {
        name = fTemplates.GetUniqueName();
    }
    TRVStandardStyle kind;
    int level;
    // A reserved name is moved aside before the search for duplicates, as the longer name can be
    // taken as well. "Default Paragraph Font" becomes "Default Paragraph Font_" and, if another
    // template has that name, "Default Paragraph Font__".
    if (name == QLatin1String("Default Paragraph Font")
        || ParseStandardStyleName(name, kind, level)) {
        name += u'_';
    }
    for (const TRVStyleTemplate *other = fTemplates.FindByName(name); other && other != templ;
         other = fTemplates.FindByName(name)) {
        name += u'_';
    }
    templ->Name = name;
}

void TStyleTemplatesEditor::SetKind(TRVStyleTemplateKind kind)
{
    TRVStyleTemplate *templ = fTemplates.FindById(fCurrentId);
    if (!templ || templ->Kind == kind) {
        return;
    }
    templ->Kind = kind;
    const TRVStyleTemplate *parent = fTemplates.Parent(*templ);
    if (!parent) {
        return;
    }
    // Text templates and the two paragraph kinds form separate families for bases. Leaving the
    // text family moves the template onto Normal, or onto nothing when there is no Normal or it is
    // this one; entering it drops the base. Between the paragraph kinds the base is kept.
    if (kind != rvstkText && parent->Kind == rvstkText) {
        const TRVStyleTemplate *normal = fTemplates.NormalStyleTemplate();
        templ->ParentId = normal && normal->Id != templ->Id ? normal->Id : -1;
    } else if (kind == rvstkText && parent->Kind != rvstkText) {
        templ->ParentId = -1;
    }
}

QList<TStyleTemplateEntry> TStyleTemplatesEditor::BasedOnList() const
{
    const TRVStyleTemplate *templ = Current();
    if (!templ) {
        return {};
    }
    const int family = templ->Kind == rvstkText
                           ? StyleKindBit(rvstkText)
                           : StyleKindBit(rvstkParaText) | StyleKindBit(rvstkPara);
    QList<TStyleTemplateEntry> list = GetStyleTemplateNameList(fTemplates, family, templ->Id);
    std::sort(list.begin(), list.end(), ByText);
    // Added after sorting so that it stays at index 0, the entry BasedOnIndex returns for a
    // template without a base.
    list.prepend({GetLocalizedMessage(kMsgNoStyle), -1});
    return list;
}

int TStyleTemplatesEditor::BasedOnIndex() const
{
    const TRVStyleTemplate *templ = Current();
    if (!templ || !fTemplates.Parent(*templ)) {
        return 0;
    }
    return std::max(0, IndexOfStyleTemplate(BasedOnList(), templ->ParentId));
}

void TStyleTemplatesEditor::SetBasedOn(int id)
{
    TRVStyleTemplate *templ = fTemplates.FindById(fCurrentId);
    // Refuses the template itself and those based on it: if B is based on A, making B the base of
    // A would close a circle. The id -1 skips the ancestor test and clears the base, as does an id
    // that is not found.
    if (!templ || id == templ->Id || (id >= 0 && fTemplates.IsAncestorFor(templ->Id, id))) {
        return;
    }
    templ->ParentId = fTemplates.FindById(id) ? id : -1;
}

QList<TStyleTemplateEntry> TStyleTemplatesEditor::FollowingList() const
{
    const TRVStyleTemplate *templ = Current();
    if (!templ || templ->Kind == rvstkText) {
        return {};
    }
    QList<TStyleTemplateEntry> list = GetStyleTemplateNameList(
        fTemplates, StyleKindBit(rvstkParaText) | StyleKindBit(rvstkPara));
    std::sort(list.begin(), list.end(), ByText);
    return list;
}

int TStyleTemplatesEditor::FollowingIndex() const
{
    const TRVStyleTemplate *templ = Current();
    if (!templ) {
        return -1;
    }
    const QList<TStyleTemplateEntry> list = FollowingList();
    const int next = IndexOfStyleTemplate(list, templ->NextId);
    // No following style, or one that is not listed, shows as the template itself, which
    // SetFollowing mirrors by storing -1 for its own id. A text template has an empty list and
    // gets -1.
    return next >= 0 ? next : IndexOfStyleTemplate(list, templ->Id);
}

void TStyleTemplatesEditor::SetFollowing(int id)
{
    if (TRVStyleTemplate *templ = fTemplates.FindById(fCurrentId)) {
        templ->NextId = id == templ->Id || !fTemplates.FindById(id) ? -1 : id;
    }
}

void TStyleTemplatesEditor::SetQuickAccess(bool on)
{
    if (TRVStyleTemplate *templ = fTemplates.FindById(fCurrentId)) {
        templ->QuickAccess = on;
    }
}

int TStyleTemplatesEditor::AddCustom()
{
    TRVStyleTemplate added;
    if (const TRVStyleTemplate *current = Current()) {
        // A child must be of its base's family; under a base of kind rvstkPara it becomes
        // rvstkParaText, which belongs to the same family.
        added.Kind = current->Kind == rvstkText ? rvstkText : rvstkParaText;
        added.ParentId = current->Id;
    } else if (const TRVStyleTemplate *normal = fTemplates.NormalStyleTemplate()) {
        added.ParentId = normal->Id;
    }
    const int id = fTemplates.Add(added);
    Select(id);
    return id;
}

QList<TStandardStyleChoice> TStyleTemplatesEditor::StandardChoices() const
{
    QSet<TRVStandardStyle> kinds;
    QSet<int> levels;
    GetUsedStandardStyles(fTemplates, kinds, levels);
    QList<TStandardStyleChoice> choices;
    for (int k = 0; k < kStandardStyleCount; ++k) {
        const auto kind = TRVStandardStyle(k);
        if (kind == rvssnHeadingN) {
            for (int level = 1; level <= kMaxHeadingLevel; ++level) {
                if (!levels.contains(level)) {
                    choices.append({StandardStyleDisplayName(kind, level), kind, level});
                }
            }
        } else if (!kinds.contains(kind)) {
            choices.append({StandardStyleDisplayName(kind, 0), kind, -1});
        }
    }
    std::sort(choices.begin(), choices.end(),
              [](const TStandardStyleChoice &a, const TStandardStyleChoice &b) {
                  return QString::localeAwareCompare(a.Text, b.Text) < 0;
              });
    return choices;
}

void TStyleTemplatesEditor::AddStandard(const TStandardStyleChoice &choice,
                                        const TRVStyleTemplateCollection *source,
                                        TRVStyleUnits sourceUnits)
{
    // Normal goes in before the requested style is made, because MakeStandardStyleTemplate
    // receives fTemplates and can find a base there only if it is already present.
    if (choice.Kind != rvssnNormal && choice.Kind != rvssnNoSpacing
        && !fTemplates.NormalStyleTemplate()) {
        TRVStyleTemplate normal;
        MakeStandardStyleTemplate(rvssnNormal, -1, normal, fUnits, fTemplates, source, sourceUnits);
        fTemplates.Add(normal);
    }
    TRVStyleTemplate added;
    MakeStandardStyleTemplate(choice.Kind, choice.Level, added, fUnits, fTemplates, source,
                              sourceUnits);
    const int id = fTemplates.Add(added);
    fTemplates.ResetNameCounter();
    Select(id);
}

void TStyleTemplatesEditor::Delete()
{
    const TRVStyleTemplate *templ = Current();
    if (!templ || !BaseEditable()) {
        return;
    }
    const int id = templ->Id;
    const int parentId = fTemplates.Parent(*templ) ? templ->ParentId : -1;
    const QList<int> children = fTemplates.Children(id);
    // Children move up before the removal. Deleting 2 in the chain 1, 2, 3 bases 3 on 1 and makes
    // 1 current; deleting a template without a base leaves its children without one and nothing
    // current.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        fTemplates.FindById(*it)->ParentId = parentId;
    }
    fTemplates.Remove(id);
    Select(parentId);
}

bool TStyleTemplatesEditor::Reset(int tag)
{
    TRVStyleTemplate *templ = fTemplates.FindById(fCurrentId);
    if (!templ) {
        return false;
    }
    const bool hasParent = fTemplates.Parent(*templ) != nullptr;
    switch (tag) {
    case sdlResetFont:
        // With a base, clearing the bits is enough: the values are then inherited. Without one the
        // bits are set and default values written. A text template without a base is the
        // exception; it stops setting a font and leaves that to the text it is applied to.
        if (hasParent || templ->Kind == rvstkText) {
            templ->ValidTextProperties &= ~FontGroupProperties;
        } else {
            templ->ValidTextProperties |= FontGroupProperties;
            CopyTextProperties(templ->TextStyle, TFontInfo(), FontGroupProperties);
        }
        return true;
    case sdlResetParagraph:
        if (hasParent) {
            templ->ValidParaProperties &= ~ParaGroupProperties;
        } else {
            templ->ValidParaProperties |= ParaGroupProperties;
            CopyParaProperties(templ->ParaStyle, TParaInfo(), ParaGroupProperties);
        }
        return true;
    case sdlResetBorder:
        if (hasParent) {
            templ->ValidParaProperties &= ~BorderGroupProperties;
        } else {
            templ->ValidParaProperties |= BorderGroupProperties;
            CopyParaProperties(templ->ParaStyle, TParaInfo(), BorderGroupProperties);
        }
        return true;
    case sdlResetHyperlink:
        // After this reset no hover property is marked as set. A paragraph template without a base
        // also gets default values, so old ones do not linger behind the cleared bits.
        templ->ValidTextProperties &= ~HoverGroupProperties;
        if (!hasParent && templ->Kind != rvstkText) {
            CopyTextProperties(templ->TextStyle, TFontInfo(), HoverGroupProperties);
        }
        return true;
    default:
        return false;
    }
}

void TStyleTemplatesEditor::LinkImported(const TRVStyleTemplate &source,
                                         const TRVStyleTemplateCollection &imported,
                                         TRVStyleTemplate &target)
{
    // Ids of the two collections have nothing in common, so the link is found by name. A base is
    // taken only when it is another template and not based on target, which keeps circles out;
    // with no match the link stays as it was.
    if (const TRVStyleTemplate *parent = imported.Parent(source)) {
        const TRVStyleTemplate *here = fTemplates.FindByName(parent->Name);
        if (here && here->Id != target.Id && !fTemplates.IsAncestorFor(target.Id, here->Id)) {
            target.ParentId = here->Id;
        }
    }
    if (const TRVStyleTemplate *next = imported.Next(source)) {
        if (const TRVStyleTemplate *here = fTemplates.FindByName(next->Name)) {
            target.NextId = here->Id;
        }
    }
}

void TStyleTemplatesEditor::ImportOverride(const TRVStyleTemplateCollection &imported,
                                           const QStringList &names)
{
    for (const QString &name : names) {
        const TRVStyleTemplate *source = imported.FindByName(name);
        if (!source) {
            continue;
        }
        // A copy from another collection keeps the links it has here.
        TRVStyleTemplate copy = *source;
        if (TRVStyleTemplate *existing = fTemplates.FindByName(name)) {
            // Keeping the id preserves the links that other templates hold to this one; the
            // imported id would mean something else here.
            copy.Id = existing->Id;
            copy.ParentId = existing->ParentId;
            copy.NextId = existing->NextId;
            *existing = copy;
        } else {
            copy.Id = -1;
            copy.ParentId = -1;
            copy.NextId = -1;
            fTemplates.Add(copy);
        }
    }
    // Starts only when all the names are in, since a base may stand later in the list than the
    // style built on it and would not be found yet.
    for (const QString &name : names) {
        const TRVStyleTemplate *source = imported.FindByName(name);
        TRVStyleTemplate *target = fTemplates.FindByName(name);
        if (source && target) {
            LinkImported(*source, imported, *target);
        }
    }
}

void TStyleTemplatesEditor::ImportAsNew(const TRVStyleTemplateCollection &imported,
                                        const QStringList &names)
{
    QList<int> added;
    QList<const TRVStyleTemplate *> sources;
    for (const QString &name : names) {
        const TRVStyleTemplate *source = imported.FindByName(name);
        if (!source) {
            continue;
        }
        TRVStyleTemplate copy = *source;
        copy.Id = -1;
        copy.ParentId = -1;
        copy.NextId = -1;
        copy.Name = fTemplates.MakeNameUnique(name);
        added.append(fTemplates.Add(copy));
        sources.append(source);
    }
    // Names are looked up once everything is in, so links may reach templates that were
    // there before the import.
    for (int k = 0; k < added.size(); ++k) {
        // The lookup uses the original name of the base. If "Body" existed before and the imported
        // "Body" came in under another name, an imported style based on "Body" is linked to the
        // one that was there.
        LinkImported(*sources.at(k), imported, *fTemplates.FindById(added.at(k)));
    }
}
