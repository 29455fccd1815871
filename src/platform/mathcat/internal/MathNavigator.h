#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

// The walkers of the math reader over one canonical expression: Enhanced follows the
// semantic tree the speech engine gave, Simple the MathML elements, Character the leaves
// one by one. Holds the current node; moves answer false where they cannot go.
class TMathNavigator
{
public:
    enum TMode { nmEnhanced, nmSimple, nmCharacter };

    // `math` is the canonical <math> element (every element with an id); the semantic
    // parents and children (with the operators between them) are by id.
    TMathNavigator(const pugi::xml_node &math, QHash<QString, QString> semanticParent,
                   QHash<QString, QStringList> semanticChildren);

    TMode Mode() const { return fMode; }
    void SetMode(TMode mode);

    const QString &Current() const { return fCurrent; }
    // The character inside the current leaf in the Character walk, which stops at each
    // character of a leaf of several ("123"); 0 elsewhere.
    int Offset() const { return fOffset; }
    // `offset` is kept only for a leaf in the Character walk, within its text.
    bool SetCurrent(const QString &id, int offset = 0);
    // The number of characters of a node's text (for leaves), at least 1.
    int LeafLength(const QString &id) const;
    pugi::xml_node Node(const QString &id) const { return fNodes.value(id); }

    bool Next();
    bool Previous();
    bool ZoomIn();
    bool ZoomOut();
    bool Start();
    bool End();

    // The word that says where the current node sits in its parent ("Numerator",
    // "Radicand"...), empty at the top or in a plain row.
    QString PositionWord() const;

private:
    QStringList Children(const QString &id) const;
    QString Parent(const QString &id) const;
    QStringList Siblings(const QString &id) const;
    QString TopNode() const;
    void Collect(const pugi::xml_node &node);
    bool Move(int step);

    pugi::xml_node fMath;
    QHash<QString, pugi::xml_node> fNodes;
    QHash<QString, int> fOrder; // document order of the nodes
    QHash<QString, QString> fSemanticParent;
    QHash<QString, QStringList> fSemanticChildren;
    QStringList fLeaves;
    TMode fMode = nmEnhanced;
    QString fCurrent;
    int fOffset = 0;
};
