#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <pugixml.hpp>
#include <unordered_map>

// A path-addressed store over one XML file: the settings, the embosser profiles, the music
// profiles and the equation favourites. An element is addressed by the names of its ancestors
// below the root element joined by "/" ("General/AutoCheckUpdate/CheckCycle"); a value is the
// text of one of its attributes, "value" unless told otherwise. Each step takes the first child
// element of exactly that name. Reads of missing elements give the caller's default; writes
// create the missing elements.
//
// The file is parsed keeping its white space, comments and line ends, so loading and saving
// an unchanged file gives back its bytes. The store never creates a file or a root element:
// it only opens files that exist. Nothing reaches the disk until SaveToFile, or until a
// changed store with AutoSave on is destroyed. A store with nothing loaded answers every read
// with the default and ignores every write.
class TXMLConfig
{
public:
    enum TErrorCode {
        xeNone = 0,
        xeFileNotFound = 1, // the file to load does not exist
        xeReadFailed = 2,   // it exists but could not be read
        xeMalformed = 3,    // it is not well-formed XML (or has no single root element)
        xeWriteFailed = 4,  // the file could not be written
        xeNothingLoaded = 5 // a save of a store that holds no file
    };

    TXMLConfig();
    ~TXMLConfig(); // saves a changed store when AutoSave is on; a failure there is only logged

    TXMLConfig(const TXMLConfig &) = delete;
    TXMLConfig &operator=(const TXMLConfig &) = delete;

    // New elements are indented like their siblings (or one step deeper than their parent).
    bool AutoIndent() const { return fAutoIndent; }
    void SetAutoIndent(bool on) { fAutoIndent = on; }
    // A changed store writes its file when it is destroyed.
    bool AutoSave() const { return fAutoSave; }
    void SetAutoSave(bool on) { fAutoSave = on; }

    // Replaces the tree by the file's. On failure the store holds nothing and Error() says why.
    bool LoadFromFile(const QString &fileName);
    // Writes the tree; an empty name means the loaded file. The old file stays intact when the
    // write fails.
    bool SaveToFile(const QString &fileName = QString());

    bool Active() const { return fLoaded; }
    const QString &FileName() const { return fFileName; }
    bool Modified() const { return fModified; }

    const QString &Error() const { return fError; } // empty after a success
    int ErrorCode() const { return fErrorCode; }    // xeNone after a success

    // The element the path names, or a null node. With createNode, missing steps are appended
    // (a step that is not a valid XML name is never created). The empty path gives a null node.
    pugi::xml_node FindNode(const QString &path, bool createNode = false);
    pugi::xml_node CreateNode(const QString &path) { return FindNode(path, true); }

    // Text: the attribute's text; an element without the attribute gives the empty text.
    QString GetAttribute(const QString &path, const QString &attr, const QString &def);
    QString GetAttribute(const QString &path, const QString &attr, const char *def)
    {
        return GetAttribute(path, attr, QString::fromUtf8(def));
    }
    // Whole number: "true"/"false" in any case read as 1/0; other text that is not a signed
    // 32-bit decimal number gives the default.
    int GetAttribute(const QString &path, const QString &attr, int def);
    // Truth value: "true"/"false" in any case; anything else ("1" included) gives the default.
    bool GetAttribute(const QString &path, const QString &attr, bool def);

    QString GetValue(const QString &path, const QString &def)
    {
        return GetAttribute(path, ValueAttr(), def);
    }
    QString GetValue(const QString &path, const char *def)
    {
        return GetAttribute(path, ValueAttr(), def);
    }
    int GetValue(const QString &path, int def) { return GetAttribute(path, ValueAttr(), def); }
    bool GetValue(const QString &path, bool def) { return GetAttribute(path, ValueAttr(), def); }

    // Creates the missing steps and sets the attribute; truth values are written "True" and
    // "False". Nothing happens when nothing is loaded or the path is empty.
    void SetAttribute(const QString &path, const QString &attr, const QString &value);
    void SetAttribute(const QString &path, const QString &attr, const char *value)
    {
        SetAttribute(path, attr, QString::fromUtf8(value));
    }
    void SetAttribute(const QString &path, const QString &attr, int value);
    void SetAttribute(const QString &path, const QString &attr, bool value);

    void SetValue(const QString &path, const QString &value)
    {
        SetAttribute(path, ValueAttr(), value);
    }
    void SetValue(const QString &path, const char *value)
    {
        SetAttribute(path, ValueAttr(), value);
    }
    void SetValue(const QString &path, int value) { SetAttribute(path, ValueAttr(), value); }
    void SetValue(const QString &path, bool value) { SetAttribute(path, ValueAttr(), value); }

    // Removes the element; gives the position it had among all its parent's child nodes
    // (white-space text included), or -1. The white space around it stays.
    int DeleteKey(const QString &path);
    // Removes the first child element of `path` whose attribute `attr` (any attribute when
    // `attr` is empty) equals `value`, ASCII case ignored; gives its former position or -1.
    int DeleteKey(const QString &path, const QString &value, const QString &attr);
    // The first child element of `path` that matches as in DeleteKey; creates a missing `path`.
    pugi::xml_node FindAttribute(const QString &path, const QString &value, const QString &attr);

    // Tree helpers for walking lists.
    static QList<pugi::xml_node> ChildElements(pugi::xml_node node);
    static QString NodeName(pugi::xml_node node);
    static QString NodeAttribute(pugi::xml_node node, const QString &attr);
    // Appends a child element, indented when AutoIndent is on; a null node for an invalid name.
    pugi::xml_node AppendElement(pugi::xml_node parent, const QString &name);
    // Removes a node together with the white space that indents it, keeping the layout tidy.
    void RemoveNode(pugi::xml_node node);
    // Removes every child node (white space included).
    void RemoveAllChildren(pugi::xml_node node);

private:
    static QString ValueAttr() { return QStringLiteral("value"); }
    void Reset();
    void SetError(TErrorCode code, const QString &text);
    QString IndentUnit() const;
    QString LineBreak() const;
    pugi::xml_node InsertElement(pugi::xml_node parent, const QByteArray &name);
    // The first child element of `parent` with that name, through fChildIndex.
    pugi::xml_node ChildNamed(pugi::xml_node parent, const QByteArray &name);

    pugi::xml_document fDocument;
    QString fFileName;
    bool fLoaded = false;
    bool fModified = false;
    bool fAutoIndent = false;
    bool fAutoSave = false;
    bool fBom = false;
    pugi::xml_encoding fEncoding = pugi::encoding_utf8;
    // For each parent looked into, its first child element of each name: a parent's children
    // are passed over once, not once per look-up, so reading a file is linear in its size.
    // AppendElement adds to it; a removal or a reload drops it whole, since a removed node's
    // memory may come back as another node.
    std::unordered_map<pugi::xml_node_struct *, QHash<QByteArray, pugi::xml_node>> fChildIndex;
    QString fError;
    int fErrorCode = xeNone;
};

// Element names taken from the user's data (style tags, language names) may hold characters
// that an XML name cannot: those are written as "_xHHHH_" (and "_x" itself as "_x005F_x"), so
// every name makes a valid element and reads back unchanged.
QString EncodeXmlName(const QString &name);
QString DecodeXmlName(const QString &elementName);
bool IsValidXmlName(const QString &name);

// Folders of the running user.
// The per-user data folder (XDG data home, "~/.local/share" unless the environment says
// otherwise), without a trailing '/'.
QString GetHomeFolder();
// The temporary-files folder, ending with '/'.
QString GetTempFolder();
// For a non-empty name: GetTempFolder() followed by it; no file is made. For an empty name:
// a new, empty, uniquely named file is created there and its path returned; when that fails
// the result is empty and `error` (when given) holds the system's reason.
QString TempFilePath(const QString &name, QString *error = nullptr);
