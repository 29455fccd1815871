/*
 * Checks words against Hunspell dictionaries plus the user's own and ignored words, and finds the
 * misspelled ranges of a text block. Dictionaries are loaded by name from a list of folders, and
 * user words are fed to each engine whichever of the two arrives first. Changes to the
 * dictionaries or word lists raise a stamp. The marks keep their result in the block together with
 * that stamp, so a block is checked again only after its text or the checker has changed.
 */
#include "platform/richview/view/RVSpell.h"

#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/internal/FormatProps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <hunspell/hunspell.hxx>

namespace {

// Error codes of the spell checker.
constexpr int kErrorNoDictionary = 1;
constexpr int kErrorBadDictionary = 2;
constexpr int kErrorUserFile = 3;

} // namespace

// One loaded engine with its name. Hunspell takes and returns bytes in the dictionary's own
// character set, so words have to pass through Encode on the way in and Decode on the way out.
struct TRVSpellChecker::Dictionary
{
    QString Name;
    std::unique_ptr<Hunspell> Engine;
    QByteArray Encoding; // the dictionary's character set ("UTF-8", "ISO8859-1", ...)

    std::string Encode(const QString &text) const
    {
        if (Encoding.isEmpty() || Encoding.compare("UTF-8", Qt::CaseInsensitive) == 0) {
            return text.toStdString();
        }
        QStringEncoder encoder(Encoding.constData());
        if (!encoder.isValid()) {
            return text.toStdString();
        }
        const QByteArray bytes = encoder.encode(text);
        return bytes.toStdString();
    }

    QString Decode(const std::string &text) const
    {
        if (Encoding.isEmpty() || Encoding.compare("UTF-8", Qt::CaseInsensitive) == 0) {
            return QString::fromStdString(text);
        }
        QStringDecoder decoder(Encoding.constData());
        if (!decoder.isValid()) {
            return QString::fromStdString(text);
        }
        return decoder.decode(QByteArray::fromStdString(text));
    }
};

// Constructor and destructor are defined here because destroying the owned dictionaries needs the
// complete Dictionary type, which only this file has.
TRVSpellChecker::TRVSpellChecker() = default;
TRVSpellChecker::~TRVSpellChecker() = default;

// Returns false in every case, so a caller can record the error and leave in one statement.
bool TRVSpellChecker::Fail(int code, const QString &text)
{
    fErrorCode = code;
    fError = text;
    return false;
}

// Order matters: AddDictionary takes the first folder that has the files, so a dictionary in the
// data folder wins over a system one of the same name.
QStringList TRVSpellChecker::DictionaryFolders(const QString &dataFolder)
{
    return {QDir(dataFolder).filePath(QStringLiteral("HunSpell")),
            QStringLiteral("/usr/share/hunspell")};
}

// The word list sits beside the dictionaries, but its .txt ending keeps FindDictionaries from
// listing it.
QString TRVSpellChecker::UserDictionaryFile(const QString &dataFolder)
{
    return QDir(QDir(dataFolder).filePath(QStringLiteral("HunSpell")))
        .filePath(QStringLiteral("customdic.txt"));
}

QStringList TRVSpellChecker::FindDictionaries(const QStringList &folders)
{
    QStringList names;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        for (const QFileInfo &dic : dir.entryInfoList({QStringLiteral("*.dic")}, QDir::Files)) {
            // The complete base name drops only the last suffix, so "a.b.dic" gives "a.b" and is
            // paired with "a.b.aff". A name found in several folders is listed once.
            const QString name = dic.completeBaseName();
            if (dir.exists(name + QStringLiteral(".aff")) && !names.contains(name)) {
                names.append(name);
            }
        }
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

// Loading a name that is already present succeeds without touching the stamp, so cached marks stay
// valid.
bool TRVSpellChecker::AddDictionary(const QString &name, const QStringList &folders)
{
    fError.clear();
    fErrorCode = 0;
    for (const auto &dictionary : fDictionaries) {
        if (dictionary->Name == name) {
            return true;
        }
    }
    for (const QString &folder : folders) {
        const QDir dir(folder);
        const QString aff = dir.filePath(name + QStringLiteral(".aff"));
        const QString dic = dir.filePath(name + QStringLiteral(".dic"));
        // A folder holding just one of the two files is passed over and the search goes on.
        if (!QFileInfo::exists(aff) || !QFileInfo::exists(dic)) {
            continue;
        }
        auto dictionary = std::make_unique<Dictionary>();
        dictionary->Name = name;
        dictionary->Engine = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                                        QFile::encodeName(dic).constData());
        dictionary->Encoding = QByteArray::fromStdString(dictionary->Engine->get_dict_encoding());
        // An empty character set is taken as a failed load. It ends the search, so later folders
        // are not tried, and the engine is discarded before it joins the list.
        if (dictionary->Encoding.isEmpty()) {
            return Fail(kErrorBadDictionary,
                        QStringLiteral("The dictionary %1 could not be read.").arg(dic));
        }
        // Words already on the user's list are given to the new engine; SetUserDictionary and
        // AddWord reach only the engines that exist when they run.
        for (const QString &word : std::as_const(fUserWords)) {
            dictionary->Engine->add(dictionary->Encode(word));
        }
        fDictionaries.push_back(std::move(dictionary));
        ++fStamp;
        return true;
    }
    return Fail(kErrorNoDictionary, QStringLiteral("No dictionary named %1 was found.").arg(name));
}

bool TRVSpellChecker::RemoveDictionary(const QString &name)
{
    auto it = std::find_if(fDictionaries.begin(), fDictionaries.end(),
                           [&name](const auto &d) { return d->Name == name; });
    if (it == fDictionaries.end()) {
        return false;
    }
    fDictionaries.erase(it);
    ++fStamp;
    return true;
}

QStringList TRVSpellChecker::Dictionaries() const
{
    QStringList names;
    for (const auto &dictionary : fDictionaries) {
        names.append(dictionary->Name);
    }
    return names;
}

// Replaces the list in memory before the file is opened, so after a read error the list is empty
// and the new file name is kept.
bool TRVSpellChecker::SetUserDictionary(const QString &fileName)
{
    fError.clear();
    fErrorCode = 0;
    fUserFile = fileName;
    fUserWords.clear();
    ++fStamp;
    QFile file(fileName);
    // A missing file is an empty list and no error; AddWord creates it on its first write.
    if (!file.exists()) {
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return Fail(kErrorUserFile, QStringLiteral("The word list %1 could not be read: %2")
                                        .arg(fileName, file.errorString()));
    }
    const QByteArray bytes = file.readAll();
    // The list may have been written as UTF-16 with a byte order mark, or as UTF-8.
    QString text;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // The decoder picks the byte order from the mark at the start of the data.
        QStringDecoder decoder(QStringDecoder::Utf16);
        text = decoder.decode(bytes);
    } else {
        text = QString::fromUtf8(bytes);
    }
    // trimmed() strips only white space, so a mark left in front would become part of the first
    // word and that word would never match.
    text.remove(QChar::ByteOrderMark);
    for (const QString &line : text.split(u'\n')) {
        const QString word = line.trimmed();
        if (!word.isEmpty() && !fUserWords.contains(word)) {
            fUserWords.append(word);
            for (const auto &dictionary : fDictionaries) {
                dictionary->Engine->add(dictionary->Encode(word));
            }
        }
    }
    return true;
}

// The word joins the list and the engines before the file is opened, so it counts as correct in
// this checker even when false is returned for a failed write. Without a user file it lasts as
// long as the checker.
bool TRVSpellChecker::AddWord(const QString &word)
{
    fError.clear();
    fErrorCode = 0;
    const QString w = word.trimmed();
    if (w.isEmpty() || fUserWords.contains(w)) {
        return true;
    }
    fUserWords.append(w);
    for (const auto &dictionary : fDictionaries) {
        dictionary->Engine->add(dictionary->Encode(w));
    }
    ++fStamp;
    if (fUserFile.isEmpty()) {
        return true;
    }
    QFile file(fUserFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return Fail(kErrorUserFile, QStringLiteral("The word list %1 could not be written: %2")
                                        .arg(fUserFile, file.errorString()));
    }
    // One word per line in UTF-8; the carriage return is trimmed away when the list is read back.
    if (file.write((w + QStringLiteral("\r\n")).toUtf8()) < 0) {
        return Fail(kErrorUserFile, QStringLiteral("The word list %1 could not be written: %2")
                                        .arg(fUserFile, file.errorString()));
    }
    return true;
}

// Ignored words are kept apart from the user's list: they are neither written to the file nor
// given to the engines, so they cannot turn up as suggestions through this route.
void TRVSpellChecker::IgnoreWord(const QString &word)
{
    if (!word.isEmpty() && !fIgnored.contains(word)) {
        fIgnored.append(word);
        ++fStamp;
    }
}

// With no dictionary loaded every word passes, so text is not marked wholesale. Otherwise one
// accepting dictionary is enough, which lets text mix languages. The two word lists are compared
// exactly, including case.
bool TRVSpellChecker::Spell(const QString &word) const
{
    if (fDictionaries.empty() || word.isEmpty() || fUserWords.contains(word)
        || fIgnored.contains(word)) {
        return true;
    }
    for (const auto &dictionary : fDictionaries) {
        if (dictionary->Engine->spell(dictionary->Encode(word))) {
            return true;
        }
    }
    return false;
}

// Suggestions keep each engine's ranking, with the first dictionary's ahead of the next; a
// duplicate stays at its earliest place.
QStringList TRVSpellChecker::Suggest(const QString &word) const
{
    QStringList suggestions;
    for (const auto &dictionary : fDictionaries) {
        for (const std::string &s : dictionary->Engine->suggest(dictionary->Encode(word))) {
            const QString text = dictionary->Decode(s);
            if (!suggestions.contains(text)) {
                suggestions.append(text);
            }
        }
    }
    return suggestions;
}

// ----- marks

namespace {

// What a block remembers of its last check.
class TSpellBlockData : public QTextBlockUserData
{
public:
    const void *Owner = nullptr;
    const void *Checker = nullptr;
    int Revision = -1;
    int Stamp = -1;
    int Length = -1;
    QList<QPair<int, int>> Ranges;
};

bool IsWordChar(QChar ch)
{
    return ch.isLetterOrNumber() || ch.isMark() || ch == u'\'' || ch == QChar(0x2019) || ch == u'-';
}

} // namespace

// Returns pairs of start and length, counted from the block's start. On a cache hit the stored
// ranges come back at once and fOnCheck is not called again.
QList<QPair<int, int>> TRVSpellMarks::Misspellings(const QTextBlock &block)
{
    if (!block.isValid() || !fChecker || !fDocument) {
        return {};
    }
    // The cast gives null both for a block without data and for data of another class.
    auto *data = dynamic_cast<TSpellBlockData *>(block.userData());
    if (data && data->Owner == this && data->Checker == fChecker
        && data->Revision == block.revision() && data->Stamp == fChecker->Stamp()
        && data->Length == block.length()) {
        return data->Ranges;
    }
    QList<QPair<int, int>> ranges;
    const QString text = block.text();
    // Characters that are never checked: links and objects.
    QList<bool> skip(text.size(), false);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const bool link = fragment.charFormat().boolProperty(RVProp::Jump)
                          || fragment.charFormat().isImageFormat();
        if (!link) {
            continue;
        }
        // Fragment positions count from the start of the document, while skip is indexed from the
        // start of the block.
        const int from = fragment.position() - block.position();
        for (int k = 0; k < fragment.length() && from + k < skip.size(); ++k) {
            skip[from + k] = true;
        }
    }
    int pos = 0;
    while (pos < text.size()) {
        // Apostrophes and hyphens may stand inside a word but not open one, so an opening quote is
        // stepped over.
        if (!IsWordChar(text.at(pos)) || text.at(pos) == u'\'' || text.at(pos) == u'-') {
            ++pos;
            continue;
        }
        int end = pos;
        while (end < text.size() && IsWordChar(text.at(end))) {
            ++end;
        }
        // Trailing apostrophes and hyphens belong to the punctuation.
        int wordEnd = end;
        // In "say 'helo-'" the word starts at 5 and the run ends at 11; trimming moves the end
        // back to 9, which leaves "helo" and the range {5, 4}. A run with no letter or digit
        // shrinks to an empty word and is not checked.
        while (wordEnd > pos && !text.at(wordEnd - 1).isLetterOrNumber()) {
            --wordEnd;
        }
        const QString word = text.mid(pos, wordEnd - pos);
        bool checkable = !word.isEmpty();
        for (int k = pos; k < wordEnd && checkable; ++k) {
            // A single linked character or digit exempts the whole word, so "MP3" is never marked.
            checkable = !skip.at(k) && !text.at(k).isDigit();
        }
        if (checkable) {
            bool misspelled = !fChecker->Spell(word);
            if (fOnCheck) {
                QTextCursor cursor(block);
                // A cursor reports the format of the character before it, so one position further
                // gives the format of the word's first letter.
                cursor.setPosition(block.position() + pos + 1);
                fOnCheck(word, fDocument->TextStyleOfFormat(cursor.charFormat()), misspelled);
            }
            if (misspelled) {
                ranges.append({pos, wordEnd - pos});
            }
        }
        // Continuing from the end of the untrimmed run passes the trailing punctuation too, and
        // guarantees progress when the word was empty.
        pos = end;
    }
    if (!data) {
        data = new TSpellBlockData;
        // setUserData is not const, so it is called on a copy of the handle, which refers to the
        // same block. The block then owns the object and deletes it.
        QTextBlock(block).setUserData(data);
    }
    data->Owner = this;
    data->Checker = fChecker;
    data->Revision = block.revision();
    // The stamp is stored after the words have been checked, along with the block's revision and
    // length; a later change to any of them makes the next call check again.
    data->Stamp = fChecker->Stamp();
    data->Length = block.length();
    data->Ranges = ranges;
    return ranges;
}
