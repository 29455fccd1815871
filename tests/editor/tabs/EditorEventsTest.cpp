#include "editor/tabs/EditorEvents.h"

#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"

#include <gtest/gtest.h>

TEST(FileProgressText, UsesTheShippedEnglishTexts)
{
    TScopedLocalizer english;
    EXPECT_EQ(FileProgressText(rvloRTFRead), QString("Reading RTF..."));
    EXPECT_EQ(FileProgressText(rvloRVFWrite), QString("Writing document..."));
    EXPECT_EQ(FileProgressText(rvloHTMLWrite), QString("Writing HTML..."));
    EXPECT_EQ(FileProgressText(rvloTextRead), QString("Reading text..."));
    EXPECT_EQ(FileProgressText(rvloDocXWrite), QString("Writing DocX..."));
    EXPECT_EQ(FileProgressText(rvloMarkdownRead), QString("Reading Markdown..."));
    EXPECT_EQ(FileProgressText(rvloConvertImport), QString("Converting to RTF..."));
    EXPECT_EQ(FileProgressText(rvloConvertExport), QString("Converting from RTF..."));
    EXPECT_EQ(FileProgressText(rvloXMLRead), QString());
    EXPECT_EQ(FileProgressText(rvloOtherWrite), QString());
}
