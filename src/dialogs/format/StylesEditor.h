#pragma once

#include "dialogs/format/StyleFuncs.h"
#include "platform/richview/model/RVStyle.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the styles dialog does to its working copy of a document's style templates, as plain
// logic: the tree, the fields of the current template and every change the dialog offers.
// TfrmStyles shows it; nothing here touches a widget, a file or the document, which gets the
// copy only when the dialog's caller applies it.

// One node of the styles tree. Id is the template's, -1 for the root and for the node that
// gathers the text-only templates without a base.
struct TStyleTreeNode
{
    QString Text;
    int Id = -1;
    int Picture = 0; // 0 root, 1 paragraph and text, 2 text, 3 paragraph
    QList<TStyleTreeNode> Children;
};

// A standard style the user can add.
struct TStandardStyleChoice
{
    QString Text;
    TRVStandardStyle Kind;
    int Level;
};

class TStyleTemplatesEditor
{
public:
    // Takes a copy of the templates (ids kept) and the unit of their lengths. The current
    // template is the one of the text at the caret, else the one of its paragraph.
    void Init(const TRVStyleTemplateCollection &templates, TRVStyleUnits units,
              int textTemplateId = -1, int paraTemplateId = -1);

    const TRVStyleTemplateCollection &Templates() const { return fTemplates; }
    TRVStyleTemplateCollection &Templates() { return fTemplates; }
    TRVStyleUnits Units() const { return fUnits; }

    // The tree: the root, its children sorted by name, deeper levels in collection order.
    TStyleTreeNode Tree() const;
    // The template shown when the tree is (re)built: the current one, else the first node
    // under the root.
    int InitialSelection() const;

    // The template shown in the fields (-1 for none: the root or the text-styles node).
    int CurrentId() const { return fCurrentId; }
    const TRVStyleTemplate *Current() const { return fTemplates.FindById(fCurrentId); }
    void Select(int id);

    // Enabled states of the fields.
    bool NameEditable() const;
    bool KindEditable() const;
    bool BaseEditable() const; // also Delete
    bool FollowingEditable() const;
    bool QuickAccessEditable() const { return Current() != nullptr; }
    // The name as the field shows it.
    QString ShownName() const;

    // Gives the current template the typed name, cleaned and made distinct: "\" becomes "/",
    // braces become parentheses, an empty name a generated one, and a name that is taken, a
    // standard name or "Default Paragraph Font" gets "_" appended until it is free.
    void SetName(const QString &typed);
    // Changes the kind; a base of a kind that no longer fits is replaced.
    void SetKind(TRVStyleTemplateKind kind);
    // The possible bases: entry 0 "none", then the templates of the same family that are not
    // the current one or based on it, sorted; and the entry of the current base.
    QList<TStyleTemplateEntry> BasedOnList() const;
    int BasedOnIndex() const;
    void SetBasedOn(int id); // -1: none
    // The possible following styles (empty for a text-only template), sorted, and the entry
    // of the current one (its own entry when it names none).
    QList<TStyleTemplateEntry> FollowingList() const;
    int FollowingIndex() const;
    void SetFollowing(int id);
    void SetQuickAccess(bool on);

    // Adds a template based on the current one (on Normal when none is current) and makes it
    // current. Returns its id.
    int AddCustom();
    // The standard styles not in the copy yet, sorted; empty when all are there.
    QList<TStandardStyleChoice> StandardChoices() const;
    // Adds the standard style (and Normal before it when the copy has none and the style
    // needs a base), taken from `source` when it holds one, and makes it current.
    void AddStandard(const TStandardStyleChoice &choice, const TRVStyleTemplateCollection *source,
                     TRVStyleUnits sourceUnits);
    // Deletes the current template: its children are based on its parent, its id is never
    // given again, and its parent becomes current.
    void Delete();
    // Follows a link of the description (its tag); false for a tag that is no reset.
    bool Reset(int tag);

    // Merges imported templates (in the copy's unit). Override replaces the templates of the
    // same name; AsNew adds every one under a unique name. Links are carried over by name.
    void ImportOverride(const TRVStyleTemplateCollection &imported, const QStringList &names);
    void ImportAsNew(const TRVStyleTemplateCollection &imported, const QStringList &names);

private:
    TStyleTreeNode NodeOf(const TRVStyleTemplate &templ) const;
    void LinkImported(const TRVStyleTemplate &source, const TRVStyleTemplateCollection &imported,
                      TRVStyleTemplate &target);

    TRVStyleTemplateCollection fTemplates;
    TRVStyleUnits fUnits = rvstuPixels;
    int fCurrentId = -1;
};
