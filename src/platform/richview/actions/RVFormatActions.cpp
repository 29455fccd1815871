#include "platform/richview/actions/RVFormatActions.h"

#include "platform/richview/actions/RVActionTexts.h"
#include "platform/richview/actions/RVActionUI.h"
#include "platform/richview/actions/RVControlPanel.h"
#include "platform/richview/actions/internal/ActionEdit.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/internal/FormatProps.h"
#include "platform/richview/model/internal/Formats.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextList>
#include <algorithm>
#include <array>

namespace {

// Every text property a font action reads and applies: all but the link switch, which only
// the hyperlink commands change.
bool IsFontActionProperty(int p)
{
    return p != rvfiJump;
}

} // namespace

// ----- selection properties

TRVFontProperties RVFontPropertiesOfSelection(QTextEdit *editor)
{
    TRVFontProperties result;
    QList<QTextCharFormat> formats;
    for (const TRVSelectedRun &run : SelectedRuns(editor)) {
        formats.append(run.Format);
    }
    if (formats.isEmpty()) {
        formats.append(editor->currentCharFormat());
    }
    result.Font = ReadFontInfo(formats.first());
    for (int p = 0; p < kTextPropertyCount; ++p) {
        result.Set(TRVFontInfoProperty(p), IsFontActionProperty(p));
    }
    for (qsizetype i = 1; i < formats.size(); ++i) {
        result.Valid &= ~DifferingTextProperties(result.Font, ReadFontInfo(formats.at(i)));
    }
    return result;
}

void RVApplyFontProperties(QTextEdit *editor, const TRVFontProperties &properties)
{
    const std::uint64_t valid = properties.Valid & ~PropertyBit(rvfiJump);
    ConvertTextStyles(editor, [&](TFontInfo &font, QTextCharFormat &) {
        CopyTextProperties(font, properties.Font, valid);
    });
}

TRVParaProperties RVParaPropertiesOfSelection(QTextEdit *editor)
{
    TRVParaProperties result;
    const QList<QTextBlock> blocks = SelectedBlocks(editor);
    if (blocks.isEmpty()) {
        return result;
    }
    result.Para = ReadParaInfo(blocks.first().blockFormat());
    result.Valid = PropertyBit(kParaPropertyCount) - 1;
    for (qsizetype i = 1; i < blocks.size(); ++i) {
        result.Valid
            &= ~DifferingParaProperties(result.Para, ReadParaInfo(blocks.at(i).blockFormat()));
    }
    return result;
}

void RVApplyParaProperties(QTextEdit *editor, const TRVParaProperties &properties)
{
    ConvertParaStyles(editor, [&](TParaInfo &para) {
        CopyParaProperties(para, properties.Para, properties.Valid);
    });
}

// ----- sub- and superscript

TrvActionSubSuperScript::TrvActionSubSuperScript(QObject *parent, TRVAControlPanel *panel,
                                                 TRVSubSuperScript kind)
    : TrvCustomEditAction(parent, panel)
    , fKind(kind)
{
    setCheckable(true);
}

void TrvActionSubSuperScript::ExecuteTarget(QTextEdit *target)
{
    const TRVFontProperties current = RVFontPropertiesOfSelection(target);
    TRVFontProperties change;
    change.Set(rvfiSubSuperScriptType);
    change.Font.SubSuperScriptType
        = current.Has(rvfiSubSuperScriptType) && current.Font.SubSuperScriptType == fKind
              ? rvsssNormal
              : fKind;
    RVApplyFontProperties(target, change);
}

void TrvActionSubSuperScript::UpdateTarget(QTextEdit *target)
{
    TrvCustomEditAction::UpdateTarget(target);
    const TRVFontProperties current = RVFontPropertiesOfSelection(target);
    setChecked(current.Has(rvfiSubSuperScriptType) && current.Font.SubSuperScriptType == fKind);
}

TrvActionSubscript::TrvActionSubscript(QObject *parent, TRVAControlPanel *panel)
    : TrvActionSubSuperScript(parent, panel, rvsssSubscript)
{
    SetCaptionKey(QStringLiteral("rvam_act_Subscript"), QStringLiteral("Subscrip&t"),
                  QStringLiteral("Subscript|Lowers the selected text below the line"));
}

TrvActionSuperscript::TrvActionSuperscript(QObject *parent, TRVAControlPanel *panel)
    : TrvActionSubSuperScript(parent, panel, rvsssSuperScript)
{
    SetCaptionKey(QStringLiteral("rvam_act_Superscript"), QStringLiteral("Sup&erscript"),
                  QStringLiteral("Superscript|Raises the selected text above the line"));
}

// ----- font size steps

TrvActionFontSizeStep::TrvActionFontSizeStep(QObject *parent, TRVAControlPanel *panel, bool grow,
                                             bool onePoint)
    : TrvCustomEditAction(parent, panel)
    , fGrow(grow)
    , fOnePoint(onePoint)
{}

double TrvActionFontSizeStep::NextSize(double size, bool grow, bool onePoint)
{
    constexpr double kMin = 1;
    constexpr double kMax = 1638;
    static constexpr std::array<double, 16> kSizes
        = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    double next = size;
    if (onePoint) {
        next = grow ? size + 1 : size - 1;
    } else if (grow) {
        const auto it = std::upper_bound(kSizes.begin(), kSizes.end(), size);
        next = it != kSizes.end() ? *it : size + 10;
    } else {
        const auto it = std::lower_bound(kSizes.begin(), kSizes.end(), size);
        next = it != kSizes.begin() ? *(it - 1) : size - 1;
    }
    return std::clamp(next, kMin, kMax);
}

void TrvActionFontSizeStep::ExecuteTarget(QTextEdit *target)
{
    ConvertTextStyles(target, [this](TFontInfo &font, QTextCharFormat &) {
        font.Size = NextSize(font.Size, fGrow, fOnePoint);
    });
}

TrvActionFontGrow::TrvActionFontGrow(QObject *parent, TRVAControlPanel *panel)
    : TrvActionFontSizeStep(parent, panel, true, false)
{
    SetCaptionKey(QStringLiteral("rvam_act_FontGrow"), QStringLiteral("&Grow Font"),
                  QStringLiteral("Grow Font|Makes the selected text larger"));
}

TrvActionFontShrink::TrvActionFontShrink(QObject *parent, TRVAControlPanel *panel)
    : TrvActionFontSizeStep(parent, panel, false, false)
{
    SetCaptionKey(QStringLiteral("rvam_act_FontShrink"), QStringLiteral("&Shrink Font"),
                  QStringLiteral("Shrink Font|Makes the selected text smaller"));
}

TrvActionFontGrowOnePoint::TrvActionFontGrowOnePoint(QObject *parent, TRVAControlPanel *panel)
    : TrvActionFontSizeStep(parent, panel, true, true)
{
    SetCaptionKey(QStringLiteral("rvam_act_FontGrowOnePoint"),
                  QStringLiteral("Grow Font by &1 Point"),
                  QStringLiteral("Grow Font by 1 Point|Makes the selected text one point larger"));
}

TrvActionFontShrinkOnePoint::TrvActionFontShrinkOnePoint(QObject *parent, TRVAControlPanel *panel)
    : TrvActionFontSizeStep(parent, panel, false, true)
{
    SetCaptionKey(
        QStringLiteral("rvam_act_FontShrinkOnePoint"), QStringLiteral("Shrink Font by 1 &Point"),
        QStringLiteral("Shrink Font by 1 Point|Makes the selected text one point smaller"));
}

// ----- character case

TrvActionCharCase::TrvActionCharCase(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomEditAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_CharCase"), QStringLiteral("Change &Case"),
                  QStringLiteral("Change Case|Changes the case of the selected text"));
}

QString TrvActionCharCase::NextCase(const QString &text)
{
    const QString lower = text.toLower();
    const QString upper = text.toUpper();
    QString title = lower;
    bool wordStart = true;
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title.at(i).isLetterOrNumber()) {
            if (wordStart) {
                title[i] = title.at(i).toUpper();
            }
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    if (text == lower && text != title) {
        return title;
    }
    if (text == title && text != upper) {
        return upper;
    }
    return lower;
}

void TrvActionCharCase::ExecuteTarget(QTextEdit *target)
{
    const QList<TRVSelectedRun> runs = SelectedRuns(target);
    QString all;
    for (const TRVSelectedRun &run : runs) {
        all += run.Text;
    }
    const QString changed = NextCase(all);
    if (changed == all || changed.size() != all.size()) {
        return;
    }
    QTextCursor cursor(target->document());
    const int anchor = target->textCursor().anchor();
    const int position = target->textCursor().position();
    cursor.beginEditBlock();
    qsizetype offset = 0;
    for (const TRVSelectedRun &run : runs) {
        const QString replacement = changed.mid(offset, run.Text.size());
        offset += run.Text.size();
        if (replacement == run.Text) {
            continue;
        }
        cursor.setPosition(run.From);
        cursor.setPosition(run.To, QTextCursor::KeepAnchor);
        cursor.insertText(replacement, run.Format);
    }
    cursor.endEditBlock();
    // The same characters stay selected.
    QTextCursor reselect(target->document());
    reselect.setPosition(anchor);
    reselect.setPosition(position, QTextCursor::KeepAnchor);
    target->setTextCursor(reselect);
}

void TrvActionCharCase::UpdateTarget(QTextEdit *target)
{
    setEnabled(CanEdit(target) && target->textCursor().hasSelection());
}

// ----- indents

TrvActionIndent::TrvActionIndent(QObject *parent, TRVAControlPanel *panel, bool increase)
    : TrvCustomEditAction(parent, panel)
    , fIncrease(increase)
{}

void TrvActionIndent::ExecuteTarget(QTextEdit *target)
{
    ConvertParaStyles(target, [this](TParaInfo &para) {
        const int indent = para.LeftIndent + (fIncrease ? fIndentStep : -fIndentStep);
        para.LeftIndent = std::clamp(indent, 0, std::max(0, fIndentMax));
    });
}

TrvActionIndentInc::TrvActionIndentInc(QObject *parent, TRVAControlPanel *panel)
    : TrvActionIndent(parent, panel, true)
{
    SetCaptionKey(QStringLiteral("rvam_act_IndentInc"), QStringLiteral("&Increase Indent"),
                  QStringLiteral("Increase Indent|Moves the selected paragraphs to the right"));
}

TrvActionIndentDec::TrvActionIndentDec(QObject *parent, TRVAControlPanel *panel)
    : TrvActionIndent(parent, panel, false)
{
    SetCaptionKey(QStringLiteral("rvam_act_IndentDec"), QStringLiteral("&Decrease Indent"),
                  QStringLiteral("Decrease Indent|Moves the selected paragraphs to the left"));
}

// ----- colours

void TrvCustomColorAction::ExecuteTarget(QTextEdit *target)
{
    if (fShowPicker) {
        if (fOnShowColorPicker) {
            fOnShowColorPicker(this);
        }
        const std::optional<QColor> chosen = ControlPanel()->UI().ChooseColor(
            DialogOwner(target), CurrentColor(target), StripMenuCaption(text()));
        if (fOnHideColorPicker) {
            fOnHideColorPicker(this);
        }
        if (!chosen) {
            return;
        }
        fColor = *chosen;
    }
    ApplyColor(target, fColor);
}

TrvActionColor::TrvActionColor(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomColorAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_Color"), QStringLiteral("Page &Color..."),
                  QStringLiteral("Page Color|Changes the background colour of the pages"));
}

void TrvActionColor::ApplyColor(QTextEdit *editor, const QColor &color)
{
    TRVDocument *document = DocumentOf(editor);
    if (!document) {
        return;
    }
    QTextFrame *root = document->TextDocument(rvdpBody)->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    if (color.isValid()) {
        format.setBackground(color);
    } else {
        format.clearBackground();
    }
    root->setFrameFormat(format);
}

QColor TrvActionColor::CurrentColor(QTextEdit *editor) const
{
    TRVDocument *document = DocumentOf(editor);
    if (!document) {
        return {};
    }
    const QTextFrameFormat format = document->TextDocument(rvdpBody)->rootFrame()->frameFormat();
    return format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color()
                                                            : QColor();
}

TrvActionParaColor::TrvActionParaColor(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomColorAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_ParaColor"),
                  QStringLiteral("Paragraph &Background Color..."),
                  QStringLiteral("Paragraph Background Color|Changes the background colour of "
                                 "the selected paragraphs"));
}

void TrvActionParaColor::ApplyColor(QTextEdit *editor, const QColor &color)
{
    ConvertParaStyles(editor, [&](TParaInfo &para) { para.BackColor = color; });
}

QColor TrvActionParaColor::CurrentColor(QTextEdit *editor) const
{
    return CurrentParaInfo(editor).BackColor;
}

TrvActionFontColor::TrvActionFontColor(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomColorAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_FontColor"), QStringLiteral("Te&xt Color..."),
                  QStringLiteral("Text Color|Changes the colour of the selected text"));
}

void TrvActionFontColor::ApplyColor(QTextEdit *editor, const QColor &color)
{
    ConvertTextStyles(editor, [&](TFontInfo &font, QTextCharFormat &) {
        font.Color = color.isValid() ? color : QColor(Qt::black);
    });
}

QColor TrvActionFontColor::CurrentColor(QTextEdit *editor) const
{
    return CurrentFontInfo(editor).Color;
}

TrvActionFontBackColor::TrvActionFontBackColor(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomColorAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_FontBackColor"),
                  QStringLiteral("Text &Highlight Color..."),
                  QStringLiteral("Text Highlight Color|Changes the background colour of the "
                                 "selected text"));
}

void TrvActionFontBackColor::ApplyColor(QTextEdit *editor, const QColor &color)
{
    ConvertTextStyles(editor, [&](TFontInfo &font, QTextCharFormat &) { font.BackColor = color; });
}

QColor TrvActionFontBackColor::CurrentColor(QTextEdit *editor) const
{
    return CurrentFontInfo(editor).BackColor;
}

TrvActionParaColorAndPadding::TrvActionParaColorAndPadding(QObject *parent, TRVAControlPanel *panel)
    : TrvActionParaColor(parent, panel)
{
    SetShowPicker(false);
}

// ----- font dialog

TrvActionFontEx::TrvActionFontEx(QObject *parent, TRVAControlPanel *panel)
    : TrvFontDialogAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_FontEx"), QStringLiteral("&Font..."),
                  QStringLiteral("Font|Changes the font of the selected text"));
}

// ----- paragraph dialogs

TrvActionParagraph::TrvActionParagraph(QObject *parent, TRVAControlPanel *panel)
    : TrvParaDialogAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_Paragraph"), QStringLiteral("&Paragraph..."),
                  QStringLiteral("Paragraph|Changes the layout of the selected paragraphs"));
}

TrvActionParaBorder::TrvActionParaBorder(QObject *parent, TRVAControlPanel *panel)
    : TrvActionParagraph(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_ParaBorder"), QStringLiteral("&Borders and Shading..."),
                  QStringLiteral("Borders and Shading|Changes the border and background of the "
                                 "selected paragraphs"));
}

// ----- lists

TrvActionParaList::TrvActionParaList(QObject *parent, TRVAControlPanel *panel)
    : TrvDialogAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_ParaList"), QStringLiteral("B&ullets and Numbering..."),
                  QStringLiteral("Bullets and Numbering|Makes the selected paragraphs a list"));
}

TrvActionParaList::~TrvActionParaList() = default;

void TrvActionParaList::ApplyListStyle(QTextEdit *editor, int listNo, int level, int startFrom,
                                       bool useStartFrom)
{
    ApplyListToSelection(editor, listNo, level, startFrom, useStartFrom);
}

void TrvActionParaList::RemoveLists(QTextEdit *editor)
{
    RemoveListsFromSelection(editor);
}

namespace {

std::optional<TRVListAtSelection> MarkerOf(const QTextBlock &block)
{
    if (!block.isValid() || !block.textList()) {
        return std::nullopt;
    }
    const QTextBlockFormat format = block.blockFormat();
    TRVListAtSelection found;
    found.ListNo = format.hasProperty(RVProp::MarkerListNo)
                       ? format.intProperty(RVProp::MarkerListNo)
                       : block.textList()->format().intProperty(RVProp::MarkerListNo);
    found.StartFrom = format.hasProperty(RVProp::MarkerStartFrom)
                          ? format.intProperty(RVProp::MarkerStartFrom)
                          : 1;
    found.UseStartFrom = format.boolProperty(RVProp::MarkerReset);
    return found;
}

} // namespace

std::optional<TRVListAtSelection> TrvActionParaList::ListAtSelectionEnd(QTextEdit *editor)
{
    return MarkerOf(editor->document()->findBlock(editor->textCursor().selectionEnd()));
}

QList<TRVListAtSelection> TrvActionParaList::ListsAroundSelection(QTextEdit *editor)
{
    QList<TRVListAtSelection> lists;
    const QList<QTextBlock> blocks = SelectedBlocks(editor);
    if (blocks.isEmpty()) {
        return lists;
    }
    if (std::optional<TRVListAtSelection> before = MarkerOf(blocks.first().previous())) {
        before->BeforeSelection = true;
        lists.append(*before);
    }
    for (const QTextBlock &block : blocks) {
        if (std::optional<TRVListAtSelection> found = MarkerOf(block)) {
            lists.append(*found);
        }
    }
    return lists;
}

void TrvActionParaList::ApplyChoice(QTextEdit *editor, const TRVListChoice &choice)
{
    TRVDocument *document = DocumentOf(editor);
    if (!document) {
        return;
    }
    if (!choice.List || choice.List->Levels.isEmpty()) {
        RemoveListsFromSelection(editor);
        return;
    }
    TRVStyle &style = document->Style();
    const bool numbered = choice.List->Levels.first().IsNumbered();
    int listNo = choice.ListNo;
    if (listNo < 0 || listNo >= style.ListStyles.size()) {
        listNo = -1;
        if (numbered) {
            for (int i = 0; i < style.ListStyles.size() && listNo < 0; ++i) {
                if (style.ListStyles.at(i).Levels == choice.List->Levels
                    && !document->IsListStyleUsed(i)) {
                    listNo = i;
                }
            }
            if (listNo < 0) {
                style.ListStyles.append(*choice.List);
                listNo = int(style.ListStyles.size()) - 1;
            }
        } else {
            listNo = style.FindOrAddListStyle(*choice.List, choice.List->Name);
        }
    }
    // Paragraphs keep the level they had in a list; others start at the top level.
    const QTextBlock first = SelectedBlocks(editor).value(0);
    const int lastLevel = std::max(0, int(style.ListStyles.at(listNo).Levels.size()) - 1);
    const int level
        = first.isValid() && first.textList()
              ? std::clamp(first.blockFormat().intProperty(RVProp::MarkerLevel), 0, lastLevel)
              : 0;
    if (numbered) {
        ApplyListToSelection(editor, listNo, level, choice.StartFrom, choice.UseStartFrom);
    } else {
        ApplyListToSelection(editor, listNo, level, 1, false);
    }
}

TRVStyle &TrvActionParaList::ModifiedTemplates(int index)
{
    std::unique_ptr<TRVStyle> &gallery = fModifiedTemplates.at(index == 0 ? 0 : 1);
    if (!gallery) {
        gallery = std::make_unique<TRVStyle>();
    }
    return *gallery;
}

void TrvActionParaList::ExecuteTarget(QTextEdit *target)
{
    if (!DocumentOf(target) || (ControlPanel() && ControlPanel()->UserInterface() == rvauiHTML)) {
        return;
    }
    fChoice = TRVListChoice();
    if (ShowDialog(target)) {
        ApplyChoice(target, fChoice);
    }
}

void TrvActionParaList::UpdateTarget(QTextEdit *target)
{
    setEnabled(CanEdit(target) && CanShowDialog()
               && !(ControlPanel() && ControlPanel()->UserInterface() == rvauiHTML));
}

// ----- fill colour

TrvActionFillColor::TrvActionFillColor(QObject *parent, TRVAControlPanel *panel)
    : TrvDialogAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_FillColor"), QStringLiteral("Fill C&olor..."),
                  QStringLiteral("Fill Color|Changes the background of text, paragraphs, cells "
                                 "or tables"));
}

// ----- style templates

TrvActionStyleTemplates::TrvActionStyleTemplates(QObject *parent, TRVAControlPanel *panel)
    : TrvDialogAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_StyleTemplates"), QStringLiteral("&Styles..."),
                  QStringLiteral("Styles|Edits the styles of the document"));
}

void TrvActionStyleTemplates::ApplyStyleTemplates(QTextEdit *editor,
                                                  const TRVStyleTemplateCollection &templates)
{
    if (TRVDocument *document = DocumentOf(editor)) {
        document->ChangeStyleTemplates(templates);
    }
}

// ----- font style switches

TrvActionFontStyle::TrvActionFontStyle(QObject *parent, TRVAControlPanel *panel,
                                       TRVFontInfoProperty style)
    : TrvCustomEditAction(parent, panel)
    , fStyle(style)
{
    setCheckable(true);
}

namespace {

bool FontStyleOf(const TFontInfo &font, TRVFontInfoProperty style)
{
    switch (style) {
    case rvfiBold:
        return font.Bold;
    case rvfiItalic:
        return font.Italic;
    case rvfiUnderline:
        return font.Underline;
    case rvfiStrikeout:
        return font.StrikeOut;
    default:
        return false;
    }
}

void SetFontStyle(TFontInfo &font, TRVFontInfoProperty style, bool on)
{
    switch (style) {
    case rvfiBold:
        font.Bold = on;
        break;
    case rvfiItalic:
        font.Italic = on;
        break;
    case rvfiUnderline:
        font.Underline = on;
        break;
    case rvfiStrikeout:
        font.StrikeOut = on;
        break;
    default:
        break;
    }
}

} // namespace

void TrvActionFontStyle::ExecuteTarget(QTextEdit *target)
{
    const TRVFontProperties current = RVFontPropertiesOfSelection(target);
    const bool on = !(current.Has(fStyle) && FontStyleOf(current.Font, fStyle));
    ConvertTextStyles(target,
                      [&](TFontInfo &font, QTextCharFormat &) { SetFontStyle(font, fStyle, on); });
}

void TrvActionFontStyle::UpdateTarget(QTextEdit *target)
{
    TrvCustomEditAction::UpdateTarget(target);
    const TRVFontProperties current = RVFontPropertiesOfSelection(target);
    setChecked(current.Has(fStyle) && FontStyleOf(current.Font, fStyle));
}

TrvActionFontBold::TrvActionFontBold(QObject *parent, TRVAControlPanel *panel)
    : TrvActionFontStyle(parent, panel, rvfiBold)
{
    SetCaptionKey(QStringLiteral("rvam_act_FontBold"), QStringLiteral("&Bold"),
                  QStringLiteral("Bold|Makes the selected text bold"));
}

TrvActionFontItalic::TrvActionFontItalic(QObject *parent, TRVAControlPanel *panel)
    : TrvActionFontStyle(parent, panel, rvfiItalic)
{
    SetCaptionKey(QStringLiteral("rvam_act_FontItalic"), QStringLiteral("&Italic"),
                  QStringLiteral("Italic|Makes the selected text italic"));
}

TrvActionFontUnderline::TrvActionFontUnderline(QObject *parent, TRVAControlPanel *panel)
    : TrvActionFontStyle(parent, panel, rvfiUnderline)
{
    SetCaptionKey(QStringLiteral("rvam_act_FontUnderline"), QStringLiteral("&Underline"),
                  QStringLiteral("Underline|Underlines the selected text"));
}

TrvActionFontStrikeout::TrvActionFontStrikeout(QObject *parent, TRVAControlPanel *panel)
    : TrvActionFontStyle(parent, panel, rvfiStrikeout)
{
    SetCaptionKey(QStringLiteral("rvam_act_FontStrikeout"), QStringLiteral("&Strikeout"),
                  QStringLiteral("Strikeout|Strikes the selected text through"));
}

// ----- alignment

TrvActionAlignment::TrvActionAlignment(QObject *parent, TRVAControlPanel *panel,
                                       TRVAlignment alignment)
    : TrvCustomEditAction(parent, panel)
    , fAlignment(alignment)
{
    setCheckable(true);
}

void TrvActionAlignment::ExecuteTarget(QTextEdit *target)
{
    ConvertParaStyles(target, [this](TParaInfo &para) { para.Alignment = fAlignment; });
}

void TrvActionAlignment::UpdateTarget(QTextEdit *target)
{
    TrvCustomEditAction::UpdateTarget(target);
    const TRVParaProperties current = RVParaPropertiesOfSelection(target);
    setChecked(current.Has(rvpiAlignment) && current.Para.Alignment == fAlignment);
}

TrvActionAlignLeft::TrvActionAlignLeft(QObject *parent, TRVAControlPanel *panel)
    : TrvActionAlignment(parent, panel, rvaLeft)
{
    SetCaptionKey(QStringLiteral("rvam_act_AlignLeft"), QStringLiteral("Align &Left"),
                  QStringLiteral("Align Left|Aligns the selected paragraphs to the left"));
}

TrvActionAlignCenter::TrvActionAlignCenter(QObject *parent, TRVAControlPanel *panel)
    : TrvActionAlignment(parent, panel, rvaCenter)
{
    SetCaptionKey(QStringLiteral("rvam_act_AlignCenter"), QStringLiteral("&Center"),
                  QStringLiteral("Center|Centres the selected paragraphs"));
}

TrvActionAlignRight::TrvActionAlignRight(QObject *parent, TRVAControlPanel *panel)
    : TrvActionAlignment(parent, panel, rvaRight)
{
    SetCaptionKey(QStringLiteral("rvam_act_AlignRight"), QStringLiteral("Align &Right"),
                  QStringLiteral("Align Right|Aligns the selected paragraphs to the right"));
}

TrvActionJustify::TrvActionJustify(QObject *parent, TRVAControlPanel *panel)
    : TrvActionAlignment(parent, panel, rvaJustify)
{
    SetCaptionKey(QStringLiteral("rvam_act_Justify"), QStringLiteral("&Justify"),
                  QStringLiteral("Justify|Aligns the selected paragraphs to both sides"));
}

// ----- list switches

TrvActionParaListSwitch::TrvActionParaListSwitch(QObject *parent, TRVAControlPanel *panel,
                                                 bool numbered)
    : TrvCustomEditAction(parent, panel)
    , fNumbered(numbered)
{
    setCheckable(true);
}

bool TrvActionParaListSwitch::IsInList(QTextEdit *editor, bool all) const
{
    TRVDocument *document = DocumentOf(editor);
    if (!document) {
        return false;
    }
    const QList<QTextBlock> blocks
        = all ? SelectedBlocks(editor) : QList<QTextBlock>{editor->textCursor().block()};
    for (const QTextBlock &block : blocks) {
        const QTextList *list = block.textList();
        const int listNo = list ? list->format().intProperty(RVProp::MarkerListNo) : -1;
        const bool match
            = list && listNo >= 0 && listNo < document->Style().ListStyles.size()
              && document->Style().ListStyles.at(listNo).Levels.value(0).IsNumbered() == fNumbered;
        if (!match) {
            return false;
        }
    }
    return !blocks.isEmpty();
}

void TrvActionParaListSwitch::ExecuteTarget(QTextEdit *target)
{
    TRVDocument *document = DocumentOf(target);
    if (!document) {
        return;
    }
    if (IsInList(target, true)) {
        RemoveListsFromSelection(target);
        return;
    }
    TRVListInfo list;
    TRVListLevel level;
    level.ListType = fNumbered ? rvlstDecimal : rvlstBullet;
    level.FormatString = fNumbered ? QStringLiteral("%0:s.") : QStringLiteral("\u2022");
    list.Levels.append(level);
    const int listNo = document->Style().FindOrAddListStyle(
        list, fNumbered ? QStringLiteral("Numbering") : QStringLiteral("Bullets"));
    ApplyListToSelection(target, listNo, 0, 1, false);
}

void TrvActionParaListSwitch::UpdateTarget(QTextEdit *target)
{
    TrvCustomEditAction::UpdateTarget(target);
    setChecked(IsInList(target, false));
}

TrvActionParaBullets::TrvActionParaBullets(QObject *parent, TRVAControlPanel *panel)
    : TrvActionParaListSwitch(parent, panel, false)
{
    SetCaptionKey(QStringLiteral("rvam_act_ParaBullets"), QStringLiteral("&Bullets"),
                  QStringLiteral("Bullets|Makes the selected paragraphs a bulleted list"));
}

TrvActionParaNumbering::TrvActionParaNumbering(QObject *parent, TRVAControlPanel *panel)
    : TrvActionParaListSwitch(parent, panel, true)
{
    SetCaptionKey(QStringLiteral("rvam_act_ParaNumbering"), QStringLiteral("&Numbering"),
                  QStringLiteral("Numbering|Makes the selected paragraphs a numbered list"));
}

// ----- clearing

TrvActionClearFormat::TrvActionClearFormat(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomEditAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_ClearFormat"), QStringLiteral("Clear For&mat"),
                  QStringLiteral("Clear Format|Gives the selected text the default text style"));
}

void TrvActionClearFormat::ExecuteTarget(QTextEdit *target)
{
    TRVDocument *document = DocumentOf(target);
    if (!document) {
        return;
    }
    const TFontInfo plain = document->Style().TextStyle(0);
    ConvertTextStyles(target, [&](TFontInfo &font, QTextCharFormat &) {
        const bool jump = font.Jump;
        font = plain;
        font.Jump = jump;
    });
}

void TrvActionClearFormat::UpdateTarget(QTextEdit *target)
{
    setEnabled(CanEdit(target) && target->textCursor().hasSelection());
}

TrvActionRemoveHyperlinks::TrvActionRemoveHyperlinks(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomEditAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_RemoveHyperlinks"), QStringLiteral("Remove H&yperlinks"),
                  QStringLiteral("Remove Hyperlinks|Turns the links of the selection into "
                                 "plain text"));
}

void TrvActionRemoveHyperlinks::ExecuteTarget(QTextEdit *target)
{
    TRVDocument *document = DocumentOf(target);
    if (!document) {
        return;
    }
    const QColor plainColor = document->Style().TextStyle(0).Color;
    ConvertTextStyles(target, [&](TFontInfo &font, QTextCharFormat &format) {
        if (!font.Jump) {
            return;
        }
        font.Jump = false;
        font.Underline = false;
        font.Color = plainColor;
        format.clearProperty(RVProp::Tag);
    });
}

void TrvActionRemoveHyperlinks::UpdateTarget(QTextEdit *target)
{
    setEnabled(CanEdit(target) && target->textCursor().hasSelection());
}

// ----- page breaks

TrvActionInsertPageBreak::TrvActionInsertPageBreak(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomEditAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_InsertPageBreak"), QStringLiteral("Page &Break"),
                  QStringLiteral("Page Break|Starts a new page at the caret"));
}

void TrvActionInsertPageBreak::ExecuteTarget(QTextEdit *target)
{
    QTextCursor cursor = target->textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    if (!cursor.atBlockStart()) {
        cursor.insertBlock();
    }
    QTextBlockFormat format = cursor.blockFormat();
    format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(format);
    cursor.endEditBlock();
    target->setTextCursor(cursor);
}

TrvActionRemovePageBreak::TrvActionRemovePageBreak(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomEditAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_RemovePageBreak"), QStringLiteral("&Remove Page Break"),
                  QStringLiteral("Remove Page Break|Removes the page break before the caret's "
                                 "paragraph"));
}

void TrvActionRemovePageBreak::ExecuteTarget(QTextEdit *target)
{
    QTextCursor cursor = target->textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    format.setPageBreakPolicy(format.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(format);
}

void TrvActionRemovePageBreak::UpdateTarget(QTextEdit *target)
{
    setEnabled(CanEdit(target)
               && (target->textCursor().blockFormat().pageBreakPolicy()
                   & QTextFormat::PageBreak_AlwaysBefore));
}

// Compiled with this file, so build trees configured before the file existed link it.
#include "moc_RVFormatActions.cpp"
