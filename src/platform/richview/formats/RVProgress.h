#pragma once

// The long operations of a rich document and the stages of their progress reports, shared
// by the file readers and writers and by the program's progress texts.

// The kinds of long operation of a document: even kinds read, odd kinds write.
enum TRVLongOperation {
    rvloRTFRead = 0,
    rvloRTFWrite = 1,
    rvloRVFRead = 2,
    rvloRVFWrite = 3,
    rvloHTMLRead = 4,
    rvloHTMLWrite = 5,
    rvloTextRead = 6,
    rvloTextWrite = 7,
    rvloConvertImport = 8,
    rvloConvertExport = 9,
    rvloXMLRead = 10,
    rvloXMLWrite = 11,
    rvloDocXRead = 12,
    rvloDocXWrite = 13,
    rvloMarkdownRead = 14,
    rvloMarkdownWrite = 15,
    rvloOtherRead = 16,
    rvloOtherWrite = 17,
};

enum TRVProgressStage {
    rvpstgStarting = 0,
    rvpstgRunning = 1,
    rvpstgEnding = 2,
};
