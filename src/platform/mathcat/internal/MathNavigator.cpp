#include "platform/mathcat/internal/MathNavigator.h"

#include <algorithm>

namespace {

QString IdOf(const pugi::xml_node &node)
{
    return QString::fromUtf8(node.attribute("id").value());
}

QString NameOf(const pugi::xml_node &node)
{
    return QString::fromUtf8(node.name());
}

bool IsInvisible(const pugi::xml_node &node)
{
    const QString text = QString::fromUtf8(node.child_value()).trimmed();
    return text.isEmpty()
           || (text.size() == 1 && text.at(0).unicode() >= 0x2061
               && text.at(0).unicode() <= 0x2063);
}

QList<pugi::xml_node> ElementChildren(const pugi::xml_node &node)
{
    QList<pugi::xml_node> list;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) {
            list.append(child);
        }
    }
    return list;
}

} // namespace

TMathNavigator::TMathNavigator(const pugi::xml_node &math, QHash<QString, QString> semanticParent,
                               QHash<QString, QStringList> semanticChildren)
    : fMath(math)
    , fSemanticParent(std::move(semanticParent))
    , fSemanticChildren(std::move(semanticChildren))
{
    Collect(math);
    fCurrent = TopNode();
}

void TMathNavigator::Collect(const pugi::xml_node &node)
{
    const QString id = IdOf(node);
    if (!id.isEmpty()) {
        fNodes.insert(id, node);
        fOrder.insert(id, int(fOrder.size()));
    }
    const QList<pugi::xml_node> children = ElementChildren(node);
    if (children.isEmpty() && !id.isEmpty() && !IsInvisible(node) && node != fMath) {
        fLeaves.append(id);
    }
    for (const pugi::xml_node &child : children) {
        Collect(child);
    }
}

QString TMathNavigator::TopNode() const
{
    // Every walk but the character one starts at the whole expression.
    return fMode == nmCharacter ? fLeaves.value(0) : IdOf(fMath);
}

void TMathNavigator::SetMode(TMode mode)
{
    if (mode == fMode) {
        return;
    }
    fMode = mode;
    if (fMode == nmCharacter && !fLeaves.contains(fCurrent)) {
        // The first leaf inside the node, or the first of all.
        const pugi::xml_node node = fNodes.value(fCurrent);
        QString first;
        for (const QString &leaf : fLeaves) {
            for (pugi::xml_node up = fNodes.value(leaf); up; up = up.parent()) {
                if (up == node) {
                    first = leaf;
                    break;
                }
            }
            if (!first.isEmpty()) {
                break;
            }
        }
        fCurrent = first.isEmpty() ? fLeaves.value(0) : first;
    }
    fOffset = 0;
    if (fCurrent.isEmpty()) {
        fCurrent = TopNode();
    }
}

bool TMathNavigator::SetCurrent(const QString &id, int offset)
{
    if (!fNodes.contains(id)) {
        return false;
    }
    fCurrent = id;
    fOffset = fMode == nmCharacter && fLeaves.contains(id)
                  ? std::clamp(offset, 0, LeafLength(id) - 1)
                  : 0;
    return true;
}

int TMathNavigator::LeafLength(const QString &id) const
{
    const QString text = QString::fromUtf8(fNodes.value(id).child_value()).trimmed();
    return std::max<int>(1, int(text.toUcs4().size()));
}

QString TMathNavigator::Parent(const QString &id) const
{
    if (fMode == nmEnhanced) {
        const QString parent = fSemanticParent.value(id);
        if (fNodes.contains(parent)) {
            return parent;
        }
    }
    const pugi::xml_node parent = fNodes.value(id).parent();
    return parent.type() == pugi::node_element ? IdOf(parent) : QString();
}

QStringList TMathNavigator::Children(const QString &id) const
{
    if (fMode == nmEnhanced) {
        // The semantic children and the operators between them, in reading order.
        QStringList children;
        for (const QString &child : fSemanticChildren.value(id)) {
            if (fNodes.contains(child) && !children.contains(child)) {
                children.append(child);
            }
        }
        if (!children.isEmpty()) {
            std::sort(children.begin(), children.end(), [this](const QString &a, const QString &b) {
                return fOrder.value(a) < fOrder.value(b);
            });
            return children;
        }
    }
    QStringList children;
    for (const pugi::xml_node &child : ElementChildren(fNodes.value(id))) {
        if (!IsInvisible(child) || !ElementChildren(child).isEmpty()) {
            children.append(IdOf(child));
        }
    }
    return children;
}

QStringList TMathNavigator::Siblings(const QString &id) const
{
    const QString parent = Parent(id);
    return parent.isEmpty() ? QStringList{id} : Children(parent);
}

bool TMathNavigator::Move(int step)
{
    if (fMode == nmCharacter && fLeaves.contains(fCurrent)) {
        const int offset = fOffset + step;
        if (offset >= 0 && offset < LeafLength(fCurrent)) {
            fOffset = offset;
            return true;
        }
    }
    const QStringList list = fMode == nmCharacter ? fLeaves : Siblings(fCurrent);
    const qsizetype index = list.indexOf(fCurrent);
    if (index < 0 || index + step < 0 || index + step >= list.size()) {
        return false;
    }
    fCurrent = list.at(index + step);
    fOffset = fMode == nmCharacter && step < 0 ? LeafLength(fCurrent) - 1 : 0;
    return true;
}

bool TMathNavigator::Next()
{
    return Move(1);
}

bool TMathNavigator::Previous()
{
    return Move(-1);
}

bool TMathNavigator::ZoomIn()
{
    if (fMode == nmCharacter) {
        return false;
    }
    const QStringList children = Children(fCurrent);
    if (children.isEmpty()) {
        return false;
    }
    fCurrent = children.first();
    fOffset = 0;
    return true;
}

bool TMathNavigator::ZoomOut()
{
    if (fMode == nmCharacter) {
        return false;
    }
    const QString parent = Parent(fCurrent);
    if (parent.isEmpty()) {
        return false;
    }
    fCurrent = parent;
    fOffset = 0;
    return true;
}

bool TMathNavigator::Start()
{
    const QStringList list = fMode == nmCharacter ? fLeaves : Siblings(fCurrent);
    if (list.isEmpty()) {
        return false;
    }
    fCurrent = list.first();
    fOffset = 0;
    return true;
}

bool TMathNavigator::End()
{
    const QStringList list = fMode == nmCharacter ? fLeaves : Siblings(fCurrent);
    if (list.isEmpty()) {
        return false;
    }
    fCurrent = list.last();
    fOffset = fMode == nmCharacter ? LeafLength(fCurrent) - 1 : 0;
    return true;
}

QString TMathNavigator::PositionWord() const
{
    const pugi::xml_node node = fNodes.value(fCurrent);
    const pugi::xml_node parent = node.parent();
    if (!parent || parent == fMath) {
        return QString();
    }
    const QList<pugi::xml_node> siblings = ElementChildren(parent);
    const qsizetype index = siblings.indexOf(node);
    const QString name = NameOf(parent);
    if (name == QLatin1String("mfrac")) {
        return index == 0 ? QStringLiteral("Numerator") : QStringLiteral("Denominator");
    }
    if (name == QLatin1String("msqrt")) {
        return QStringLiteral("Radicand");
    }
    if (name == QLatin1String("mroot")) {
        return index == 0 ? QStringLiteral("Radicand") : QStringLiteral("Index");
    }
    if (index == 0
        && (name == QLatin1String("msup") || name == QLatin1String("msub")
            || name == QLatin1String("msubsup") || name == QLatin1String("munder")
            || name == QLatin1String("mover") || name == QLatin1String("munderover"))) {
        return QStringLiteral("Base");
    }
    if (name == QLatin1String("msup") || (name == QLatin1String("msubsup") && index == 2)) {
        return QStringLiteral("Superscript");
    }
    if (name == QLatin1String("msub") || name == QLatin1String("msubsup")) {
        return QStringLiteral("Subscript");
    }
    if (name == QLatin1String("munder") || (name == QLatin1String("munderover") && index == 1)) {
        return QStringLiteral("Lower limit");
    }
    if (name == QLatin1String("mover") || name == QLatin1String("munderover")) {
        return QStringLiteral("Upper limit");
    }
    return QString();
}
