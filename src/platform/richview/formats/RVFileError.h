#pragma once

// Why a document or style-sheet file could not be read or written. Error() of the file
// classes gives an English detail for the log; the caller shows a localized message chosen
// by this code.
enum TRVFileError {
    rvfeNone = 0,
    rvfeCannotOpen = 1,   // missing or unreadable
    rvfeNotOurFormat = 2, // another kind of file
    rvfeNewerVersion = 3, // made by a newer version of the program
    rvfeDamaged = 4,      // ours, but its content does not read
    rvfeCannotWrite = 5,  // the file or its folder cannot be written
    rvfeTooLarge = 6,     // a part unpacks larger than reading it may take memory for
    rvfeTooDeep = 7,      // its elements nest deeper than the reader follows
    rvfeEncrypted = 8     // protected by a password: its content is encrypted
};
