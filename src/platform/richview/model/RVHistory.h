#pragma once

class TRVDocument;

// Turns the undo history of every part of `document` on or off; either way it starts empty.
// A document the program reads or builds keeps none while it is filled: recording it step by
// step would leave the undo stack's room for every step allocated after the steps are gone.
void SetDocumentUndoEnabled(TRVDocument &document, bool enabled);
