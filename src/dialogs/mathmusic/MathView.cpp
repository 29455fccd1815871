/*
 * Feeds an equation to the math reader and moves through it by key, keeping the reader's own
 * MathML in xmlDoc so that the part reached can be found by id and coloured. Both loads read
 * through fEquation first and then, when a reader is set, end in AfterLoad, which replaces xmlDoc
 * and clears selID. A key release sends the key to the reader, moves the colour from the element
 * selID names to the new one and redraws from xmlDoc. The reader has to be set before the load, or
 * xmlDoc holds nothing of that equation.
 */
#include "dialogs/mathmusic/MathView.h"

#include "platform/mathcat/MathReader.h"
#include "translation/MathCat.h"

#include <QKeyEvent>
#include <cstring>
#include <sstream>

namespace {

pugi::xml_node FindBelow(const pugi::xml_node &node, const char *id)
{
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (std::strcmp(child.attribute("id").value(), id) == 0) {
            return child;
        }
        if (const pugi::xml_node found = FindBelow(child, id)) {
            return found;
        }
    }
    return pugi::xml_node();
}

bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
           || key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

} // namespace

TMathView::TMathView(QWidget *parent)
    : TMathControl(parent)
{}

QString TMathView::ColorName(const QColor &color)
{
    if (color == QColor(Qt::red)) {
        return QStringLiteral("Red");
    }
    if (color == QColor(Qt::blue)) {
        return QStringLiteral("Blue");
    }
    return color.name();
}

pugi::xml_node TMathView::FindNodeById(const QString &id) const
{
    const pugi::xml_node root = xmlDoc.document_element();
    // An absent attribute reads as an empty string in pugixml, so without this test an empty id
    // would match the first element that has no id.
    if (!root || id.isEmpty()) {
        return pugi::xml_node();
    }
    return FindBelow(root, id.toUtf8().constData());
}

QString TMathView::HighlightedMathML() const
{
    std::ostringstream out;
    xmlDoc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return QString::fromStdString(out.str());
}

bool TMathView::LoadFromLatex(const QString &text, int &index, QString &error, int &position)
{
    if (text == fLoadedLatex) {
        return true;
    }
    fLoadedLatex = text;
    const bool read = fEquation.FromLatex(text, index, error, position);
    if (read) {
        ShowLatex(text);
    }
    if (fMathCatEngine) {
        AfterLoad(fEquation.AsMathML());
    }
    return read;
}

bool TMathView::LoadFromMathML(const QString &mathML, QString &error)
{
    const bool read = fEquation.FromMathML(mathML);
    error = read ? QString() : fEquation.Error();
    if (read) {
        // Forgets the earlier LaTeX, so that LoadFromLatex does not take the same text for already
        // loaded after this equation has replaced it.
        fLoadedLatex.clear();
        ShowMathML(mathML);
    }
    if (fMathCatEngine) {
        AfterLoad(mathML);
    }
    return read;
}

void TMathView::AfterLoad(const QString &mathML)
{
    fMathCatEngine->SetMathMLText(mathML);
    if (!fMathCatEngine->Error().isEmpty()) {
        return;
    }
    // The reader's text is kept rather than the input, because keyReleaseEvent looks up the ids
    // that the reader reports.
    const QByteArray canonical = fMathCatEngine->MathMLText().toUtf8();
    if (!xmlDoc.load_buffer(canonical.constData(), size_t(canonical.size()))) {
        xmlDoc.reset();
    }
    selID.clear();
    const QString spoken = fMathCatEngine->NavigateCommand(QStringLiteral("ReadCurrent"));
    const QString braille = fMathCatEngine->BrailleTextNode();
    if (fOnGetItem) {
        fOnGetItem(this, spoken, braille);
    }
}

void TMathView::keyReleaseEvent(QKeyEvent *event)
{
    TMathControl::keyReleaseEvent(event);
    // Letting go of Shift after Shift with an arrow is a release of its own; without this test it
    // would reach the reader as a further command.
    if (!fMathCatEngine || event->isAutoRepeat() || IsModifierKey(event->key())) {
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const QString spoken = fMathCatEngine->NavigateKeypress(
        quint16(WindowsKeyCode(event->key())), modifiers.testFlag(Qt::ShiftModifier),
        modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::AltModifier), false);
    // The old colour goes before selID is overwritten below, as nothing else remembers which
    // element had it.
    if (!selID.isEmpty()) {
        if (pugi::xml_node old = FindNodeById(selID)) {
            old.remove_attribute("mathcolor");
        }
    }
    const QString id = fMathCatEngine->CurrentMathLocation().ID;
    if (pugi::xml_node node = FindNodeById(id)) {
        pugi::xml_attribute color = node.attribute("mathcolor");
        if (!color) {
            color = node.append_attribute("mathcolor");
        }
        color.set_value(ColorName(fHighLightColor).toUtf8().constData());
    }
    const QString braille = fMathCatEngine->BrailleTextNode();
    selID = id;
    const QString mathML = HighlightedMathML();
    if (fEquation.FromMathML(mathML)) {
        ShowMathML(mathML);
    }
    SetDisplay(true);
    if (fOnGetItem) {
        fOnGetItem(this, spoken, braille);
    }
}
