#pragma once

#include <QString>

// Where the screen-reader speaker sends its utterances: the running screen reader's speech
// service, or a recording fake in tests. Calls come from the GUI thread and must return at
// once; a backend that cannot speak drops the text silently.
class ISpeechBackend
{
public:
    virtual ~ISpeechBackend() = default;

    // Stops whatever is being spoken.
    virtual void Cancel() = 0;
    // Speaks `text` (plain text, not markup).
    virtual void Say(const QString &text) = 0;
};
