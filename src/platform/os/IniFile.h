#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// The text encodings an INI file can have. A file with a byte-order mark is UTF-8 or UTF-16;
// a file without one is read as ANSI (Windows-1252).
enum class TIniEncoding {
    Ansi,
    Utf8,    // written with its byte-order mark
    Utf16LE, // written with its byte-order mark
    Utf16BE, // written with its byte-order mark
};

// An INI file held in memory. Sections and keys keep their file order; names match without
// regard to case; values are taken as they stand (no quotes, no escapes; blanks around the
// '=' are dropped). Writing changes only the lines it must: comments, blank lines and the
// order of everything else survive a load and save. Not thread-safe; never throws.
class TIniFile
{
public:
    TIniFile() = default;
    // Writes itself back first when auto-save is on and it holds changes.
    ~TIniFile();
    TIniFile(const TIniFile &) = delete;
    TIniFile &operator=(const TIniFile &) = delete;

    // Replaces the contents with the file's. A file that does not exist gives an empty store
    // (and true); a file that cannot be read gives an empty store and false with Error().
    // Either way FileName() is `fileName` afterwards.
    bool Load(const QString &fileName);
    // Replaces the contents with `bytes` (encoding from their byte-order mark).
    void LoadFromBytes(const QByteArray &bytes);
    // Like Load, but keeps only the first section named `section`: reading a few keys at the
    // top of a large file then costs next to nothing. For reading; saving would drop the rest.
    bool LoadSection(const QString &fileName, const QString &section);

    // Writes the whole store to FileName() (replacing the file in one step); clears
    // Modified(). False with Error() when there is no file name or the write fails.
    bool Save();
    QByteArray ToBytes() const;

    const QString &FileName() const { return fFileName; }
    void SetFileName(const QString &fileName) { fFileName = fileName; }
    TIniEncoding Encoding() const { return fEncoding; }
    void SetEncoding(TIniEncoding encoding);
    // "\r\n" (the default for new files) or "\n", as the loaded file had it.
    const QString &LineBreak() const { return fLineBreak; }
    void SetLineBreak(const QString &lineBreak) { fLineBreak = lineBreak; }

    bool Modified() const { return fModified; }
    // When on, the destructor saves a modified store.
    void SetAutoSave(bool on) { fAutoSave = on; }
    bool AutoSave() const { return fAutoSave; }

    QStringList Sections() const;
    // Key names of `section` in file order (first spelling of each).
    QStringList Keys(const QString &section) const;
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;

    QString ReadString(const QString &section, const QString &key,
                       const QString &defaultValue = QString()) const;
    // A value that is not a whole decimal number reads as `defaultValue`.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;

    // Sets the value of the first line of `key`, or adds a line at the end of the section's
    // keys (the section at the end of the file when it is new). A value must be one line:
    // line breaks in it are replaced by blanks so the file stays readable.
    void WriteString(const QString &section, const QString &key, const QString &value);
    void DeleteKey(const QString &section, const QString &key);
    void EraseSection(const QString &section);
    // Empties the store (the file name stays).
    void Clear();

    const QString &Error() const { return fError; }
    int ErrorCode() const { return fErrorCode; }

private:
    bool Load(const QString &fileName, const QString &onlySection);
    // Replaces the contents with `text`.
    void LoadText(QString text);
    // Lays out the sections and keys of fText.
    void Parse();

    // A name matched without regard to case; it views text the store holds. Its hash is
    // taken once, so that growing a table of thousands of keys does not take it again.
    struct TNameKey
    {
        explicit TNameKey(QStringView text)
            : name(text)
            , hash(Hash(text))
        {}
        QStringView name;
        size_t hash;
        friend bool operator==(const TNameKey &a, const TNameKey &b)
        {
            // Names equal without regard to case have the same length.
            return a.hash == b.hash && a.name.size() == b.name.size()
                   && a.name.compare(b.name, Qt::CaseInsensitive) == 0;
        }
        friend size_t qHash(const TNameKey &key, size_t seed) { return key.hash ^ seed; }
        static size_t Hash(QStringView name);
    };
    // The texts of a line view the loaded file's text, or `own` for a line written since:
    // a large file is read without a copy of each line, and moving a line keeps its views.
    struct TLine
    {
        QStringView text; // the line as it stands in the file
        QStringView key;  // empty for comments, blank lines and other text
        QStringView value;
        QString own;
    };
    struct TSection
    {
        QString name; // empty for the lines before the first section header
        bool hasHeader = false;
        // The section's text as loaded, its header included. Its lines are laid out only
        // when something needs them (a change, the key list): reading a large file for its
        // values then costs no memory for its lines.
        QStringView loaded;
        mutable std::vector<TLine> lines;
        mutable bool laidOut = true;
        // Key -> value of its first line, so that a read never walks the lines.
        QHash<TNameKey, QStringView> values;
    };

    static TLine OwnLine(const QString &key, const QString &value);
    // Fills `section.lines` from its loaded text when that has not been done.
    static void LayOut(const TSection &section);
    TSection *FindSection(const QString &name);
    const TSection *FindSection(const QString &name) const;
    void SetError(int code, const QString &text);

    // The decoded text of the loaded file, which the lines view.
    QString fText;
    std::vector<TSection> fSections = std::vector<TSection>(1);
    QString fFileName;
    TIniEncoding fEncoding = TIniEncoding::Utf8;
    QString fLineBreak = QStringLiteral("\r\n");
    bool fModified = false;
    bool fAutoSave = false;
    QString fError;
    int fErrorCode = 0;
};
