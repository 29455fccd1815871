#include "CommandWindowFixture.h"
#include "app/ai/DlgAI.h"
#include "app/ai/KeyStore.h"
#include "app/ai/OpenAILib.h"
#include "common/AltKeys.h"
#include "common/QtPrinters.h"
#include "settings/AppConfig.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A keyring that keeps its key in memory, or one that is missing.
class TFakeKeyStore : public IKeyStore
{
public:
    explicit TFakeKeyStore(bool service = true)
        : fService(service)
    {}
    std::optional<QString> ReadKey() override
    {
        if (!fService || Stored.isEmpty()) {
            return std::nullopt;
        }
        return Stored;
    }
    bool WriteKey(const QString &key) override
    {
        ++Writes;
        if (fService) {
            Stored = key;
        }
        return fService;
    }
    bool NoService() const override { return !fService; }
    QString Error() const override
    {
        return fService ? QString() : QStringLiteral("no keyring service");
    }

    QString Stored;
    int Writes = 0;

private:
    bool fService;
};

// Describes every picture it is sent as a red square.
class TDescribingChat : public IChatClient
{
public:
    bool SpellCheck(const QString &, const QString &, QString &, int &) override { return false; }
    bool SendImageRequest(const QString &, const QByteArray &, QString &, int &) override
    {
        return true;
    }
    int AnswerCount() const override { return 1; }
    QString Answers(int) const override { return QStringLiteral("A red square"); }
};

// Runs `answer` on the AI dialog once it is shown; the answer presses the keys.
class TDialogAnswer
{
public:
    explicit TDialogAnswer(std::function<void(TfrmAI &)> answer)
    {
        fTimer.setInterval(10);
        QObject::connect(&fTimer, &QTimer::timeout, [this, answer] {
            if (auto *dialog = qobject_cast<TfrmAI *>(QApplication::activeModalWidget())) {
                fTimer.stop();
                ++Shown;
                answer(*dialog);
            }
        });
        fTimer.start();
    }
    int Shown = 0;

private:
    QTimer fTimer;
};

class AICommand : public CommandWindow
{
protected:
    void SetUp() override
    {
        CommandWindow::SetUp();
        fWindow->SetChatClientFactory(
            [this](const QString &key, const QString &address, const QString &model) {
                fClients << QStringList{key, address, model};
                return std::make_unique<TDescribingChat>();
            });
        fEditor = Source(dtPrintRich, {"ab"});
    }

    void AddPicture()
    {
        TRVGraphicItemInfo picture;
        picture.Image = QImage(8, 8, QImage::Format_RGB32);
        picture.Image.fill(Qt::red);
        fEditor->Document()->Body().AddItem(picture, 0);
    }

    QStringList Alts() const
    {
        QStringList alts;
        const TRVData body = fEditor->Document()->Body();
        for (int i = 0; i < body.ItemCount(); ++i) {
            const auto item = body.GetItem(i);
            if (auto *picture = dynamic_cast<TRVGraphicItemInfo *>(item.get())) {
                alts << picture->AltText;
            }
        }
        return alts;
    }

    void Run() { fWindow->RunAICommand(fEditor); }

    TSRichViewEditor *fEditor = nullptr;
    QList<QStringList> fClients; // key, address and model of each client made
};

TEST_F(AICommand, AsksForAddressAndKeyOnceThenDescribesPictures)
{
    auto store = std::make_unique<TFakeKeyStore>();
    TFakeKeyStore *keyring = store.get();
    fWindow->SetKeyStore(std::move(store));
    AddPicture();

    TDialogAnswer first([](TfrmAI &dialog) {
        EXPECT_TRUE(dialog.edtServiceAddress->text().isEmpty());
        EXPECT_EQ(dialog.edtApiKey->echoMode(), QLineEdit::Password);
        QTest::keyClicks(dialog.edtServiceAddress, QStringLiteral("https://ai.example"));
        QTest::keyClicks(dialog.edtApiKey, QStringLiteral("sk-secret"));
        QTest::keyClick(dialog.edtApiKey, Qt::Key_Return);
    });
    Run();
    ASSERT_EQ(first.Shown, 1);
    ASSERT_EQ(fClients.size(), 1);
    EXPECT_EQ(fClients.at(0), (QStringList{"sk-secret", "https://ai.example", "gpt-4o-mini"}));
    EXPECT_EQ(Alts(), QStringList{"A red square"});
    EXPECT_EQ(keyring->Stored, QStringLiteral("sk-secret"));
    EXPECT_TRUE(fMessages.isEmpty());

    // The second time the address is there and the key field stays empty: Enter is enough.
    TDialogAnswer second([](TfrmAI &dialog) {
        EXPECT_EQ(dialog.edtServiceAddress->text(), QStringLiteral("https://ai.example"));
        EXPECT_TRUE(dialog.edtApiKey->text().isEmpty());
        QTest::keyClick(dialog.cboModel, Qt::Key_Return);
    });
    Run();
    ASSERT_EQ(second.Shown, 1);
    ASSERT_EQ(fClients.size(), 2);
    EXPECT_EQ(fClients.at(1).at(0), QStringLiteral("sk-secret"));
    EXPECT_EQ(keyring->Writes, 1);

    // The address is a setting; the key never reaches the settings file.
    fWindow.reset();
    ASSERT_TRUE(Stop());
    const QString config = ReadBytes(DataPath("TVB.config"));
    EXPECT_TRUE(config.contains(QStringLiteral("https://ai.example")));
    EXPECT_FALSE(config.contains(QStringLiteral("sk-secret")));
}

TEST_F(AICommand, WithoutAKeyringTheKeyIsKeptForThisRunAndTheUserIsTold)
{
    fWindow->SetKeyStore(std::make_unique<TFakeKeyStore>(false));
    AddPicture();
    TDialogAnswer answer([](TfrmAI &dialog) {
        dialog.edtServiceAddress->setText(QStringLiteral("https://ai.example"));
        dialog.edtApiKey->setText(QStringLiteral("sk-secret"));
        dialog.btnOk->click();
    });
    Run();
    ASSERT_EQ(fMessages.size(), 1);
    EXPECT_EQ(fMessages.first().Kind, TUserMessage::umWarning);
    EXPECT_TRUE(fMessages.first().Text.contains(QStringLiteral("only until the program ends")));
    EXPECT_FALSE(fMessages.first().Text.contains(QStringLiteral("sk-secret")));
    ASSERT_EQ(fClients.size(), 1);
    EXPECT_EQ(fClients.first().first(), QStringLiteral("sk-secret"));
    EXPECT_EQ(Alts(), QStringList{"A red square"});
}

TEST(AIDialog, TheKeyboardWalksEveryFieldAndEachHasAName)
{
    TfrmAI dialog(QString(), false);
    dialog.show();
    dialog.activateWindow();
    dialog.cboModel->setFocus();
    QApplication::processEvents();
    const QList<QWidget *> expected{dialog.cboModel,
                                    dialog.chkRemoveBkgImages,
                                    dialog.chkSpellCheck,
                                    dialog.chkDescImages,
                                    dialog.edtRequest,
                                    dialog.cboLanguage,
                                    dialog.radCurrentPage,
                                    dialog.edtPages,
                                    dialog.edtServiceAddress,
                                    dialog.edtApiKey,
                                    dialog.btnOk,
                                    dialog.btnCancel};
    for (QWidget *widget : expected) {
        ASSERT_EQ(QApplication::focusWidget(), widget)
            << "expected " << widget->objectName().toStdString() << ", at "
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : std::string("nothing"));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
            << widget->objectName().toStdString();
        QTest::keyClick(widget, Qt::Key_Tab);
    }
    // The key field says whether a key is kept already.
    EXPECT_FALSE(dialog.edtApiKey->accessibleDescription().isEmpty());
    EXPECT_EQ(AltKeyClashes(dialog), QStringList());
}

struct AddressCase
{
    const char *name;
    const char *address;
};

class AIDialogAddress : public testing::TestWithParam<AddressCase>
{
};

TEST_P(AIDialogAddress, OkIsRefusedWithTheReasonAndFocusOnTheAddress)
{
    TfrmAI dialog(QString::fromLatin1(GetParam().address), true);
    dialog.show();
    QString message;
    QTimer::singleShot(20, [&message] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            message = box->text();
            box->accept();
        }
    });
    dialog.btnOk->click();
    EXPECT_EQ(message,
              QStringLiteral("The AI service address must begin with https:// and name a host."));
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.edtServiceAddress);
}

INSTANTIATE_TEST_SUITE_P(Addresses, AIDialogAddress,
                         testing::Values(AddressCase{"plainHttp", "http://127.0.0.1:8080"},
                                         AddressCase{"noScheme", "ai.example"},
                                         AddressCase{"empty", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
