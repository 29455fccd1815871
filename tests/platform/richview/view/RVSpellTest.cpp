/*
 * Checks the spelling checker on its own and then inside the editor. Dictionaries are looked up in
 * a list of folders, and a word is right if a loaded dictionary, the user's word list or the
 * ignored words know it; with no dictionary loaded, every word passes. The editor asks the checker
 * word by word, lets a callback change the verdict and marks what remains wrong. Most tests use a
 * tiny dictionary in a temporary folder, so their results don't depend on what the system has
 * installed.
 */
#include "platform/richview/view/RVSpell.h"

#include "common/QtPrinters.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/view/SRichViewEdit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A data folder with a "HunSpell" folder that holds a tiny dictionary "xx_TEST".
struct SpellFolder
{
    // Removes the folder and its files when the struct is destroyed, so a test must keep the
    // struct as long as it uses the files.
    QTemporaryDir dir;
    QString hunspell;

    SpellFolder()
    {
        QDir(dir.path()).mkdir(QStringLiteral("HunSpell"));
        hunspell = dir.filePath(QStringLiteral("HunSpell"));
        // The TRY line lists the letters Hunspell tries when it looks for suggestions.
        Write(QStringLiteral("xx_TEST.aff"), "SET UTF-8\nTRY esianrtolcdugmphbyfvkw\n");
        // The first line of a word file is the number of words, here 5.
        Write(QStringLiteral("xx_TEST.dic"), "5\nthis\nis\ntext\nthe\nlink\n");
        Write(QStringLiteral("only_dic.dic"), "1\nword\n"); // no .aff: no dictionary
    }

    void Write(const QString &name, const QByteArray &bytes)
    {
        QFile file(QDir(hunspell).filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
};

} // namespace

TEST(RVSpellChecker, LoadsDictionariesFromTheFirstFolderThatHoldsThem)
{
    SpellFolder folder;
    const QStringList folders = TRVSpellChecker::DictionaryFolders(folder.dir.path());
    EXPECT_EQ(folders.first(), folder.hunspell);
    EXPECT_TRUE(TRVSpellChecker::FindDictionaries(folders).contains(QStringLiteral("xx_TEST")));
    EXPECT_FALSE(TRVSpellChecker::FindDictionaries(folders).contains(QStringLiteral("only_dic")));

    TRVSpellChecker checker;
    EXPECT_TRUE(checker.Spell(QStringLiteral("anything"))); // no dictionary marks nothing
    ASSERT_TRUE(checker.AddDictionary(QStringLiteral("xx_TEST"), folders))
        << checker.Error().toStdString();
    EXPECT_TRUE(checker.Spell(QStringLiteral("text")));
    EXPECT_FALSE(checker.Spell(QStringLiteral("tetx")));
    EXPECT_TRUE(checker.Suggest(QStringLiteral("tetx")).contains(QStringLiteral("text")));

    EXPECT_FALSE(checker.AddDictionary(QStringLiteral("zz_NONE"), folders));
    EXPECT_NE(checker.ErrorCode(), 0);
    // The failed call must leave the dictionary that was loaded before in place.
    EXPECT_EQ(checker.Dictionaries(), QStringList{QStringLiteral("xx_TEST")});
    EXPECT_TRUE(checker.RemoveDictionary(QStringLiteral("xx_TEST")));
    // With its only dictionary removed, the checker accepts the wrong word again.
    EXPECT_TRUE(checker.Spell(QStringLiteral("tetx")));
}

TEST(RVSpellChecker, UserWordsAreKeptInTheWordList)
{
    SpellFolder folder;
    const QString list = TRVSpellChecker::UserDictionaryFile(folder.dir.path());
    EXPECT_EQ(QFileInfo(list).dir().path(), folder.hunspell);
    {
        // This checker is gone before the second one is made, so the second can know the added
        // word only from the file.
        TRVSpellChecker checker;
        ASSERT_TRUE(checker.AddDictionary(QStringLiteral("xx_TEST"), {folder.hunspell}));
        ASSERT_TRUE(checker.SetUserDictionary(list)); // a missing list is an empty one
        // Taken before the word is added: the stamp has to change with the words, so that a user
        // of the checker can tell its earlier results are out of date.
        const int stamp = checker.Stamp();
        EXPECT_FALSE(checker.Spell(QStringLiteral("Tavren")));
        ASSERT_TRUE(checker.AddWord(QStringLiteral("Tavren")));
        EXPECT_TRUE(checker.Spell(QStringLiteral("Tavren")));
        EXPECT_NE(checker.Stamp(), stamp);
        checker.IgnoreWord(QStringLiteral("zorp"));
        EXPECT_TRUE(checker.Spell(QStringLiteral("zorp")));
    }
    TRVSpellChecker again;
    ASSERT_TRUE(again.AddDictionary(QStringLiteral("xx_TEST"), {folder.hunspell}));
    ASSERT_TRUE(again.SetUserDictionary(list));
    EXPECT_TRUE(again.Spell(QStringLiteral("Tavren")));
    EXPECT_FALSE(again.Spell(QStringLiteral("zorp"))); // ignoring lasts one run
}

TEST(RVSpellChecker, TheSystemEnglishDictionaryKnowsAWrongWord)
{
    // Depends on a file of the system, so the test is skipped, not failed, where that is missing.
    if (!QFile::exists(QStringLiteral("/usr/share/hunspell/en_US.dic"))) {
        GTEST_SKIP() << "hunspell-en-us is not installed";
    }
    TRVSpellChecker checker;
    ASSERT_TRUE(
        checker.AddDictionary(QStringLiteral("en_US"), {QStringLiteral("/usr/share/hunspell")}));
    EXPECT_FALSE(checker.Spell(QStringLiteral("teh")));
    EXPECT_TRUE(checker.Spell(QStringLiteral("the")));
    EXPECT_TRUE(checker.Suggest(QStringLiteral("teh")).contains(QStringLiteral("the")));
}

TEST(RVSpellMarks, EditorMarksMisspelledWordsButNotLinks)
{
    SpellFolder folder;
    TRVSpellChecker checker;
    ASSERT_TRUE(checker.AddDictionary(QStringLiteral("xx_TEST"), {folder.hunspell}));
    TRVDocument doc;
    TFontInfo link;
    link.Jump = true;
    const int linkStyle = doc.Style().FindOrAddTextStyle(link);
    TRVData body = doc.Body();
    body.Clear();
    // Counted from 1, "tetx" covers characters 9 to 12 and "text" starts at 14, which are the
    // offsets used below.
    body.AddText(QStringLiteral("this is tetx text "), 0, 0);
    body.AddText(QStringLiteral("lnik"), linkStyle);
    body.AddText(QStringLiteral("2nd"), 0, 0);

    TSRichViewEdit edit;
    QStringList checked;
    // The callback gets the checker's verdict by reference and may change it. It also notes each
    // word, which shows later what was checked at all.
    edit.SetOnSpellingCheck([&](const QString &word, int styleNo, bool &misspelled) {
        checked << word;
        // Text in the link style must not even reach the callback.
        EXPECT_EQ(styleNo, 0);
        if (word == QStringLiteral("text")) {
            misspelled = true; // the program may overrule the checker
        }
    });
    // The editor gets pointers to the checker and the document, so both are declared before it and
    // outlive it.
    edit.SetSpellChecker(&checker);
    edit.SetDocument(&doc);
    edit.resize(600, 400);
    edit.show();

    EXPECT_TRUE(edit.IsMisspelled(body, 0, 10)); // the "t" after "te"
    int offset = 0;
    int length = 0;
    // Any place inside the word will do; the call returns the start and length of the whole word.
    ASSERT_TRUE(edit.GetMisspelling(body, 0, 9, offset, length));
    EXPECT_EQ(offset, 9);
    EXPECT_EQ(length, 4);
    EXPECT_FALSE(edit.IsMisspelled(body, 0, 2));
    EXPECT_TRUE(edit.IsMisspelled(body, 0, 14));
    EXPECT_FALSE(edit.IsMisspelled(body, 1, 2)); // in a link
    EXPECT_FALSE(edit.IsMisspelled(body, 2, 1)); // a word with digits
    // Each word appears once although several places were asked about, and neither the link nor
    // the word with a digit was passed on.
    EXPECT_EQ(checked, (QStringList{"this", "is", "tetx", "text"}));

    QApplication::processEvents();
    // One mark for "tetx", which the dictionary lacks, and one for "text", which the callback
    // declared wrong.
    EXPECT_EQ(edit.extraSelections().size(), 2);

    // The editor isn't told about the new word, yet its next answer must take it into account.
    checker.AddWord(QStringLiteral("tetx"));
    EXPECT_FALSE(edit.IsMisspelled(body, 0, 10));
}
