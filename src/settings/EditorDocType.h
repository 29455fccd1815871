#pragma once

// The kind of a document. Files, settings and the other parts of the program rely on these
// numbers. It lives below the editor because the tables of contents depend on it too.
enum TEditorDocType {
    dtNone = -1,        // no document, where a kind is passed
    dtPrintRich = 0,    // print rich text
    dtPrintText = 1,    // print plain text
    dtBrailleRich = 2,  // Braille rich text (translated text, math, music, tactile graphics)
    dtBraillePlain = 3, // Braille laid out on fixed pages of cpl cells and lpp lines
    dtBrailleView = 4   // a read-only view of a document's plain Braille
};
