#pragma once

#include <QString>
#include <functional>

class IChatClient;
class TRVDocument;

// What the AI passes need from their caller: progress, a wait, event pumping, a message and a
// spoken notice. Each may be empty.
struct TAIPassHooks
{
    // (message, completed, total), as the progress handler takes them.
    std::function<void(const QString &msg, int completed, int total)> Progress;
    // Waits `ms` milliseconds letting events run; false when the user cancelled (Escape).
    std::function<bool(int ms)> Wait;
    std::function<void()> PumpEvents;
    // A message box the user must see (the rate-limit failure).
    std::function<void(const QString &text)> ShowMessage;
    // A spoken notice (the rate-limit wait).
    std::function<void(const QString &text)> Announce;
};

// How the AI passes report: percentage points between two reports, by the item count of the
// document's body (the middle range gets the finest step).
int AIProgressStep(int itemCount);

// The part of a spell-check answer that replaces the text sent: its line breaks become blanks
// (one item stays one item); a text in double quotes is taken from between them, unless the
// sent text holds a double quote itself; else a label before a colon is cut off, unless the
// text before the colon is how the sent text begins ("Time: 10:30" stays whole); else the
// whole answer.
QString CutSpellAnswer(const QString &answer, const QString &sent);

// Milliseconds the description pass waits after a rate-limit answer before it asks again.
inline constexpr int kAIRateLimitWaitMs = 70000;

// The spell check of every text run of the body, one request per run, each answer replacing
// its run; one undo step. Ends at the first failed request, keeping what was changed. True
// when the last request succeeded (false when none was sent). Lets events run only through
// the hooks.
bool AISpellCheckPass(TRVDocument &document, IChatClient &client, const QString &request,
                      const QString &language, const TAIPassHooks &hooks);

// Descriptions of the pictures without an alternative text, in the body and in table cells:
// the first answer becomes the picture's alternative text; one undo step. A rate-limit answer
// (429 or 520) waits and asks again, three times at most for one picture, then tells the user
// and ends the walk of that item list only. A cancelled wait ends the pass. True when the last
// request succeeded.
bool AIDescriptionPass(TRVDocument &document, IChatClient &client, const QString &request,
                       const QString &language, const TAIPassHooks &hooks);

// Removes the background of every picture of the body (table cells are not visited): a
// picture wider than 1,024 pixels is scaled down to that width, the border's colour is taken
// as the key and what matches it becomes transparent. A picture where nothing matched stays
// exactly as it was. One undo step; returns how many pictures changed.
int AIBackgroundPass(TRVDocument &document, const TAIPassHooks &hooks);
