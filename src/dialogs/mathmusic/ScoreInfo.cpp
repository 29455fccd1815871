/*
 * Reads the titles, creators and part data of a MusicXML score into plain fields and writes the
 * fields back into the score's text. Loading streams through the XML with a stack of open element
 * names, so that a text is assigned by its innermost element. Saving parses the text it is given
 * with pugixml, changes or adds the nodes concerned and serialises the whole document. TScoreInfo
 * covers the score and its list of parts, TPartInfo a single part chosen by id. No document is
 * kept between load and save, so the caller passes the score in again. Two further functions turn
 * ticked parts into text and back.
 */
#include "dialogs/mathmusic/ScoreInfo.h"

#include "platform/os/CodePage.h"
#include "platform/os/TextFill.h"
#include "settings/RVALocalize.h"

#include <QMap>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <pugixml.hpp>

namespace {

// White space, comments, the document type and the line ends stay nodes as they are, so the
// nodes a save does not touch are written back byte for byte.
constexpr unsigned kParseOptions
    = (pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration | pugi::parse_doctype
       | pugi::parse_pi | pugi::parse_comments | pugi::parse_fragment)
      & ~pugi::parse_eol;
// Raw output adds no line breaks or indents, because the parsed white space nodes already hold
// them. A declaration that the document has is a node and is still written; the second flag only
// keeps pugixml from adding one where there was none.
constexpr unsigned kSaveOptions = pugi::format_raw | pugi::format_no_declaration;

// Collects pugixml's output in memory. Long output arrives in several chunks, so a call appends to
// what is there and one writer serves one save.
class TByteWriter : public pugi::xml_writer
{
public:
    void write(const void *data, size_t size) override
    {
        fBytes.append(static_cast<const char *>(data), qsizetype(size));
    }
    QByteArray fBytes;
};

// The result must stay alive while its constData() is in use; the callers pass it within one
// statement, and pugixml copies the text it is given.
QByteArray Utf8(const QString &text)
{
    return text.toUtf8();
}

QString FromUtf8(const char *text)
{
    return QString::fromUtf8(text);
}

// Parses with the encoding fixed to UTF-8, so an encoding named in the XML declaration is not
// consulted and the bytes have to be UTF-8. A failure puts the parser's description and the offset
// in `error`; a success clears it, so that no earlier message stays behind.
bool Load(pugi::xml_document &doc, const QByteArray &utf8, QString &error)
{
    const pugi::xml_parse_result parsed = doc.load_buffer(utf8.constData(), size_t(utf8.size()),
                                                          kParseOptions, pugi::encoding_utf8);
    if (!parsed) {
        error = QStringLiteral("%1 (offset %2)")
                    .arg(QString::fromUtf8(parsed.description()))
                    .arg(qlonglong(parsed.offset));
        return false;
    }
    error.clear();
    return true;
}

// The output is UTF-8 whatever the score came in, so a declaration that names another encoding is
// changed to match; otherwise a reader would decode the bytes wrongly. A declaration without an
// encoding stays as it is, since UTF-8 is then XML's default.
QByteArray Serialise(pugi::xml_document &doc)
{
    for (pugi::xml_node node : doc.children()) {
        if (node.type() == pugi::node_declaration) {
            pugi::xml_attribute encoding = node.attribute("encoding");
            if (encoding && QByteArray(encoding.value()) != "UTF-8") {
                encoding.set_value("UTF-8");
            }
        }
    }
    TByteWriter writer;
    doc.save(writer, "", kSaveOptions, pugi::encoding_utf8);
    return writer.fBytes;
}

// Tests for the four characters that XML counts as white space. An empty text passes as blank.
bool IsBlank(const char *text)
{
    for (const char *p = text; *p; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
            return false;
        }
    }
    return true;
}

bool IsIndent(pugi::xml_node node)
{
    return node && node.type() == pugi::node_pcdata && IsBlank(node.value());
}

// The white space before `node` when it stands on a line of its own; empty otherwise.
QByteArray IndentBefore(pugi::xml_node node)
{
    const pugi::xml_node before = node.previous_sibling();
    return IsIndent(before) ? QByteArray(before.value()) : QByteArray();
}

// A new element before `before` (appended when null), laid out like its siblings: an
// indented sibling gives the new element the same line start.
pugi::xml_node InsertElement(pugi::xml_node parent, const char *name, pugi::xml_node before)
{
    if (before) {
        // Read before the insertion, because afterwards the node in front of `before` is the new
        // element and no longer the white space.
        const QByteArray indent = IndentBefore(before);
        pugi::xml_node added = parent.insert_child_before(name, before);
        if (!indent.isEmpty()) {
            // The old line start now leads to the new element, so a copy goes behind it:
            // [indent][before] becomes [indent][added][indent][before].
            parent.insert_child_after(pugi::node_pcdata, added).set_value(indent.constData());
        }
        return added;
    }
    // Appended: before the closing line's white space, indented as the last element.
    pugi::xml_node last = parent.last_child();
    // Trailing white space and comments are stepped over, since only an element shows how its
    // siblings are indented.
    pugi::xml_node lastElement;
    for (pugi::xml_node child = last; child; child = child.previous_sibling()) {
        if (child.type() == pugi::node_element) {
            lastElement = child;
            break;
        }
    }
    // With [indent][lastElement][closing space] the result is
    // [indent][lastElement][indent][added][closing space], so the parent's end tag stays on its
    // own line.
    if (IsIndent(last) && lastElement) {
        const QByteArray indent = IndentBefore(lastElement);
        pugi::xml_node added = parent.insert_child_before(name, last);
        if (!indent.isEmpty()) {
            parent.insert_child_before(pugi::node_pcdata, added).set_value(indent.constData());
        }
        return added;
    }
    // A parent with no element yet, or with no white space before its end tag, gets the new
    // element directly at its end.
    return parent.append_child(name);
}

pugi::xml_node AppendElement(pugi::xml_node parent, const char *name)
{
    return InsertElement(parent, name, pugi::xml_node());
}

// A new element at its place in `order` (the sequence of a MusicXML element's content):
// before the first child that comes later in it. Children outside the order count as later.
pugi::xml_node InsertInOrder(pugi::xml_node parent, const char *name,
                             const std::initializer_list<const char *> &order)
{
    // The position of a name in `order`. A name that is not listed gets the length of the list and
    // so ranks after the listed ones.
    auto rank = [&order](const char *childName) {
        int i = 0;
        for (const char *entry : order) {
            if (qstrcmp(entry, childName) == 0) {
                return i;
            }
            ++i;
        }
        return i;
    };
    // For "rights" (1) in an identification that holds creator (0) and encoding (2), the search
    // stops at encoding and inserts before it. An equal rank is not later, so a further "creator"
    // lands behind the creators already there.
    const int own = rank(name);
    for (pugi::xml_node child : parent.children()) {
        if (child.type() == pugi::node_element && rank(child.name()) > own) {
            return InsertElement(parent, name, child);
        }
    }
    return AppendElement(parent, name);
}

// An equal text is not written again, which leaves the node as it was parsed. pugixml creates the
// text node when the element has none.
void SetText(pugi::xml_node node, const QString &text)
{
    if (FromUtf8(node.text().get()) != text) {
        node.text().set(Utf8(text).constData());
    }
}

// A missing attribute is added even when `value` is empty; an attribute that already has the value
// is not touched.
void SetAttribute(pugi::xml_node node, const char *name, const QString &value)
{
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        attribute = node.append_attribute(name);
    }
    if (FromUtf8(attribute.value()) != value) {
        attribute.set_value(Utf8(value).constData());
    }
}

// InsertInOrder takes its ranks from the positions in these lists, so their order is the order of
// the elements in a saved score and must stay that of MusicXML.
const std::initializer_list<const char *> kScoreOrder
    = {"work",     "movement-number", "movement-title", "identification",
       "defaults", "credit",          "part-list",      "part"};
const std::initializer_list<const char *> kIdentificationOrder
    = {"creator", "rights", "encoding", "source", "relation", "miscellaneous"};
// The elements that TPartInfo::SaveXML adds beyond MusicXML, such as "braille-part-name", are not
// listed. They rank last, so a standard element is placed before them.
const std::initializer_list<const char *> kScorePartOrder = {"identification",
                                                             "part-link",
                                                             "part-name",
                                                             "part-name-display",
                                                             "part-abbreviation",
                                                             "part-abbreviation-display",
                                                             "group",
                                                             "score-instrument",
                                                             "player",
                                                             "midi-device",
                                                             "midi-instrument"};

QString Unnamed()
{
    return GetLocalizedText(QStringLiteral("tvam_scoreinfo_Unnamed"), QStringLiteral("Unnamed"));
}

// The measure stays text, because MusicXML allows measure numbers that are no numbers, such as
// "X1".
QString MeasureLabel(const QString &measure)
{
    return FillText(GetLocalizedText(QStringLiteral("tvam_scoreinfo_MeasureLabel"),
                                     QStringLiteral("Measure %s")),
                    {measure});
}

// In English, measure "12" and staff 2 give "Measure 12: Staff 2". LoadXML appends the clef to
// this text when it meets one.
QString StaffLabel(const QString &measure, int staff)
{
    return FillText(GetLocalizedText(QStringLiteral("tvam_scoreinfo_StaffLabel"),
                                     QStringLiteral("Measure %s: Staff %s")),
                    {measure, QString::number(staff)});
}

// A positive staff number; MusicXML's default 1 when it is missing or not a number.
int StaffNumberOf(const QXmlStreamAttributes &attributes)
{
    bool ok = false;
    const int number = attributes.value(QLatin1String("number")).toInt(&ok);
    return ok && number > 0 ? number : 1;
}

QString Attribute(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name)).toString();
}

} // namespace

// Undoes UTF-8 that was once read as ANSI text: the characters are turned back into bytes, and the
// bytes are decoded as UTF-8. With the Western code page "Ã©" becomes the bytes C3 A9 and then
// "é". A correct "é" becomes the single byte E9, which is not valid UTF-8, so the text comes back
// unchanged.
QString RepairUTF8Text(const QString &text)
{
    bool lossless = false;
    const QByteArray bytes = UnicodeToAnsi(text, &lossless);
    // A text with characters outside the code page cannot have come from such a misreading, and
    // one of plain ASCII bytes would decode to itself.
    if (!lossless || std::none_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; })) {
        return text;
    }
    // Stateless makes a sequence cut off at the end count as an error; otherwise the decoder would
    // wait for more bytes and report none.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    return decoder.hasError() ? text : decoded;
}

// The names come back untranslated and in this fixed order.
QStringList InstrumentTypes()
{
    return {QStringLiteral("Keyboard"), QStringLiteral("Organ"),      QStringLiteral("Accordion"),
            QStringLiteral("String"),   QStringLiteral("Pluck"),      QStringLiteral("Wind"),
            QStringLiteral("Brass"),    QStringLiteral("Percussion"), QStringLiteral("Vocal"),
            QStringLiteral("Other")};
}

// The measure is compared as text, so "1" and "01" are different measures. The result is -1 when
// there is no entry, on which the loader adds one.
int TStaffInfos::FindStaffNumber(const QString &measure, int staff) const
{
    for (int i = 0; i < Count(); ++i) {
        if (fItems[i].MeasureNumber == measure && fItems[i].StaffNumber == staff) {
            return i;
        }
    }
    return -1;
}

// Sorts by the measure's place in the part and then by staff. The measure number would not do as a
// key: it is text, and "10" sorts before "9".
void TStaffInfos::Sort()
{
    std::stable_sort(fItems.begin(), fItems.end(), [](const TStaffInfo &a, const TStaffInfo &b) {
        return a.MeasureIndex != b.MeasureIndex ? a.MeasureIndex < b.MeasureIndex
                                                : a.StaffNumber < b.StaffNumber;
    });
}

// Compares the number as text, as the lyric elements carry it, and returns -1 when no line has it.
int TLyricInfos::SearchByNumber(const QString &number) const
{
    for (int i = 0; i < Count(); ++i) {
        if (fItems[i].LyricNumber == number) {
            return i;
        }
    }
    return -1;
}

// Passes over entries whose Tag is set. TPartInfo::SaveXML tags an entry once a measure has taken
// it, so when several measures share a number, each entry serves one of them at most.
int TPagingMeasures::SearchByNumber(const QString &number) const
{
    for (int i = 0; i < Count(); ++i) {
        if (fItems[i].MeasureNumber == number && fItems[i].Tag == 0) {
            return i;
        }
    }
    return -1;
}

// Fills the fields in one pass over the score. Fields whose element is absent stay empty, and
// after an XML error the ones read up to that point remain, with fError set. PartNames gets one
// entry for each score-part in document order; SaveXML relies on that order when it matches its
// `printParts` by position.
void TScoreInfo::LoadXML(const QByteArray &utf8)
{
    PartNames.clear();
    Title.clear();
    Subtitle.clear();
    Composer.clear();
    Arranger.clear();
    Lyricist.clear();
    Copyright.clear();
    fError.clear();

    QXmlStreamReader reader(utf8);
    QStringList open;
    bool inScorePart = false;
    QString partId;
    QString partName;
    bool print = true;
    bool listed = false;
    QString creatorType;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QString name = reader.name().toString();
            // The stack is empty only at the root element, so this tests the kind of score once.
            if (open.isEmpty() && name != QLatin1String("score-partwise")) {
                // A timewise score has nothing the saves could write back.
                Modified = false;
                return;
            }
            open.append(name);
            if (name == QLatin1String("score-part")) {
                inScorePart = true;
                partId = Attribute(reader.attributes(), "id");
                // Only an explicit "no" excludes a part from printing; a missing attribute means
                // yes, as in MusicXML.
                print = Attribute(reader.attributes(), "print-part") != QLatin1String("no");
                partName.clear();
                listed = false;
            } else if (name == QLatin1String("creator")) {
                // Kept for the text that follows, because a Characters token carries no attributes
                // of its element.
                creatorType = Attribute(reader.attributes(), "type");
            }
            break;
        }
        case QXmlStreamReader::EndElement: {
            const QString name = reader.name().toString();
            if (!open.isEmpty()) {
                open.removeLast();
            }
            // A score-part without a name, or with an empty one, is listed once as unnamed.
            if (name == QLatin1String("score-part") && inScorePart) {
                if (!listed) {
                    PartNames.append({partId, Unnamed(), print});
                }
                inScorePart = false;
            }
            break;
        }
        case QXmlStreamReader::Characters: {
            // The indents between elements arrive as Characters too and must not overwrite a
            // field.
            if (reader.isWhitespace() || open.isEmpty()) {
                break;
            }
            const QString text = RepairUTF8Text(reader.text().toString().trimmed());
            const QString &tag = open.last();
            // The first text of the part's name adds the entry and sets `listed`, so the end of
            // the score-part does not add the part a second time.
            if (tag == QLatin1String("part-name") && inScorePart && !listed) {
                partName = text;
                PartNames.append({partId, partName, print});
                listed = true;
            } else if (tag == QLatin1String("work-title")) {
                Title = text;
            } else if (tag == QLatin1String("movement-title")) {
                Subtitle = text;
            } else if (tag == QLatin1String("creator")) {
                if (creatorType == QLatin1String("composer")) {
                    Composer = text;
                } else if (creatorType == QLatin1String("arranger")) {
                    // A poet counts as the lyricist, here and in SaveXML.
                    Arranger = text;
                } else if (creatorType == QLatin1String("lyricist")
                           || creatorType == QLatin1String("poet")) {
                    Lyricist = text;
                }
            } else if (tag == QLatin1String("rights")) {
                Copyright = text;
            }
            break;
        }
        default:
            break;
        }
    }
    if (reader.hasError()) {
        fError = reader.errorString();
    }
    Modified = false;
}

// Writes the fields into a copy of the score given as UTF-8. When the XML cannot be parsed, it
// returns false with fError set and leaves `result` and Modified as they were. `printParts` holds
// the values for the "print-part" attributes in the order of the score-parts.
bool TScoreInfo::SaveXML(const QByteArray &utf8, const QStringList &printParts, QByteArray &result)
{
    pugi::xml_document doc;
    if (!Load(doc, utf8, fError)) {
        return false;
    }
    pugi::xml_node score = doc.child("score-partwise");
    if (!score) {
        // A score of another kind is handed back unchanged and counts as saved, in step with
        // LoadXML, which reads nothing from it.
        result = utf8;
        Modified = false;
        return true;
    }

    pugi::xml_node work = score.child("work");
    // A missing element is created here even when its text is empty, unlike the fields of
    // TPartInfo::SaveXML. After a save the score therefore has a work-title, a movement-title and
    // an identification.
    if (!work) {
        work = InsertInOrder(score, "work", kScoreOrder);
    }
    pugi::xml_node workTitle = work.child("work-title");
    if (!workTitle) {
        workTitle = AppendElement(work, "work-title");
    }
    SetText(workTitle, Title);

    pugi::xml_node movementTitle = score.child("movement-title");
    if (!movementTitle) {
        movementTitle = InsertInOrder(score, "movement-title", kScoreOrder);
    }
    SetText(movementTitle, Subtitle);

    pugi::xml_node identification = score.child("identification");
    if (!identification) {
        identification = InsertInOrder(score, "identification", kScoreOrder);
    }
    // These note which entries the loop has found and filled, so that only the missing ones are
    // added afterwards.
    bool composer = false;
    bool arranger = false;
    bool lyricist = false;
    bool rights = false;
    for (pugi::xml_node child : identification.children()) {
        const QByteArray name = child.name();
        if (name == "creator") {
            const QByteArray type = child.attribute("type").value();
            if (type == "composer") {
                composer = true;
                SetText(child, Composer);
            } else if (type == "arranger") {
                arranger = true;
                SetText(child, Arranger);
            } else if (type == "lyricist" || type == "poet") {
                lyricist = true;
                SetText(child, Lyricist);
            }
        } else if (name == "rights" && !rights) {
            rights = true;
            SetText(child, Copyright);
        }
    }
    // The order of the calls below shows in the file: a new creator goes behind those already
    // present, which gives composer, arranger, lyricist.
    const auto addCreator = [&identification](const char *type, const QString &text) {
        pugi::xml_node creator = InsertInOrder(identification, "creator", kIdentificationOrder);
        creator.append_attribute("type").set_value(type);
        creator.text().set(Utf8(text).constData());
    };
    if (!composer) {
        addCreator("composer", Composer);
    }
    if (!arranger) {
        addCreator("arranger", Arranger);
    }
    if (!lyricist) {
        addCreator("lyricist", Lyricist);
    }
    if (!rights) {
        InsertInOrder(identification, "rights", kIdentificationOrder)
            .text()
            .set(Utf8(Copyright).constData());
    }

    // Counts on across several part-lists. Score-parts beyond the end of `printParts` keep the
    // attribute they have.
    int n = 0;
    for (pugi::xml_node partList : score.children("part-list")) {
        for (pugi::xml_node scorePart : partList.children("score-part")) {
            if (n < printParts.size()) {
                SetAttribute(scorePart, "print-part", printParts.at(n));
            }
            ++n;
        }
    }
    result = Serialise(doc);
    Modified = false;
    return true;
}

// PrintPart starts as true because a score-part without a "print-part" attribute is printed.
void TPartInfo::Clear()
{
    Modified = false;
    PrintPart = true;
    PartID.clear();
    PartName.clear();
    PartAbbr.clear();
    BrailleName.clear();
    BrailleAbbr.clear();
    InstrumentType.clear();
    PagingMeasures.Clear();
    Staffs.Clear();
    Instruments.Clear();
    Lyrics.Clear();
    fError.clear();
}

// Reads one part in a single pass: first its score-part in the part list, which gives the names
// and Braille settings, then the part of the same id, which gives staves, clefs, instrument
// changes, lyric lines and page breaks. An id that the score does not have leaves PartID empty.
// After an XML error the data read so far stays and fError says why.
void TPartInfo::LoadXML(const QString &xml, const QString &partId)
{
    Clear();
    QXmlStreamReader reader(xml);
    QStringList open;
    bool inScorePart = false; // inside the requested score-part
    bool inPart = false;      // inside the requested part
    QString measure;
    // Counts the measures of the requested part from 0. It is the sort key for the staves, as the
    // measure's own number is text and may repeat.
    int measureIndex = -1;
    bool firstMeasure = false;
    bool inMeasure = false;
    int staff = 1;
    int clefStaff = 1;
    int brailleStaff = 1; // number of the braille-staff-name being read
    int lastInstrument = -1;
    int lastLyric = -1;
    // The last known state of each staff by number. It lives across measures, whereas the entries
    // in Staffs belong to one measure.
    QMap<int, bool> visibleStaffs;

    // Finds the entry for a staff in the current measure or adds one, so there is one entry for
    // each pair of measure number and staff.
    const auto staffEntry = [this, &measure, &measureIndex](int number) -> TStaffInfo & {
        const int found = Staffs.FindStaffNumber(measure, number);
        if (found >= 0) {
            return Staffs.Items(found);
        }
        TStaffInfo &added = Staffs.Add();
        added.MeasureNumber = measure;
        added.MeasureIndex = measureIndex;
        added.StaffNumber = number;
        added.StaffName = StaffLabel(measure, number);
        return added;
    };
    // The staves shown so far carry on at a measure that changes one of them.
    const auto carryVisibleStaffs = [&visibleStaffs, &staffEntry]() {
        // Say staves 1 and 2 are shown and measure 5 hides staff 2. Measure 5 then gets an entry
        // for staff 1 as well, still visible, and a later change carries over staff 1 alone.
        for (auto it = visibleStaffs.cbegin(); it != visibleStaffs.cend(); ++it) {
            if (it.value()) {
                staffEntry(it.key()).Visible = true;
            }
        }
    };
    // Unlike staffEntry this adds nothing, so a clef or Braille name in a measure without an entry
    // for its staff is dropped.
    const auto findStaffAt = [this, &measure](int number) -> TStaffInfo * {
        const int found = Staffs.FindStaffNumber(measure, number);
        return found >= 0 ? &Staffs.Items(found) : nullptr;
    };

    while (!reader.atEnd() && !reader.hasError()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = reader.name().toString();
            const QXmlStreamAttributes attributes = reader.attributes();
            if (open.isEmpty() && name != QLatin1String("score-partwise")) {
                break;
            }
            // Elements of other parts are pushed as well, because each end tag pops one name;
            // skipping them would put the stack out of step.
            open.append(name);
            if (name == QLatin1String("score-part")) {
                inScorePart = Attribute(attributes, "id") == partId;
                if (inScorePart) {
                    PartID = partId;
                    PrintPart = Attribute(attributes, "print-part") != QLatin1String("no");
                }
                continue;
            }
            if (name == QLatin1String("part")) {
                inPart = Attribute(attributes, "id") == partId;
                continue;
            }
            // From here on, elements outside the requested score-part and part are ignored.
            if (!inScorePart && !inPart) {
                continue;
            }
            if (name == QLatin1String("clef")) {
                // Held until the text of the clef's "sign" arrives, since that child element does
                // not name the staff.
                clefStaff = StaffNumberOf(attributes);
            } else if (name == QLatin1String("part-name-display") && inMeasure) {
                Instruments.Add().MeasureNumber = measure;
                lastInstrument = Instruments.Count() - 1;
            } else if (name == QLatin1String("measure")) {
                measure = Attribute(attributes, "number");
                ++measureIndex;
                inMeasure = true;
                // The first measure gets an entry even without a page break, so the list of a part
                // with measures is not empty. A break in that measure then sets the page of this
                // entry and adds no second one.
                if (PagingMeasures.Count() == 0) {
                    TPagingMeasure &first = PagingMeasures.Add();
                    first.MeasureNumber = measure;
                    first.MeasureName = MeasureLabel(measure);
                    firstMeasure = true;
                }
            } else if (name == QLatin1String("staff-layout")) {
                staff = StaffNumberOf(attributes);
            } else if (name == QLatin1String("staff-details")) {
                staff = StaffNumberOf(attributes);
                // Must run before the staff's own value is set. It marks the staves shown so far
                // as visible, this one perhaps among them, and would undo a "no" written earlier.
                carryVisibleStaffs();
                const QString printObject = Attribute(attributes, "print-object");
                // MusicXML's default for a missing "print-object" is to show the staff.
                const bool visible = printObject.isEmpty() || printObject == QLatin1String("yes");
                staffEntry(staff).Visible = visible;
                visibleStaffs[staff] = visible;
            } else if (name == QLatin1String("lyric-braille-table")) {
                TLyricInfo &line = Lyrics.Add();
                line.LyricNumber = Attribute(attributes, "number");
                if (line.LyricNumber.isEmpty()) {
                    line.LyricNumber = QStringLiteral("1");
                }
                lastLyric = Lyrics.Count() - 1;
            } else if (name == QLatin1String("lyric")) {
                QString number = Attribute(attributes, "number");
                if (number.isEmpty()) {
                    number = QStringLiteral("1");
                }
                // One line is kept for each lyric number, however many notes carry it. Lines that
                // the lyric tables of the part list have already created are found again here.
                lastLyric = Lyrics.SearchByNumber(number);
                if (lastLyric < 0) {
                    Lyrics.Add().LyricNumber = number;
                    lastLyric = Lyrics.Count() - 1;
                }
            } else if (name == QLatin1String("braille-staff-name")) {
                brailleStaff = StaffNumberOf(attributes);
                if (TStaffInfo *entry = findStaffAt(brailleStaff)) {
                    entry->Interval = Attribute(attributes, "interval-direction");
                    entry->MultiNaming = Attribute(attributes, "name");
                }
            } else if (name == QLatin1String("print")
                       && Attribute(attributes, "new-page")
                                  .compare(QLatin1String("yes"), Qt::CaseInsensitive)
                              == 0) {
                bool ok = false;
                // A page break without a usable page number is listed as page 0, which SaveXML
                // does not write.
                int page = Attribute(attributes, "page-number").toInt(&ok);
                page = ok ? page : 0;
                if (firstMeasure) {
                    PagingMeasures.Items(0).PageNumber = page;
                } else {
                    TPagingMeasure &entry = PagingMeasures.Add();
                    entry.MeasureNumber = measure;
                    entry.MeasureName = MeasureLabel(measure);
                    entry.PageNumber = page;
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            const QString name = reader.name().toString();
            if (!open.isEmpty()) {
                open.removeLast();
            }
            if (name == QLatin1String("score-part") && inScorePart) {
                // Names the part as TScoreInfo::LoadXML does, so both lists show the same text for
                // a part without a name.
                if (PartName.isEmpty()) {
                    PartName = Unnamed();
                }
                inScorePart = false;
            } else if (name == QLatin1String("part") && inPart) {
                // Leaves the loop: the part list and this part have been read, and the rest of the
                // score is not needed.
                break;
            } else if (name == QLatin1String("measure")) {
                firstMeasure = false;
                inMeasure = false;
            }
        } else if (token == QXmlStreamReader::Characters) {
            if ((!inScorePart && !inPart) || reader.isWhitespace() || open.isEmpty()) {
                continue;
            }
            const QString raw = reader.text().toString().trimmed();
            const QString text = RepairUTF8Text(raw);
            // The innermost open element decides the field, so a text directly inside "part-name"
            // counts and one in a child of it goes by the child's name.
            const QString &tag = open.last();
            if (tag == QLatin1String("part-name")) {
                PartName = text;
            } else if (tag == QLatin1String("part-abbreviation")
                       || tag == QLatin1String("part-abbreviation-display")) {
                PartAbbr = text;
            } else if (tag == QLatin1String("braille-part-name")) {
                BrailleName = text;
            } else if (tag == QLatin1String("braille-part-abbreviation")) {
                BrailleAbbr = text;
            } else if (tag == QLatin1String("instrument-type")) {
                InstrumentType = text;
            } else if (tag == QLatin1String("sign")) {
                // MusicXML puts "staves" before "clef", so the entries for the staves exist by
                // now. The label grows, for example from "Measure 1: Staff 2" to "Measure 1: Staff
                // 2, Clef F".
                if (TStaffInfo *entry = findStaffAt(clefStaff)) {
                    entry->StaffName
                        = FillText(GetLocalizedText(QStringLiteral("tvam_scoreinfo_ClefLabel"),
                                                    QStringLiteral("%s, Clef %s")),
                                   {entry->StaffName, raw});
                }
            } else if (tag == QLatin1String("braille-staff-name")) {
                if (TStaffInfo *entry = findStaffAt(brailleStaff)) {
                    entry->BrailleName = text;
                }
            } else if (tag == QLatin1String("display-text") && lastInstrument >= 0) {
                // The texts of one name change are joined: "Flute" and "Piccolo" give "Flute,
                // Piccolo".
                TInstrumentInfo &change = Instruments.Items(lastInstrument);
                change.Info
                    = change.Info.isEmpty() ? text : change.Info + QStringLiteral(", ") + text;
            } else if (tag == QLatin1String("braille-instrument-name") && lastInstrument >= 0) {
                Instruments.Items(lastInstrument).BrailleName = text;
            } else if (tag == QLatin1String("braille-instrument-abbreviation")
                       && lastInstrument >= 0) {
                Instruments.Items(lastInstrument).BrailleAbbr = text;
            } else if (tag == QLatin1String("staff-lines")
                       || tag == QLatin1String("staff-distance")) {
                // As with staff-details, the other staves are carried over first and this staff's
                // own value is set last.
                carryVisibleStaffs();
                TStaffInfo &entry = staffEntry(staff);
                if (tag == QLatin1String("staff-lines")) {
                    // A staff with no lines counts as hidden, as does one with a distance of zero
                    // or less.
                    entry.Visible = raw != QLatin1String("0");
                } else {
                    // A distance that is no number says nothing about the staff.
                    bool ok = false;
                    const double distance = raw.toDouble(&ok);
                    if (ok) {
                        entry.Visible = distance > 0;
                    }
                }
                visibleStaffs[staff] = entry.Visible;
            } else if (tag == QLatin1String("staves") && Staffs.Count() == 0) {
                bool ok = false;
                const int count = raw.toInt(&ok);
                for (int s = 1; s <= (ok ? count : 1); ++s) {
                    staffEntry(s).Visible = true;
                    visibleStaffs[s] = true;
                }
            } else if (tag == QLatin1String("lyric-braille-table") && lastLyric >= 0) {
                Lyrics.Items(lastLyric).BrailleTable = raw;
            }
        }
    }
    if (reader.hasError()) {
        fError = reader.errorString();
    }
    Modified = false;
    // Needed because the entries of a measure are added as the staves turn up, which need not be
    // in order of their numbers.
    Staffs.Sort();
}

// Writes the part's fields into the score-part and the part whose id is PartID, and leaves the
// other parts alone. When the XML cannot be parsed, it returns false with fError set and `result`
// unchanged.
bool TPartInfo::SaveXML(const QString &xml, QByteArray &result)
{
    const QByteArray utf8 = Utf8(xml);
    pugi::xml_document doc;
    if (!Load(doc, utf8, fError)) {
        return false;
    }
    pugi::xml_node score = doc.child("score-partwise");
    // A score of another kind goes back as it came, since LoadXML reads nothing from it.
    if (!score) {
        result = utf8;
        return true;
    }
    const QByteArray id = Utf8(PartID);
    for (pugi::xml_node child : score.children()) {
        if (QByteArray(child.name()) == "part-list") {
            pugi::xml_node scorePart = child.find_child_by_attribute("score-part", "id", id);
            if (!scorePart) {
                continue;
            }
            SetAttribute(scorePart, "print-part",
                         PrintPart ? QStringLiteral("yes") : QStringLiteral("no"));
            // Writes one child of the score-part. An empty value creates no element, but it does
            // empty one that exists. Names that are not in kScorePartOrder are passed with
            // `inOrder` false and go to the end.
            const auto setField
                = [&scorePart](const char *name, const QString &value, bool inOrder) {
                      pugi::xml_node node = scorePart.child(name);
                      if (!node) {
                          if (value.isEmpty()) {
                              return;
                          }
                          node = inOrder ? InsertInOrder(scorePart, name, kScorePartOrder)
                                         : AppendElement(scorePart, name);
                      }
                      SetText(node, value);
                  };
            setField("part-name", PartName, true);
            setField("instrument-type", InstrumentType, false);
            setField("part-abbreviation", PartAbbr, true);
            setField("braille-part-name", BrailleName, false);
            setField("braille-part-abbreviation", BrailleAbbr, false);
            // The lyric tables are written afresh, one per line in the order of Lyrics.
            for (pugi::xml_node table = scorePart.child("lyric-braille-table"); table;) {
                // Taken before the removal, after which `table` can no longer be asked for its
                // sibling.
                pugi::xml_node next = table.next_sibling("lyric-braille-table");
                const pugi::xml_node before = table.previous_sibling();
                // The line start goes with its table; otherwise each save would leave an empty
                // line behind and add a new one.
                if (IsIndent(before)) {
                    scorePart.remove_child(before);
                }
                scorePart.remove_child(table);
                table = next;
            }
            // A line without a table is written too, which keeps its lyric number in the list at
            // the next load.
            for (const TLyricInfo &line : Lyrics) {
                pugi::xml_node table = AppendElement(scorePart, "lyric-braille-table");
                table.append_attribute("number").set_value(Utf8(line.LyricNumber).constData());
                table.text().set(Utf8(line.BrailleTable).constData());
            }
        } else if (QByteArray(child.name()) == "part"
                   && QByteArray(child.attribute("id").value()) == id) {
            // Returns the first measure with that number, or a null node. pugixml lets a null node
            // be asked for children and gives null again, which the instrument loop relies on.
            const auto measureByNumber = [&child](const QString &number) {
                return child.find_child_by_attribute("measure", "number", Utf8(number).constData());
            };
            for (const TStaffInfo &staff : Staffs) {
                pugi::xml_node measure = measureByNumber(staff.MeasureNumber);
                // Hidden staves and measures that the score does not have are passed over, so
                // Braille data already in the file for a hidden staff stays as it is.
                if (!measure || !staff.Visible) {
                    continue;
                }
                pugi::xml_node attributes = measure.child("attributes");
                if (!attributes) {
                    // After a leading print, which lays out the measure before its content.
                    pugi::xml_node first = measure.find_child(
                        [](pugi::xml_node n) { return n.type() == pugi::node_element; });
                    pugi::xml_node before = first && QByteArray(first.name()) == "print"
                                                ? first.next_sibling()
                                                : first;
                    // Skips white space and comments, so that the new element goes directly before
                    // an element and InsertElement can copy its indent. When no element follows,
                    // `before` is null and the new one is appended.
                    while (before && before.type() != pugi::node_element) {
                        before = before.next_sibling();
                    }
                    attributes = InsertElement(measure, "attributes", before);
                }
                const QByteArray staffNumber = QByteArray::number(staff.StaffNumber);
                // Matching by staff number reuses the element from an earlier save instead of
                // adding a second one for the same staff.
                pugi::xml_node name = attributes.find_child_by_attribute(
                    "braille-staff-name", "number", staffNumber.constData());
                if (!name) {
                    name = AppendElement(attributes, "braille-staff-name");
                    name.append_attribute("number").set_value(staffNumber.constData());
                }
                SetAttribute(name, "interval-direction", staff.Interval);
                SetAttribute(name, "name", staff.MultiNaming);
                SetText(name, staff.BrailleName);
            }
            for (const TInstrumentInfo &change : Instruments) {
                pugi::xml_node print = measureByNumber(change.MeasureNumber).child("print");
                // The names belong to the print element that announced the change; where the
                // measure has none, none is made for them.
                if (!print) {
                    continue;
                }
                const auto setName = [&print](const char *name, const QString &value) {
                    pugi::xml_node node = print.child(name);
                    // As in setField, an empty value empties an existing element but does not
                    // create one.
                    if (!node && !value.isEmpty()) {
                        node = AppendElement(print, name);
                    }
                    if (node) {
                        SetText(node, value);
                    }
                };
                setName("braille-instrument-name", change.BrailleName);
                setName("braille-instrument-abbreviation", change.BrailleAbbr);
            }
            for (pugi::xml_node measure : child.children("measure")) {
                const int found
                    = PagingMeasures.SearchByNumber(FromUtf8(measure.attribute("number").value()));
                if (found < 0) {
                    continue;
                }
                TPagingMeasure &entry = PagingMeasures.Items(found);
                // Tagged before the page number is tested, so an entry without a page is used up
                // as well and a later measure of the same number does not find it.
                entry.Tag = 1;
                if (entry.PageNumber <= 0) {
                    continue;
                }
                pugi::xml_node print = measure.child("print");
                if (!print) {
                    // Layout comes first in a measure, where notation programs write it.
                    pugi::xml_node first = measure.find_child(
                        [](pugi::xml_node n) { return n.type() == pugi::node_element; });
                    // Runs after the staves, so where the loop above has added "attributes" at the
                    // front, the print still ends up before it. In an empty measure `first` is
                    // null and the print is appended.
                    print = InsertElement(measure, "print", first);
                }
                SetAttribute(print, "new-page", QStringLiteral("yes"));
                SetAttribute(print, "page-number", QString::number(entry.PageNumber));
            }
        }
    }
    // Tags serve one save only. Left set, they would hide the entries from SearchByNumber at the
    // next save, and no page break would be written.
    for (TPagingMeasure &entry : PagingMeasures) {
        entry.Tag = 0;
    }
    result = Serialise(doc);
    return true;
}

// Writes runs of ticked parts as ranges, counted from 1. Of five parts with 1, 2 and 4 ticked, the
// first run ends at index 1 and gives "1-2", the single tick gives "4", and the result is "1-2,4".
// No ticks give an empty text.
QString GetSelectedPartsText(const QList<bool> &ticks)
{
    const int n = int(ticks.size());
    QStringList pieces;
    int i = 0;
    while (i < n) {
        if (!ticks[i]) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < n && ticks[j + 1]) {
            ++j;
        }
        // A run that reaches the last part is written as a range even when it is one part long:
        // the third of three parts gives "3-3", which SetSelectedPartsText reads back as part 3.
        if (j == n - 1 || j > i) {
            pieces.append(QStringLiteral("%1-%2").arg(i + 1).arg(j + 1));
        } else {
            pieces.append(QString::number(i + 1));
        }
        i = j + 1;
    }
    return pieces.join(QLatin1Char(','));
}

// Reads such a text back into `count` ticks. For four parts "3-1,5" ticks 1 to 3: the reversed
// range is swapped, and 5 lies beyond the last part. Pieces without a number are skipped, and a
// negative `count` gives an empty list.
QList<bool> SetSelectedPartsText(const QString &text, int count)
{
    QList<bool> ticks(qMax(count, 0), false);
    for (const QString &piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QList<int> numbers;
        for (const QString &part : piece.split(QLatin1Char('-'), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int number = part.trimmed().toInt(&ok);
            if (ok) {
                numbers.append(number);
            }
            // Two numbers make a range; what follows in the piece is ignored.
            if (numbers.size() == 2) {
                break;
            }
        }
        if (numbers.isEmpty()) {
            continue;
        }
        // With one number, first and last are the same, so "4" is treated as the range 4 to 4, and
        // so is an unfinished "4-".
        int from = numbers.first();
        int to = numbers.last();
        if (from > to) {
            std::swap(from, to);
        }
        // Clamped to 1 and `count`, which keeps the index k - 1 within the list; a range wholly
        // outside runs no step.
        for (int k = qMax(from, 1); k <= qMin(to, count); ++k) {
            ticks[k - 1] = true;
        }
    }
    return ticks;
}
