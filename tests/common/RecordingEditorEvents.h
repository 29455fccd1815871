#pragma once

#include "editor/tabs/EditorEvents.h"
#include "platform/richview/model/RVItem.h"

#include <QString>
#include <vector>

// Handlers for the events the main window would assign to the document editor, its tab set
// and the document's number fields, recording every call so that a test can check what a
// raiser reported and in which order. Each recorder must outlive the handler it gives out.

struct TRecordedEditorProgress
{
    QObject *sender;
    TRVLongOperation operation;
    TRVProgressStage stage;
    int percentDone;
};

class TEditorProgressRecorder
{
public:
    TEditorProgressEvent Handler()
    {
        return [this](QObject *sender, TRVLongOperation operation, TRVProgressStage stage,
                      int percentDone) {
            fCalls.push_back({sender, operation, stage, percentDone});
        };
    }
    const std::vector<TRecordedEditorProgress> &Calls() const { return fCalls; }

private:
    std::vector<TRecordedEditorProgress> fCalls;
};

// Answers OnCloseTab with a fixed decision (true keeps the default "may close").
class TCloseTabRecorder
{
public:
    explicit TCloseTabRecorder(bool answer = true)
        : fAnswer(answer)
    {}
    TCloseTabEvent Handler()
    {
        return [this](QObject *, TSRichViewEditor *srv, bool &canClose) {
            fEditors.push_back(srv);
            fCanCloseOnEntry.push_back(canClose);
            canClose = fAnswer;
        };
    }
    void SetAnswer(bool answer) { fAnswer = answer; }
    const std::vector<TSRichViewEditor *> &Editors() const { return fEditors; }
    const std::vector<bool> &CanCloseOnEntry() const { return fCanCloseOnEntry; }

private:
    bool fAnswer;
    std::vector<TSRichViewEditor *> fEditors;
    std::vector<bool> fCanCloseOnEntry;
};

struct TRecordedExprQuery
{
    QObject *sender;
    QString text;
    int mode;
};

// Answers OnGetMathExpr / OnGetMusicNavMode with a fixed text for mode 2, empty otherwise.
class TGetMathExprRecorder
{
public:
    explicit TGetMathExprRecorder(QString spoken = QString())
        : fSpoken(std::move(spoken))
    {}
    TOnGetMathExpr Handler()
    {
        return [this](QObject *sender, const QString &text, int mode) {
            fCalls.push_back({sender, text, mode});
            return mode == 2 ? fSpoken : QString();
        };
    }
    const std::vector<TRecordedExprQuery> &Calls() const { return fCalls; }

private:
    QString fSpoken;
    std::vector<TRecordedExprQuery> fCalls;
};

struct TRecordedNumberQuery
{
    QString number;
    QString table;
};

// Answers TTranslateNumberEvent with a prefix before the number, to show it was asked.
class TTranslateNumberRecorder
{
public:
    explicit TTranslateNumberRecorder(QString prefix = QStringLiteral("#"))
        : fPrefix(std::move(prefix))
    {}
    TTranslateNumberEvent Handler()
    {
        return [this](const QString &number, const QString &table) {
            fCalls.push_back({number, table});
            return fPrefix + number;
        };
    }
    const std::vector<TRecordedNumberQuery> &Calls() const { return fCalls; }

private:
    QString fPrefix;
    std::vector<TRecordedNumberQuery> fCalls;
};
