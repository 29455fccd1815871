/*
 * Checks reading style templates from a file. Each test first writes its file into a temporary
 * directory, with a writer or as raw bytes, then calls ReadStyleTemplates with the path, a filter
 * number, the wanted length unit and a collection to fill. Both the result code and the collection
 * matter. The first test carries the collection on into TImportStylesState, where templates are
 * ticked for import.
 */
#include "dialogs/format/StyleImport.h"

#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"
#include "dialogs/format/DlgImportStyles.h"
#include "dialogs/format/StyleFuncs.h"
#include "platform/richview/formats/RVNativeFile.h"
#include "platform/richview/formats/RVStyleSheetFile.h"
#include "platform/richview/formats/RtfWriter.h"
#include "platform/richview/model/RVDocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Passed as the filter argument of ReadStyleTemplates, which goes by this number: the failure
// table pairs 9, outside the enum, with RTF text and expects sirNotRead.
enum { kStyleFile = 1, kNativeFile = 2, kRtfFile = 3 };

} // namespace

TEST(StyleImport, AnExportedSheetComesBackWithEveryTemplateTickedAndNoneNew)
{
    TScopedLocalizer localizer;
    QTemporaryDir dir;
    const TRVStyleTemplateCollection sheet = MakeDefaultStyleTemplates();
    const QString path = dir.filePath("export.rvst");
    ASSERT_TRUE(TRVStyleSheetFile().Save(path, sheet, rvstuPixels));

    TRVStyleTemplateCollection imported;
    ASSERT_EQ(ReadStyleTemplates(path, kStyleFile, rvstuPixels, imported), sirRead);
    EXPECT_EQ(imported, sheet);
    TImportStylesState state;
    state.Init(imported, sheet);
    ASSERT_EQ(state.Items.size(), sheet.Count());
    EXPECT_EQ(state.CheckedNames().size(), sheet.Count());
    // Init compares the imported templates with those already present; here both sides are equal,
    // so no item may count as new.
    EXPECT_TRUE(std::none_of(state.Items.begin(), state.Items.end(),
                             [](const TImportStyleItem &item) { return item.New; }));

    // Unselect followed by New leaves the existing ones ticked.
    state.SetChecked(TImportStylesState::NewStyles, false);
    EXPECT_EQ(state.CheckedNames().size(), sheet.Count());
    // Every item is ticked at this point, so inverting must leave none.
    state.Invert();
    EXPECT_TRUE(state.CheckedNames().isEmpty());
}

TEST(StyleImport, TemplatesArriveInTheWorkingCopysUnit)
{
    QTemporaryDir dir;
    TRVStyleTemplateCollection sheet;
    TRVStyleTemplate quote;
    quote.Name = "Quote";
    quote.ParaStyle.LeftIndent = 48; // pixels
    quote.ValidParaProperties = PropertyBit(rvpiLeftIndent);
    sheet.Add(quote);
    const QString path = dir.filePath("pixels.rvst");
    ASSERT_TRUE(TRVStyleSheetFile().Save(path, sheet, rvstuPixels));
    TRVStyleTemplateCollection imported;
    ASSERT_EQ(ReadStyleTemplates(path, kStyleFile, rvstuTwips, imported), sirRead);
    // 48 pixels at 96 per inch are half an inch, and at 1440 twips per inch that is 720.
    EXPECT_EQ(imported.Item(0).ParaStyle.LeftIndent, 720);
}

TEST(StyleImport, DocumentsGiveTheirTemplatesThroughTheirReaders)
{
    QTemporaryDir dir;
    TRVDocument document;
    document.Body().AddText("text", 0, 0);
    document.MergeStyleTemplates(MakeDefaultStyleTemplates());
    const QString rtf = dir.filePath("styles.rtf");
    ASSERT_TRUE(TRVRtfWriter().SaveToFile(rtf, document));
    TRVStyleTemplateCollection imported;
    ASSERT_EQ(ReadStyleTemplates(rtf, kRtfFile, rvstuPixels, imported), sirRead);
    EXPECT_NE(imported.FindByName("heading 1"), nullptr);
}

struct FailedImportCase
{
    const char *name;
    int filter;
    QByteArray content; // empty: a native document without templates
    TStyleImportResult result;
};

class StyleImportFailures : public testing::TestWithParam<FailedImportCase>
{
};

TEST_P(StyleImportFailures, ChangeNothing)
{
    const FailedImportCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("file");
    if (c.content.isEmpty()) {
        TRVDocument empty;
        ASSERT_TRUE(TRVNativeFile().Save(path, empty));
    } else {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
    }
    // The target starts filled, so a failed read that clears it or adds to it shows up in the last
    // comparison.
    TRVStyleTemplateCollection kept = MakeDefaultStyleTemplates();
    EXPECT_EQ(ReadStyleTemplates(path, c.filter, rvstuPixels, kept), c.result);
    EXPECT_EQ(kept, MakeDefaultStyleTemplates());
}

// The name field becomes part of the test name, so it must be unique here and use letters, digits
// or underscores alone.
INSTANTIATE_TEST_SUITE_P(
    Files, StyleImportFailures,
    testing::Values(
        FailedImportCase{"damagedStyleFile", kStyleFile, "<tvbStyleSheet", sirNotRead},
        FailedImportCase{"damagedDocument", kNativeFile, "PK\x03\x04 broken", sirNotRead},
        FailedImportCase{"unknownFilter", 9, "{\\rtf1}", sirNotRead},
        FailedImportCase{"documentWithoutStyles", kNativeFile, QByteArray(), sirNoStyles}),
    [](const auto &info) { return std::string(info.param.name); });
