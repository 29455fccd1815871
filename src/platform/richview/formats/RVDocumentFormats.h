#pragma once

class TRVFileFormatRegistry;

// Registers the Word, RTF and HTML readers and writers of this folder with the registry the
// file actions use: DOCX (ffiDocX, ffeDocX), RTF (ffiRTF, ffeRTF; hidden text and the page
// setup are read), HTML with style templates from its class rules (ffiHTML) and HTML with
// CSS classes (ffeHTMLCSS), and plain text: ffiTextAuto (UTF-16 when the file says so, else
// UTF-8 when it is valid UTF-8, else Windows-1252), ffiTextANSI and ffeTextANSI
// (Windows-1252), ffiTextUnicode and ffeTextUnicode (UTF-16 with its byte-order mark).
void RegisterDocumentFormats(TRVFileFormatRegistry &registry);
