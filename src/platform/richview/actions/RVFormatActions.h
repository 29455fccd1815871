#pragma once

#include "platform/richview/actions/RVActions.h"
#include "platform/richview/model/RVStyle.h"

#include <QColor>
#include <QMargins>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// The formatting actions: character and paragraph properties of the selection, sub- and
// superscript, font size steps, character case, indents, colours, and the bases of the
// font, paragraph, border, list, fill-colour and style dialogs' actions.
//
// The dialog actions run the program's dialogs through their dialog hooks (TrvDialogAction).

// Text properties to apply: only the properties in Valid (bits of TRVFontInfoProperty).
struct TRVFontProperties
{
    TFontInfo Font;
    std::uint64_t Valid = 0;

    bool Has(TRVFontInfoProperty p) const { return Valid & PropertyBit(p); }
    void Set(TRVFontInfoProperty p, bool valid = true)
    {
        Valid = valid ? Valid | PropertyBit(p) : Valid & ~PropertyBit(p);
    }
};

// The properties shared by every text run of the selection (of the typing format without
// a selection): a property that differs between runs is left invalid.
TRVFontProperties RVFontPropertiesOfSelection(QTextEdit *editor);
// Applies the valid properties to the selection's text runs (the typing format without a
// selection), as one undo step.
void RVApplyFontProperties(QTextEdit *editor, const TRVFontProperties &properties);

// Paragraph properties to apply: only those in Valid (bits of TRVParaInfoProperty).
struct TRVParaProperties
{
    TParaInfo Para;
    std::uint64_t Valid = 0;

    bool Has(TRVParaInfoProperty p) const { return Valid & PropertyBit(p); }
    void Set(TRVParaInfoProperty p, bool valid = true)
    {
        Valid = valid ? Valid | PropertyBit(p) : Valid & ~PropertyBit(p);
    }
};

TRVParaProperties RVParaPropertiesOfSelection(QTextEdit *editor);
void RVApplyParaProperties(QTextEdit *editor, const TRVParaProperties &properties);

// ----- simple text-style actions

// Toggles sub- or superscript of the selection; checked while the selection (the caret's
// style) has it.
class TrvActionSubSuperScript : public TrvCustomEditAction
{
    Q_OBJECT
public:
    TrvActionSubSuperScript(QObject *parent, TRVAControlPanel *panel, TRVSubSuperScript kind);
    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;

private:
    TRVSubSuperScript fKind;
};

class TrvActionSubscript : public TrvActionSubSuperScript
{
    Q_OBJECT
public:
    explicit TrvActionSubscript(QObject *parent, TRVAControlPanel *panel = nullptr);
};

class TrvActionSuperscript : public TrvActionSubSuperScript
{
    Q_OBJECT
public:
    explicit TrvActionSuperscript(QObject *parent, TRVAControlPanel *panel = nullptr);
};

// Changes the size of every run of the selection by one step: to the next size of the
// standard list (8, 9, 10, 11, 12, 14, ... 72), or by one point.
class TrvActionFontSizeStep : public TrvCustomEditAction
{
    Q_OBJECT
public:
    TrvActionFontSizeStep(QObject *parent, TRVAControlPanel *panel, bool grow, bool onePoint);
    void ExecuteTarget(QTextEdit *target) override;

    // The size one step from `size` (points), within 1 to 1638.
    static double NextSize(double size, bool grow, bool onePoint);

private:
    bool fGrow;
    bool fOnePoint;
};

class TrvActionFontGrow : public TrvActionFontSizeStep
{
    Q_OBJECT
public:
    explicit TrvActionFontGrow(QObject *parent, TRVAControlPanel *panel = nullptr);
};
class TrvActionFontShrink : public TrvActionFontSizeStep
{
    Q_OBJECT
public:
    explicit TrvActionFontShrink(QObject *parent, TRVAControlPanel *panel = nullptr);
};
class TrvActionFontGrowOnePoint : public TrvActionFontSizeStep
{
    Q_OBJECT
public:
    explicit TrvActionFontGrowOnePoint(QObject *parent, TRVAControlPanel *panel = nullptr);
};
class TrvActionFontShrinkOnePoint : public TrvActionFontSizeStep
{
    Q_OBJECT
public:
    explicit TrvActionFontShrinkOnePoint(QObject *parent, TRVAControlPanel *panel = nullptr);
};

// Changes the case of the selected text in turn: lower case to "Title Case" to UPPER CASE
// to lower case; mixed text becomes lower case. Formats and objects stay.
class TrvActionCharCase : public TrvCustomEditAction
{
    Q_OBJECT
public:
    explicit TrvActionCharCase(QObject *parent, TRVAControlPanel *panel = nullptr);
    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;

    // The next case of `text` in the cycle above.
    static QString NextCase(const QString &text);
};

// Moves the left indent of the selected paragraphs by IndentStep pixels (not below 0, not
// above IndentMax).
class TrvActionIndent : public TrvCustomEditAction
{
    Q_OBJECT
public:
    TrvActionIndent(QObject *parent, TRVAControlPanel *panel, bool increase);
    int IndentStep() const { return fIndentStep; }
    void SetIndentStep(int pixels) { fIndentStep = pixels; }
    int IndentMax() const { return fIndentMax; }
    void SetIndentMax(int pixels) { fIndentMax = pixels; }
    void ExecuteTarget(QTextEdit *target) override;

private:
    bool fIncrease;
    int fIndentStep = 24;
    int fIndentMax = 960;
};

class TrvActionIndentInc : public TrvActionIndent
{
    Q_OBJECT
public:
    explicit TrvActionIndentInc(QObject *parent, TRVAControlPanel *panel = nullptr);
};
class TrvActionIndentDec : public TrvActionIndent
{
    Q_OBJECT
public:
    explicit TrvActionIndentDec(QObject *parent, TRVAControlPanel *panel = nullptr);
};

// ----- colours

// A colour applied to the selection. With the picker on (the default) the user chooses the
// colour first, between the OnShowColorPicker and OnHideColorPicker events; with it off
// Color is applied as it stands. An invalid colour means "none".
class TrvCustomColorAction : public TrvCustomEditAction
{
    Q_OBJECT
public:
    using TrvCustomEditAction::TrvCustomEditAction;

    const QColor &Color() const { return fColor; }
    void SetColor(const QColor &color) { fColor = color; }
    bool ShowPicker() const { return fShowPicker; }
    void SetShowPicker(bool show) { fShowPicker = show; }
    void SetOnShowColorPicker(TActionEvent event) { fOnShowColorPicker = std::move(event); }
    void SetOnHideColorPicker(TActionEvent event) { fOnHideColorPicker = std::move(event); }

    void ExecuteTarget(QTextEdit *target) override;
    // Applies `color` to the editor's selection.
    virtual void ApplyColor(QTextEdit *editor, const QColor &color) = 0;
    // The colour the selection has now (what the picker starts with).
    virtual QColor CurrentColor(QTextEdit *editor) const = 0;

private:
    QColor fColor;
    bool fShowPicker = true;
    TActionEvent fOnShowColorPicker;
    TActionEvent fOnHideColorPicker;
};

// The background of the document's pages.
class TrvActionColor : public TrvCustomColorAction
{
    Q_OBJECT
public:
    explicit TrvActionColor(QObject *parent, TRVAControlPanel *panel = nullptr);
    void ApplyColor(QTextEdit *editor, const QColor &color) override;
    QColor CurrentColor(QTextEdit *editor) const override;
};

// The background of the selected paragraphs.
class TrvActionParaColor : public TrvCustomColorAction
{
    Q_OBJECT
public:
    explicit TrvActionParaColor(QObject *parent, TRVAControlPanel *panel = nullptr);
    void ApplyColor(QTextEdit *editor, const QColor &color) override;
    QColor CurrentColor(QTextEdit *editor) const override;
};

// The colour of the selected text.
class TrvActionFontColor : public TrvCustomColorAction
{
    Q_OBJECT
public:
    explicit TrvActionFontColor(QObject *parent, TRVAControlPanel *panel = nullptr);
    void ApplyColor(QTextEdit *editor, const QColor &color) override;
    QColor CurrentColor(QTextEdit *editor) const override;
};

// The background colour of the selected text.
class TrvActionFontBackColor : public TrvCustomColorAction
{
    Q_OBJECT
public:
    explicit TrvActionFontBackColor(QObject *parent, TRVAControlPanel *panel = nullptr);
    void ApplyColor(QTextEdit *editor, const QColor &color) override;
    QColor CurrentColor(QTextEdit *editor) const override;
};

// The paragraph background with its opacity and inner spacing. The document keeps the
// colour; opacity and padding are kept on the action for the dialogs but not stored in the
// document.
class TrvActionParaColorAndPadding : public TrvActionParaColor
{
    Q_OBJECT
public:
    explicit TrvActionParaColorAndPadding(QObject *parent, TRVAControlPanel *panel = nullptr);
    int Opacity() const { return fOpacity; } // thousandths of a percent; -1 unchanged
    void SetOpacity(int opacity) { fOpacity = opacity; }
    const QMargins &Padding() const { return fPadding; }
    void SetPadding(const QMargins &padding) { fPadding = padding; }

private:
    int fOpacity = -1;
    QMargins fPadding;
};

// ----- the dialog actions

// A dialog action over properties of the selection: it reads them from the editor into
// Properties(), the dialog hook edits them, and they are applied on OK. UserInterface off
// applies Properties() at once with no dialog and no hook (the font boxes of the tool bar
// work so).
template <typename TProperties, TProperties (*ReadSelection)(QTextEdit *),
          void (*ApplyToSelection)(QTextEdit *, const TProperties &)>
class TrvPropertiesDialogAction : public TrvDialogAction
{
public:
    using TrvDialogAction::TrvDialogAction;

    TProperties &Properties() { return fProperties; }
    bool UserInterface() const { return fUserInterface; }
    void SetUserInterface(bool show) { fUserInterface = show; }
    // Reads the selection's shared properties into Properties().
    void GetFromEditor(QTextEdit *editor) { fProperties = ReadSelection(editor); }
    void ApplyToEditor(QTextEdit *editor) { ApplyToSelection(editor, fProperties); }

    bool CanShowDialog() const override
    {
        return !fUserInterface || TrvDialogAction::CanShowDialog();
    }
    void ExecuteTarget(QTextEdit *target) override
    {
        if (fUserInterface) {
            GetFromEditor(target);
            if (!ShowDialog(target)) {
                return;
            }
        }
        ApplyToEditor(target);
    }

private:
    TProperties fProperties;
    bool fUserInterface = true;
};

using TrvFontDialogAction
    = TrvPropertiesDialogAction<TRVFontProperties, RVFontPropertiesOfSelection,
                                RVApplyFontProperties>;
using TrvParaDialogAction
    = TrvPropertiesDialogAction<TRVParaProperties, RVParaPropertiesOfSelection,
                                RVApplyParaProperties>;

// Text properties through the program's font dialog.
class TrvActionFontEx : public TrvFontDialogAction
{
    Q_OBJECT
public:
    explicit TrvActionFontEx(QObject *parent, TRVAControlPanel *panel = nullptr);
};

// Paragraph properties through the program's paragraph dialog.
class TrvActionParagraph : public TrvParaDialogAction
{
    Q_OBJECT
public:
    explicit TrvActionParagraph(QObject *parent, TRVAControlPanel *panel = nullptr);
};

// Paragraph border and background through the program's dialog. The document keeps the
// background colour; the border is kept on the action for the dialog.
class TrvActionParaBorder : public TrvActionParagraph
{
    Q_OBJECT
public:
    explicit TrvActionParaBorder(QObject *parent, TRVAControlPanel *panel = nullptr);
};

// A list marker that the list command found around the selection.
struct TRVListAtSelection
{
    int ListNo = -1;
    int StartFrom = 1;
    bool UseStartFrom = false;    // the marker restarts the numbering at StartFrom
    bool BeforeSelection = false; // its paragraph lies before the selection
};

// What the bullets and numbering dialog chose for the selected paragraphs.
struct TRVListChoice
{
    std::optional<TRVListInfo> List; // none: the paragraphs leave their lists
    int ListNo = -1;                 // the document's list style; -1: find or add List
    int StartFrom = 1;
    bool UseStartFrom = false;
};

// Bullets and numbering through the program's dialog, which fills Choice(); then the action
// applies it to the selected paragraphs as one undo step. Does nothing with the HTML
// interface.
class TrvActionParaList : public TrvDialogAction
{
    Q_OBJECT
public:
    explicit TrvActionParaList(QObject *parent, TRVAControlPanel *panel = nullptr);
    ~TrvActionParaList() override;

    // Puts the selected paragraphs into a list of list style listNo at `level`; with
    // `useStartFrom` the first one restarts the numbering at startFrom. One undo step.
    static void ApplyListStyle(QTextEdit *editor, int listNo, int level, int startFrom,
                               bool useStartFrom);
    // Takes the selected paragraphs out of their lists.
    static void RemoveLists(QTextEdit *editor);

    // The marker of the paragraph where the selection ends, if it has one.
    static std::optional<TRVListAtSelection> ListAtSelectionEnd(QTextEdit *editor);
    // The markers of the paragraphs from the one before the selection to the one where it
    // ends, in document order.
    static QList<TRVListAtSelection> ListsAroundSelection(QTextEdit *editor);
    // Applies a choice: removes the lists, or finds or adds its list style and puts the
    // selected paragraphs into it (a new numbered list takes an equal style no paragraph
    // uses, so its numbering stands alone). One undo step.
    static void ApplyChoice(QTextEdit *editor, const TRVListChoice &choice);

    // The galleries of the dialog: 0 bullets, 1 numbering; made on first use, owned here,
    // kept as long as the action lives.
    TRVStyle &ModifiedTemplates(int index);
    // The dialog hook sets the choice; it is reset before the hook runs.
    TRVListChoice &Choice() { return fChoice; }

    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;

private:
    std::array<std::unique_ptr<TRVStyle>, 2> fModifiedTemplates;
    TRVListChoice fChoice;
};

// The colour of text, paragraphs, table cells or a table through the program's dialog.
class TrvActionFillColor : public TrvDialogAction
{
    Q_OBJECT
public:
    enum TTarget { rvfcText = 0, rvfcParagraph = 1, rvfcCell = 2, rvfcTable = 3 };
    explicit TrvActionFillColor(QObject *parent, TRVAControlPanel *panel = nullptr);

    // Bits of TTarget the dialog may offer.
    int AllowApplyingTo() const { return fAllowApplyingTo; }
    void SetAllowApplyingTo(int targets) { fAllowApplyingTo = targets; }
    bool Allows(TTarget target) const { return fAllowApplyingTo & (1 << target); }

private:
    int fAllowApplyingTo = 0xF;
};

// The document's style templates through the program's styles dialog.
class TrvActionStyleTemplates : public TrvDialogAction
{
    Q_OBJECT
public:
    explicit TrvActionStyleTemplates(QObject *parent, TRVAControlPanel *panel = nullptr);

    // The templates the dialog offers to add (its standard styles).
    TRVStyleTemplateCollection &StandardStyleTemplates() { return fStandard; }
    // Replaces the document's templates and restyles the text accordingly.
    static void ApplyStyleTemplates(QTextEdit *editor, const TRVStyleTemplateCollection &templates);

private:
    TRVStyleTemplateCollection fStandard;
};

// ----- tool-bar style switches

// Switches bold, italic, underline or strikeout of the selection: on unless every run has
// it already. Checked while the selection (the caret's style) has it.
class TrvActionFontStyle : public TrvCustomEditAction
{
    Q_OBJECT
public:
    TrvActionFontStyle(QObject *parent, TRVAControlPanel *panel, TRVFontInfoProperty style);
    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;

private:
    TRVFontInfoProperty fStyle;
};

class TrvActionFontBold : public TrvActionFontStyle
{
    Q_OBJECT
public:
    explicit TrvActionFontBold(QObject *parent, TRVAControlPanel *panel = nullptr);
};
class TrvActionFontItalic : public TrvActionFontStyle
{
    Q_OBJECT
public:
    explicit TrvActionFontItalic(QObject *parent, TRVAControlPanel *panel = nullptr);
};
class TrvActionFontUnderline : public TrvActionFontStyle
{
    Q_OBJECT
public:
    explicit TrvActionFontUnderline(QObject *parent, TRVAControlPanel *panel = nullptr);
};
class TrvActionFontStrikeout : public TrvActionFontStyle
{
    Q_OBJECT
public:
    explicit TrvActionFontStrikeout(QObject *parent, TRVAControlPanel *panel = nullptr);
};

// Aligns the selected paragraphs; checked while they all have that alignment.
class TrvActionAlignment : public TrvCustomEditAction
{
    Q_OBJECT
public:
    TrvActionAlignment(QObject *parent, TRVAControlPanel *panel, TRVAlignment alignment);
    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;

private:
    TRVAlignment fAlignment;
};

class TrvActionAlignLeft : public TrvActionAlignment
{
    Q_OBJECT
public:
    explicit TrvActionAlignLeft(QObject *parent, TRVAControlPanel *panel = nullptr);
};
class TrvActionAlignCenter : public TrvActionAlignment
{
    Q_OBJECT
public:
    explicit TrvActionAlignCenter(QObject *parent, TRVAControlPanel *panel = nullptr);
};
class TrvActionAlignRight : public TrvActionAlignment
{
    Q_OBJECT
public:
    explicit TrvActionAlignRight(QObject *parent, TRVAControlPanel *panel = nullptr);
};
class TrvActionJustify : public TrvActionAlignment
{
    Q_OBJECT
public:
    explicit TrvActionJustify(QObject *parent, TRVAControlPanel *panel = nullptr);
};

// Puts the selected paragraphs into a bulleted or numbered list of one level, or takes them
// out when they all are in such a list already. The list style is found in the document or
// added to it. Checked while the caret's paragraph is in such a list.
class TrvActionParaListSwitch : public TrvCustomEditAction
{
    Q_OBJECT
public:
    TrvActionParaListSwitch(QObject *parent, TRVAControlPanel *panel, bool numbered);
    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;

private:
    bool IsInList(QTextEdit *editor, bool all) const;
    bool fNumbered;
};

class TrvActionParaBullets : public TrvActionParaListSwitch
{
    Q_OBJECT
public:
    explicit TrvActionParaBullets(QObject *parent, TRVAControlPanel *panel = nullptr);
};
class TrvActionParaNumbering : public TrvActionParaListSwitch
{
    Q_OBJECT
public:
    explicit TrvActionParaNumbering(QObject *parent, TRVAControlPanel *panel = nullptr);
};

// Gives the selected text the document's default text style (links stay links).
class TrvActionClearFormat : public TrvCustomEditAction
{
    Q_OBJECT
public:
    explicit TrvActionClearFormat(QObject *parent, TRVAControlPanel *panel = nullptr);
    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;
};

// Turns the links of the selection into plain text in the default text colour.
class TrvActionRemoveHyperlinks : public TrvCustomEditAction
{
    Q_OBJECT
public:
    explicit TrvActionRemoveHyperlinks(QObject *parent, TRVAControlPanel *panel = nullptr);
    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;
};

// Starts a new page at the caret: the paragraph is split there and the second part begins a
// page.
class TrvActionInsertPageBreak : public TrvCustomEditAction
{
    Q_OBJECT
public:
    explicit TrvActionInsertPageBreak(QObject *parent, TRVAControlPanel *panel = nullptr);
    void ExecuteTarget(QTextEdit *target) override;
};

// Removes the page break before the caret's paragraph; enabled where there is one.
class TrvActionRemovePageBreak : public TrvCustomEditAction
{
    Q_OBJECT
public:
    explicit TrvActionRemovePageBreak(QObject *parent, TRVAControlPanel *panel = nullptr);
    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;
};
