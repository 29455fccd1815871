#include "DocumentWindowFixture.h"
#include "common/PefCheck.h"
#include "common/QtPrinters.h"
#include "settings/AppConfig.h"
#include "translation/LibLouis.h"

#include <gtest/gtest.h>

namespace {

class BrailleFileSave : public DocumentWindowFixture
{
protected:
    void SetUp() override
    {
        DocumentWindowFixture::SetUp();
        // The conversion tables ship with the program; the display tables are liblouis's.
        SetLouisTableFolders({ShippedDataPath("tables"), LouisSystemTableFolder()});
    }
};

TEST_F(BrailleFileSave, BrailleAsciiDocumentSavesAsAValidPefThatOpensWithItsPage)
{
    MakeWindow();
    AppConfig->BrailleOptions().OutputCode = 0;
    AppConfig->BrailleOptions().CPL = 20;
    AppConfig->BrailleOptions().LPP = 3;
    fWindow->MenuItem("mnuNewBraille")->trigger();
    ASSERT_EQ(Active()->DocType(), int(dtBrailleRich));
    ASSERT_FALSE(Active()->BrailleUnicode());
    Type("ABC DEF\nGHI\nJ\nK");

    fUI.FileAnswers.push_back({Doc("book.pef"), 0});
    fWindow->MenuItem("mnuSaveAs")->trigger();
    EXPECT_TRUE(fMessages.isEmpty()) << fMessages.value(0).Text.toStdString();
    const QByteArray written = ReadBytes(Doc("book.pef"));
    EXPECT_TRUE(IsValidPef(written)) << "the cells of ABC";
    EXPECT_TRUE(written.contains("<volume cols=\"20\" rows=\"3\""));
    EXPECT_TRUE(written.contains("\xE2\xA0\x81\xE2\xA0\x83\xE2\xA0\x89")) << "the cells of ABC";

    // The written file takes the rich document's place as plain Braille.
    QApplication::processEvents();
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->FileName(), Doc("book.pef"));
    EXPECT_EQ(Active()->DocType(), int(dtBraillePlain));
    EXPECT_TRUE(Active()->BrailleUnicode());
    EXPECT_EQ(Active()->BraillePaper(), (TBraillePaper{20, 3}));
}

} // namespace
