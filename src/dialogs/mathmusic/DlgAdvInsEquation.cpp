#include "dialogs/mathmusic/DlgAdvInsEquation.h"

#include "dialogs/mathmusic/EquationDialogLogic.h"
#include "platform/math/ExpressionGrid.h"
#include "platform/math/MathCatalogue.h"
#include "platform/math/MathControl.h"
#include "platform/math/MathEditControl.h"
#include "platform/math/MathEquation.h"
#include "platform/mathcat/MathReader.h"
#include "settings/JNSpeaker.h"
#include "settings/RVALocalize.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

constexpr qreal kZoomStep = 0.25;

} // namespace

TfrmAdvInsEquation::TfrmAdvInsEquation(const TMathOptions &math, QWidget *parent)
    : QDialog(parent)
    , fCatalogue(TMathCatalogue::Shared())
{
    FormCreate(math);
}

void TfrmAdvInsEquation::FormCreate(const TMathOptions &math)
{
    setObjectName(QStringLiteral("frmAdvInsEquation"));
    setWindowTitle(GetLocalizedText("tvam_matheditor_Caption", "Math Editor"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *layout = new QVBoxLayout(this);
    mnuMain = new QMenuBar(this);
    mnuMain->setObjectName(QStringLiteral("mnuMain"));
    layout->setMenuBar(mnuMain);
    mecEdit = new TMathEditControl(this);
    mecEdit->setObjectName(QStringLiteral("mecEdit"));
    mecEdit->SetCaption(GetLocalizedText("tvam_matheditor_Expressions", "Equation"));
    mecEdit->SetDisplay(true);
    pagMain = new QTabWidget(this);
    pagMain->setObjectName(QStringLiteral("pagMain"));
    pagMain->addTab(CreateGridPage(true), GetLocalizedText("tvam_matheditor_Symbols", "S&ymbols"));
    pagMain->addTab(CreateGridPage(false),
                    GetLocalizedText("tvam_matheditor_Structures", "S&tructures"));
    auto *splHorz = new QSplitter(Qt::Vertical, this);
    splHorz->setObjectName(QStringLiteral("splHorz"));
    splHorz->addWidget(pagMain);
    splHorz->addWidget(mecEdit);
    splHorz->setStretchFactor(1, 1);
    layout->addWidget(splHorz, 1);
    statusBar = new QLabel(this);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    layout->addWidget(statusBar);
    CreateMenus();

    // The reader walks character by character, whatever the settings say for the document's.
    mathReader.SetRulesFolder(MathRulesFolder());
    mathReader.SetBrailleCode(math.BrailleCode.isEmpty() ? QStringLiteral("Nemeth")
                                                         : math.BrailleCode);
    mathReader.SetUseDropNumber(math.UseDropNumber);
    mathReader.SetBrailleNavHighlight(TBrailleNavHighlight(qBound(0, math.BrailleNavHighlight, 3)));
    mathReader.SetSpeechLanguage(math.SpeechLanguage);
    mathReader.SetSpeechStyle(TSpeechStyle(qBound(0, math.SpeechStyle, 1)));
    mathReader.SetSpeechVerbosity(TSpeechVerbosity(qBound(0, math.SpeechVerbosity, 2)));
    mathReader.SetNavMode(nmCharacter);
    mathReader.SetNavVerbosity(TNavVerbosity(qBound(0, math.NavVerbosity, 2)));

    mecEdit->SetOnChange([this] { mecEditChange(); });
    mecEdit->SetOnKeyUp([this](int key) { mecEditKeyUp(key); });
    mecEdit->SetOnEnter([this] { mecEditEnter(); });
    auto *toEditor = new QAction(this);
    toEditor->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    connect(toEditor, &QAction::triggered, this, [this] { mecEdit->setFocus(); });
    addAction(toEditor);
    mecEditChange();
    SectionChange(true);
    SectionChange(false);
    mecEdit->setFocus();
    resize(686, 506);
}

void TfrmAdvInsEquation::CreateMenus()
{
    auto add = [this](QMenu *menu, const char *name, const QString &text, const QKeySequence &keys,
                      std::function<void()> run) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        if (!keys.isEmpty()) {
            action->setShortcut(keys);
            action->setShortcutContext(Qt::WindowShortcut);
        }
        connect(action, &QAction::triggered, this, std::move(run));
        addAction(action);
        return action;
    };
    TMathEditControl *e = mecEdit;

    QMenu *file = mnuMain->addMenu(GetLocalizedText("tvam_matheditor_menuFile", "&File"));
    add(file, "actMathNew", GetLocalizedText("tvam_matheditor_New", "&New"), QKeySequence(),
        [e] { e->LoadLatex(QString()); });
    add(file, "actMathOpen", GetLocalizedText("tvam_matheditor_Open", "&Open..."), QKeySequence(),
        [this] { OpenFile(); });
    add(file, "actMathSave", GetLocalizedText("tvam_matheditor_Save", "&Save"), QKeySequence(),
        [this] { SaveToFile(false); });
    add(file, "actMathSaveAs", GetLocalizedText("tvam_matheditor_SaveAs", "Save &as..."),
        QKeySequence(), [this] { SaveToFile(true); });
    file->addSeparator();
    actExitAndInsert = add(file, "actExitAndInsert",
                           GetLocalizedText("tvam_matheditor_ExitAndInsert", "Exit and &Insert"),
                           QKeySequence(Qt::CTRL | Qt::Key_Q), [this] {
                               if (actExitAndInsert->isEnabled()) {
                                   done(QDialog::Accepted);
                               }
                           });
    add(file, "mnuExit", GetLocalizedText("tvam_matheditor_Exit", "E&xit"), QKeySequence(),
        [this] { reject(); });

    QMenu *edit = mnuMain->addMenu(GetLocalizedText("tvam_matheditor_menuEdit", "&Edit"));
    add(edit, "actUndo", GetLocalizedText("tvam_matheditor_Undo", "&Undo"), QKeySequence::Undo,
        [e] { e->Undo(); });
    add(edit, "actRedo", GetLocalizedText("tvam_matheditor_Redo", "&Redo"), QKeySequence::Redo,
        [e] { e->Redo(); });
    add(edit, "actCut", GetLocalizedText("tvam_matheditor_Cut", "Cu&t"), QKeySequence(),
        [e] { e->Cut(); });
    add(edit, "actCopy", GetLocalizedText("tvam_matheditor_Copy", "&Copy"), QKeySequence(),
        [e] { e->Copy(); });
    add(edit, "actPaste", GetLocalizedText("tvam_matheditor_Paste", "&Paste"), QKeySequence(),
        [e] { e->Paste(); });
    QMenu *copyAs = edit->addMenu(GetLocalizedText("tvam_matheditor_CopyAs", "Copy &as"));
    add(copyAs, "actCopyText", GetLocalizedText("tvam_matheditor_CopyText", "&Text"),
        QKeySequence(), [e] { e->CopyAs(TMathEditControl::cfText); });
    add(copyAs, "actCopyLatex", GetLocalizedText("tvam_matheditor_CopyLatex", "&LaTeX"),
        QKeySequence(), [e] { e->CopyAs(TMathEditControl::cfLatex); });
    add(copyAs, "actCopyMathML", GetLocalizedText("tvam_matheditor_CopyMathML", "&MathML"),
        QKeySequence(), [e] { e->CopyAs(TMathEditControl::cfMathML); });
    add(copyAs, "actCopySvg", GetLocalizedText("tvam_matheditor_CopySvg", "&SVG"), QKeySequence(),
        [e] { e->CopyAs(TMathEditControl::cfSvg); });
    add(copyAs, "actCopyBitmap", GetLocalizedText("tvam_matheditor_CopyBitmap", "&Picture"),
        QKeySequence(), [e] { e->CopyAs(TMathEditControl::cfBitmap); });
    add(edit, "actGroup", GetLocalizedText("tvam_matheditor_Group", "&Group"), QKeySequence(),
        [e] { e->Group(); });
    add(edit, "actUngroup", GetLocalizedText("tvam_matheditor_Ungroup", "U&ngroup"), QKeySequence(),
        [e] { e->Ungroup(); });
    add(edit, "actSelectAll", GetLocalizedText("tvam_matheditor_SelectAll", "Select a&ll"),
        QKeySequence(), [e] { e->SelectAll(); });

    QMenu *view = mnuMain->addMenu(GetLocalizedText("tvam_matheditor_menuView", "&View"));
    mnuZoomIn = add(view, "mnuZoomIn", GetLocalizedText("tvam_matheditor_ZoomIn", "Zoom &in"),
                    QKeySequence(Qt::ALT | Qt::Key_Up), [this] { ZoomIn(); });
    mnuZoomOut = add(view, "mnuZoomOut", GetLocalizedText("tvam_matheditor_ZoomOut", "Zoom &out"),
                     QKeySequence(Qt::ALT | Qt::Key_Down), [this] { ZoomOut(); });
    mnuDisplayStyle = add(view, "mnuDisplayStyle",
                          GetLocalizedText("tvam_matheditor_DisplayStyle", "&Display style"),
                          QKeySequence(), [e] { e->SetDisplay(true); });
    mnuInlineStyle = add(view, "mnuInlineStyle",
                         GetLocalizedText("tvam_matheditor_InlineStyle", "In&line style"),
                         QKeySequence(), [e] { e->SetDisplay(false); });
    for (QAction *style : {mnuDisplayStyle, mnuInlineStyle}) {
        style->setCheckable(true);
    }
    auto *styles = new QActionGroup(this);
    styles->addAction(mnuDisplayStyle);
    styles->addAction(mnuInlineStyle);
    mnuDisplayStyle->setChecked(true);

    QMenu *insert = mnuMain->addMenu(GetLocalizedText("tvam_matheditor_menuInsert", "&Insert"));
    add(insert, "actSpace", GetLocalizedText("tvam_matheditor_Space", "&Space"), QKeySequence(),
        [e] { e->InsertLatex(QStringLiteral("\\;")); });
    add(insert, "actWideSpace", GetLocalizedText("tvam_matheditor_WideSpace", "&Wide space"),
        QKeySequence(), [e] { e->InsertLatex(QStringLiteral("\\quad ")); });
    add(insert, "actAlignPoint", GetLocalizedText("tvam_matheditor_AlignPoint", "&Alignment point"),
        QKeySequence(), [e] { e->InsertLatex(QStringLiteral("&")); });
    add(insert, "actBreak", GetLocalizedText("tvam_matheditor_Break", "Line &break"),
        QKeySequence(), [e] { e->InsertLatex(QStringLiteral("\\\\ ")); });
    add(insert, "actFraction", GetLocalizedText("tvam_matheditor_Fraction", "&Fraction"),
        QKeySequence(),
        [e] { e->InsertLatex(QStringLiteral("\\frac{\\placeholder{}}{\\placeholder{}}")); });
    add(insert, "actRoot", GetLocalizedText("tvam_matheditor_Root", "Square &root"), QKeySequence(),
        [e] { e->InsertLatex(QStringLiteral("\\sqrt{\\placeholder{}}")); });
    add(insert, "actMatrix", GetLocalizedText("tvam_matheditor_Matrix", "&Matrix..."),
        QKeySequence(), [this, e] {
            bool ok = false;
            const QString size = QInputDialog::getText(
                this, GetLocalizedText("tvam_matheditor_Matrix", "&Matrix..."),
                GetLocalizedText("tvam_matheditor_MatrixSize",
                                 "Rows and columns (for example 2x3):"),
                QLineEdit::Normal, QStringLiteral("2x2"), &ok);
            const QStringList parts = size.split(QLatin1Char('x'));
            if (ok && parts.size() == 2) {
                e->InsertMatrix(parts.at(0).trimmed().toInt(), parts.at(1).trimmed().toInt());
            }
        });

    QMenu *format = mnuMain->addMenu(GetLocalizedText("tvam_matheditor_menuFormat", "F&ormat"));
    add(format, "actBold", GetLocalizedText("tvam_matheditor_Bold", "&Bold"), QKeySequence(),
        [e] { e->Wrap(QStringLiteral("\\mathbf{"), QStringLiteral("}")); });
    add(format, "actItalic", GetLocalizedText("tvam_matheditor_Italic", "&Italic"), QKeySequence(),
        [e] { e->Wrap(QStringLiteral("\\mathit{"), QStringLiteral("}")); });
    add(format, "actRoman", GetLocalizedText("tvam_matheditor_Roman", "&Upright"), QKeySequence(),
        [e] { e->Wrap(QStringLiteral("\\mathrm{"), QStringLiteral("}")); });
    add(format, "actScript", GetLocalizedText("tvam_matheditor_ScriptVariant", "&Script letters"),
        QKeySequence(), [e] { e->Wrap(QStringLiteral("\\mathcal{"), QStringLiteral("}")); });
    add(format, "actDoubleStruck",
        GetLocalizedText("tvam_matheditor_DoubleStruck", "&Double-struck"), QKeySequence(),
        [e] { e->Wrap(QStringLiteral("\\mathbb{"), QStringLiteral("}")); });
}

QWidget *TfrmAdvInsEquation::CreateGridPage(bool symbols)
{
    auto *page = new QWidget(this);
    page->setObjectName(symbols ? QStringLiteral("tabSymbols") : QStringLiteral("tabExpr"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *lists = new QHBoxLayout;
    auto *lblSection = new QLabel(GetLocalizedText("tvam_matheditor_Section", "Se&ction:"), page);
    auto *section = new QComboBox(page);
    auto *lblGroup = new QLabel(GetLocalizedText("tvam_matheditor_Group", "&Group:"), page);
    auto *group = new QComboBox(page);
    lblSection->setBuddy(section);
    lblGroup->setBuddy(group);
    lists->addWidget(lblSection);
    lists->addWidget(section, 1);
    lists->addWidget(lblGroup);
    lists->addWidget(group, 1);
    layout->addLayout(lists);
    auto *grid = new TAdExpressionGrid(page);
    grid->setMinimumHeight(80);
    QFont font = grid->font();
    font.setPointSize(12);
    grid->SetMathFont(font);
    grid->SetFocusPartner(section);
    layout->addWidget(grid, 1);
    const QString gridLabel = symbols
                                  ? GetLocalizedText("tvam_matheditor_SymbolGrid", "Symbols")
                                  : GetLocalizedText("tvam_matheditor_StructureGrid", "Structures");
    grid->SetCaption(gridLabel);
    grid->setProperty("gridLabel", gridLabel);
    if (symbols) {
        section->setObjectName(QStringLiteral("cboFilter"));
        group->setObjectName(QStringLiteral("cboFilterEx"));
        grid->setObjectName(QStringLiteral("grdSymbols"));
        cboFilter = section;
        cboFilterEx = group;
        grdSymbols = grid;
    } else {
        section->setObjectName(QStringLiteral("cboExpr"));
        group->setObjectName(QStringLiteral("cboExprEx"));
        grid->setObjectName(QStringLiteral("grdExpression"));
        cboExpr = section;
        cboExprEx = group;
        grdExpression = grid;
    }
    for (const TMathEditorSection &s : GridSections(symbols)) {
        section->addItem(GetLocalizedText(s.NameKey(), s.Id));
    }
    grid->SetOnSelectCell(
        [this](TAdExpressionGrid *sender, int, int, bool &) { EditorGridSelectCell(sender); });
    grid->SetOnEnter([this, grid] { GridEnter(grid); });
    grid->SetOnActivate([this, symbols](int sample) { InsertGridEntry(symbols, sample); });
    grid->installEventFilter(this);
    connect(section, &QComboBox::activated, this, [this, symbols] { SectionChange(symbols); });
    connect(group, &QComboBox::activated, this, [this, symbols] { GroupChange(symbols); });
    return page;
}

const QList<TMathEditorSection> &TfrmAdvInsEquation::GridSections(bool symbols) const
{
    return symbols ? fCatalogue.EditorSymbolSections() : fCatalogue.EditorStructureSections();
}

void TfrmAdvInsEquation::SectionChange(bool symbols)
{
    QComboBox *section = symbols ? cboFilter : cboExpr;
    QComboBox *group = symbols ? cboFilterEx : cboExprEx;
    const TMathEditorSection chosen = GridSections(symbols).value(section->currentIndex());
    group->clear();
    for (int g = 0; g < chosen.Groups.size(); ++g) {
        group->addItem(GetLocalizedText(chosen.GroupNameKey(g), chosen.Groups.at(g).Id));
    }
    group->setCurrentIndex(0);
    group->setEnabled(group->count() > 1);
    GroupChange(symbols);
}

void TfrmAdvInsEquation::GroupChange(bool symbols)
{
    QComboBox *section = symbols ? cboFilter : cboExpr;
    QComboBox *group = symbols ? cboFilterEx : cboExprEx;
    TAdExpressionGrid *grid = symbols ? grdSymbols : grdExpression;
    LayoutEditorGrid(symbols);
    QWidget *focused = focusWidget();
    grid->MoveTo({0, 0});
    if (focused == section || focused == group) {
        focused->setFocus();
    }
}

void TfrmAdvInsEquation::LayoutEditorGrid(bool symbols)
{
    QComboBox *section = symbols ? cboFilter : cboExpr;
    QComboBox *group = symbols ? cboFilterEx : cboExprEx;
    TAdExpressionGrid *grid = symbols ? grdSymbols : grdExpression;
    const TMathEditorSection chosen = GridSections(symbols).value(section->currentIndex());
    if (group->currentIndex() < 0 || group->currentIndex() >= chosen.Groups.size()) {
        grid->Clear();
        return;
    }
    const TMathSampleRange range = chosen.Groups.at(group->currentIndex()).Range;
    // Cells of a fixed size: symbols are small, structures wide.
    const QSize cell = symbols ? QSize(40, 36) : QSize(96, 52);
    TSampleGridLayout layout;
    layout.Layout({range}, std::max(1, grid->viewport()->width() / cell.width()));
    grid->SetSamples(
        layout,
        [this, symbols](int sample) {
            return SampleLatex(fCatalogue.Sample(symbols, sample), false);
        },
        std::max(1, grid->viewport()->height() / cell.height()));
}

bool TfrmAdvInsEquation::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == grdSymbols || watched == grdExpression) && event->type() == QEvent::Resize) {
        auto *grid = static_cast<TAdExpressionGrid *>(watched);
        const int sample = grid->CurrentSample();
        LayoutEditorGrid(grid == grdSymbols);
        const TGridCell cell = grid->Layout().CellOf(sample);
        if (cell.Row >= 0) {
            grid->MoveTo(cell);
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString TfrmAdvInsEquation::GridEntryName(const TAdExpressionGrid *grid) const
{
    const int sample = grid->CurrentSample();
    if (sample < 0) {
        return QString();
    }
    return GetLocalizedText(fCatalogue.SampleNameKey(grid == grdSymbols, sample));
}

void TfrmAdvInsEquation::EditorGridSelectCell(TAdExpressionGrid *grid)
{
    grid->SetCaption(GridEntryName(grid));
}

void TfrmAdvInsEquation::GridEnter(TAdExpressionGrid *grid)
{
    grid->SetCaption(QStringLiteral("%1 %2")
                         .arg(grid->property("gridLabel").toString(), GridEntryName(grid))
                         .trimmed());
}

void TfrmAdvInsEquation::InsertGridEntry(bool symbols, int sample)
{
    const TSampleInsertion insertion
        = SampleInsertion(SampleLatex(fCatalogue.Sample(symbols, sample), true));
    QLineEdit *source = mecEdit->Source();
    const int start
        = source->hasSelectedText() ? source->selectionStart() : source->cursorPosition();
    mecEdit->InsertLatex(insertion.Text);
    if (insertion.SelStart >= 0) {
        source->setSelection(start + insertion.SelStart, insertion.SelLength);
    }
    mecEdit->setFocus();
}

void TfrmAdvInsEquation::SetMathItem(const QString &latex)
{
    if (latex.isEmpty()) {
        return;
    }
    mecEdit->LoadLatex(latex);
}

TRVMathItemInfo TfrmAdvInsEquation::NewMathItem() const
{
    TRVMathItemInfo item;
    item.LaTeX = mecEdit->Latex();
    item.DisplayInline = mnuInlineStyle->isChecked();
    return item;
}

void TfrmAdvInsEquation::GetMathItem(TRVMathItemInfo &item) const
{
    item.LaTeX = mecEdit->Latex();
}

bool TfrmAdvInsEquation::CanExitAndInsert(const QString &inlineLatex, bool reads)
{
    return !inlineLatex.trimmed().isEmpty() && !inlineLatex.contains(QLatin1String("\\placeholder"))
           && reads;
}

void TfrmAdvInsEquation::mecEditChange()
{
    const QString latex = mecEdit->Latex(true);
    TMathEquation equation;
    const bool reads = !latex.trimmed().isEmpty() && equation.IsCorrectLatex(latex);
    actExitAndInsert->setEnabled(CanExitAndInsert(latex, reads));
    if (latex.trimmed().isEmpty()) {
        fAtomSpeech.clear();
        return;
    }
    mathReader.SetMathMLText(LatexToMathML(latex));
    if (mathReader.Error().isEmpty()) {
        CollectAtomSpeech();
    }
}

QString TfrmAdvInsEquation::NextSpokenStep(int maxSteps)
{
    // A reader that answers nothing for a place (or has no further place) leaves the atom
    // silent once the equation's leaves are used up, instead of asking for ever.
    for (int step = 0; step < maxSteps; ++step) {
        const QString answer = mathReader.NavigateKeypress(quint16(WindowsKeyCode(Qt::Key_Right)),
                                                           false, false, false, false);
        if (!answer.isEmpty()) {
            return answer;
        }
        if (!mathReader.Error().isEmpty()) {
            break;
        }
    }
    return QString();
}

void TfrmAdvInsEquation::CollectAtomSpeech()
{
    fAtomSpeech.clear();
    const QList<TMathAtom> leaves = MathLeafAtoms(mecEdit->Latex(true));
    if (leaves.isEmpty()) {
        return;
    }
    const int caret = mecEdit->Caret();
    // The reader stops at every character of a leaf; an atom takes as many stops as it has.
    QString answer = mathReader.NavigateCommand(QStringLiteral("MoveStart"));
    bool first = true;
    for (const TMathAtom &leaf : leaves) {
        QStringList parts;
        for (int stop = 0; stop < leaf.Stops; ++stop) {
            if (!first) {
                answer = NextSpokenStep(int(leaves.size()));
            }
            first = false;
            if (!answer.isEmpty()) {
                parts.append(answer);
            }
        }
        fAtomSpeech.append({leaf, parts.join(QLatin1Char(' '))});
    }
    mecEdit->SetCaret(caret);
}

QString TfrmAdvInsEquation::CaretSpeech() const
{
    TMathAtom atom;
    if (!mecEdit->AtomAtCaret(atom)) {
        return QString();
    }
    for (const TAtomSpeech &entry : fAtomSpeech) {
        if (entry.Atom == atom) {
            return entry.Spoken;
        }
    }
    return QString();
}

void TfrmAdvInsEquation::mecEditKeyUp(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        ScreenReader().SpeakText(CaretSpeech());
        break;
    default:
        break;
    }
}

void TfrmAdvInsEquation::mecEditEnter()
{
    const QString whole
        = mecEdit->Latex(true).trimmed().isEmpty() ? QString() : mathReader.SpeechText();
    const QString caption = GetLocalizedText("tvam_matheditor_Expressions", "Equation");
    mecEdit->Source()->setAccessibleName(
        whole.isEmpty() ? caption : QStringLiteral("%1, %2").arg(caption, whole));
}

void TfrmAdvInsEquation::ZoomIn()
{
    mecEdit->SetZoom(mecEdit->Zoom() + kZoomStep);
}

void TfrmAdvInsEquation::ZoomOut()
{
    if (mecEdit->Zoom() > 1.0) {
        mecEdit->SetZoom(std::max<qreal>(1.0, mecEdit->Zoom() - kZoomStep));
    }
}

void TfrmAdvInsEquation::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() == Qt::ControlModifier) {
        if (event->angleDelta().y() > 0) {
            ZoomIn();
        } else if (event->angleDelta().y() < 0) {
            ZoomOut();
        }
        event->accept();
        return;
    }
    QDialog::wheelEvent(event);
}

void TfrmAdvInsEquation::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    activateWindow();
    mecEdit->setFocus();
}

void TfrmAdvInsEquation::done(int result)
{
    if (result != QDialog::Accepted && mecEdit->Modified()) {
        const QMessageBox::StandardButton answer
            = fAskSave
                  ? fAskSave()
                  : QMessageBox::question(this, windowTitle(),
                                          GetLocalizedText("tvam_matheditor_SaveQuestion",
                                                           "Save the changed equation?"),
                                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !SaveToFile(false))) {
            return;
        }
    }
    QDialog::done(result);
}

bool TfrmAdvInsEquation::SaveToFile(bool askName)
{
    QString name = fFileName;
    if (askName || name.isEmpty()) {
        name = QFileDialog::getSaveFileName(
            this, GetLocalizedText("tvam_matheditor_SaveAsTitle", "Save equation"), QString(),
            GetLocalizedText("tvam_matheditor_FileFilter", "LaTeX files (*.latex)"));
        if (name.isEmpty()) {
            return false;
        }
        name = EquationExportFileName(name, efkLatex);
    }
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(mecEdit->Latex().toUtf8()) < 0) {
        QMessageBox::critical(this, windowTitle(), file.errorString());
        return false;
    }
    fFileName = name;
    mecEdit->SetModified(false);
    return true;
}

void TfrmAdvInsEquation::OpenFile()
{
    const QString name = QFileDialog::getOpenFileName(
        this, GetLocalizedText("tvam_matheditor_OpenTitle", "Open equation"), QString(),
        GetLocalizedText("tvam_matheditor_FileFilter", "LaTeX files (*.latex)"));
    if (name.isEmpty()) {
        return;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::critical(this, windowTitle(), file.errorString());
        return;
    }
    TMathEquation equation;
    mecEdit->LoadLatex(EquationImportText(equation, file.readAll(), efkLatex));
    fFileName = name;
}
