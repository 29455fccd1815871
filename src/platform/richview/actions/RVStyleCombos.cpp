/*
 * Keeps three tool bar boxes in step with the editor that the control panel currently targets. A
 * TRVEditorBinding inside each box watches that editor and emits Changed; the box answers by
 * reading the style, font name or size again and by enabling or disabling itself. In the other
 * direction a user's choice goes through an Apply method, which edits the selection and then
 * refreshes the box, so that it ends up showing what the editor really holds. A flag set during a
 * refresh keeps the box's own updates from being taken for a choice.
 */
#include "platform/richview/actions/RVStyleCombos.h"

#include "platform/richview/actions/RVActionTexts.h"
#include "platform/richview/actions/RVControlPanel.h"
#include "platform/richview/actions/RVFormatActions.h"
#include "platform/richview/actions/internal/ActionEdit.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/internal/Formats.h"

#include <QDoubleValidator>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextEdit>

namespace {

// Five significant digits are enough for the largest half size below the limit, 1637.5, and the g
// format drops trailing zeros: 12 gives "12" and 10.5 gives "10.5". The decimal sign is a dot in
// every locale, which matches the C locale of the size box's validator and parser.
QString SizeText(double size)
{
    return QString::number(size, 'g', 5);
}

} // namespace

// ----- TRVEditorBinding

TRVEditorBinding::TRVEditorBinding(QWidget *box, TRVAControlPanel *panel)
    : QObject(box)
    , fControlPanel(panel ? panel : TRVAControlPanel::MainControlPanel())
{
    // When there is not even a main panel, the binding stays without an editor and its box stays
    // disabled.
    if (fControlPanel) {
        connect(fControlPanel, &TRVAControlPanel::TargetChanged, this,
                [this](QTextEdit *editor) { Bind(editor); });
        // TargetChanged reports later changes, so the editor that is the target already is bound
        // by hand. The Changed signal of this first call reaches no box yet, because the boxes
        // connect after constructing the binding; that is why their constructors refresh once
        // themselves.
        Bind(fControlPanel->TargetEditor());
    }
}

QTextEdit *TRVEditorBinding::Editor() const
{
    return fEditor;
}

void TRVEditorBinding::Bind(QTextEdit *editor)
{
    // The old connections go first, or the previous editor would still cause refreshes and its
    // destruction would unbind the new one.
    for (const QMetaObject::Connection &connection : fConnections) {
        disconnect(connection);
    }
    fConnections.clear();
    fEditor = editor;
    if (editor) {
        auto changed = [this] { emit Changed(); };
        // The caret can move without a change of format, and the format can change with the caret
        // in place, so both signals are needed. One user step may therefore cause two refreshes.
        fConnections << connect(editor, &QTextEdit::cursorPositionChanged, this, changed)
                     << connect(editor, &QTextEdit::currentCharFormatChanged, this, changed)
                     << connect(editor, &QObject::destroyed, this, [this] { Bind(nullptr); });
        // An editor without a TRVDocument is followed too, just without style changes.
        if (TRVDocument *document = TrvAction::DocumentOf(editor)) {
            fConnections << connect(document, &TRVDocument::StylesChanged, this, changed);
        }
    }
    // Emitted for a null editor as well, which is how the boxes learn that they have to disable
    // themselves.
    emit Changed();
}

// ----- TRVStyleTemplateComboBox

TRVStyleTemplateComboBox::TRVStyleTemplateComboBox(QWidget *parent, TRVAControlPanel *panel)
    : QComboBox(parent)
    , fBinding(new TRVEditorBinding(this, panel))
{
    setObjectName(QStringLiteral("cboStyles"));
    connect(fBinding, &TRVEditorBinding::Changed, this, &TRVStyleTemplateComboBox::Refill);
    // activated comes from a choice by the user, not from setCurrentIndex. The template id is read
    // from the item data, because with the quick-access filter a row number says nothing about the
    // place in the collection.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!fFilling && index >= 0) {
            ApplyTemplate(itemData(index).toInt());
        }
    });
    Localize();
    Refill();
}

void TRVStyleTemplateComboBox::SetShowAllStyles(bool all)
{
    fShowAllStyles = all;
    Refill();
}

void TRVStyleTemplateComboBox::Localize()
{
    const QString name
        = StripMenuCaption(RVActionText(QStringLiteral("rvam_st_Title"), QStringLiteral("Styles")));
    setAccessibleName(name);
    setToolTip(name);
    if (lineEdit()) {
        lineEdit()->setAccessibleName(name); // the editable box is read on its own
    }
}

// Rebuilds the list from the document's templates and selects the one in effect at the caret. A
// full rebuild on each Changed signal also picks up templates that were added, renamed or removed.
// Without a document the box ends up empty and disabled.
void TRVStyleTemplateComboBox::Refill()
{
    QTextEdit *editor = fBinding->Editor();
    TRVDocument *document = TrvAction::DocumentOf(editor);
    fFilling = true;
    clear();
    if (document) {
        const TRVStyleTemplateCollection &templates = document->Style().StyleTemplates;
        const TParaInfo para = CurrentParaInfo(editor);
        const TFontInfo font = CurrentFontInfo(editor);
        int current = -1;
        for (const TRVStyleTemplate &templ : templates.Items()) {
            if (!fShowAllStyles && !templ.QuickAccess) {
                continue;
            }
            addItem(templ.DisplayName(), templ.Id);
            // When a text template and a paragraph template both match, the later row wins: with
            // paragraph template 1 in row 0 and text template 5 in row 1, both in effect, row 1 is
            // shown.
            const int shown = templ.Kind == rvstkText ? font.StyleTemplateId : para.StyleTemplateId;
            if (shown == templ.Id) {
                current = count() - 1;
            }
        }
        // Still -1, which shows no choice, when the template at the caret was filtered out or is
        // not in the collection.
        setCurrentIndex(current);
    }
    setEnabled(editor && !editor->isReadOnly() && count() > 0);
    fFilling = false;
}

void TRVStyleTemplateComboBox::ApplyTemplate(int templateId)
{
    QTextEdit *editor = fBinding->Editor();
    TRVDocument *document = TrvAction::DocumentOf(editor);
    // The order relies on there being no document without an editor, since the editor is
    // dereferenced next.
    if (!document || editor->isReadOnly()) {
        return;
    }
    const TRVStyleTemplate *templ = document->Style().StyleTemplates.FindById(templateId);
    if (!templ) {
        return;
    }
    if (templ->Kind == rvstkText) {
        // The id is stored along with the look of the template, because Refill finds the current
        // row by that id.
        ConvertTextStyles(editor, [&](TFontInfo &font, QTextCharFormat &) {
            document->Style().StyleTemplates.ApplyTextTemplate(templateId, font);
            font.StyleTemplateId = templateId;
        });
    } else {
        // The group lasts to the end of this branch, so it is closed before Refill reads the
        // result.
        TRVUndoGroup group(*document, PartOfEditor(editor), editor->textCursor().position());
        for (const QTextBlock &block : SelectedBlocks(editor)) {
            // A block that maps to no item of the document is passed over.
            const TRVLocation location = LocateInEditor(editor, block.position());
            if (location.Data.IsValid() && location.Pos.ItemNo >= 0) {
                document->ApplyStyleTemplate(location.Data, location.Pos.ItemNo, templateId);
            }
        }
    }
    Refill();
}

// ----- font name and size

void RVApplyFontThroughAction(TrvActionFontEx *action, QTextEdit *editor, const QString &fontName,
                              double size)
{
    if (!editor || editor->isReadOnly()) {
        return;
    }
    // An empty name or a size of 0 means that this property is not to be touched: the name box
    // passes size 0, the size box an empty name.
    TRVFontProperties properties;
    if (!fontName.isEmpty()) {
        properties.Font.FontName = fontName;
        properties.Set(rvfiFontName);
    }
    if (size > 0) {
        properties.Font.Size = size;
        properties.Set(rvfiSize);
    }
    if (!action) {
        RVApplyFontProperties(editor, properties);
        return;
    }
    // The action can have settings of its own for its other uses, so its dialog flag and
    // properties are copied, replaced for this one call and put back. Without that, its next use
    // would start from the box's values and skip the dialog.
    const bool userInterface = action->UserInterface();
    const TRVFontProperties saved = action->Properties();
    action->SetUserInterface(false);
    action->Properties() = properties;
    action->ExecuteTarget(editor);
    action->Properties() = saved;
    action->SetUserInterface(userInterface);
}

TRVFontNameComboBox::TRVFontNameComboBox(QWidget *parent, TRVAControlPanel *panel)
    : QFontComboBox(parent)
    , fBinding(new TRVEditorBinding(this, panel))
{
    setObjectName(QStringLiteral("cboFont"));
    connect(fBinding, &TRVEditorBinding::Changed, this, &TRVFontNameComboBox::ShowCurrent);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!fShowing && index >= 0) {
            ApplyFontName(itemText(index));
        }
    });
    // Pressing Enter applies a typed name even when it matches no row of the list.
    if (lineEdit()) {
        connect(lineEdit(), &QLineEdit::returnPressed, this,
                [this] { ApplyFontName(currentText().trimmed()); });
    }
    Localize();
    ShowCurrent();
}

void TRVFontNameComboBox::ApplyFontName(const QString &name)
{
    if (name.isEmpty()) {
        return;
    }
    // fActionFont turns null by itself when the action is deleted; the name is then applied
    // directly.
    RVApplyFontThroughAction(fActionFont, fBinding->Editor(), name, 0);
    ShowCurrent();
}

void TRVFontNameComboBox::Localize()
{
    const QString name = StripMenuCaption(
        RVActionText(QStringLiteral("rvam_font_FontName"), QStringLiteral("Font name")));
    setAccessibleName(name);
    setToolTip(name);
    if (lineEdit()) {
        lineEdit()->setAccessibleName(name); // the editable box is read on its own
    }
}

// Shows the font name that the selection's properties report, or an empty text when they report
// none. Without an editor the last name stays visible in the disabled box.
void TRVFontNameComboBox::ShowCurrent()
{
    QTextEdit *editor = fBinding->Editor();
    fShowing = true;
    if (editor) {
        const TRVFontProperties properties = RVFontPropertiesOfSelection(editor);
        setEditText(properties.Has(rvfiFontName) ? properties.Font.FontName : QString());
    }
    setEnabled(editor && !editor->isReadOnly());
    fShowing = false;
}

TRVFontSizeComboBox::TRVFontSizeComboBox(QWidget *parent, TRVAControlPanel *panel)
    : QComboBox(parent)
    , fBinding(new TRVEditorBinding(this, panel))
{
    setObjectName(QStringLiteral("cboFontSize"));
    // Comes first because it creates the line edit that the validator and the Enter connection
    // below need.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) {
        addItem(QString::number(size));
    }
    // The line edit emits no returnPressed while the validator finds the text unacceptable, so
    // Enter does nothing then.
    auto *validator = new QDoubleValidator(1, 1638, 1, this);
    validator->setLocale(QLocale::c());
    validator->setNotation(QDoubleValidator::StandardNotation);
    setValidator(validator);
    connect(fBinding, &TRVEditorBinding::Changed, this, &TRVFontSizeComboBox::ShowCurrent);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!fShowing && index >= 0) {
            ApplyFontSize(itemText(index));
        }
    });
    connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { ApplyFontSize(currentText()); });
    Localize();
    ShowCurrent();
}

// Takes a comma or a dot as the decimal sign and rounds to half points: "10,3" is read as 10.3,
// doubled to 20.6, rounded to 21 and halved to 10.5. True means that the text was a valid size;
// without an editable editor nothing is applied even so.
bool TRVFontSizeComboBox::ApplyFontSize(const QString &text)
{
    QString clean = text.trimmed();
    clean.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double size = QLocale::c().toDouble(clean, &ok);
    // The range is tested here too, because a caller of this public method can pass text that the
    // validator has not seen.
    if (!ok || size < 1 || size > 1638) {
        ShowCurrent();
        return false;
    }
    // Sizes are kept in half points.
    RVApplyFontThroughAction(fActionFont, fBinding->Editor(), QString(), qRound(size * 2) / 2.0);
    ShowCurrent();
    return true;
}

void TRVFontSizeComboBox::Localize()
{
    const QString name = StripMenuCaption(
        RVActionText(QStringLiteral("rvam_font_FontSize"), QStringLiteral("Size")));
    setAccessibleName(name);
    setToolTip(name);
    if (lineEdit()) {
        lineEdit()->setAccessibleName(name); // the editable box is read on its own
    }
}

// Sets just the edit text and not the current row, so a size without a row, such as 10.5, is shown
// as well.
void TRVFontSizeComboBox::ShowCurrent()
{
    QTextEdit *editor = fBinding->Editor();
    fShowing = true;
    if (editor) {
        const TRVFontProperties properties = RVFontPropertiesOfSelection(editor);
        setEditText(properties.Has(rvfiSize) ? SizeText(properties.Font.Size) : QString());
    }
    setEnabled(editor && !editor->isReadOnly());
    fShowing = false;
}

// Compiled with this file, so build trees configured before the file existed link it.
#include "moc_RVStyleCombos.cpp"
