#pragma once

class TRVFileFormatRegistry;

// Registers the Word, RTF and HTML readers and writers of this folder with the registry the
// file actions use: DOCX (ffiDocX, ffeDocX), RTF (ffiRTF, ffeRTF; hidden text and the page
// setup are read), HTML with style templates from its class rules (ffiHTML) and HTML with
// CSS classes (ffeHTMLCSS).
void RegisterDocumentFormats(TRVFileFormatRegistry &registry);
