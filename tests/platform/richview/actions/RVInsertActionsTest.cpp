#include "platform/richview/actions/RVInsertActions.h"

#include "ActionTestSupport.h"
#include "common/QtPrinters.h"
#include "platform/richview/actions/RVTableActions.h"
#include "platform/richview/formats/HtmlNesting.h"
#include "platform/richview/view/SRichViewEdit.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextTable>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The item styles of the body in order.
QList<int> ItemStyles(TRVDocument &document)
{
    QList<int> styles;
    TRVData body = document.Body();
    for (int i = 0; i < body.ItemCount(); ++i) {
        styles.append(body.GetItemStyle(i));
    }
    return styles;
}

} // namespace

TEST(TrvActionInsertPicture, ChosenFileBecomesAPictureItemAndBadFilesAreRefused)
{
    ActionFixture f;
    f.SetText(QStringLiteral("ab"));
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("dot.png"));
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(png));
    const QString bad = dir.filePath(QStringLiteral("bad.png"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();

    QObject owner;
    TrvActionInsertPicture picture(&owner);
    QTextCursor cursor = f.editor->textCursor();
    cursor.setPosition(1);
    f.editor->setTextCursor(cursor);
    f.ui.FileAnswers.push_back({png, 1});
    f.panel.UpdateActions();
    ASSERT_TRUE(picture.Execute());
    EXPECT_EQ(ItemStyles(f.document), (QList<int>{0, rvsPicture, 0}));
    const std::unique_ptr<TCustomRVItemInfo> item = f.document.Body().GetItem(1);
    const auto *graphic = dynamic_cast<const TRVGraphicItemInfo *>(item.get());
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->Image.size(), QSize(4, 3));
    EXPECT_EQ(picture.FileName(), png);
    // The next dialog starts with the last file.
    f.ui.FileAnswers.push_back({bad, 1});
    picture.Execute();
    EXPECT_EQ(f.ui.FileRequests.last().FileName, png);
    ASSERT_EQ(f.ui.Messages.size(), 1);
    EXPECT_EQ(f.ui.MessageFlags.first(), rvmbOK | rvmbIconWarning);
    EXPECT_EQ(ItemStyles(f.document).count(rvsPicture), 1);

    // The inserting event may drop the picture.
    picture.SetOnInserting(
        [](TrvAction *, QTextEdit *, QImage &img, const QString &) { img = QImage(); });
    f.ui.FileAnswers.push_back({png, 1});
    picture.Execute();
    EXPECT_EQ(ItemStyles(f.document).count(rvsPicture), 1);
}

TEST(TrvInsertActions, FieldsSymbolAndEquationGoInAtTheCaretInItsStyle)
{
    ActionFixture f;
    f.editor->setHtml(QStringLiteral("<p><b>Page </b></p>"));
    f.editor->moveCursor(QTextCursor::End);
    QObject owner;
    TrvActionInsertPageNumber pageNumber(&owner);
    TrvActionInsertPageCount pageCount(&owner);
    pageCount.SetNumberType(rvpntUpperRoman);
    f.panel.UpdateActions();
    ASSERT_TRUE(pageNumber.Execute());
    ASSERT_TRUE(pageCount.Execute());
    TRVData body = f.document.Body();
    ASSERT_EQ(ItemStyles(f.document),
              (QList<int>{body.GetItemStyle(0), rvsPageNumber, rvsPageCount}));
    const int boldStyle = body.GetItemStyle(0);
    EXPECT_TRUE(f.document.Style().TextStyle(boldStyle).Bold);
    EXPECT_EQ(body.GetItemTextStyle(1), boldStyle);
    const std::unique_ptr<TCustomRVItemInfo> count = body.GetItem(2);
    EXPECT_EQ(dynamic_cast<TRVPageNumberItemInfo &>(*count).NumberType, rvpntUpperRoman);

    TrvActionInsertEquation equation(&owner);
    equation.SetUserInterface(false);
    equation.SetExpression(QStringLiteral("x^2"));
    f.panel.UpdateActions();
    ASSERT_TRUE(equation.Execute());
    const std::unique_ptr<TCustomRVItemInfo> math = f.document.Body().GetItem(3);
    ASSERT_EQ(math->StyleNo, rvsEquation);
    EXPECT_EQ(dynamic_cast<TRVMathItemInfo &>(*math).LaTeX, QStringLiteral("x^2"));

    // The symbol takes its font and the action's protection, and a second symbol the same
    // style; typing afterwards goes on in the caret's own style.
    TrvActionInsertSymbol symbol(&owner);
    EXPECT_EQ(symbol.Protection(), rvprDoNotAutoSwitch);
    TrvActionInsertSymbol::InsertSymbol(f.editor.get(), U'\u263A', QStringLiteral("DejaVu Sans"),
                                        symbol.Protection());
    const qsizetype styleCount = f.document.Style().TextStyles.size();
    TrvActionInsertSymbol::InsertSymbol(f.editor.get(), U'\u263B', QStringLiteral("DejaVu Sans"),
                                        symbol.Protection());
    EXPECT_EQ(f.document.Style().TextStyles.size(), styleCount);
    const int symbolStyle = f.document.Body().GetItemStyle(4);
    EXPECT_EQ(f.document.Body().GetItemText(4), QStringLiteral("\u263A\u263B"));
    EXPECT_EQ(f.document.Style().TextStyle(symbolStyle).FontName, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(f.document.Style().TextStyle(symbolStyle).Protection, rvprDoNotAutoSwitch);
    EXPECT_TRUE(f.document.Style().TextStyle(symbolStyle).Bold);
    EXPECT_NE(f.editor->currentCharFormat().fontFamilies().toStringList().value(0),
              QStringLiteral("DejaVu Sans"));
}

TEST(TrvActionInsertHyperlink, InsertsChangesAndFollowsLinks)
{
    ActionFixture f;
    f.SetText(QStringLiteral("see "));
    f.editor->moveCursor(QTextCursor::End);
    QObject owner;
    TrvActionInsertHyperlink link(&owner);
    f.panel.UpdateActions();
    EXPECT_FALSE(link.isEnabled()); // neither dialog nor form handler yet
    QList<bool> newLinks;
    link.SetOnHyperlinkForm([&](TrvAction *, bool newLink, QString &text, QString &target) {
        newLinks.append(newLink);
        if (newLink) {
            text = QStringLiteral("site");
            target = QStringLiteral("https://example.org/");
        } else {
            target = QStringLiteral("#top");
        }
        return true;
    });
    f.panel.UpdateActions();
    ASSERT_TRUE(link.Execute());
    TRVData body = f.document.Body();
    ASSERT_EQ(body.ItemCount(), 2);
    EXPECT_EQ(body.GetItemText(1), QStringLiteral("site"));
    EXPECT_TRUE(f.document.Style().TextStyle(body.GetItemStyle(1)).Jump);
    EXPECT_EQ(body.GetItemTag(1), QStringLiteral("https://example.org/"));
    EXPECT_FALSE(f.document.Style()
                     .TextStyle(f.document.TextStyleOfFormat(f.editor->currentCharFormat()))
                     .Jump);

    // With the caret in the link its target changes.
    QTextCursor cursor = f.editor->textCursor();
    cursor.setPosition(6);
    f.editor->setTextCursor(cursor);
    QString text;
    QString target;
    ASSERT_TRUE(TrvActionInsertHyperlink::GetHyperlinkAtCaret(f.editor.get(), text, target));
    EXPECT_EQ(text, QStringLiteral("site"));
    ASSERT_TRUE(link.Execute());
    EXPECT_EQ(newLinks, (QList<bool>{true, false}));
    EXPECT_EQ(f.document.Body().GetItemTag(1), QStringLiteral("#top"));

    // Following: a checkpoint by name; nothing but web and mail addresses leaves the program.
    ASSERT_TRUE(f.document.Body().SetItemCheckpoint(0, {QStringLiteral("top"), QString()}));
    f.editor->moveCursor(QTextCursor::End);
    EXPECT_TRUE(TrvActionInsertHyperlink::GoToLink(f.editor.get(), QStringLiteral("#top")));
    EXPECT_EQ(f.editor->textCursor().position(), 0);
    EXPECT_FALSE(TrvActionInsertHyperlink::GoToLink(f.editor.get(), QStringLiteral("#none")));
    EXPECT_FALSE(
        TrvActionInsertHyperlink::GoToLink(f.editor.get(), QStringLiteral("file:///bin/sh")));
}

TEST(TrvActionVAlign, ChangesTheAlignmentOfThePictureAtTheCaret)
{
    ActionFixture f;
    f.SetText(QString());
    TRVGraphicItemInfo picture;
    picture.Image = QImage(2, 2, QImage::Format_RGB32);
    f.document.Body().Clear();
    f.document.Body().AddItem(picture, 0);
    QObject owner;
    TrvActionVAlign valign(&owner);
    valign.SetOnDialog([](TrvAction *action, QTextEdit *) {
        static_cast<TrvActionVAlign *>(action)->VAlign = rvvaMiddle;
        return true;
    });
    f.editor->moveCursor(QTextCursor::Start);
    f.panel.UpdateActions();
    ASSERT_TRUE(valign.Execute());
    const std::unique_ptr<TCustomRVItemInfo> item = f.document.Body().GetItem(0);
    EXPECT_EQ(dynamic_cast<TRVGraphicItemInfo &>(*item).VAlign, rvvaMiddle);
    // Text at the caret: nothing to align.
    f.document.Body().AddText(QStringLiteral(" words"), 0);
    f.editor->moveCursor(QTextCursor::End);
    f.panel.UpdateActions();
    EXPECT_FALSE(valign.isEnabled());
}

TEST(TrvTableActions, InsertSelectAndConvertATable)
{
    ActionFixture f;
    f.SetText(QStringLiteral("before"));
    f.editor->moveCursor(QTextCursor::End);
    QObject owner;
    TrvActionInsertTable insertTable(&owner);
    insertTable.RowCount = 2;
    insertTable.ColCount = 3;
    TrvActionTableSelectRows selectRows(&owner);
    TrvActionTableSelectCols selectCols(&owner);
    TrvActionTableSelectTable selectTable(&owner);
    TrvActionTableToText toText(&owner);
    f.panel.UpdateActions();
    EXPECT_FALSE(selectRows.isEnabled());
    ASSERT_TRUE(insertTable.Execute());
    ASSERT_TRUE(ItemStyles(f.document).contains(rvsTable));

    // Fill the cells and put the caret into row 1, column 1.
    QTextTable *table = nullptr;
    for (QTextFrame *frame : f.editor->document()->rootFrame()->childFrames()) {
        table = qobject_cast<QTextTable *>(frame);
    }
    ASSERT_NE(table, nullptr);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            QTextCursor cell = table->cellAt(r, c).firstCursorPosition();
            cell.insertText(QStringLiteral("%1%2").arg(QChar(u'a' + r)).arg(c));
        }
    }
    f.editor->setTextCursor(table->cellAt(1, 1).firstCursorPosition());
    f.panel.UpdateActions();
    ASSERT_TRUE(selectRows.Execute());
    int row = 0, rows = 0, col = 0, cols = 0;
    f.editor->textCursor().selectedTableCells(&row, &rows, &col, &cols);
    EXPECT_EQ((QList<int>{row, rows, col, cols}), (QList<int>{1, 1, 0, 3}));
    f.editor->setTextCursor(table->cellAt(1, 1).firstCursorPosition());
    ASSERT_TRUE(selectCols.Execute());
    f.editor->textCursor().selectedTableCells(&row, &rows, &col, &cols);
    EXPECT_EQ((QList<int>{row, rows, col, cols}), (QList<int>{0, 2, 1, 1}));
    ASSERT_TRUE(selectTable.Execute());
    f.editor->textCursor().selectedTableCells(&row, &rows, &col, &cols);
    EXPECT_EQ((QList<int>{row, rows, col, cols}), (QList<int>{0, 2, 0, 3}));

    f.editor->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
    toText.Separator = QStringLiteral("; ");
    f.panel.UpdateActions();
    ASSERT_TRUE(toText.Execute());
    EXPECT_FALSE(ItemStyles(f.document).contains(rvsTable));
    EXPECT_TRUE(f.editor->toPlainText().contains(QStringLiteral("a0; a1; a2\nb0; b1; b2")));
}

TEST(TrvActionInsertFile, InsertsTheReadDocumentAtTheCaret)
{
    ActionFixture f;
    f.SetText(QStringLiteral("[]"));
    f.panel.FileFormats().SetLoader(ffiRTF, [](TRVDocument &document, const QString &, QString &) {
        document.Body().Clear();
        document.Body().AddText(QStringLiteral("inner"), 0, 0);
        return true;
    });
    QObject owner;
    TrvActionInsertFile insertFile(&owner);
    QTextCursor cursor = f.editor->textCursor();
    cursor.setPosition(1);
    f.editor->setTextCursor(cursor);
    f.ui.FileAnswers.push_back({QStringLiteral("/tmp/x.rtf"), 1});
    f.panel.UpdateActions();
    ASSERT_TRUE(insertFile.Execute());
    EXPECT_EQ(f.editor->toPlainText(), QStringLiteral("[inner]"));
}

TEST(TrvActionPasteSpecial, PastesTheKindTheDialogChose)
{
    ActionFixture f;
    f.SetText(QString());
    QObject owner;
    TrvActionPasteSpecial paste(&owner);
    auto *data = new QMimeData;
    data->setText(QStringLiteral("plain"));
    data->setHtml(QStringLiteral("<b>rich</b>"));
    QGuiApplication::clipboard()->setMimeData(data);
    paste.SetOnDialog([](TrvAction *action, QTextEdit *) {
        static_cast<TrvActionPasteSpecial *>(action)->PasteKind = 4;
        return true;
    });
    f.panel.UpdateActions();
    ASSERT_TRUE(paste.Execute());
    EXPECT_EQ(f.editor->toPlainText(), QStringLiteral("plain"));
    ASSERT_TRUE(paste.PasteAs(f.editor.get(), 7));
    EXPECT_EQ(f.editor->toPlainText(), QStringLiteral("plainrich"));
    int custom = 0;
    paste.SetOnCustomPaste([&](TrvAction *, QTextEdit *, int kind) { custom = kind; });
    EXPECT_TRUE(paste.PasteAs(f.editor.get(), 10));
    EXPECT_EQ(custom, 10);
    EXPECT_FALSE(paste.PasteAs(f.editor.get(), 5)); // no picture on the clipboard
}

TEST(TrvActionPasteSpecial, HtmlNestedTooDeepIsRefusedWithAMessage)
{
    ActionFixture f;
    f.SetText(QStringLiteral("kept"));
    QObject owner;
    TrvActionPasteSpecial paste(&owner);
    auto *data = new QMimeData;
    data->setHtml(QStringLiteral("<table><tr><td>").repeated(20000) + QStringLiteral("x"));
    QGuiApplication::clipboard()->setMimeData(data);
    f.panel.UpdateActions();
    EXPECT_FALSE(paste.PasteAs(f.editor.get(), rvpkHTML));
    EXPECT_EQ(f.editor->toPlainText(), QStringLiteral("kept"));
    ASSERT_EQ(f.ui.Messages.size(), 1);
    EXPECT_TRUE(f.ui.Messages.first().contains(QString::number(kHtmlNestingLimit)))
        << f.ui.Messages.first().toStdString();
    EXPECT_EQ(f.ui.MessageFlags.first(), rvmbOK | rvmbIconError);
}

namespace {

// What a clipboard may hold, and the paste kinds it offers with and without equations.
struct PasteKindsCase
{
    const char *name;
    std::function<void(QMimeData &)> fill;
    QList<int> kinds;
};

class PasteKinds : public testing::TestWithParam<PasteKindsCase>
{
};

QByteArray PngBytes()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST_P(PasteKinds, AreOfferedInTheirOrder)
{
    QMimeData data;
    GetParam().fill(data);
    EXPECT_EQ(RVPasteKinds(&data, true), GetParam().kinds);
    QList<int> withoutEquations = GetParam().kinds;
    withoutEquations.removeAll(rvpkEquation);
    EXPECT_EQ(RVPasteKinds(&data, false), withoutEquations);
}

INSTANTIATE_TEST_SUITE_P(
    Clipboards, PasteKinds,
    testing::Values(
        PasteKindsCase{"plainText",
                       [](QMimeData &d) { d.setText(QStringLiteral("x^2")); },
                       {rvpkUnicodeText, rvpkEquation}},
        PasteKindsCase{"ownFragmentFirst",
                       [](QMimeData &d) {
                           d.setText(QStringLiteral("a"));
                           d.setHtml(QStringLiteral("<p>a</p>"));
                           d.setData(TSRichViewEdit::FragmentMimeType(), QByteArray());
                       },
                       {rvpkDocument, rvpkHTML, rvpkUnicodeText, rvpkEquation}},
        PasteKindsCase{"rtfAndText",
                       [](QMimeData &d) {
                           d.setData(QStringLiteral("text/rtf"), "{\\rtf1 a}");
                           d.setText(QStringLiteral("a"));
                       },
                       {rvpkRTF, rvpkUnicodeText, rvpkEquation}},
        PasteKindsCase{"encodedPicture",
                       [](QMimeData &d) { d.setData(QStringLiteral("image/png"), PngBytes()); },
                       {rvpkBitmap}},
        PasteKindsCase{"localPictureAndWebAddress",
                       [](QMimeData &d) {
                           d.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.png")),
                                      QUrl(QStringLiteral("https://example.org/"))});
                       },
                       {rvpkGraphicFiles, rvpkURL}},
        PasteKindsCase{
            "remotePictureIsNoFile",
            [](QMimeData &d) { d.setUrls({QUrl(QStringLiteral("https://example.org/a.png"))}); },
            {rvpkURL}},
        PasteKindsCase{
            "localFileThatIsNoPicture",
            [](QMimeData &d) { d.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))}); },
            {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TrvActionPasteSpecial, AWebAddressBecomesALinkToItself)
{
    ActionFixture f;
    f.SetText(QStringLiteral("see "));
    QTextCursor cursor = f.editor->textCursor();
    cursor.movePosition(QTextCursor::End);
    f.editor->setTextCursor(cursor);
    QObject owner;
    TrvActionPasteSpecial paste(&owner);
    const QString address = QStringLiteral("https://example.org/a?b=1");
    auto *data = new QMimeData;
    data->setUrls({QUrl(address)});
    QGuiApplication::clipboard()->setMimeData(data);
    ASSERT_TRUE(paste.PasteAs(f.editor.get(), rvpkURL));

    EXPECT_EQ(f.editor->toPlainText(), QStringLiteral("see ") + address);
    TRVData body = f.document.Body();
    ASSERT_EQ(body.ItemCount(), 2);
    EXPECT_EQ(body.GetItemText(1), address);
    EXPECT_EQ(body.GetItemTag(1), address);
    EXPECT_TRUE(f.document.Style().TextStyle(body.GetItemStyle(1)).Jump);
    EXPECT_FALSE(f.document.Style().TextStyle(body.GetItemStyle(0)).Jump);
}

TEST(TrvActionPasteSpecial, PicturesAreMeasuredBeforeDecodingAndKeepTheirBytes)
{
    ActionFixture f;
    f.SetText(QString());
    QObject owner;
    TrvActionPasteSpecial paste(&owner);
    // A BMP header that claims 20000 x 1 pixels: refused without decoding.
    QByteArray huge(54, '\0');
    huge[0] = 'B';
    huge[1] = 'M';
    qToLittleEndian(quint32(54), huge.data() + 2);
    qToLittleEndian(quint32(54), huge.data() + 10);
    qToLittleEndian(quint32(40), huge.data() + 14);
    qToLittleEndian(quint32(20000), huge.data() + 18);
    qToLittleEndian(quint32(1), huge.data() + 22);
    qToLittleEndian(quint16(1), huge.data() + 26);
    qToLittleEndian(quint16(24), huge.data() + 28);
    auto *tooLarge = new QMimeData;
    tooLarge->setData(QStringLiteral("image/bmp"), huge);
    QGuiApplication::clipboard()->setMimeData(tooLarge);
    EXPECT_FALSE(paste.PasteAs(f.editor.get(), rvpkBitmap));
    EXPECT_EQ(f.document.Body().ItemCount(), 1) << "the empty paragraph only";

    auto *png = new QMimeData;
    png->setData(QStringLiteral("image/png"), PngBytes());
    QGuiApplication::clipboard()->setMimeData(png);
    ASSERT_TRUE(paste.PasteAs(f.editor.get(), rvpkBitmap));
    int itemNo = -1;
    const TRVData data = RVCurrentObjectItem(f.editor.get(), itemNo);
    ASSERT_TRUE(data.IsValid());
    const auto item = data.GetItem(itemNo);
    const auto &picture = dynamic_cast<const TRVGraphicItemInfo &>(*item);
    EXPECT_EQ(picture.ImageBytes, PngBytes());
    EXPECT_EQ(picture.Image.size(), QSize(3, 2));
}
