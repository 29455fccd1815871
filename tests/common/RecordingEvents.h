#pragma once

#include "settings/Events.h"

#include <QString>
#include <map>
#include <vector>

// Handlers for the events the main window would assign, recording every call so that a test
// can check what a raiser reported and in which order. Each recorder must outlive the handler
// it gives out.

struct TRecordedProgress
{
    QObject *sender;
    QString msg;
    int completed;
    int total;
};

class TProgressRecorder
{
public:
    TProgressEvent Handler()
    {
        return [this](QObject *sender, const QString &msg, int completed, int total) {
            fCalls.push_back({sender, msg, completed, total});
        };
    }
    const std::vector<TRecordedProgress> &Calls() const { return fCalls; }

private:
    std::vector<TRecordedProgress> fCalls;
};

// Answers OnError with the texts given per code (empty for any other code).
class TErrorRecorder
{
public:
    explicit TErrorRecorder(std::map<int, QString> texts = {})
        : fTexts(std::move(texts))
    {}
    TErrorEvent Handler()
    {
        return [this](QObject *, int errCode) {
            fCodes.push_back(errCode);
            auto it = fTexts.find(errCode);
            return it == fTexts.end() ? QString() : it->second;
        };
    }
    const std::vector<int> &Codes() const { return fCodes; }

private:
    std::map<int, QString> fTexts;
    std::vector<int> fCodes;
};

struct TRecordedText
{
    QObject *sender;
    QString text;
};

class TSpeakRecorder
{
public:
    TSpeakTextEvent Handler()
    {
        return [this](QObject *sender, const QString &text) { fCalls.push_back({sender, text}); };
    }
    const std::vector<TRecordedText> &Calls() const { return fCalls; }

private:
    std::vector<TRecordedText> fCalls;
};

class TNotifyRecorder
{
public:
    TNotifyEvent Handler()
    {
        return [this](QObject *sender) { fSenders.push_back(sender); };
    }
    const std::vector<QObject *> &Senders() const { return fSenders; }

private:
    std::vector<QObject *> fSenders;
};
