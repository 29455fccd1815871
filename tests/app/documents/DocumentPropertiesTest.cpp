#include "app/documents/DocumentProperties.h"

#include "DocumentWindowFixture.h"
#include "app/documents/DlgDocProperties.h"
#include "app/window/TVBActions.h"
#include "common/QtPrinters.h"
#include "platform/richview/formats/DocxReader.h"
#include "platform/richview/formats/DocxWriter.h"
#include "settings/AppConfig.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QDate kToday(2026, 12, 17);

TDocProperties Defaults()
{
    TDocProperties d;
    d.Title = "Default title";
    d.Author = "Default author";
    d.Comments = "line one\\nline two";
    d.Publisher = "Default publisher";
    d.Subject = "Default subject";
    d.Contributor = "Default contributor";
    d.DocType = "Braille";
    d.Source = "Default source";
    d.Language = "en";
    d.Relation = "Default relation";
    d.Coverage = "Default coverage";
    d.Rights = "Default rights";
    return d;
}

// ----- which set a document carries

struct SetCase
{
    const char *name;
    const char *fileName;
    bool fullSet;
    friend void PrintTo(const SetCase &c, std::ostream *os) { *os << c.name; }
};

class DocumentPropertiesSet : public testing::TestWithParam<SetCase>
{
};

TEST_P(DocumentPropertiesSet, TheExtensionChoosesTheFullSetOrTheThreeFields)
{
    const SetCase &c = GetParam();
    TPEFDocInfo info;
    TRVDocProperties properties;
    const TDocPropertiesModel model(QLatin1String(c.fileName), info, properties, Defaults(),
                                    kToday);
    EXPECT_EQ(model.FullSet(), c.fullSet);
    const TDocPropertyFields &f = model.Fields();
    // Empty fields show the defaults, in either set.
    EXPECT_EQ(f.Title, QString("Default title"));
    EXPECT_EQ(f.Author, QString("Default author"));
    EXPECT_EQ(f.Comments, QString("line one\nline two"));
    if (c.fullSet) {
        EXPECT_EQ(f.Rights, QString("Default rights"));
        EXPECT_EQ(f.Type, QString("Braille"));
        EXPECT_EQ(f.ModifiedDate, QString("2026-12-17"));
    } else {
        EXPECT_TRUE(f.Rights.isEmpty());
        EXPECT_TRUE(f.ModifiedDate.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Extensions, DocumentPropertiesSet,
                         testing::Values(SetCase{"pef", "/b/book.pef", true},
                                         SetCase{"docx", "letter.docx", true},
                                         SetCase{"epub", "/b/book.epub", true},
                                         SetCase{"upperCasePef", "/b/BOOK.PEF", true},
                                         SetCase{"native", "/b/book.tvb", false},
                                         SetCase{"brf", "/b/book.brf", false},
                                         SetCase{"text", "notes.txt", false},
                                         SetCase{"noExtension", "Document1", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// ----- what OK and "Save as default" store

TEST(DocumentPropertiesModel, CommentsGoBackWithBackslashNAndFilledFieldsStay)
{
    TPEFDocInfo info;
    info.SetTitle("Own title");
    info.SetComments("first\\nsecond");
    info.SetModifiedDate("2020-01-02");
    TRVDocProperties properties;
    TDocPropertiesModel model("book.pef", info, properties, Defaults(), kToday);
    EXPECT_EQ(model.Fields().Title, QString("Own title"));
    EXPECT_EQ(model.Fields().Comments, QString("first\nsecond"));
    EXPECT_EQ(model.Fields().ModifiedDate, QString("2020-01-02"));

    model.Fields().Comments = "one\r\ntwo\nthree";
    model.Apply(info, properties, kToday);
    EXPECT_EQ(info.Comments(), QString("one\\ntwo\\nthree"));
    // The date is today's, whatever the field showed; the defaults shown are stored too.
    EXPECT_EQ(info.ModifiedDate(), QString("2026-12-17"));
    EXPECT_EQ(info.Publisher(), QString("Default publisher"));
    // The document's own properties follow, so a Word file writes them back.
    EXPECT_EQ(properties.Title, QString("Own title"));
    EXPECT_EQ(properties.Comments, QString("one\ntwo\nthree"));
    EXPECT_EQ(properties.Subject, QString("Default subject"));
    EXPECT_EQ(properties.Modified.date(), kToday);
}

TEST(DocumentPropertiesModel, WithoutTheFullSetOnlyTheDocumentParametersChange)
{
    TPEFDocInfo info;
    TRVDocProperties properties;
    properties.Title = "Letter";
    TDocPropertiesModel model("letter.tvd", info, properties, Defaults(), kToday);
    model.Fields().Author = "Me";
    model.Apply(info, properties, kToday);
    EXPECT_EQ(properties.Title, QString("Letter"));
    EXPECT_EQ(properties.Author, QString("Me"));
    EXPECT_EQ(info, TPEFDocInfo());

    // Defaults take only what was shown.
    TDocProperties defaults = Defaults();
    model.SaveAsDefaults(defaults);
    EXPECT_EQ(defaults.Title, QString("Letter"));
    EXPECT_EQ(defaults.Author, QString("Me"));
    EXPECT_EQ(defaults.Rights, QString("Default rights"));
}

TEST(DocumentPropertiesModel, SavedDefaultsFillTheNextDocument)
{
    TPEFDocInfo info;
    TRVDocProperties properties;
    TDocPropertiesModel model("a.pef", info, properties, Defaults(), kToday);
    model.Fields().Rights = "All rights kept";
    model.Fields().Comments = "a\nb";
    TDocProperties defaults = Defaults();
    model.SaveAsDefaults(defaults);
    EXPECT_EQ(defaults.Comments, QString("a\\nb"));

    const TDocPropertiesModel next("b.pef", TPEFDocInfo(), TRVDocProperties(), defaults, kToday);
    EXPECT_EQ(next.Fields().Rights, QString("All rights kept"));
    EXPECT_EQ(next.Fields().Comments, QString("a\nb"));
}

// ----- the command in the window

class DocumentPropertiesWindow : public DocumentWindowFixture
{
protected:
    // Runs File > Properties; `answer` works the dialog once it is shown.
    void RunProperties(std::function<void(TfrmDocProp &)> answer)
    {
        bool answered = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<TfrmDocProp *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answered = true;
            answer(*dialog);
        });
        ASSERT_TRUE(fWindow->MenuItem("mnuProperties")->isEnabled());
        fWindow->MenuItem("mnuProperties")->trigger();
        EXPECT_TRUE(answered);
    }
};

TEST_F(DocumentPropertiesWindow, EveryFieldIsNamedByItsLabelAndOkMarksTheDocumentModified)
{
    MakeWindow();
    fWindow->Action("rvaNew")->trigger();
    ASSERT_FALSE(Active()->Modified());
    RunProperties([](TfrmDocProp &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QString("Document properties"));
        const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
        EXPECT_EQ(labels.size(), 13);
        for (QLabel *label : labels) {
            ASSERT_NE(label->buddy(), nullptr) << label->objectName().toStdString();
            QAccessibleInterface *field = QAccessible::queryAccessibleInterface(label->buddy());
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->text(QAccessible::Name), label->text().remove('&'))
                << label->objectName().toStdString();
        }
        // A new document carries only the three document parameters.
        EXPECT_TRUE(dialog.edtTitle->isEnabled());
        EXPECT_TRUE(dialog.txtDescription->isEnabled());
        EXPECT_FALSE(dialog.edtRights->isEnabled());
        EXPECT_EQ(dialog.btnOK->text(), QString("OK"));
        dialog.btnOK->click();
    });
    EXPECT_TRUE(Active()->Modified());
    EXPECT_EQ(Tabs()->TabBar()->tabData(0).toInt(), kImageModified);
    EXPECT_EQ(fWindow->findChild<QLabel *>("statusPanel1")->text(), QString("Modified"));

    // Cancel changes nothing.
    Active()->SetModified(false);
    RunProperties([](TfrmDocProp &dialog) {
        dialog.edtTitle->setText("Changed");
        dialog.btnCancel->click();
    });
    EXPECT_FALSE(Active()->Modified());
    EXPECT_NE(Active()->Document()->DocProperties().Title, QString("Changed"));
}

TEST_F(DocumentPropertiesWindow, AWordDocumentShowsItsPropertiesAndWritesThemBack)
{
    {
        TRVDocument document;
        document.Body().AddText("Body text", 0);
        TRVDocxWriter writer;
        TRVDocProperties properties;
        properties.Title = "Word title";
        properties.Author = "Word author";
        writer.SetProperties(properties);
        ASSERT_TRUE(writer.SaveToFile(Doc("w.docx"), document)) << writer.Error().toStdString();
    }
    MakeWindow();
    ASSERT_NE(fWindow->OpenDocumentFile(Doc("w.docx")), nullptr);
    EXPECT_EQ(Active()->DocInfo().Title(), QString("Word title"));
    RunProperties([](TfrmDocProp &dialog) {
        EXPECT_EQ(dialog.edtTitle->text(), QString("Word title"));
        EXPECT_EQ(dialog.edtAuthor->text(), QString("Word author"));
        EXPECT_TRUE(dialog.edtSubject->isEnabled());
        dialog.edtTitle->setText("New title");
        dialog.edtSubject->setText("Braille");
        dialog.txtDescription->setPlainText("two\nlines");
        dialog.btnOK->click();
    });
    ASSERT_TRUE(fWindow->mnuSaveClick(false));
    TRVDocument reread;
    TRVDocxReader reader;
    ASSERT_TRUE(reader.LoadFromFile(Doc("w.docx"), reread));
    EXPECT_EQ(reader.Properties().Title, QString("New title"));
    EXPECT_EQ(reader.Properties().Subject, QString("Braille"));
    EXPECT_EQ(reader.Properties().Comments, QString("two\nlines"));
    EXPECT_EQ(reader.Properties().Author, QString("Word author"));
}

TEST_F(DocumentPropertiesWindow, TheDocumentParametersTravelWithTheNativeFile)
{
    MakeWindow();
    fWindow->Action("rvaNew")->trigger();
    Type("text");
    RunProperties([](TfrmDocProp &dialog) {
        dialog.edtTitle->setText("Native title");
        dialog.txtDescription->setPlainText("a\nb");
        dialog.btnOK->click();
    });
    fUI.FileAnswers.push_back({Doc("n.tvd"), 0});
    ASSERT_TRUE(fWindow->mnuSaveClick(true));
    TRVDocument reread;
    ASSERT_TRUE(TRVNativeFile().Load(Doc("n.tvd"), reread));
    EXPECT_EQ(reread.DocProperties().Title, QString("Native title"));
    EXPECT_EQ(reread.DocProperties().Comments, QString("a\nb"));
}

} // namespace
