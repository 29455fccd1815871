#include "app/edit/DlgSpellCheck.h"

#include "dialogs/controls/MakeControl.h"
#include "platform/richview/view/RVSpell.h"
#include "settings/JNSpeaker.h"
#include "settings/RVALocalize.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QString SpellText(const char *key, const char *english)
{
    return GetLocalizedText(QLatin1String(key), QLatin1String(english));
}

bool HasLetter(QStringView word)
{
    for (const QChar c : word) {
        if (c.isLetter()) {
            return true;
        }
    }
    return false;
}

} // namespace

TMisspelling FindMisspelling(const QTextDocument &document, int position,
                             const TRVSpellChecker &checker)
{
    for (QTextBlock block = document.findBlock(std::max(0, position)); block.isValid();
         block = block.next()) {
        const QString text = block.text();
        QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
        int start = 0;
        while (start < text.size()) {
            finder.setPosition(start);
            const int end = static_cast<int>(finder.toNextBoundary());
            if (end <= start) {
                break;
            }
            const QStringView word = QStringView(text).mid(start, end - start);
            const int at = block.position() + start;
            if (at >= position && HasLetter(word) && !checker.Spell(word.toString())) {
                return {at, end - start, word.toString()};
            }
            start = end;
        }
    }
    return {};
}

TfrmSpellCheck::TfrmSpellCheck(QTextEdit *editor, TRVSpellChecker *checker, QWidget *parent)
    : QDialog(parent)
    , fEditor(editor)
    , fChecker(checker)
{
    setObjectName(QStringLiteral("frmSpellCheck"));
    setWindowTitle(SpellText("rvam_spellf_Title", "Spelling"));
    edtNotInDict = MakeControl<QLineEdit>(this, "edtNotInDict");
    edtNotInDict->setReadOnly(true);
    edtChangeTo = MakeControl<QLineEdit>(this, "edtChangeTo");
    lstSuggestions = MakeControl<QListWidget>(this, "lstSuggestions");
    btnIgnore = MakeControl<QPushButton>(this, "btnIgnore");
    btnIgnoreAll = MakeControl<QPushButton>(this, "btnIgnoreAll");
    btnAdd = MakeControl<QPushButton>(this, "btnAdd");
    btnChange = MakeControl<QPushButton>(this, "btnChange");
    btnChangeAll = MakeControl<QPushButton>(this, "btnChangeAll");
    btnClose = MakeControl<QPushButton>(this, "btnClose");
    btnIgnore->setText(SpellText("tvam_spell_Ignore", "&Ignore"));
    btnIgnoreAll->setText(SpellText("tvam_spell_IgnoreAll", "I&gnore all"));
    btnAdd->setText(SpellText("tvam_spell_Add", "&Add to dictionary"));
    btnChange->setText(SpellText("tvam_spell_Change", "&Change"));
    btnChangeAll->setText(SpellText("tvam_spell_ChangeAll", "Change a&ll"));
    btnClose->setText(SpellText("rvam_btn_Close", "Close"));
    btnChange->setDefault(true);

    auto *form = new QFormLayout;
    form->addRow(SpellText("tvam_spell_NotInDictionary", "&Not in dictionary:"), edtNotInDict);
    form->addRow(SpellText("tvam_spell_ChangeTo", "C&hange to:"), edtChangeTo);
    form->addRow(SpellText("tvam_spell_Suggestions", "&Suggestions:"), lstSuggestions);
    auto *buttons = new QGridLayout;
    buttons->addWidget(btnIgnore, 0, 0);
    buttons->addWidget(btnIgnoreAll, 0, 1);
    buttons->addWidget(btnChange, 1, 0);
    buttons->addWidget(btnChangeAll, 1, 1);
    buttons->addWidget(btnAdd, 2, 0);
    buttons->addWidget(btnClose, 2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(lstSuggestions, &QListWidget::currentTextChanged, edtChangeTo, &QLineEdit::setText);
    connect(btnIgnore, &QPushButton::clicked, this, &TfrmSpellCheck::btnIgnoreClick);
    connect(btnIgnoreAll, &QPushButton::clicked, this, &TfrmSpellCheck::btnIgnoreAllClick);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmSpellCheck::btnAddClick);
    connect(btnChange, &QPushButton::clicked, this, &TfrmSpellCheck::btnChangeClick);
    connect(btnChangeAll, &QPushButton::clicked, this, &TfrmSpellCheck::btnChangeAllClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmSpellCheck::Start()
{
    Next(0);
    return fCurrent.Position >= 0;
}

void TfrmSpellCheck::Next(int position)
{
    fCurrent = (fEditor && fChecker) ? FindMisspelling(*fEditor->document(), position, *fChecker)
                                     : TMisspelling();
    if (fCurrent.Position < 0) {
        if (isVisible()) {
            accept(); // the end of the document: the caller says so
        }
        return;
    }
    ShowCurrent();
}

void TfrmSpellCheck::ShowCurrent()
{
    QTextCursor cursor(fEditor->document());
    cursor.setPosition(fCurrent.Position);
    cursor.setPosition(fCurrent.Position + fCurrent.Length, QTextCursor::KeepAnchor);
    fEditor->setTextCursor(cursor);
    fEditor->ensureCursorVisible();
    edtNotInDict->setText(fCurrent.Word);
    lstSuggestions->clear();
    const QStringList suggestions = fChecker->Suggest(fCurrent.Word);
    lstSuggestions->addItems(suggestions);
    edtChangeTo->setText(suggestions.isEmpty() ? fCurrent.Word : suggestions.constFirst());
    if (!suggestions.isEmpty()) {
        lstSuggestions->setCurrentRow(0);
    }
    edtChangeTo->setFocus();
    edtChangeTo->selectAll();
    if (isVisible()) {
        ScreenReader().SpeakText(fCurrent.Word);
    }
}

void TfrmSpellCheck::Replace(const TMisspelling &word, const QString &text)
{
    QTextCursor cursor(fEditor->document());
    cursor.setPosition(word.Position);
    cursor.setPosition(word.Position + word.Length, QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

void TfrmSpellCheck::btnIgnoreClick()
{
    Next(fCurrent.Position + fCurrent.Length);
}

void TfrmSpellCheck::btnIgnoreAllClick()
{
    fChecker->IgnoreWord(fCurrent.Word);
    Next(fCurrent.Position);
}

void TfrmSpellCheck::btnAddClick()
{
    fChecker->AddWord(fCurrent.Word);
    Next(fCurrent.Position);
}

void TfrmSpellCheck::btnChangeClick()
{
    const QString text = edtChangeTo->text();
    QTextCursor group(fEditor->document());
    group.beginEditBlock();
    Replace(fCurrent, text);
    group.endEditBlock();
    Next(fCurrent.Position + static_cast<int>(text.size()));
}

void TfrmSpellCheck::btnChangeAllClick()
{
    const QString word = fCurrent.Word;
    const QString text = edtChangeTo->text();
    QTextCursor group(fEditor->document());
    group.beginEditBlock();
    int position = fCurrent.Position;
    // Every later occurrence of the same unknown word changes too, in one undo step.
    for (TMisspelling found = fCurrent; found.Position >= 0;
         found = FindMisspelling(*fEditor->document(), position, *fChecker)) {
        if (found.Word == word) {
            Replace(found, text);
            position = found.Position + static_cast<int>(text.size());
        } else {
            position = found.Position + found.Length;
        }
    }
    group.endEditBlock();
    fChecker->IgnoreWord(word);
    Next(fCurrent.Position + static_cast<int>(text.size()));
}
