#include "editor/tabs/BrailleSixKeys.h"

#include "translation/QtgGraphic.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

const char *const SixKeyFilterName = "tvbSixKeyFilter";

// The Qt key of one character of a key string; 0 for a character that names no key.
int KeyOfChar(QChar ch)
{
    if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) {
        return Qt::Key_A + (ch.unicode() - 'A');
    }
    if (ch == QLatin1Char(',')) {
        return Qt::Key_Comma;
    }
    if (ch == QLatin1Char('.')) {
        return Qt::Key_Period;
    }
    return 0;
}

// A key that types a character of its own when pressed without Ctrl and Alt.
bool IsCharacterKey(int key, const QString &text)
{
    if (key >= Qt::Key_Space && key <= Qt::Key_ydiaeresis) {
        return true;
    }
    return !text.isEmpty() && text.at(0).isPrint();
}

} // namespace

QString SixKeyString(int mode)
{
    switch (mode) {
    case 1:
        return QStringLiteral("FDSJKL");
    case 2:
        return QStringLiteral("VCXM,.");
    default:
        return QString();
    }
}

int SixKeyDots(const QList<int> &heldKeys, const QString &keys)
{
    int dots = 0;
    for (int k = 0; k < keys.size() && k < 6; ++k) {
        const int key = KeyOfChar(keys.at(k));
        if (key != 0 && heldKeys.contains(key)) {
            dots |= 1 << k;
        }
    }
    return dots;
}

QChar SixKeyCell(int dots, bool unicode)
{
    if (dots < 1 || dots > 63) {
        return QChar();
    }
    return unicode ? QChar(char16_t(0x2800 + dots)) : QChar(BrailleAsciiChars[dots]);
}

bool SixKeyPasses(int key, Qt::KeyboardModifiers modifiers, const QString &text,
                  TSixKeyTarget target)
{
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return true;
    default:
        break;
    }
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier) || modifiers.testFlag(Qt::MetaModifier);
    if (!IsCharacterKey(key, text)) {
        return true;
    }
    if (!ctrl && !alt) {
        return false;
    }
    if (target == sktDocument) {
        return true;
    }
    // Select all, copy, paste and cut of an edit box.
    return ctrl && !alt
           && (key == Qt::Key_A || key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_X);
}

TSixKeyFilter::TSixKeyFilter(TSixKeyTarget target, QObject *parent)
    : QObject(parent)
    , fTarget(target)
{}

void TSixKeyFilter::SetMode(int mode)
{
    fMode = mode;
    fKeys = SixKeyString(mode);
    if (fKeys.isEmpty()) {
        fHeld.clear();
        fPending = QChar();
    }
}

void TSixKeyFilter::Watch(QWidget *widget)
{
    if (!widget || IsWatching(widget)) {
        return;
    }
    fWatched.append(widget);
    widget->installEventFilter(this);
    connect(widget, &QObject::destroyed, this, &TSixKeyFilter::Forget);
}

void TSixKeyFilter::Unwatch(QWidget *widget)
{
    if (!widget || !IsWatching(widget)) {
        return;
    }
    widget->removeEventFilter(this);
    disconnect(widget, &QObject::destroyed, this, &TSixKeyFilter::Forget);
    Forget(widget);
}

bool TSixKeyFilter::IsWatching(const QWidget *widget) const
{
    for (const QPointer<QWidget> &w : fWatched) {
        if (w == widget) {
            return true;
        }
    }
    return false;
}

void TSixKeyFilter::Forget(QObject *widget)
{
    fWatched.removeIf([widget](const QPointer<QWidget> &w) { return w.isNull() || w == widget; });
}

bool TSixKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (fDelivering || !Active() || !watched->isWidgetType()) {
        return false;
    }
    auto *widget = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
        return KeyPress(widget, static_cast<QKeyEvent *>(event));
    case QEvent::KeyRelease:
        KeyRelease(widget, static_cast<QKeyEvent *>(event));
        return false;
    case QEvent::FocusOut:
        // Keys released in another window are never seen here: start the next chord afresh.
        fHeld.clear();
        fPending = QChar();
        return false;
    default:
        return false;
    }
}

bool TSixKeyFilter::KeyPress(QWidget *widget, QKeyEvent *event)
{
    Q_UNUSED(widget);
    if (!event->isAutoRepeat()) {
        const quint32 id
            = event->nativeScanCode() != 0 ? event->nativeScanCode() : quint32(event->key());
        fHeld.insert(id, event->key());
        const Qt::KeyboardModifiers chordBlockers
            = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        if (!(event->modifiers() & chordBlockers) && !event->text().isEmpty()) {
            const int dots = SixKeyDots(fHeld.values(), fKeys);
            if (dots != 0) {
                fPending = SixKeyCell(dots, fUnicode);
            }
        }
    }
    return !SixKeyPasses(event->key(), event->modifiers(), event->text(), fTarget);
}

void TSixKeyFilter::KeyRelease(QWidget *widget, QKeyEvent *event)
{
    if (event->isAutoRepeat()) {
        return;
    }
    const quint32 id
        = event->nativeScanCode() != 0 ? event->nativeScanCode() : quint32(event->key());
    fHeld.remove(id);
    if (fPending.isNull()) {
        return;
    }
    const QChar cell = fPending;
    fPending = QChar();
    // The cell arrives as a typed character with no key of its own, so the widget inserts
    // it the way it inserts any text, and this filter lets it by.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(cell));
    fDelivering = true;
    QPointer<TSixKeyFilter> self(this);
    QCoreApplication::sendEvent(widget, &typed);
    if (self) {
        fDelivering = false;
    }
}

void SetSixKeyInput(QWidget *control, int mode, bool unicode)
{
    if (!control) {
        return;
    }
    TSixKeyFilter *filter = SixKeyInputFilter(control);
    if (mode == 0) {
        delete filter;
        return;
    }
    if (!filter) {
        filter = new TSixKeyFilter(sktControl, control);
        filter->setObjectName(QLatin1String(SixKeyFilterName));
        filter->Watch(control);
    }
    filter->SetMode(mode == 1 ? 1 : 2);
    filter->SetUnicode(unicode);
}

TSixKeyFilter *SixKeyInputFilter(const QWidget *control)
{
    if (!control) {
        return nullptr;
    }
    return control->findChild<TSixKeyFilter *>(QLatin1String(SixKeyFilterName),
                                               Qt::FindDirectChildrenOnly);
}

// Compiled here so that builds made before this file had its Q_OBJECT class pick it up too.
#include "moc_BrailleSixKeys.cpp"
