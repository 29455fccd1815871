#pragma once

#include "ProgramFolderFixture.h"
#include "TabText.h"
#include "app/window/MainEditor.h"
#include "editor/tabs/MultiTabEditor.h"
#include "editor/tabs/TabEditor.h"
#include "platform/richview/model/RVDocument.h"
#include "translation/LibLouis.h"

#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>

// One TranslateDoc call as the fake saw it.
struct TCall
{
    TRVDocPart Part;
    int CaretItem;
    TConvertDirection Direction;
};

// The main window over a started program with the shipped Braille tables; the document
// translation can be replaced by a fake that records its calls.
class CommandWindow : public ProgramFolderFixture
{
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        for (const char *table : {"tables/ascii-to-unicode.dis", "tables/unicode-to-ascii.dis",
                                  "tables/en-us-lowercase-brf.dis"}) {
            ASSERT_TRUE(WriteBytes(ProgramPath(table), ReadBytes(ShippedDataPath(table))));
        }
        // The program's own tables, then liblouis's.
        SetLouisTableFolders({ProgramPath("tables"), LouisSystemTableFolder()});
        StartUnits();
        fWindow = std::make_unique<TfrmMain>(
            *fStart, TCommandLine(), [this](const TUserMessage &m) { fMessages.append(m); });
    }
    void TearDown() override
    {
        fWindow.reset();
        ProgramFolderFixture::TearDown();
    }

    // A fake translation: every source item becomes one paragraph "<text>!" in the target;
    // the caret item stays. Fails on the body when `failBody` is set.
    void UseFakeTranslation(bool failBody = false)
    {
        fWindow->SetTranslateDocCall([this, failBody](const TRVData &from, const TRVData &to,
                                                      int &caretItem, TConvertDirection dir,
                                                      QString &error) {
            fCalls.append({from.Part(), caretItem, dir});
            fLockedDuringCall = fWindow->LongOperationRunning() && !fWindow->FormCloseQuery();
            TRVData target = to;
            target.Clear();
            if (failBody && from.Part() == rvdpBody) {
                error = QStringLiteral("the table could not be read");
                return false;
            }
            for (int item = 0; item < from.ItemCount(); ++item) {
                target.AddText(from.GetItemText(item) + u'!', 0, 0);
            }
            return true;
        });
    }

    // A tab of `kind` named road.<ext> with one paragraph per text.
    TSRichViewEditor *Source(TEditorDocType kind, const QStringList &paragraphs)
    {
        const QString ext = kind == dtPrintRich     ? QStringLiteral(".tvd")
                            : kind == dtPrintText   ? QStringLiteral(".txt")
                            : kind == dtBrailleRich ? QStringLiteral(".tvb")
                                                    : QStringLiteral(".brf");
        TSRichViewEditor *tab = fWindow->AddDocumentTab(
            fRoot.filePath(QStringLiteral("road") + ext), aemNone, kind, 1);
        TRVData body = tab->Document()->Body();
        body.Clear();
        for (const QString &text : paragraphs) {
            body.AddText(text, 0, 0);
        }
        tab->Format();
        tab->SetModified(false);
        return tab;
    }

    // The actions work on the active tab, as after a switch of tabs.
    void ActivateActions()
    {
        fWindow->ActiveTabChanged();
        fWindow->ControlPanel()->UpdateActions();
    }

    TMultiTabEditor *Tabs() const { return fWindow->MultiEditors(); }
    TSRichViewEditor *Active() const { return fWindow->GetActiveEditor(); }

    std::unique_ptr<TfrmMain> fWindow;
    QList<TCall> fCalls;
    bool fLockedDuringCall = false;
};
