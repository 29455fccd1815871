#include "editor/tabs/MultiTabEditor.h"

#include "editor/internal/EditorLog.h"
#include "editor/tabs/DocumentTabBar.h"
#include "editor/tabs/EditorDocument.h"
#include "editor/tabs/EditorRuler.h"
#include "editor/tabs/TabEditor.h"
#include "platform/os/TextFill.h"
#include "platform/richview/model/RVDocument.h"
#include "settings/RVALocalize.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The name of a file without its folder; both separators count, as stored names may carry
// either.
QString NameWithoutFolder(const QString &fileName)
{
    const qsizetype slash
        = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    return fileName.mid(slash + 1);
}

QString WithoutExtension(const QString &fileName)
{
    const qsizetype slash
        = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? fileName.left(dot) : fileName;
}

// A name pattern from the settings: the number goes in place of its "%d"; a "%s" is part of
// the name.
QString FormatName(const QString &pattern, int number)
{
    return FillText(pattern, {QString::number(number)}, TFillPlaceholders::NumberOnly);
}

} // namespace

TMultiTabEditor::TMultiTabEditor(QWidget *parent)
    : QWidget(parent)
{
    tabset = new TDocumentTabBar(this);
    tabset->setObjectName(QStringLiteral("tabset"));
    // Named from the start: Localize() only renames it in the interface language.
    tabset->setAccessibleName(GetLocalizedText("tvam_lbl_DocumentTabs", "documents"));
    tabset->setTabsClosable(true);
    tabset->setMovable(true);
    tabset->setFocusPolicy(Qt::NoFocus);
    tabset->setExpanding(false);
    tabset->setUsesScrollButtons(true);
    tabset->setDocumentMode(true);
    tabset->setContentsMargins(10, 3, 3, 3);
    tabset->setSelectionBehaviorOnRemove(QTabBar::SelectRightTab);
    tabset->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 70px; height: 24px; }"));

    pnlLeft = new QWidget(this);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    pnlLeft->setFixedWidth(25);
    vRuler = new TSclRVRuler(rtVertical, pnlLeft);
    vRuler->setObjectName(QStringLiteral("vRuler"));
    vRuler->setFixedWidth(20);
    auto *leftLayout = new QVBoxLayout(pnlLeft);
    leftLayout->setContentsMargins(0, 25, 0, 0);
    leftLayout->addWidget(vRuler, 1, Qt::AlignLeft);

    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFixedHeight(25);
    hRuler = new TSclRVRuler(rtHorizontal, pnlTop);
    hRuler->setObjectName(QStringLiteral("hRuler"));
    pnlCorner = new QWidget(pnlTop);
    pnlCorner->setObjectName(QStringLiteral("pnlCorner"));
    pnlCorner->setFixedWidth(25);
    pnlCorner->hide(); // the ruler's item selector is not offered
    auto *topLayout = new QHBoxLayout(pnlTop);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    topLayout->addWidget(pnlCorner);
    topLayout->addWidget(hRuler, 1);

    for (TSclRVRuler *ruler : {hRuler, vRuler}) {
        ruler->SetUnits(ruMillimeters);
        ruler->SetSnapOptions(rsIndents | rsMargins | rsTabs | rsTableColumns);
    }

    stack = new QStackedWidget(this);
    stack->setObjectName(QStringLiteral("editors"));

    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(pnlTop);
    right->addWidget(stack, 1);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(pnlLeft);
    body->addLayout(right, 1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(tabset);
    outer->addLayout(body, 1);

    connect(tabset, &QTabBar::currentChanged, this, &TMultiTabEditor::ActivateTab);
    connect(tabset, &QTabBar::tabCloseRequested, this, &TMultiTabEditor::CloseTabRequested);
    connect(tabset, &QTabBar::tabMoved, this, &TMultiTabEditor::TabMoved);

    ShowRulers(false);
    Localize();
}

TMultiTabEditor::~TMultiTabEditor()
{
    // Last to first; the editors' six-key filters go with them.
    const QSignalBlocker block(tabset);
    fActiveEditor = nullptr;
    while (!listEditors.isEmpty()) {
        delete listEditors.takeLast();
    }
}

int TMultiTabEditor::Count() const
{
    return tabset->count();
}

TSRichViewEditor *TMultiTabEditor::GetEditor(int index) const
{
    return index >= 0 && index < listEditors.size() ? listEditors.at(index) : nullptr;
}

TSRichViewEditor *TMultiTabEditor::AddEditor(const QString &fileName, int addMode, int imageIndex,
                                             TEditorDocType docType, int bidiMode)
{
    int index = 0;
    {
        // The tab is selected only once its editor exists.
        const QSignalBlocker block(tabset);
        index = tabset->addTab(ImageAt(imageIndex), NameWithoutFolder(fileName));
        tabset->setTabData(index, imageIndex);
    }
    auto *editor = new TSRichViewEditor(stack);
    editor->SetDocType(docType);
    editor->setObjectName(QStringLiteral("srv%1").arg(editorNumber));
    editor->SetFileName(fileName);
    editor->SetBiDiMode(TRVBiDiMode(bidiMode));
    editor->SetReadObjectDetail(fReadObjectDetail);
    editor->setReadOnly(KindIsReadOnly(docType));
    if (KindHasBrailleTextStyle(docType)) {
        SetBrailleTextStyle(*editor->Document());
        editor->Format();
    }
    for (TSclRVRuler *ruler : {hRuler, vRuler}) {
        QFont small = ruler->font();
        small.setPointSize(7);
        ruler->setFont(small);
    }
    AttachRulers(editor);
    stack->addWidget(editor);
    listEditors.append(editor);
    // A screen reader reads the text area by its document's name, as the tab shows it.
    editor->setAccessibleName(tabset->tabText(index));
    Select(index);

    ++editorNumber;
    switch (addMode) {
    case aemNewDocument:
        ++newEditorNumber;
        break;
    case aemBackTranslated:
        ++translatedTVDNumber;
        break;
    case aemTranslated:
        ++translatedTVBNumber;
        break;
    default:
        break;
    }
    return editor;
}

void TMultiTabEditor::Select(int index)
{
    if (tabset->currentIndex() == index) {
        // The tab bar raises no change for the tab it already shows: activate it here.
        ActivateTab(index);
    } else {
        tabset->setCurrentIndex(index);
    }
}

void TMultiTabEditor::ActivateTab(int index)
{
    TSRichViewEditor *editor = GetEditor(index);
    if (editor) {
        if (!editor->parentWidget()) {
            stack->addWidget(editor);
        }
        stack->setCurrentWidget(editor);
        editor->show();
        ShowRulers(KindShowsRulers(editor->DocType()));
    }
    fActiveEditor = editor;
    AttachRulers(editor);
    fActiveIndex = editor ? index : -1;
    if (fOnChange) {
        fOnChange(this);
    }
    if (fActiveEditor) {
        fActiveEditor->setFocus();
    }
}

void TMultiTabEditor::DeleteEditor(int index)
{
    TSRichViewEditor *editor = GetEditor(index);
    if (!editor) {
        return;
    }
    if (editor == fActiveEditor) {
        fActiveEditor = nullptr;
        fActiveIndex = -1;
        AttachRulers(nullptr);
    }
    listEditors.removeAt(index);
    stack->removeWidget(editor);
    delete editor;
    ShowRulers(!listEditors.isEmpty() && fActiveEditor
               && KindShowsRulers(fActiveEditor->DocType()));
}

void TMultiTabEditor::CloseTabRequested(int index)
{
    TSRichViewEditor *editor = GetEditor(index);
    if (!editor) {
        return;
    }
    bool canClose = true;
    if (fOnCloseTab) {
        fOnCloseTab(this, editor, canClose);
    }
    if (!canClose) {
        return;
    }
    // The handler may have closed tabs itself: find the editor again.
    index = FindEditor(editor);
    if (index < 0) {
        return;
    }
    const int selected = tabset->currentIndex();
    DeleteEditor(index);
    {
        const QSignalBlocker block(tabset);
        tabset->removeTab(index);
    }
    if (tabset->count() == 0) {
        ActivateTab(-1);
        return;
    }
    // The tab bar's own rule: the tab that took the closed one's place (the new last one at
    // the end), one less when the closed tab lay before the selected one, else unchanged.
    int next = selected;
    if (index < selected) {
        next = selected - 1;
    } else if (index == selected) {
        next = std::min(index, tabset->count() - 1);
    }
    const QSignalBlocker block(tabset);
    tabset->setCurrentIndex(next);
    ActivateTab(next);
}

void TMultiTabEditor::TabMoved(int from, int to)
{
    if (from < 0 || from >= listEditors.size() || to < 0 || to >= listEditors.size()) {
        return;
    }
    listEditors.move(from, to);
    if (fActiveEditor) {
        fActiveIndex = int(listEditors.indexOf(fActiveEditor.data()));
    }
}

void TMultiTabEditor::RemoveEditor(int index)
{
    if (index < 0) {
        return;
    }
    if (index >= tabset->count()) {
        index = tabset->currentIndex();
        if (index < 0) {
            return;
        }
    }
    const int remembered = tabset->currentIndex();
    {
        const QSignalBlocker block(tabset);
        tabset->removeTab(index);
        DeleteEditor(index);
    }
    const int count = tabset->count();
    if (count == 0) {
        editorNumber = 1;
        newEditorNumber = 1;
        translatedTVBNumber = 1;
        translatedTVDNumber = 1;
        ActivateTab(-1);
        return;
    }
    int next = remembered;
    if (index < remembered) {
        next = remembered - 1;
    } else if (index == remembered && remembered >= count) {
        next = remembered - 1;
    }
    const QSignalBlocker block(tabset);
    tabset->setCurrentIndex(next);
    ActivateTab(next);
}

void TMultiTabEditor::GotoEditor(int index)
{
    if (index < 0 || index >= tabset->count() || !tabset->isTabVisible(index)) {
        return;
    }
    Select(index);
}

void TMultiTabEditor::NextEditor()
{
    const int count = tabset->count();
    if (count < 2) {
        return;
    }
    const int selected = tabset->currentIndex();
    for (int k = 1; k <= count; ++k) {
        const int i = (selected + k) % count;
        if (tabset->isTabVisible(i)) {
            Select(i);
            return;
        }
    }
}

void TMultiTabEditor::PriorEditor()
{
    const int count = tabset->count();
    if (count < 2) {
        return;
    }
    const int selected = tabset->currentIndex();
    for (int k = 1; k <= count; ++k) {
        const int i = ((selected - k) % count + count) % count;
        if (tabset->isTabVisible(i)) {
            Select(i);
            return;
        }
    }
}

void TMultiTabEditor::ShowAllEditors(bool value)
{
    for (int i = 0; i < tabset->count(); ++i) {
        SetEditorVisible(i, value);
    }
}

bool TMultiTabEditor::GetEditorVisible(int index) const
{
    return index >= 0 && index < tabset->count() && tabset->isTabVisible(index);
}

void TMultiTabEditor::SetEditorVisible(int index, bool value)
{
    if (index < 0 || index >= tabset->count()) {
        return;
    }
    {
        // Hiding the selected tab makes the tab bar pick another: the next visible tab is
        // chosen below, by this set's own rule.
        const QSignalBlocker block(tabset);
        tabset->setTabVisible(index, value);
        if (tabset->currentIndex() != fActiveIndex && fActiveIndex >= 0) {
            tabset->setCurrentIndex(fActiveIndex);
        }
    }
    if (index == fActiveIndex && fActiveEditor) {
        fActiveEditor->setVisible(value);
        if (!value) {
            NextEditor();
        }
    }
}

int TMultiTabEditor::FindEditorByName(const QString &name) const
{
    for (int i = 0; i < listEditors.size(); ++i) {
        if (listEditors.at(i)->FileName() == name) {
            return i;
        }
    }
    return -1;
}

int TMultiTabEditor::FindEditor(const TSRichViewEditor *srv) const
{
    for (int i = 0; i < listEditors.size(); ++i) {
        if (listEditors.at(i) == srv) {
            return i;
        }
    }
    return -1;
}

void TMultiTabEditor::SetTabCaption(int index, const QString &tabName, int imageIndex)
{
    if (index < 0 || index >= tabset->count()) {
        return;
    }
    if (tabName != QLatin1String("-")) {
        tabset->setTabText(index, tabName);
        if (TSRichViewEditor *editor = GetEditor(index)) {
            editor->setAccessibleName(tabName);
        }
    }
    if (imageIndex >= -1) {
        tabset->setTabIcon(index, ImageAt(imageIndex));
        tabset->setTabData(index, imageIndex);
    }
}

void TMultiTabEditor::SetFileName(int index, const QString &fileName)
{
    TSRichViewEditor *editor = GetEditor(index);
    if (!editor) {
        return;
    }
    editor->SetFileName(fileName);
    tabset->setTabText(index, NameWithoutFolder(fileName));
    editor->setAccessibleName(tabset->tabText(index));
}

void TMultiTabEditor::SetSixKeyMode(int mode)
{
    for (TSRichViewEditor *editor : listEditors) {
        if (KindFollowsSixKeyMode(editor->DocType())) {
            editor->SetSixKeyMode(mode);
        }
    }
}

QString TMultiTabEditor::DefaultFileName() const
{
    return FormatName(fDefaultFileName.isEmpty() ? QStringLiteral("Document%d.tvd")
                                                 : fDefaultFileName,
                      newEditorNumber);
}

QString TMultiTabEditor::DefaultBrailleFileName() const
{
    return FormatName(fDefaultBrailleFileName.isEmpty() ? QStringLiteral("Braille%d.tvb")
                                                        : fDefaultBrailleFileName,
                      newEditorNumber);
}

QString TMultiTabEditor::GetDefaultTranslatedFileName(const QString &fileName,
                                                      TEditorDocType target) const
{
    const QString base = WithoutExtension(fileName);
    switch (target) {
    case dtPrintRich:
        return QStringLiteral("%1-%2.tvd").arg(base).arg(translatedTVDNumber);
    case dtBrailleRich:
        return QStringLiteral("%1-%2.tvb").arg(base).arg(translatedTVBNumber);
    default:
        return base;
    }
}

void TMultiTabEditor::Localize()
{
    tabset->setAccessibleName(GetLocalizedText("tvam_lbl_DocumentTabs", "documents"));
    hRuler->Localize();
    vRuler->Localize();
}

void TMultiTabEditor::SetImages(const QList<QIcon> &images)
{
    fImages = images;
    for (int i = 0; i < tabset->count(); ++i) {
        tabset->setTabIcon(i, ImageAt(tabset->tabData(i).toInt()));
    }
}

bool TMultiTabEditor::TabsVisible() const
{
    return !tabset->isHidden();
}

void TMultiTabEditor::SetTabsVisible(bool value)
{
    tabset->setVisible(value);
}

void TMultiTabEditor::SetReadObjectDetail(bool value)
{
    fReadObjectDetail = value;
    for (TSRichViewEditor *editor : listEditors) {
        editor->SetReadObjectDetail(value);
    }
}

bool TMultiTabEditor::RulersVisible() const
{
    return !pnlTop->isHidden();
}

void TMultiTabEditor::ShowRulers(bool value)
{
    pnlTop->setVisible(value);
    pnlLeft->setVisible(value);
}

void TMultiTabEditor::AttachRulers(TSRichViewEditor *editor)
{
    hRuler->SetEditor(editor);
    vRuler->SetEditor(editor);
}

QIcon TMultiTabEditor::ImageAt(int imageIndex) const
{
    return imageIndex >= 0 && imageIndex < fImages.size() ? fImages.at(imageIndex) : QIcon();
}

// Compiled here so that builds made before this file had its Q_OBJECT class pick it up too.
#include "moc_MultiTabEditor.cpp"
