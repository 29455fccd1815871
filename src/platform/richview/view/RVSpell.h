#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QTextBlock;
class TRVDocument;

// Spell checking through Hunspell: any number of dictionaries (a word is right when one of
// them knows it) and the user's own words, kept in a word list file ("customdic.txt" in the
// program's use). Dictionaries are a ".aff" and a ".dic" file of one name, looked for in the
// folders the caller gives (the data folder's "HunSpell" and the system's /usr/share/hunspell).
// Plain logic: no widgets, nothing shown.
class TRVSpellChecker
{
public:
    TRVSpellChecker();
    ~TRVSpellChecker();
    TRVSpellChecker(const TRVSpellChecker &) = delete;
    TRVSpellChecker &operator=(const TRVSpellChecker &) = delete;

    // Where the program keeps its dictionaries: the data folder's "HunSpell" folder first,
    // then the system's Hunspell folder.
    static QStringList DictionaryFolders(const QString &dataFolder);
    // The user's word list: "customdic.txt" in the data folder's "HunSpell" folder.
    static QString UserDictionaryFile(const QString &dataFolder);
    // The names of the dictionaries in the folders (each name once, sorted).
    static QStringList FindDictionaries(const QStringList &folders);
    // Loads a dictionary from the first folder that holds both of its files; a name already
    // loaded is kept. False with Error() when no folder holds it or Hunspell cannot read it.
    bool AddDictionary(const QString &name, const QStringList &folders);
    bool RemoveDictionary(const QString &name);
    QStringList Dictionaries() const;

    // Reads the user's word list (one word a line; a missing file is an empty list) and keeps
    // its name for AddWord. False with Error() when the file exists but cannot be read.
    bool SetUserDictionary(const QString &fileName);
    // Accepts the word from now on and appends it to the user's word list. False with Error()
    // when the list cannot be written (the word is still accepted for this run).
    bool AddWord(const QString &word);
    // Accepts the word for this run only.
    void IgnoreWord(const QString &word);

    // True when a dictionary knows the word, when it is one of the user's or ignored words,
    // and when no dictionary is loaded.
    bool Spell(const QString &word) const;
    // Suggestions of every dictionary, each once, in their order.
    QStringList Suggest(const QString &word) const;
    // Changes whenever an answer of Spell may have changed.
    int Stamp() const { return fStamp; }

    const QString &Error() const { return fError; }
    int ErrorCode() const { return fErrorCode; }

private:
    struct Dictionary;
    bool Fail(int code, const QString &text);

    std::vector<std::unique_ptr<Dictionary>> fDictionaries;
    QStringList fUserWords;
    QStringList fIgnored;
    QString fUserFile;
    int fStamp = 0;
    QString fError;
    int fErrorCode = 0;
};

// The misspelled words of a document's paragraphs, found with a checker and kept with each
// paragraph until the paragraph, the checker's answers or the checker change. Words in
// hyperlinks, words with digits and object characters are never checked. The document and the
// checker are not owned and must outlive the marks' use.
class TRVSpellMarks
{
public:
    // Raised for each word checked (a paragraph is checked again only after it changed), with
    // the word, its text style and the checker's answer, which the handler may change.
    using TCheckEvent = std::function<void(const QString &word, int styleNo, bool &misspelled)>;

    TRVSpellMarks(TRVDocument *document, TRVSpellChecker *checker)
        : fDocument(document)
        , fChecker(checker)
    {}

    void SetOnCheck(TCheckEvent event) { fOnCheck = std::move(event); }
    // The misspelled words of the block as (position in the block, length), in order.
    QList<QPair<int, int>> Misspellings(const QTextBlock &block);

private:
    TRVDocument *fDocument;
    TRVSpellChecker *fChecker;
    TCheckEvent fOnCheck;
};
