#include "platform/richview/formats/RtfReader.h"

#include "platform/imaging/PictureFile.h"
#include "platform/richview/formats/internal/FieldInstruction.h"
#include "platform/richview/formats/internal/PropSet.h"
#include "platform/richview/formats/internal/RtfCommon.h"
#include "platform/richview/model/RVData.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/RVHistory.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "platform/richview/model/internal/RichViewLog.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kMaxGroupDepth = 10000;
constexpr int kMaxTableDepth = 32;

// Paragraph border sides.
constexpr int kSideLeft = 1;
constexpr int kSideTop = 2;
constexpr int kSideRight = 4;
constexpr int kSideBottom = 8;

// ----- tokens

struct TToken
{
    enum Kind { GroupStart, GroupEnd, Word, Symbol, Hex, Text, Binary, End };
    Kind TokenKind = End;
    QByteArray Name; // control word or symbol
    bool HasParam = false;
    int Param = 0;
    QByteArray Bytes; // text, a hex byte, binary data
};

class TRtfLexer
{
public:
    explicit TRtfLexer(const QByteArray &data)
        : fData(data)
    {}

    qsizetype Position() const { return fPos; }

    TToken Next()
    {
        TToken t;
        if (fPos >= fData.size()) {
            return t;
        }
        const char ch = fData.at(fPos);
        if (ch == '{') {
            ++fPos;
            t.TokenKind = TToken::GroupStart;
            return t;
        }
        if (ch == '}') {
            ++fPos;
            t.TokenKind = TToken::GroupEnd;
            return t;
        }
        if (ch == '\\') {
            return Control();
        }
        // Plain text up to the next control character; line ends in the file mean nothing.
        t.TokenKind = TToken::Text;
        while (fPos < fData.size()) {
            const char c = fData.at(fPos);
            if (c == '\\' || c == '{' || c == '}') {
                break;
            }
            if (c != '\r' && c != '\n') {
                t.Bytes.append(c);
            }
            ++fPos;
        }
        return t;
    }

    // Binary data after \binN.
    QByteArray ReadBinary(int size)
    {
        const qsizetype n = std::clamp<qsizetype>(size, 0, fData.size() - fPos);
        const QByteArray bytes = fData.mid(fPos, n);
        fPos += n;
        return bytes;
    }

private:
    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    TToken Control()
    {
        TToken t;
        ++fPos; // the backslash
        if (fPos >= fData.size()) {
            return t; // a lone backslash at the end: the file is cut short
        }
        const char c = fData.at(fPos);
        if (!IsLetter(c)) {
            ++fPos;
            if (c == '\'') {
                t.TokenKind = TToken::Hex;
                bool ok = false;
                const int value = fData.mid(fPos, 2).toInt(&ok, 16);
                fPos = std::min(fPos + 2, fData.size());
                t.Bytes.append(char(ok ? value : '?'));
                return t;
            }
            t.TokenKind = TToken::Symbol;
            t.Name = QByteArray(1, (c == '\r' || c == '\n') ? '\n' : c);
            return t;
        }
        t.TokenKind = TToken::Word;
        while (fPos < fData.size() && IsLetter(fData.at(fPos)) && t.Name.size() < 32) {
            t.Name.append(fData.at(fPos++));
        }
        if (fPos < fData.size() && (fData.at(fPos) == '-' || IsDigit(fData.at(fPos)))) {
            const qsizetype start = fPos;
            ++fPos;
            while (fPos < fData.size() && IsDigit(fData.at(fPos)) && fPos - start < 11) {
                ++fPos;
            }
            bool ok = false;
            const qlonglong value = fData.mid(start, fPos - start).toLongLong(&ok);
            t.HasParam = ok;
            t.Param = int(std::clamp<qlonglong>(value, INT_MIN, INT_MAX));
        }
        if (fPos < fData.size() && fData.at(fPos) == ' ') {
            ++fPos;
        }
        return t;
    }

    const QByteArray &fData;
    qsizetype fPos = 0;
};

// ----- what is read, before it goes into the document

struct TRtfItem
{
    std::unique_ptr<TCustomRVItemInfo> Item;
    bool NewLine = false;
    QString Checkpoint;
};

struct TRtfTable;

struct TRtfPara
{
    std::vector<TRtfItem> Items;
    int ParaNo = 0;
    bool PageBreak = false;
    bool Rule = false; // an empty paragraph with only a bottom border: a horizontal line
    int RuleStyleNo = 0;
    TRVBorder RuleBorder; // the rule's width and colour
    QString Checkpoint;   // of a paragraph without items
};

struct TRtfBlock
{
    std::unique_ptr<TRtfPara> Para;
    std::unique_ptr<TRtfTable> Table;
};

struct TRtfCell
{
    std::vector<TRtfBlock> Blocks;
};

struct TRtfBorder
{
    bool Present = false;
    bool Visible = true;
    int Width = 0; // twips
    int Color = 0; // colour table index
    int Kind = 0;  // 0 a plain line, 1 raised (\brdroutset), 2 lowered (\brdrinset)
};

struct TRtfCellDef
{
    int Right = 0;
    bool HMergeFirst = false;
    bool HMerge = false;
    bool VMergeFirst = false;
    bool VMerge = false;
    int Shading = 0; // colour index
    int VAlign = 0;
    int Width = 0; // \clwWidth, in the unit \clftsWidth gives
    int WidthType = 0;
    int Rotation = 0;    // of the text, degrees
    TRtfBorder Sides[4]; // left, top, right, bottom
};

struct TRtfRowDef
{
    std::vector<TRtfCellDef> Cells;
    int Gap = 108;
    bool Header = false;
    bool Keep = false;
    int MinHeight = 0;
    int Align = 0;
    int Width = 0;       // \trwWidth, in the unit \trftsWidth gives
    int WidthType = 0;   // 2 fiftieths of a percent, 3 twips, others automatic
    TRtfBorder Outer[4]; // \trbrdrl, \trbrdrt, \trbrdrr, \trbrdrb
    TRtfBorder Inner;    // \trbrdrh
    int Shading = 0;
    int PadAcross = -1;  // \trpaddl in twips; -1 not given
    int PadDown = -1;    // \trpaddt
    int SpaceAcross = 0; // \trspdl in twips
    int SpaceDown = 0;   // \trspdt
};

struct TRtfRow
{
    TRtfRow() { Cells.emplace_back(); }
    std::vector<TRtfCell> Cells; // the last one is the cell being read
    TRtfRowDef Def;
};

struct TRtfTable
{
    std::vector<TRtfRow> Rows;
    TRtfRow Row;
    QString Checkpoint;
    bool PageBreak = false;
};

// The content of one part (body, header, footer) while it is read.
struct TRtfPart
{
    std::vector<TRtfBlock> Blocks;
    std::vector<std::unique_ptr<TRtfTable>> Tables; // open tables, outermost first
    std::vector<TRtfItem> Items;                    // the paragraph being read
    QStringList PendingCheckpoints;
    bool NewLine = false;
    bool PageBreakNext = false; // \page: the next paragraph starts a page
    bool Used = false;
};

// ----- group state

enum TDest {
    dNormal,
    dSkip,
    dFontTable,
    dColorTable,
    dStyleSheet,
    dStyle,
    dInfoField,
    dFieldInstr,
    dBookmark,
    dPicture,
    dListTable,
    dList,
    dListLevel,
    dLevelText,
    dListOverrideTable,
    dListOverride,
    dListText,
    dPictureProperty,
    dPropertyName,
    dPropertyValue
};

struct TCharState
{
    TRVPropSet Props;
    int Font = -1;
    bool Hidden = false;
    int CharStyle = -1;
    TRVSubSuperScript SubSuper = rvsssNormal;
};

struct TParaState
{
    TRVPropSet Props;
    int Style = 0;
    bool InTable = false;
    int Itap = 0;
    int ListOverride = 0;
    int Level = 0;
    bool PageBreak = false;
    int BorderSides = 0; // the paragraph border sides named, as kSideLeft... bits
    int BorderSide = 0;  // the sides the border words that follow describe
    // A tab stop being described: its kind and leader come before its position.
    TRVTabAlign TabAlign = rvtaLeft;
    QString TabLeader;
    int LineSpacingTwips = 0; // the last \sl, which \slmult then reads
};

struct TGroup
{
    TDest Dest = dNormal;
    TCharState Char;
    TParaState Para;
    int Uc = 1;
    TRtfPart *Part = nullptr;
    int FieldIndex = -1; // the field whose instruction or result this group holds
    bool FieldResult = false;
    bool NestTableProps = false;
    int InfoKind = 0;
    int FieldOwner = -1; // the \field this group is
};

struct TFont
{
    QString Name;
    int Charset = 1;
    int CodePage = 0;
};

struct TStyleDef
{
    bool Character = false;
    TRVPropSet Props;
    int BasedOn = -1;
    int Next = -1;
    QString Name;
    int TemplateId = -1;
};

struct TField : TRVFieldInstruction
{
    QString Instr;
    bool Emitted = false;
    bool Parsed = false;
};

class TRtfImport
{
public:
    TRtfImport(const QByteArray &data, TRVDocument &doc, const TRVRTFReaderProperties &options,
               std::function<void(qint64, qint64)> progress)
        : fData(data)
        , fLexer(data)
        , fDoc(doc)
        , fOptions(options)
        , fProgress(std::move(progress))
    {}

    bool Run(QString &error, TRVFileError &code, TRVDocProperties &properties);

private:
    TGroup &G() { return fGroups.back(); }
    const TGroup &G() const { return fGroups.back(); }

    void Word(const TToken &t);
    void Symbol(const TToken &t);
    void Characters(const QString &text);
    void FlushBytes();
    void FlushText();
    int CodePage() const;

    bool CharWord(const QByteArray &name, bool has, int param, TCharState &c);
    bool ParaWord(const QByteArray &name, bool has, int param, TParaState &p);
    bool ParaBorderWord(const QByteArray &name, int param, TParaState &p);
    bool TableWord(const QByteArray &name, bool has, int param);
    void ResetChar(TCharState &c);
    void ResetPara(TParaState &p);

    int TextStyleOf(const TCharState &c, bool link);
    TFontInfo FontOf(const TCharState &c, bool link) const;
    int ParaTemplateId(const TParaState &p) const;
    void AddItem(std::unique_ptr<TCustomRVItemInfo> item);
    void EndParagraph(bool cellEnd);
    void AdjustTables(int level);
    void CloseTable();
    std::vector<TRtfBlock> &Container();
    void EndCell(int level);
    void EndRow(int level);
    void NewRowDef();
    TRtfBorder *BorderTarget();

    void EndGroup(TGroup &closed);
    void EndStyle(TGroup &closed);
    void EndPicture(TGroup &closed);
    void StartField();
    void ParseField(TField &field);
    QString CurrentLink() const;
    bool FieldSuppressed() const;
    void EmitField(TField &field, const TCharState &c);

    void BuildTemplates();
    int ListNoOfOverride(int override);
    void FinishPart();
    void Emit(TRVData data, std::vector<TRtfBlock> &blocks);
    void EmitTable(TRVData data, TRtfTable &table);
    QColor Color(int index) const;

    const QByteArray &fData;
    TRtfLexer fLexer;
    TRVDocument &fDoc;
    const TRVRTFReaderProperties &fOptions;
    std::function<void(qint64, qint64)> fProgress;

    std::vector<TGroup> fGroups;
    TRtfPart fParts[rvdpCount];
    TRtfPart fNotes; // foot- and endnotes, put after the body
    int fNoteNumber = 0;
    QByteArray fBytes; // \'hh bytes waiting to be decoded together
    QString fText;     // decoded text waiting for its run
    int fSkip = 0;     // characters still to skip after \u
    int fAnsiCodePage = 1252;
    int fDefaultFont = 0;
    QHash<int, TFont> fFonts;
    QList<QColor> fColors;
    bool fColorSet = false;
    int fRed = 0;
    int fGreen = 0;
    int fBlue = 0;
    std::map<int, TStyleDef> fStyles;
    std::vector<int> fStyleOrder; // style numbers in the order the style sheet gives them
    QString fStyleName;
    std::vector<TField> fFields;
    QString fDestText; // text of the destination being read (names, field code)
    QByteArray fPictureHex;
    QByteArray fPictureBinary;
    QString fPictureKind;
    int fPicW = 0, fPicH = 0, fPicGoalW = 0, fPicGoalH = 0, fPicScaleX = 100, fPicScaleY = 100;
    QString fPropertyName;
    QString fPictureAlt;
    bool fRaiseNoteMark = false; // the text being flushed is a note's mark
    QString fListText;           // a paragraph's stand-in number for readers without lists
    TRVDocProperties fInfo;
    int fInfoDate[5] = {0, 0, 0, 0, 0};

    // tables
    std::map<int, TRtfRowDef> fRowDefs; // by nesting level
    int fDefLevel = 1;
    TRtfCellDef fCellDef;
    int fBorderTarget = -1; // 0..3 cell sides, 5 table inner, 6 paragraph, 10..13 outer sides

    // lists
    struct TListDef
    {
        int Id = 0;
        TRVListInfo Info;
    };
    std::vector<TListDef> fLists;
    TRVListLevel fLevel;
    QString fLevelText;
    QHash<int, int> fOverrideList;               // \ls to \listid
    QHash<int, QHash<int, int>> fOverrideStarts; // \ls to level starts
    QHash<int, int> fOverrideStartLevel;
    int fLfoLevel = -1;                  // the \lfolevel being read in a list override
    bool fLfoStartAt = false;            // it restarts its level
    QHash<int, int> fListNoOfId;         // \listid to list style
    QHash<int, int> fLastOverrideOfList; // list style to the \ls used last
    QSet<int> fSeenOverrides;

    // document
    TRVPageProperties fPage;
    bool fSawPage = false;
};

// ----- colours, fonts, code pages

QColor TRtfImport::Color(int index) const
{
    if (index <= 0 || index >= fColors.size()) {
        return QColor();
    }
    return fColors.at(index);
}

int TRtfImport::CodePage() const
{
    const int font = G().Char.Font >= 0 ? G().Char.Font : fDefaultFont;
    const auto it = fFonts.find(font);
    if (it != fFonts.end() && it->CodePage > 0) {
        return it->CodePage;
    }
    return fAnsiCodePage;
}

void TRtfImport::FlushBytes()
{
    if (!fBytes.isEmpty()) {
        const QByteArray bytes = std::exchange(fBytes, QByteArray());
        Characters(DecodeCodePage(bytes, CodePage()));
    }
}

// ----- characters into the current destination

void TRtfImport::Characters(const QString &text)
{
    switch (G().Dest) {
    case dNormal:
        if (G().FieldIndex >= 0 && !G().FieldResult) {
            return;
        }
        fText += text;
        return;
    case dFontTable:
    case dStyle:
    case dInfoField:
    case dFieldInstr:
    case dBookmark:
    case dLevelText:
    case dListText:
    case dPropertyName:
    case dPropertyValue:
        fDestText += text;
        return;
    case dColorTable:
        for (const QChar ch : text) {
            if (ch == u';') {
                fColors.append(fColorSet ? QColor(fRed, fGreen, fBlue) : QColor());
                fColorSet = false;
                fRed = fGreen = fBlue = 0;
            }
        }
        return;
    default:
        return;
    }
}

TFontInfo TRtfImport::FontOf(const TCharState &c, bool link) const
{
    TFontInfo font = c.Props.TextStyle;
    const auto it = fFonts.find(c.Font >= 0 ? c.Font : fDefaultFont);
    if (it != fFonts.end()) {
        font.FontName = it->Name;
        font.Charset = it->Charset;
    }
    font.Jump = link || font.Jump;
    font.SubSuperScriptType = fRaiseNoteMark ? rvsssSuperScript : c.SubSuper;
    const int paraTemplate = ParaTemplateId(G().Para);
    font.ParaStyleTemplateId = paraTemplate;
    const auto style = fStyles.find(c.CharStyle);
    font.StyleTemplateId
        = style != fStyles.end() && style->second.Character ? style->second.TemplateId : -1;
    return font;
}

int TRtfImport::TextStyleOf(const TCharState &c, bool link)
{
    return fDoc.Style().FindOrAddTextStyle(FontOf(c, link));
}

int TRtfImport::ParaTemplateId(const TParaState &p) const
{
    auto it = fStyles.find(p.Style);
    if (it == fStyles.end() || it->second.Character) {
        it = fStyles.find(0);
    }
    return it != fStyles.end() && !it->second.Character ? it->second.TemplateId : -1;
}

QString TRtfImport::CurrentLink() const
{
    for (auto it = fGroups.rbegin(); it != fGroups.rend(); ++it) {
        if (it->FieldIndex >= 0 && it->FieldResult
            && fFields[it->FieldIndex].FieldKind == TField::Link) {
            return fFields[it->FieldIndex].LinkTarget;
        }
    }
    return {};
}

bool TRtfImport::FieldSuppressed() const
{
    for (const TGroup &g : fGroups) {
        if (g.FieldIndex >= 0 && g.FieldResult && fFields[g.FieldIndex].IsItemField()) {
            return true;
        }
    }
    return false;
}

void TRtfImport::FlushText()
{
    FlushBytes();
    if (fText.isEmpty()) {
        return;
    }
    const QString text = std::exchange(fText, QString());
    if (G().Dest != dNormal || !G().Part || FieldSuppressed()) {
        return;
    }
    if (G().Char.Hidden && !fOptions.ReadHiddenText) {
        return;
    }
    const QString link = CurrentLink();
    const int styleNo = TextStyleOf(G().Char, !link.isEmpty());
    QString clean = text;
    clean.remove(QChar(0));
    const QStringList pieces = clean.split(u'\t');
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            auto tab = std::make_unique<TRVTabItemInfo>();
            tab->TextStyleNo = styleNo;
            tab->Hidden = G().Char.Hidden;
            tab->Tag = link;
            AddItem(std::move(tab));
        }
        if (pieces.at(i).isEmpty()) {
            continue;
        }
        auto run = std::make_unique<TTVBTextItemInfo>(styleNo);
        run->ItemText = pieces.at(i);
        run->Hidden = G().Char.Hidden;
        run->Tag = link;
        AddItem(std::move(run));
    }
}

void TRtfImport::AddItem(std::unique_ptr<TCustomRVItemInfo> item)
{
    TRtfPart &part = *G().Part;
    part.Used = true;
    // Runs of one style and tag that follow each other are one item.
    if (!part.Items.empty() && !part.NewLine && part.PendingCheckpoints.isEmpty()
        && item->StyleNo >= 0) {
        TCustomRVItemInfo &last = *part.Items.back().Item;
        if (last.StyleNo == item->StyleNo && last.Tag == item->Tag && last.Hidden == item->Hidden
            && dynamic_cast<TTVBTextItemInfo *>(&last)) {
            last.ItemText += item->ItemText;
            return;
        }
    }
    TRtfItem entry;
    entry.Item = std::move(item);
    entry.NewLine = part.NewLine;
    if (!part.PendingCheckpoints.isEmpty()) {
        entry.Checkpoint = part.PendingCheckpoints.first();
        part.PendingCheckpoints.clear();
    }
    part.NewLine = false;
    part.Items.push_back(std::move(entry));
}

// ----- paragraphs and tables

std::vector<TRtfBlock> &TRtfImport::Container()
{
    TRtfPart &part = *G().Part;
    if (part.Tables.empty()) {
        return part.Blocks;
    }
    return part.Tables.back()->Row.Cells.back().Blocks;
}

void TRtfImport::CloseTable()
{
    TRtfPart &part = *G().Part;
    std::unique_ptr<TRtfTable> table = std::move(part.Tables.back());
    part.Tables.pop_back();
    // A row that was never ended still counts when it holds something.
    TRtfRow &row = table->Row;
    if (row.Cells.size() > 1 || !row.Cells.front().Blocks.empty()) {
        if (row.Cells.back().Blocks.empty() && row.Cells.size() > 1) {
            row.Cells.pop_back();
        }
        row.Def = fRowDefs[int(part.Tables.size()) + 1];
        table->Rows.push_back(std::move(row));
    }
    if (table->Rows.empty()) {
        return;
    }
    TRtfBlock block;
    block.Table = std::move(table);
    Container().push_back(std::move(block));
}

void TRtfImport::AdjustTables(int level)
{
    TRtfPart &part = *G().Part;
    while (int(part.Tables.size()) > level) {
        CloseTable();
    }
    while (int(part.Tables.size()) < level) {
        auto table = std::make_unique<TRtfTable>();
        if (!part.PendingCheckpoints.isEmpty() && part.Items.empty()) {
            table->Checkpoint = part.PendingCheckpoints.takeFirst();
        }
        if (part.PageBreakNext && part.Tables.empty()) {
            table->PageBreak = true;
            part.PageBreakNext = false;
        }
        part.Tables.push_back(std::move(table));
    }
}

void TRtfImport::EndParagraph(bool cellEnd)
{
    FlushText();
    TRtfPart &part = *G().Part;
    const TParaState &p = G().Para;
    const int level = p.InTable ? std::max(1, p.Itap) : 0;
    AdjustTables(level);
    std::vector<TRtfBlock> &container = Container();
    if (cellEnd && part.Items.empty() && fListText.isEmpty() && !container.empty()
        && container.back().Table) {
        return; // the cell's closing mark after a nested table
    }
    part.Used = true;
    auto para = std::make_unique<TRtfPara>();
    const int listNo = p.ListOverride > 0 ? ListNoOfOverride(p.ListOverride) : -1;
    // An empty paragraph with a bottom border alone is a horizontal rule: its border is the
    // rule, not the paragraph's.
    const bool rule = !cellEnd && p.BorderSides == kSideBottom && part.Items.empty()
                      && fListText.isEmpty() && listNo < 0;
    TParaInfo info;
    ApplyParaProps(p.Props, info);
    info.StyleTemplateId = ParaTemplateId(p);
    if (rule) {
        info.Border = TRVBorder();
    }
    para->ParaNo = fDoc.Style().FindOrAddParaStyle(info);
    para->PageBreak = p.PageBreak || part.PageBreakNext;
    part.PageBreakNext = false;

    // The list of the paragraph, or the stand-in number as text for files without lists.
    bool listed = false;
    if (listNo >= 0) {
        auto marker = std::make_unique<TRVMarkerItemInfo>();
        marker->ListNo = listNo;
        marker->Level = std::clamp(p.Level, 0, 8);
        const QList<TRVListLevel> &levels = fDoc.Style().ListStyles.at(listNo).Levels;
        marker->StartFrom = levels.value(marker->Level).StartFrom;
        const QHash<int, int> starts = fOverrideStarts.value(p.ListOverride);
        if (starts.contains(marker->Level) && !fSeenOverrides.contains(p.ListOverride)) {
            marker->Reset = true;
            marker->StartFrom = starts.value(marker->Level);
        }
        fSeenOverrides.insert(p.ListOverride);
        fLastOverrideOfList.insert(listNo, p.ListOverride);
        marker->TextStyleNo = TextStyleOf(G().Char, false);
        TRtfItem entry;
        entry.Item = std::move(marker);
        para->Items.push_back(std::move(entry));
        listed = true;
    } else if (!fListText.isEmpty()) {
        auto number = std::make_unique<TTVBTextItemInfo>(TextStyleOf(G().Char, false));
        number->ItemText = fListText;
        TRtfItem entry;
        entry.Item = std::move(number);
        para->Items.push_back(std::move(entry));
    }
    fListText.clear();
    for (TRtfItem &item : part.Items) {
        para->Items.push_back(std::move(item));
    }
    part.Items.clear();
    part.NewLine = false;
    if (para->Items.empty()) {
        if (rule) {
            para->Rule = true;
            para->RuleStyleNo = TextStyleOf(G().Char, false);
            para->RuleBorder = p.Props.ParaStyle.Border;
            if (!p.Props.DefinesPara(rvpiBorder_Color)) {
                para->RuleBorder.Color = QColor(); // the text colour
            }
        } else if (!listed) {
            auto empty = std::make_unique<TTVBTextItemInfo>(TextStyleOf(G().Char, false));
            empty->Hidden = G().Char.Hidden && fOptions.ReadHiddenText;
            TRtfItem entry;
            entry.Item = std::move(empty);
            para->Items.push_back(std::move(entry));
        }
    }
    if (!part.PendingCheckpoints.isEmpty()) {
        if (!para->Items.empty() && para->Items.front().Checkpoint.isEmpty()) {
            para->Items.front().Checkpoint = part.PendingCheckpoints.first();
        } else if (para->Rule) {
            para->Checkpoint = part.PendingCheckpoints.first();
        }
        part.PendingCheckpoints.clear();
    }
    TRtfBlock block;
    block.Para = std::move(para);
    container.push_back(std::move(block));
}

void TRtfImport::EndCell(int level)
{
    FlushText();
    TRtfPart &part = *G().Part;
    // The paragraph holding \cell belongs to that cell, whatever its own marks say.
    TParaState &p = G().Para;
    const bool inTable = p.InTable;
    const int itap = p.Itap;
    p.InTable = true;
    p.Itap = level;
    EndParagraph(true);
    p.InTable = inTable;
    p.Itap = itap;
    if (int(part.Tables.size()) >= level && level > 0) {
        part.Tables[level - 1]->Row.Cells.emplace_back();
    }
}

void TRtfImport::EndRow(int level)
{
    FlushText();
    TRtfPart &part = *G().Part;
    if (level <= 0) {
        return;
    }
    AdjustTables(level);
    TRtfTable &table = *part.Tables[level - 1];
    TRtfRow row = std::move(table.Row);
    table.Row = TRtfRow();
    if (row.Cells.size() > 1 && row.Cells.back().Blocks.empty()) {
        row.Cells.pop_back();
    }
    row.Def = fRowDefs[level];
    table.Rows.push_back(std::move(row));
    part.Items.clear();
}

// ----- control words

void TRtfImport::ResetChar(TCharState &c)
{
    c.Props.TextStyle = TFontInfo();
    c.Props.TextStyle.Size = 12; // RTF's own default
    c.Props.ValidTextProperties = 0;
    c.Font = -1;
    c.Hidden = false;
    c.CharStyle = -1;
    c.SubSuper = rvsssNormal;
}

void TRtfImport::ResetPara(TParaState &p)
{
    p = TParaState();
    fBorderTarget = -1;
}

namespace {

// The border style of a border style word. Thick-thin pairs keep the side of their thick line;
// dotted, dashed and other single lines show as single lines.
TRVBorderStyle ParaBorderStyleOf(const QByteArray &word)
{
    if (word == "brdrdb") {
        return rvbDouble;
    }
    if (word == "brdrtriple" || word.startsWith("brdrtnthtn")) {
        return rvbTriple;
    }
    if (word.startsWith("brdrthtn")) {
        return rvbThickInside;
    }
    if (word.startsWith("brdrtnth")) {
        return rvbThickOutside;
    }
    return rvbSingle;
}

void SetParaBorderSides(TParaState &p)
{
    TRVBorder &border = p.Props.ParaStyle.Border;
    border.VisibleLeft = p.BorderSides & kSideLeft;
    border.VisibleTop = p.BorderSides & kSideTop;
    border.VisibleRight = p.BorderSides & kSideRight;
    border.VisibleBottom = p.BorderSides & kSideBottom;
    for (TRVParaInfoProperty side :
         {rvpiBorder_Vis_Left, rvpiBorder_Vis_Top, rvpiBorder_Vis_Right, rvpiBorder_Vis_Bottom}) {
        Define(p.Props, side);
    }
}

// The underline kind of an underline control word; -1 for other words.
int UnderlineTypeOf(const QByteArray &word)
{
    static const char *const kWords[]
        = {"ul",      "ulth",      "uldb",    "uld",       "ulthd",    "uldash",    "ulthdash",
           "ulldash", "ulthldash", "uldashd", "ulthdashd", "uldashdd", "ulthdashdd"};
    for (int type = 0; type < int(std::size(kWords)); ++type) {
        if (word == kWords[type]) {
            return type;
        }
    }
    return -1;
}

} // namespace

bool TRtfImport::CharWord(const QByteArray &n, bool has, int v, TCharState &c)
{
    TFontInfo &f = c.Props.TextStyle;
    const bool on = !has || v != 0;
    if (n == "plain") {
        ResetChar(c);
    } else if (n == "b") {
        f.Bold = on;
        Define(c.Props, rvfiBold);
    } else if (n == "i") {
        f.Italic = on;
        Define(c.Props, rvfiItalic);
    } else if (const int type = UnderlineTypeOf(n); type >= 0) {
        f.Underline = on;
        Define(c.Props, rvfiUnderline);
        f.UnderlineType = TRVUnderlineType(type);
        Define(c.Props, rvfiUnderlineType);
    } else if (n == "ulw" || n == "ulwave" || n == "ulhwave") {
        f.Underline = on;
        Define(c.Props, rvfiUnderline);
    } else if (n == "ulc") {
        f.UnderlineColor = v > 0 ? Color(v) : QColor();
        Define(c.Props, rvfiUnderlineColor);
    } else if (n == "caps") {
        f.AllCaps = on;
        Define(c.Props, rvfiAllCaps);
    } else if (n == "up" || n == "dn") {
        const int halfPoints = has ? v : 6;
        f.VShift = int(std::lround((n == "up" ? halfPoints : -halfPoints) * 100.0 / (f.Size * 2)));
        Define(c.Props, rvfiVShift);
    } else if (n == "expndtw") {
        f.CharSpacing = RtfTwipsToPixels(v);
        Define(c.Props, rvfiCharSpacing);
    } else if (n == "charscalex") {
        f.CharScale = has && v > 0 ? v : 100;
        Define(c.Props, rvfiCharScale);
    } else if (n == "rtlch") {
        f.BiDiMode = rvbdRightToLeft;
        Define(c.Props, rvfiBiDiMode);
    } else if (n == "ulnone") {
        f.Underline = false;
        Define(c.Props, rvfiUnderline);
    } else if (n == "super") {
        c.SubSuper = on ? rvsssSuperScript : rvsssNormal;
    } else if (n == "sub") {
        c.SubSuper = on ? rvsssSubscript : rvsssNormal;
    } else if (n == "nosupersub") {
        c.SubSuper = rvsssNormal;
    } else if (n == "strike" || n == "striked") {
        f.StrikeOut = on;
        Define(c.Props, rvfiStrikeout);
    } else if (n == "fs") {
        if (has && v > 0) {
            f.Size = FontPointsToModel(v, 2);
            Define(c.Props, rvfiSize);
        }
    } else if (n == "f") {
        c.Font = v;
        Define(c.Props, rvfiFontName);
    } else if (n == "cf") {
        f.Color = v > 0 ? Color(v) : QColor(Qt::black);
        if (!f.Color.isValid()) {
            f.Color = QColor(Qt::black);
        }
        Define(c.Props, rvfiColor);
    } else if (n == "highlight" || n == "cb" || n == "chcbpat") {
        f.BackColor = Color(v);
        Define(c.Props, rvfiBackColor);
    } else if (n == "v") {
        c.Hidden = on;
    } else if (n == "cs") {
        c.CharStyle = v;
    } else {
        return false;
    }
    return true;
}

bool TRtfImport::ParaWord(const QByteArray &n, bool has, int v, TParaState &p)
{
    TParaInfo &para = p.Props.ParaStyle;
    if (n == "pard") {
        ResetPara(p);
    } else if (n == "ql" || n == "qr" || n == "qc" || n == "qj" || n == "qd") {
        para.Alignment = n == "qr"   ? rvaRight
                         : n == "qc" ? rvaCenter
                         : n == "qj" ? rvaJustify
                         : n == "qd" ? rvaDistribute
                                     : rvaLeft;
        Define(p.Props, rvpiAlignment);
    } else if (n == "li" || n == "lin") {
        para.LeftIndent = RtfTwipsToPixels(v);
        Define(p.Props, rvpiLeftIndent);
    } else if (n == "ri" || n == "rin") {
        para.RightIndent = RtfTwipsToPixels(v);
        Define(p.Props, rvpiRightIndent);
    } else if (n == "fi") {
        para.FirstIndent = RtfTwipsToPixels(v);
        Define(p.Props, rvpiFirstIndent);
    } else if (n == "sb") {
        para.SpaceBefore = RtfTwipsToPixels(v);
        Define(p.Props, rvpiSpaceBefore);
    } else if (n == "sa") {
        para.SpaceAfter = RtfTwipsToPixels(v);
        Define(p.Props, rvpiSpaceAfter);
    } else if (n == "sl") {
        // With \slmult1 a multiple of single spacing in 240ths; with \slmult0 (or none) a
        // minimum line height in twips, or an exact one when negative.
        p.LineSpacingTwips = v;
        if (v > 0) {
            para.LineSpacingType = rvlsPercent;
            para.LineSpacing = ScaleToModel(v, 100, 240, kModelPercents);
            Define(p.Props, rvpiLineSpacing);
            Define(p.Props, rvpiLineSpacingType);
        } else if (v < 0) {
            para.LineSpacingType = rvlsLineHeightExact;
            para.LineSpacing = RtfTwipsToPixels(-v);
            Define(p.Props, rvpiLineSpacing);
            Define(p.Props, rvpiLineSpacingType);
        }
    } else if (n == "slmult") {
        if (has && v == 0 && p.LineSpacingTwips > 0) {
            para.LineSpacingType = rvlsLineHeightAtLeast;
            para.LineSpacing = RtfTwipsToPixels(p.LineSpacingTwips);
        }
    } else if (n == "keep") {
        para.KeepLinesTogether = !has || v != 0;
        Define(p.Props, rvpiKeepLinesTogether);
    } else if (n == "keepn") {
        para.KeepWithNext = !has || v != 0;
        Define(p.Props, rvpiKeepWithNext);
    } else if (n == "rtlpar") {
        // Word marks nearly every paragraph \ltrpar and \widctlpar; only a right-to-left
        // paragraph is told apart, so that ordinary paragraphs keep their common style.
        para.BiDiMode = rvbdRightToLeft;
        Define(p.Props, rvpiBiDiMode);
    } else if (n == "outlinelevel") {
        para.OutlineLevel = v >= 0 && v < 9 ? v + 1 : 0;
        Define(p.Props, rvpiOutlineLevel);
    } else if (n == "pagebb") {
        p.PageBreak = !has || v != 0;
    } else if (n == "s") {
        p.Style = v;
    } else if (n == "intbl") {
        p.InTable = true;
    } else if (n == "itap") {
        p.Itap = std::clamp(v, 0, kMaxTableDepth);
        p.InTable = v > 0;
    } else if (n == "ls") {
        p.ListOverride = v;
    } else if (n == "ilvl") {
        p.Level = v;
    } else if (n == "tqr" || n == "tqc" || n == "tqdec") {
        p.TabAlign = n == "tqr"     ? rvtaRight
                     : n == "tqc"   ? rvtaCenter
                     : n == "tqdec" ? rvtaDecimal
                                    : rvtaLeft;
    } else if (n == "tldot" || n == "tlhyph" || n == "tlul" || n == "tlth" || n == "tleq"
               || n == "tlmdot") {
        p.TabLeader = n == "tldot"    ? QStringLiteral(".")
                      : n == "tlhyph" ? QStringLiteral("-")
                      : n == "tleq"   ? QStringLiteral("=")
                      : n == "tlmdot" ? QString(QChar(0x00B7))
                                      : QStringLiteral("_");
    } else if (n == "tx" || n == "tb") {
        if (n == "tx") {
            para.Tabs.append({RtfTwipsToPixels(v), p.TabAlign, p.TabLeader});
            Define(p.Props, rvpiTabs);
        }
        p.TabAlign = rvtaLeft;
        p.TabLeader.clear();
    } else if (n == "cbpat") {
        para.BackColor = Color(v);
        Define(p.Props, rvpiBackground_Color);
    } else if (n == "brdrt" || n == "brdrl" || n == "brdrb" || n == "brdrr" || n == "box") {
        fBorderTarget = 6;
        p.BorderSide = n == "brdrl"   ? kSideLeft
                       : n == "brdrt" ? kSideTop
                       : n == "brdrr" ? kSideRight
                       : n == "brdrb" ? kSideBottom
                                      : kSideLeft | kSideTop | kSideRight | kSideBottom;
        p.BorderSides |= p.BorderSide;
        SetParaBorderSides(p);
        if (para.Border.Style == rvbNone) {
            para.Border.Style = rvbSingle; // until a style word says otherwise
            Define(p.Props, rvpiBorder_Style);
        }
    } else if (fBorderTarget == 6 && ParaBorderWord(n, v, p)) {
        return true;
    } else {
        return false;
    }
    return true;
}

// A word that describes the paragraph border sides named last: its style, width, colour and
// distance from the text. RTF draws one border on every side it names, so the model's single
// style, width and colour take the last value given.
bool TRtfImport::ParaBorderWord(const QByteArray &n, int v, TParaState &p)
{
    TRVBorder &border = p.Props.ParaStyle.Border;
    if (n == "brdrnone" || n == "brdrnil") {
        p.BorderSides &= ~p.BorderSide;
        SetParaBorderSides(p);
    } else if (n == "brdrw") {
        border.Width = std::max(1, RtfTwipsToPixels(v));
        Define(p.Props, rvpiBorder_Width);
    } else if (n == "brdrcf") {
        border.Color = Color(v);
        Define(p.Props, rvpiBorder_Color);
    } else if (n == "brsp") {
        const int offset = RtfTwipsToPixels(v);
        const std::pair<int, TRVParaInfoProperty> sides[] = {{kSideLeft, rvpiBorder_BO_Left},
                                                             {kSideTop, rvpiBorder_BO_Top},
                                                             {kSideRight, rvpiBorder_BO_Right},
                                                             {kSideBottom, rvpiBorder_BO_Bottom}};
        int *offsets[] = {&border.Offsets.Left, &border.Offsets.Top, &border.Offsets.Right,
                          &border.Offsets.Bottom};
        for (int k = 0; k < 4; ++k) {
            if (p.BorderSide & sides[k].first) {
                *offsets[k] = offset;
                Define(p.Props, sides[k].second);
            }
        }
    } else if (n == "brdrbtw" || n == "brdrbar") {
        return true; // borders between paragraphs and bars beside them are not kept
    } else if (n.startsWith("brdr")) {
        border.Style = ParaBorderStyleOf(n);
        Define(p.Props, rvpiBorder_Style);
    } else {
        return false;
    }
    return true;
}

TRtfBorder *TRtfImport::BorderTarget()
{
    switch (fBorderTarget) {
    case 0:
    case 1:
    case 2:
    case 3:
        return &fCellDef.Sides[fBorderTarget];
    case 5:
        return &fRowDefs[fDefLevel].Inner;
    case 10:
    case 11:
    case 12:
    case 13:
        return &fRowDefs[fDefLevel].Outer[fBorderTarget - 10];
    default:
        return nullptr;
    }
}

void TRtfImport::NewRowDef()
{
    fDefLevel = G().NestTableProps ? std::max(2, G().Para.Itap) : 1;
    fRowDefs[fDefLevel] = TRtfRowDef();
    fCellDef = TRtfCellDef();
}

bool TRtfImport::TableWord(const QByteArray &n, bool has, int v)
{
    TRtfRowDef &row = fRowDefs[fDefLevel];
    if (n == "trowd") {
        NewRowDef();
    } else if (n == "cellx") {
        fCellDef.Right = v;
        fRowDefs[fDefLevel].Cells.push_back(fCellDef);
        fCellDef = TRtfCellDef();
        fBorderTarget = -1;
    } else if (n == "trgaph") {
        row.Gap = v;
    } else if (n == "trhdr") {
        row.Header = true;
    } else if (n == "trkeep") {
        row.Keep = true;
    } else if (n == "trrh") {
        row.MinHeight = std::abs(v);
    } else if (n == "trqc") {
        row.Align = 1;
    } else if (n == "trqr") {
        row.Align = 2;
    } else if (n == "trql") {
        row.Align = 0;
    } else if (n == "trwWidth") {
        row.Width = v;
    } else if (n == "trftsWidth") {
        row.WidthType = v;
    } else if (n == "trcbpat") {
        row.Shading = v;
    } else if (n == "clmgf") {
        fCellDef.HMergeFirst = true;
    } else if (n == "clmrg") {
        fCellDef.HMerge = true;
    } else if (n == "clvmgf") {
        fCellDef.VMergeFirst = true;
    } else if (n == "clvmrg") {
        fCellDef.VMerge = true;
    } else if (n == "clcbpat") {
        fCellDef.Shading = v;
    } else if (n == "clvertalc") {
        fCellDef.VAlign = 1;
    } else if (n == "clvertalb") {
        fCellDef.VAlign = 2;
    } else if (n == "clvertalt") {
        fCellDef.VAlign = 0;
    } else if (n == "clwWidth") {
        fCellDef.Width = v;
    } else if (n == "clftsWidth") {
        fCellDef.WidthType = v;
    } else if (n == "clbrdrl" || n == "clbrdrt" || n == "clbrdrr" || n == "clbrdrb") {
        fBorderTarget = n == "clbrdrl" ? 0 : n == "clbrdrt" ? 1 : n == "clbrdrr" ? 2 : 3;
        fCellDef.Sides[fBorderTarget].Present = true;
    } else if (n == "trbrdrt" || n == "trbrdrl" || n == "trbrdrb" || n == "trbrdrr") {
        fBorderTarget = 10 + (n == "trbrdrl" ? 0 : n == "trbrdrt" ? 1 : n == "trbrdrr" ? 2 : 3);
        fRowDefs[fDefLevel].Outer[fBorderTarget - 10].Present = true;
    } else if (n == "trpaddl") {
        row.PadAcross = v;
    } else if (n == "trpaddt") {
        row.PadDown = v;
    } else if (n == "trspdl") {
        row.SpaceAcross = v;
    } else if (n == "trspdt") {
        row.SpaceDown = v;
    } else if (n == "cltxbtlr") {
        fCellDef.Rotation = 90;
    } else if (n == "cltxtbrl" || n == "cltxtbrlv") {
        fCellDef.Rotation = 270;
    } else if (n == "cltxlrtb" || n == "cltxlrtbv") {
        fCellDef.Rotation = 0;
    } else if (n == "trbrdrh" || n == "trbrdrv") {
        fBorderTarget = 5;
        fRowDefs[fDefLevel].Inner.Present = true;
    } else if (n == "brdrnone" || n == "brdrnil") {
        if (TRtfBorder *b = BorderTarget()) {
            b->Visible = false;
        }
    } else if (n == "brdrw") {
        if (TRtfBorder *b = BorderTarget()) {
            b->Width = v;
        }
    } else if (n == "brdrcf") {
        if (TRtfBorder *b = BorderTarget()) {
            b->Color = v;
        }
    } else if (n.startsWith("brdr")) {
        if (TRtfBorder *b = BorderTarget()) {
            b->Visible = true; // a border style (\brdrs, \brdrdb, ...)
            b->Kind = n == "brdroutset" ? 1 : n == "brdrinset" ? 2 : 0;
        }
    } else {
        (void)has;
        return false;
    }
    return true;
}

void TRtfImport::StartField()
{
    fFields.emplace_back();
}

void TRtfImport::ParseField(TField &field)
{
    if (field.Parsed) {
        return;
    }
    field.Parsed = true;
    static_cast<TRVFieldInstruction &>(field) = ParseFieldInstruction(field.Instr);
}

void TRtfImport::EmitField(TField &field, const TCharState &c)
{
    if (field.Emitted || !field.IsItemField()) {
        return;
    }
    field.Emitted = true;
    if (field.FieldKind == TField::Sequence) {
        auto seq = std::make_unique<TRVSeqItemInfo>();
        seq->SeqName = field.SeqName;
        seq->NumberType = field.NumberType;
        seq->TextStyleNo = TextStyleOf(c, false);
        if (!FieldSuppressed() && G().Part) {
            AddItem(std::move(seq));
        }
        return;
    }
    std::unique_ptr<TTVBPageNumberItemInfo> item;
    if (field.FieldKind == TField::PageCount) {
        item = std::make_unique<TTVBPageCountItemInfo>();
    } else {
        item = std::make_unique<TTVBPageNumberItemInfo>();
    }
    item->NumberType = field.NumberType;
    item->TextStyleNo = TextStyleOf(c, false);
    if (!FieldSuppressed() && G().Part) {
        AddItem(std::move(item));
    }
}

void TRtfImport::Symbol(const TToken &t)
{
    const char c = t.Name.at(0);
    switch (c) {
    case '{':
    case '}':
    case '\\':
        fBytes.append(c);
        return;
    case '~':
        FlushBytes();
        Characters(QString(QChar(0x00A0)));
        return;
    case '-':
        FlushBytes();
        Characters(QString(QChar(0x00AD)));
        return;
    case '_':
        FlushBytes();
        Characters(QString(QChar(0x2011)));
        return;
    case '*':
        return; // handled with the group's first word
    case '\n':
        Word(TToken{TToken::Word, "par", false, 0, {}});
        return;
    case '\t':
        Word(TToken{TToken::Word, "tab", false, 0, {}});
        return;
    default:
        return;
    }
}

void TRtfImport::Word(const TToken &t)
{
    const QByteArray &n = t.Name;
    const int v = t.Param;
    TGroup &g = G();
    FlushBytes(); // the bytes before a word belong to the state before it

    // Characters that stand for themselves.
    static const QHash<QByteArray, char16_t> namedCharacters{
        {"emdash", 0x2014},  {"endash", 0x2013},    {"bullet", 0x2022},    {"lquote", 0x2018},
        {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003},
        {"enspace", 0x2002}, {"qmspace", 0x2005},   {"zwj", 0x200D},       {"zwnj", 0x200C},
        {"ltrmark", 0x200E}, {"rtlmark", 0x200F}};
    if (const auto it = namedCharacters.find(n); it != namedCharacters.end()) {
        FlushBytes();
        Characters(QString(QChar(*it)));
        return;
    }
    if (n == "u") {
        FlushBytes();
        const char16_t unit = char16_t(v < 0 ? v + 65536 : v);
        Characters(QString(QChar(unit)));
        fSkip = g.Uc;
        return;
    }
    if (n == "uc") {
        g.Uc = std::max(0, v);
        return;
    }
    if (n == "bin") {
        const QByteArray bytes = fLexer.ReadBinary(v);
        if (g.Dest == dPicture) {
            fPictureBinary += bytes;
        }
        return;
    }

    switch (g.Dest) {
    case dListText:
        if (n == "tab") {
            fDestText += u'\t';
        }
        return;
    case dFontTable:
        if (n == "f") {
            FlushBytes();
            fDestText.clear();
            fFonts[v] = TFont();
            g.InfoKind = v; // the font being described
        } else if (n == "fcharset") {
            fFonts[g.InfoKind].Charset = v;
            fFonts[g.InfoKind].CodePage = CodePageOfCharset(v);
        } else if (n == "cpg") {
            fFonts[g.InfoKind].CodePage = v;
        }
        return;
    case dColorTable:
        if (n == "red") {
            fRed = v;
            fColorSet = true;
        } else if (n == "green") {
            fGreen = v;
            fColorSet = true;
        } else if (n == "blue") {
            fBlue = v;
            fColorSet = true;
        }
        return;
    case dStyle:
        if (n == "s" || n == "cs") {
            g.InfoKind = v;
            fStyles[v].Character = n == "cs";
            if (std::find(fStyleOrder.begin(), fStyleOrder.end(), v) == fStyleOrder.end()) {
                fStyleOrder.push_back(v);
            }
        } else if (n == "ds" || n == "ts") {
            g.InfoKind = -1000 - v; // section and table styles are not kept
        } else if (n == "sbasedon") {
            fStyles[g.InfoKind].BasedOn = v;
        } else if (n == "snext") {
            fStyles[g.InfoKind].Next = v;
        } else {
            CharWord(n, t.HasParam, v, g.Char);
            ParaWord(n, t.HasParam, v, g.Para);
        }
        return;
    case dPicture:
        if (n.endsWith("blip") || n == "wmetafile" || n == "dibitmap" || n == "wbitmap"
            || n == "macpict") {
            fPictureKind = QString::fromLatin1(n);
        } else if (n == "picw") {
            fPicW = v;
        } else if (n == "pich") {
            fPicH = v;
        } else if (n == "picwgoal") {
            fPicGoalW = v;
        } else if (n == "pichgoal") {
            fPicGoalH = v;
        } else if (n == "picscalex") {
            fPicScaleX = v;
        } else if (n == "picscaley") {
            fPicScaleY = v;
        }
        return;
    case dList:
        if (n == "listid") {
            fLists.back().Id = v;
        }
        return;
    case dListLevel:
        if (n == "levelnfc" || n == "levelnfcn") {
            fLevel.ListType = v == 0                ? rvlstDecimal
                              : v == 1              ? rvlstUpperRoman
                              : v == 2              ? rvlstLowerRoman
                              : v == 3              ? rvlstUpperAlpha
                              : v == 4              ? rvlstLowerAlpha
                              : v == 23 || v == 255 ? rvlstBullet
                                                    : rvlstDecimal;
        } else if (n == "levelstartat") {
            fLevel.StartFrom = v;
        } else if (n == "li") {
            fLevel.LeftIndent = RtfTwipsToPixels(v);
        } else if (n == "fi") {
            fLevel.FirstIndent = RtfTwipsToPixels(v);
        }
        return;
    case dListOverride:
        if (n == "listid") {
            g.InfoKind = v;
            fLfoLevel = -1;
        } else if (n == "lfolevel") {
            ++fLfoLevel;
            fLfoStartAt = false;
        } else if (n == "listoverridestartat") {
            fLfoStartAt = true;
        } else if (n == "ls") {
            fOverrideList.insert(v, g.InfoKind);
            if (!fOverrideStartLevel.isEmpty()) {
                fOverrideStarts.insert(v, fOverrideStartLevel);
                fOverrideStartLevel.clear();
            }
        } else if (n == "levelstartat" && fLfoStartAt) {
            fOverrideStartLevel.insert(std::max(0, fLfoLevel), v);
        }
        return;
    case dInfoField:
        if (n == "yr" || n == "mo" || n == "dy" || n == "hr" || n == "min") {
            const int index = n == "yr" ? 0 : n == "mo" ? 1 : n == "dy" ? 2 : n == "hr" ? 3 : 4;
            fInfoDate[index] = v;
        }
        return;
    case dNormal:
        break;
    default:
        return;
    }

    // Normal text; inside the document information nothing but its fields counts.
    if (!g.Part) {
        return;
    }
    if (n == "par") {
        EndParagraph(false);
    } else if (n == "cell") {
        EndCell(1);
    } else if (n == "nestcell") {
        EndCell(std::max(2, g.Para.Itap));
    } else if (n == "row") {
        EndRow(1);
    } else if (n == "nestrow") {
        EndRow(std::max(2, g.Para.Itap));
    } else if (n == "line") {
        FlushText();
        if (g.Part->Items.empty()) {
            auto empty = std::make_unique<TTVBTextItemInfo>(TextStyleOf(g.Char, false));
            AddItem(std::move(empty));
        }
        g.Part->NewLine = true;
    } else if (n == "tab") {
        FlushBytes();
        Characters(QStringLiteral("\t"));
    } else if (n == "page") {
        FlushText();
        if (!g.Part->Items.empty()) {
            EndParagraph(false);
        }
        g.Part->PageBreakNext = true;
    } else if (n == "sect") {
        FlushText();
        if (!g.Part->Items.empty()) {
            EndParagraph(false);
        }
        g.Part->PageBreakNext = true;
    } else if (n == "sbknone") {
        g.Part->PageBreakNext = false;
    } else if (n == "chftn") {
        // A note's number: where it is referred to, and again before its text.
        if (g.Part != &fNotes) {
            ++fNoteNumber;
        }
        FlushText();
        Characters(QString::number(std::max(1, fNoteNumber)));
        // The mark is a raised run of its own, whatever its character style says.
        fRaiseNoteMark = true;
        FlushText();
        fRaiseNoteMark = false;
    } else if (n == "chpgn") {
        FlushText();
        TField field;
        field.FieldKind = TField::PageNumber;
        EmitField(field, g.Char);
    } else if (n == "ansicpg") {
        fAnsiCodePage = v;
    } else if (n == "deff") {
        fDefaultFont = v;
    } else if (n == "paperw" || n == "paperh" || n == "margl" || n == "margr" || n == "margt"
               || n == "margb" || n == "headery" || n == "footery" || n == "landscape"
               || n == "lndscpsxn" || n == "titlepg" || n == "facingp" || n == "margmirror"
               || n == "pgnstart" || n == "pgnstarts" || n == "pgwsxn" || n == "pghsxn"
               || n == "marglsxn" || n == "margrsxn" || n == "margtsxn" || n == "margbsxn") {
        const double mm = TwipsToModelMm(v);
        fSawPage = true;
        if (n == "paperw" || n == "pgwsxn") {
            fPage.PageWidth = mm;
        } else if (n == "paperh" || n == "pghsxn") {
            fPage.PageHeight = mm;
        } else if (n == "margl" || n == "marglsxn") {
            fPage.LeftMargin = mm;
        } else if (n == "margr" || n == "margrsxn") {
            fPage.RightMargin = mm;
        } else if (n == "margt" || n == "margtsxn") {
            fPage.TopMargin = mm;
        } else if (n == "margb" || n == "margbsxn") {
            fPage.BottomMargin = mm;
        } else if (n == "headery") {
            fPage.HeaderY = mm;
        } else if (n == "footery") {
            fPage.FooterY = mm;
        } else if (n == "landscape" || n == "lndscpsxn") {
            fPage.Landscape = true;
        } else if (n == "titlepg") {
            fPage.TitlePage = true;
        } else if (n == "facingp") {
            fPage.FacingPages = true;
        } else if (n == "margmirror") {
            fPage.MirrorMargins = true;
        } else {
            fPage.PageNumbersStart = v;
        }
    } else {
        // Formatting: the text so far keeps the formatting it was written in.
        FlushText();
        if (!CharWord(n, t.HasParam, v, g.Char) && !ParaWord(n, t.HasParam, v, g.Para)) {
            TableWord(n, t.HasParam, v);
        }
    }
}

// ----- groups

void TRtfImport::EndStyle(TGroup &closed)
{
    QString name = fDestText.trimmed();
    if (name.endsWith(u';')) {
        name.chop(1);
    }
    fDestText.clear();
    const int number = closed.InfoKind;
    if (number <= -1000) {
        return;
    }
    if (std::find(fStyleOrder.begin(), fStyleOrder.end(), number) == fStyleOrder.end()) {
        fStyleOrder.push_back(number);
    }
    TStyleDef &def = fStyles[number];
    def.Name = NormalizeStyleName(name.trimmed());
    def.Props = closed.Char.Props;
    def.Props.ParaStyle = closed.Para.Props.ParaStyle;
    def.Props.ValidParaProperties = def.Character ? 0 : closed.Para.Props.ValidParaProperties;
    if (closed.Char.Font >= 0 && fFonts.contains(closed.Char.Font)) {
        def.Props.TextStyle.FontName = fFonts.value(closed.Char.Font).Name;
    }
}

void TRtfImport::EndPicture(TGroup &closed)
{
    QByteArray bytes = fPictureBinary;
    if (bytes.isEmpty()) {
        bytes = QByteArray::fromHex(fPictureHex);
    }
    fPictureHex.clear();
    fPictureBinary.clear();
    const QString kind = std::exchange(fPictureKind, QString());
    QImage image;
    if ((kind == QLatin1String("pngblip") || kind == QLatin1String("jpegblip")
         || kind == QLatin1String("dibitmap"))
        && !bytes.isEmpty()) {
        if (kind == QLatin1String("dibitmap") && bytes.size() >= 40) {
            // A device-independent bitmap lacks the file header that image readers expect.
            auto le32 = [&](int at) {
                quint32 value = 0;
                for (int i = 3; i >= 0; --i) {
                    value = (value << 8) | uchar(bytes.at(at + i));
                }
                return value;
            };
            const quint32 headerSize = le32(0);
            const int bitCount = uchar(bytes.at(14)) | (uchar(bytes.at(15)) << 8);
            quint32 colors = le32(32);
            if (colors == 0 && bitCount <= 8) {
                colors = 1u << bitCount;
            }
            const quint32 offset = 14 + headerSize + colors * 4;
            QByteArray file("BM");
            for (const quint32 value : {quint32(14 + bytes.size()), quint32(0), offset}) {
                for (int i = 0; i < 4; ++i) {
                    file.append(char((value >> (8 * i)) & 0xFF));
                }
            }
            bytes.prepend(file);
        }
        // Measured first: the header of a picture may claim any size.
        DecodePicture(bytes, image);
    }
    const QString alt = std::exchange(fPictureAlt, QString());
    const int goalW = std::exchange(fPicGoalW, 0);
    const int goalH = std::exchange(fPicGoalH, 0);
    const int scaleX = std::exchange(fPicScaleX, 100);
    const int scaleY = std::exchange(fPicScaleY, 100);
    fPicW = fPicH = 0;
    if (!closed.Part || kind.isEmpty()) {
        return;
    }
    if (image.isNull()) {
        // A drawing kind no image reader knows (a metafile, PICT) keeps its place and its
        // alternative text, with an empty image.
        qCWarning(lcRichView) << "RTF picture of kind" << kind << "cannot be decoded";
    }
    auto picture = std::make_unique<TRVGraphicItemInfo>();
    picture->Image = image;
    picture->AltText = alt;
    if (goalW > 0 && goalH > 0) {
        // Twips scaled by a percentage: 1500 twips-percent to the pixel.
        picture->Width = ScaleToModel(goalW, scaleX, 1500, kModelPictureSizes);
        picture->Height = ScaleToModel(goalH, scaleY, 1500, kModelPictureSizes);
    }
    picture->TextStyleNo = TextStyleOf(G().Char, false);
    picture->Hidden = G().Char.Hidden;
    picture->Tag = CurrentLink();
    if (!FieldSuppressed()) {
        AddItem(std::move(picture));
    }
}

void TRtfImport::EndGroup(TGroup &closed)
{
    FlushText();
    switch (closed.Dest) {
    case dFontTable:
        if (fGroups.back().Dest == dFontTable || closed.InfoKind >= 0) {
            QString name = fDestText.trimmed();
            if (name.endsWith(u';')) {
                name.chop(1);
            }
            if (!name.isEmpty() && fFonts.contains(closed.InfoKind)) {
                fFonts[closed.InfoKind].Name = name.trimmed();
            }
            fDestText.clear();
        }
        break;
    case dStyle:
        EndStyle(closed);
        break;
    case dStyleSheet:
        if (fGroups.back().Dest != dStyleSheet) {
            BuildTemplates();
        }
        break;
    case dInfoField: {
        const QString text = std::exchange(fDestText, QString()).trimmed();
        const QDateTime date(
            QDate(fInfoDate[0], std::max(1, fInfoDate[1]), std::max(1, fInfoDate[2])),
            QTime(fInfoDate[3], fInfoDate[4]), Qt::UTC);
        switch (closed.InfoKind) {
        case 1:
            fInfo.Title = text;
            break;
        case 2:
            fInfo.Subject = text;
            break;
        case 3:
            fInfo.Author = text;
            break;
        case 4:
            fInfo.Keywords = text;
            break;
        case 5:
            fInfo.Comments = text;
            break;
        case 6:
            fInfo.Publisher = text;
            break;
        case 7:
            fInfo.Created = fInfoDate[0] > 0 ? date : QDateTime();
            break;
        case 8:
            fInfo.Modified = fInfoDate[0] > 0 ? date : QDateTime();
            break;
        default:
            break;
        }
        std::fill(std::begin(fInfoDate), std::end(fInfoDate), 0);
        break;
    }
    case dFieldInstr:
        if (closed.FieldIndex >= 0 && fGroups.back().Dest != dFieldInstr) {
            fFields[closed.FieldIndex].Instr += std::exchange(fDestText, QString());
            ParseField(fFields[closed.FieldIndex]);
        }
        break;
    case dBookmark: {
        const QString name = std::exchange(fDestText, QString()).trimmed();
        if (closed.InfoKind == 1 && !name.isEmpty() && closed.Part) {
            closed.Part->PendingCheckpoints.append(name);
        }
        break;
    }
    case dPicture:
        if (fGroups.back().Dest != dPicture) {
            EndPicture(closed);
        }
        break;
    case dPropertyName:
        fPropertyName = std::exchange(fDestText, QString()).trimmed();
        break;
    case dPropertyValue: {
        const QString value = std::exchange(fDestText, QString());
        if (fPropertyName == QLatin1String("wzDescription")) {
            fPictureAlt = value;
        }
        break;
    }
    case dListLevel:
        if (fGroups.back().Dest == dListLevel) {
            break; // a part of the level's description
        }
        if (!fLists.empty()) {
            if (fLevel.ListType == rvlstBullet) {
                QString text;
                for (const QChar ch : fLevelText.mid(1)) {
                    if (ch.unicode() >= 0x20) {
                        text += ch.unicode() == 0xF0B7 || ch.unicode() == 0xB7 ? QChar(0x2022) : ch;
                    }
                }
                fLevel.FormatString = text;
            } else {
                // The first character is the length; characters below 9 stand for the numbers
                // of those levels.
                QString text;
                for (const QChar ch : fLevelText.mid(1)) {
                    text += ch.unicode() < 9 ? QStringLiteral("%%1:s").arg(ch.unicode())
                                             : QString(ch);
                }
                fLevel.FormatString = text;
            }
            fLevel.MarkerIndent = fLevel.LeftIndent + fLevel.FirstIndent;
            fLists.back().Info.Levels.append(fLevel);
        }
        fLevelText.clear();
        break;
    case dLevelText:
        if (fGroups.back().Dest == dListLevel) {
            QString text = std::exchange(fDestText, QString());
            if (text.endsWith(u';')) {
                text.chop(1);
            }
            fLevelText = text;
        }
        break;
    case dListText:
        if (fGroups.back().Dest != dListText) {
            fListText = std::exchange(fDestText, QString());
        }
        break;
    default:
        break;
    }
    if (closed.FieldIndex >= 0 && closed.FieldResult
        && (fGroups.back().FieldIndex != closed.FieldIndex || !fGroups.back().FieldResult)) {
        EmitField(fFields[closed.FieldIndex], closed.Char);
    }
    if (closed.FieldOwner >= 0 && closed.FieldOwner != fGroups.back().FieldOwner) {
        ParseField(fFields[closed.FieldOwner]); // a field without a result
        EmitField(fFields[closed.FieldOwner], closed.Char);
    }
}

bool TRtfImport::Run(QString &error, TRVFileError &code, TRVDocProperties &properties)
{
    if (!fData.startsWith("{\\rtf")) {
        error = QStringLiteral("the file is not an RTF document");
        code = rvfeNotOurFormat;
        return false;
    }
    fColors.clear();
    TGroup root;
    root.Part = &fParts[rvdpBody];
    ResetChar(root.Char);
    fGroups.push_back(root);
    bool groupStarted = false; // the last token opened a group: a destination may follow
    bool starred = false;
    // Blanks and line ends right after a group's brace (or after "\\*"): the group may still
    // name a destination, and they are text only when it does not.
    QByteArray pendingBlank;
    auto flushBlank = [&] {
        if (!pendingBlank.isEmpty() && G().Dest != dSkip && G().Dest != dPicture) {
            fBytes += pendingBlank;
        }
        pendingBlank.clear();
    };
    int depth = 0;
    bool closed = false;
    qsizetype lastReport = 0;
    for (;;) {
        if (fLexer.Position() - lastReport > 4096) {
            lastReport = fLexer.Position();
            fProgress(lastReport, fData.size());
        }
        TToken t = fLexer.Next();
        if (t.TokenKind == TToken::End) {
            break;
        }
        if (closed) {
            continue; // anything after the document's last brace is ignored
        }
        // Characters the last \u stands for in the ANSI code page are skipped.
        if (fSkip > 0) {
            if (t.TokenKind == TToken::Text) {
                const int n = int(std::min<qsizetype>(fSkip, t.Bytes.size()));
                t.Bytes.remove(0, n);
                fSkip -= n;
                if (t.Bytes.isEmpty()) {
                    continue;
                }
            } else if (t.TokenKind == TToken::Hex || t.TokenKind == TToken::Word
                       || t.TokenKind == TToken::Symbol) {
                --fSkip;
                continue;
            } else {
                fSkip = 0;
            }
        }
        if (groupStarted && t.TokenKind == TToken::Text
            && std::all_of(t.Bytes.begin(), t.Bytes.end(),
                           [](char c) { return c == ' ' || c == '\t'; })) {
            pendingBlank += t.Bytes;
            continue;
        }
        const bool mayNameDestination
            = groupStarted
              && (t.TokenKind == TToken::Word || (t.TokenKind == TToken::Symbol && t.Name == "*"));
        if (!mayNameDestination) {
            flushBlank();
        }
        switch (t.TokenKind) {
        case TToken::GroupStart: {
            if (depth >= kMaxGroupDepth) {
                error = QStringLiteral("the RTF document nests its groups too deeply");
                code = rvfeDamaged;
                return false;
            }
            FlushText();
            TGroup next = G();
            next.FieldResult = G().FieldResult;
            if (G().Dest == dStyleSheet) {
                next.Dest = dStyle;
                next.InfoKind = 0;
                ResetChar(next.Char);
                ResetPara(next.Para);
                fDestText.clear();
            } else if (G().Dest == dFontTable) {
                next.InfoKind = -1;
            } else if (G().Dest == dColorTable || G().Dest == dSkip) {
                next.Dest = dSkip;
            }
            fGroups.push_back(next);
            ++depth;
            groupStarted = true;
            starred = false;
            continue;
        }
        case TToken::GroupEnd: {
            if (depth == 0) {
                error = QStringLiteral("the RTF document has more closing braces than groups");
                code = rvfeDamaged;
                return false;
            }
            FlushText();
            if (fGroups.size() >= 2 && fGroups.back().Part
                && fGroups.back().Part != fGroups[fGroups.size() - 2].Part) {
                FinishPart(); // the end of a header or footer
            }
            TGroup ended = fGroups.back();
            fGroups.pop_back();
            --depth;
            EndGroup(ended);
            if (depth == 0) {
                closed = true;
            }
            groupStarted = false;
            continue;
        }
        case TToken::Symbol:
            if (t.Name == "*") {
                starred = true;
                pendingBlank.clear();
                continue;
            }
            Symbol(t);
            break;
        case TToken::Hex:
            if (G().Dest == dPicture) {
                fPictureHex += QByteArray::number(uchar(t.Bytes.at(0)), 16).rightJustified(2, '0');
            } else {
                fBytes += t.Bytes;
            }
            break;
        case TToken::Text:
            if (G().Dest == dPicture) {
                fPictureHex += t.Bytes;
            } else if (G().Dest != dSkip) {
                fBytes += t.Bytes;
            }
            break;
        case TToken::Word: {
            if (groupStarted) {
                // A destination is named by the group's first word.
                TGroup &g = G();
                const QByteArray &n = t.Name;
                auto to = [&](TDest dest) {
                    FlushText();
                    // Data skipped inside a field's instruction (a link's form data) leaves
                    // the instruction read so far.
                    const bool keep = g.Dest == dFieldInstr && dest == dSkip;
                    g.Dest = dest;
                    if (!keep) {
                        fDestText.clear();
                    }
                };
                bool destination = true;
                if (g.Dest == dSkip) {
                } else if (g.Dest == dStyle && (n == "cs" || n == "ts" || n == "ds")) {
                    destination = false; // a character, table or section style
                } else if (n == "rtf" && depth == 1) {
                    destination = false;
                } else if (n == "fonttbl") {
                    to(dFontTable);
                } else if (n == "colortbl") {
                    to(dColorTable);
                    fColors.clear();
                } else if (n == "stylesheet") {
                    to(dStyleSheet);
                } else if (n == "info") {
                    to(dSkip);
                    g.Dest = dNormal;
                    g.InfoKind = 100; // inside \info
                    g.Part = nullptr;
                } else if (g.InfoKind == 100 && g.Part == nullptr
                           && (n == "title" || n == "subject" || n == "author" || n == "keywords"
                               || n == "doccomm" || n == "company" || n == "creatim"
                               || n == "revtim")) {
                    to(dInfoField);
                    g.InfoKind = n == "title"      ? 1
                                 : n == "subject"  ? 2
                                 : n == "author"   ? 3
                                 : n == "keywords" ? 4
                                 : n == "doccomm"  ? 5
                                 : n == "company"  ? 6
                                 : n == "creatim"  ? 7
                                                   : 8;
                } else if (g.InfoKind == 100 && g.Part == nullptr) {
                    to(dSkip);
                } else if (n == "field") {
                    FlushText();
                    StartField();
                    g.FieldOwner = int(fFields.size()) - 1;
                    destination = false;
                } else if (n == "fldinst") {
                    to(dFieldInstr);
                    g.FieldIndex = int(fFields.size()) - 1;
                } else if (n == "fldrslt") {
                    FlushText();
                    g.FieldIndex = int(fFields.size()) - 1;
                    g.FieldResult = true;
                    if (g.FieldIndex >= 0) {
                        ParseField(fFields[g.FieldIndex]);
                    }
                    destination = false;
                } else if (n == "bkmkstart" || n == "bkmkend") {
                    to(dBookmark);
                    g.InfoKind = n == "bkmkstart" ? 1 : 0;
                } else if (n == "pict") {
                    to(dPicture);
                    fPictureHex.clear();
                    fPictureBinary.clear();
                    fPictureKind.clear();
                } else if (n == "picprop") {
                    to(dPictureProperty);
                } else if (g.Dest == dPictureProperty && n == "sn") {
                    to(dPropertyName);
                } else if (g.Dest == dPictureProperty && n == "sv") {
                    to(dPropertyValue);
                } else if (n == "shppict" || n == "shprslt" || n == "result" || n == "shptxt") {
                    destination = false; // their content is ordinary
                } else if (n == "nonshppict" || n == "nonesttables" || n == "shpinst"
                           || n == "objdata" || n == "annotation" || n == "atnid"
                           || n == "atnauthor" || n == "xe" || n == "tc") {
                    to(dSkip);
                } else if (n == "footnote") {
                    // The note's text follows the body.
                    FlushText();
                    g.Part = &fNotes;
                    g.Para = TParaState();
                    ResetChar(g.Char);
                    destination = false;
                } else if (n == "header" || n == "headerr" || n == "headerl" || n == "headerf"
                           || n == "footer" || n == "footerr" || n == "footerl" || n == "footerf") {
                    FlushText();
                    const TRVDocPart part = n == "headerl"           ? rvdpEvenPageHeader
                                            : n == "headerf"         ? rvdpFirstPageHeader
                                            : n == "footerl"         ? rvdpEvenPageFooter
                                            : n == "footerf"         ? rvdpFirstPageFooter
                                            : n.startsWith("footer") ? rvdpFooter
                                                                     : rvdpHeader;
                    g.Part = &fParts[part];
                    fParts[part] = TRtfPart();
                    g.Para = TParaState();
                    ResetChar(g.Char);
                    destination = false;
                } else if (n == "listtable") {
                    to(dListTable);
                } else if (n == "list" && g.Dest == dListTable) {
                    to(dList);
                    fLists.emplace_back();
                } else if (n == "listlevel" && g.Dest == dList) {
                    to(dListLevel);
                    fLevel = TRVListLevel();
                    fLevel.Font = TFontInfo();
                    fLevelText.clear();
                } else if (n == "leveltext" && g.Dest == dListLevel) {
                    to(dLevelText);
                } else if (n == "listoverridetable") {
                    to(dListOverrideTable);
                } else if (n == "listoverride" && g.Dest == dListOverrideTable) {
                    to(dListOverride);
                    fOverrideStartLevel.clear();
                } else if (n == "listtext" || n == "pntext") {
                    to(dListText);
                } else if (n == "nesttableprops") {
                    g.NestTableProps = true;
                    destination = false;
                } else if ((g.Dest == dPictureProperty && n == "sp")
                           || (g.Dest == dListOverride && n == "lfolevel")) {
                    destination = false;
                } else if (starred || g.Dest == dList || g.Dest == dListTable
                           || g.Dest == dListOverrideTable || g.Dest == dPictureProperty) {
                    // An optional destination this reader does not know, or a part of a
                    // table description that holds nothing it keeps.
                    to(dSkip);
                } else {
                    destination = false;
                }
                groupStarted = false;
                starred = false;
                if (destination) {
                    pendingBlank.clear();
                    continue;
                }
                flushBlank();
            }
            Word(t);
            break;
        }
        default:
            break;
        }
        groupStarted = false;
        starred = false;
    }
    if (depth != 0 || !closed) {
        error = QStringLiteral("the RTF document ends before its last group is closed");
        code = rvfeDamaged;
        return false;
    }
    FinishPart();
    properties = fInfo;
    if (fSawPage && fOptions.ReadDocParameters) {
        TRVPageProperties &page = fDoc.PageProperties();
        page = fPage;
        // Paper sizes are given as they lie; the model keeps the upright page.
        if (page.PageWidth > page.PageHeight) {
            std::swap(page.PageWidth, page.PageHeight);
            page.Landscape = true;
        }
        struct Paper
        {
            TRVPaperFormat Format;
            double Width;
            double Height;
        };
        static const Paper papers[] = {{rvpfA4, 210, 297},
                                       {rvpfLetter, 215.9, 279.4},
                                       {rvpfLegal, 215.9, 355.6},
                                       {rvpfA5, 148, 210}};
        page.PaperFormat = rvpfCustom;
        for (const Paper &paper : papers) {
            if (std::abs(paper.Width - page.PageWidth) < 0.6
                && std::abs(paper.Height - page.PageHeight) < 0.6) {
                page.PaperFormat = paper.Format;
            }
        }
    }
    for (int part = 0; part < rvdpCount; ++part) {
        TRVData data = fDoc.Part(TRVDocPart(part));
        data.Clear();
        // Qt's tree of frames is brought up to date once, not after every table.
        const TRVBulkEdit bulk(&fDoc, TRVDocPart(part));
        Emit(data, fParts[part].Blocks);
        if (part == rvdpBody) {
            Emit(data, fNotes.Blocks);
        }
        if (part == rvdpBody && data.ItemCount() == 0) {
            data.AddText(QString(), 0, 0);
        }
    }
    return true;
}

void TRtfImport::FinishPart()
{
    FlushText();
    TRtfPart *part = G().Part;
    if (!part) {
        return;
    }
    if (!part->Items.empty() || !fListText.isEmpty()) {
        EndParagraph(false);
    }
    AdjustTables(0);
}

void TRtfImport::BuildTemplates()
{
    TRVStyleTemplateCollection templates;
    QSet<QString> names;
    for (const int number : fStyleOrder) {
        TStyleDef &def = fStyles[number];
        // The default character style only says "no character style".
        if (def.Name.isEmpty() || names.contains(def.Name)
            || (def.Character && def.Props.ValidTextProperties == 0
                && def.Name == QLatin1String("Default Paragraph Font"))) {
            continue;
        }
        TRVStyleTemplate templ = def.Props;
        // What a template leaves undefined keeps the plain defaults.
        templ.TextStyle = TFontInfo();
        ApplyTextProps(def.Props, templ.TextStyle);
        templ.ParaStyle = TParaInfo();
        ApplyParaProps(def.Props, templ.ParaStyle);
        templ.Id = -1;
        templ.Name = def.Name;
        templ.Kind = def.Character                   ? rvstkText
                     : def.Props.ValidTextProperties ? rvstkParaText
                                                     : rvstkPara;
        static const QRegularExpression heading(QStringLiteral("^heading ([1-9])$"));
        const QRegularExpressionMatch match = heading.match(def.Name);
        if (!def.Character && match.hasMatch() && !templ.DefinesPara(rvpiOutlineLevel)) {
            templ.ParaStyle.OutlineLevel = match.captured(1).toInt();
            Define(templ, rvpiOutlineLevel);
        }
        def.TemplateId = templates.Add(templ);
        names.insert(def.Name);
    }
    for (const int number : fStyleOrder) {
        const TStyleDef &def = fStyles[number];
        const int index = templates.IndexOfId(def.TemplateId);
        if (def.TemplateId < 0 || index < 0) {
            continue;
        }
        TRVStyleTemplate &templ = templates.Item(index);
        if (const auto parent = fStyles.find(def.BasedOn);
            def.BasedOn != number && parent != fStyles.end()) {
            templ.ParentId = parent->second.TemplateId;
        }
        if (const auto next = fStyles.find(def.Next); def.Next != number && next != fStyles.end()) {
            templ.NextId = next->second.TemplateId;
        }
    }
    fDoc.Style().StyleTemplates = templates;
}

int TRtfImport::ListNoOfOverride(int override)
{
    const auto list = fOverrideList.find(override);
    if (list == fOverrideList.end()) {
        return -1;
    }
    if (const auto known = fListNoOfId.find(*list); known != fListNoOfId.end()) {
        return *known;
    }
    for (const TListDef &def : fLists) {
        if (def.Id == *list && !def.Info.Levels.isEmpty()) {
            const int listNo = fDoc.Style().FindOrAddListStyle(
                def.Info, QStringLiteral("List %1").arg(fDoc.Style().ListStyles.size() + 1));
            fListNoOfId.insert(*list, listNo);
            return listNo;
        }
    }
    return -1;
}

// ----- into the document

void TRtfImport::Emit(TRVData data, std::vector<TRtfBlock> &blocks)
{
    for (TRtfBlock &block : blocks) {
        if (block.Table) {
            EmitTable(data, *block.Table);
            continue;
        }
        TRtfPara &para = *block.Para;
        if (para.Rule) {
            TRVBreakItemInfo rule;
            rule.TextStyleNo = para.RuleStyleNo;
            rule.LineWidth = para.RuleBorder.Width;
            rule.Color = para.RuleBorder.Color;
            data.AddItem(rule, para.ParaNo);
            const int itemNo = data.ItemCount() - 1;
            if (para.PageBreak) {
                data.SetPageBreakBefore(itemNo, true);
            }
            if (!para.Checkpoint.isEmpty()) {
                data.SetItemCheckpoint(itemNo, {para.Checkpoint, QString()});
            }
            continue;
        }
        for (std::size_t k = 0; k < para.Items.size(); ++k) {
            TRtfItem &entry = para.Items[k];
            if (k == 0) {
                data.AddItem(*entry.Item, para.ParaNo);
                if (para.PageBreak) {
                    data.SetPageBreakBefore(data.ItemCount() - 1, true);
                }
            } else if (entry.NewLine) {
                data.SetAddParagraphMode(false);
                data.AddItem(*entry.Item, para.ParaNo);
                data.SetAddParagraphMode(true);
            } else {
                data.AddItem(*entry.Item, -1);
            }
            if (!entry.Checkpoint.isEmpty()) {
                data.SetItemCheckpoint(data.ItemCount() - 1, {entry.Checkpoint, QString()});
            }
        }
    }
}

void TRtfImport::EmitTable(TRVData data, TRtfTable &table)
{
    // Columns: every cell edge of every row is a column edge.
    struct TCellPlace
    {
        int Row;
        int Cell;
        int Col;
        int ColSpan;
        int RowSpan;
    };
    std::vector<std::vector<int>> rights(table.Rows.size());
    std::vector<int> edges;
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        const TRtfRow &row = table.Rows[r];
        int last = 0;
        for (std::size_t c = 0; c < row.Cells.size(); ++c) {
            // Each edge lies past the one before; an edge at the end of the int range stays
            // there rather than overflow.
            const qint64 wanted
                = c < row.Def.Cells.size() ? row.Def.Cells[c].Right : qint64(last) + 1440;
            const int right = int(std::min<qint64>(std::max(wanted, qint64(last) + 1),
                                                   std::numeric_limits<int>::max()));
            rights[r].push_back(right);
            last = right;
        }
        for (std::size_t c = row.Cells.size(); c < row.Def.Cells.size(); ++c) {
            (void)c; // definitions without cells add no column
        }
        edges.insert(edges.end(), rights[r].begin(), rights[r].end());
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    const int cols = int(edges.size());
    const int rows = int(table.Rows.size());
    if (cols == 0 || rows == 0) {
        return;
    }
    auto colOf = [&](int right) {
        return int(std::lower_bound(edges.begin(), edges.end(), right) - edges.begin());
    };
    std::vector<TCellPlace> places;
    std::vector<std::vector<int>> owner(rows, std::vector<int>(cols, -1));
    for (int r = 0; r < rows; ++r) {
        const TRtfRow &row = table.Rows[r];
        int start = 0;
        for (std::size_t c = 0; c < row.Cells.size(); ++c) {
            const int end = colOf(rights[r][c]);
            const TRtfCellDef def = c < row.Def.Cells.size() ? row.Def.Cells[c] : TRtfCellDef();
            if (def.HMerge && !places.empty() && places.back().Row == r) {
                // Merged into the cell on its left.
                TCellPlace &left = places.back();
                left.ColSpan = end - left.Col + 1;
                for (int k = start; k <= end && k < cols; ++k) {
                    owner[r][k] = int(places.size()) - 1;
                }
                start = end + 1;
                continue;
            }
            if (def.VMerge && r > 0 && start < cols && owner[r - 1][start] >= 0
                && places[owner[r - 1][start]].Col == start) {
                TCellPlace &main = places[owner[r - 1][start]];
                main.RowSpan = r - main.Row + 1;
                for (int k = start; k <= end && k < cols; ++k) {
                    owner[r][k] = owner[r - 1][start];
                }
                start = end + 1;
                continue;
            }
            places.push_back({r, int(c), start, std::max(1, end - start + 1), 1});
            for (int k = start; k <= end && k < cols; ++k) {
                owner[r][k] = int(places.size()) - 1;
            }
            start = end + 1;
        }
    }
    TRVTable result = data.AddTable(rows, cols, 0);
    if (!result.IsValid()) {
        return;
    }
    const int tableItem = data.ItemCount() - 1;
    if (!table.Checkpoint.isEmpty()) {
        data.SetItemCheckpoint(tableItem, {table.Checkpoint, QString()});
    }
    if (table.PageBreak) {
        data.SetPageBreakBefore(tableItem, true);
    }
    const TRtfRowDef &first = table.Rows.front().Def;
    TRVTable::Properties properties = result.GetProperties();
    auto width = [](const TRtfBorder &b) {
        return b.Present && b.Visible ? std::max(1, RtfTwipsToPixels(b.Width)) : 0;
    };
    auto style = [&](const TRtfBorder &b) {
        const bool colored = Color(b.Color).isValid();
        return b.Kind == 1   ? (colored ? TRVTable::rvtbRaisedColor : TRVTable::rvtbRaised)
               : b.Kind == 2 ? (colored ? TRVTable::rvtbLoweredColor : TRVTable::rvtbLowered)
                             : TRVTable::rvtbColor;
    };
    // The outer border is the first visible side's; hidden sides clear their bits.
    const TRtfBorder *outer = nullptr;
    properties.VisibleBorders = 0xF;
    for (int bit = 0; bit < 4; ++bit) {
        const TRtfBorder &side = first.Outer[bit];
        if (side.Present && !side.Visible) {
            properties.VisibleBorders &= ~(1 << bit);
        } else if (side.Present && !outer) {
            outer = &side;
        }
    }
    if (!outer) {
        properties.VisibleBorders = 0xF;
    }
    const TRtfBorder none;
    properties.BorderWidth = width(outer ? *outer : none);
    properties.BorderColor = Color((outer ? *outer : none).Color);
    properties.BorderStyle = style(outer ? *outer : none);
    properties.CellBorderWidth = width(first.Inner);
    properties.CellBorderColor = Color(first.Inner.Color);
    properties.CellBorderStyle = style(first.Inner);
    properties.CellPadding = RtfTwipsToPixels(first.PadAcross >= 0 ? first.PadAcross : first.Gap);
    properties.CellVPadding
        = first.PadDown >= 0 ? RtfTwipsToPixels(first.PadDown) : properties.CellPadding;
    properties.CellSpacing = RtfTwipsToPixels(first.SpaceAcross);
    properties.CellVSpacing = RtfTwipsToPixels(first.SpaceDown);
    properties.HAlign = first.Align;
    properties.BestWidth = first.WidthType == 3 ? RtfTwipsToPixels(first.Width)
                           : first.WidthType == 2
                               ? -ScaleToModel(first.Width, 1, 50, kModelPercents)
                               : 0;
    properties.Color = Color(first.Shading);
    // Every row kept together is the table's "rows may not break".
    const bool everyRowKept = std::all_of(table.Rows.begin(), table.Rows.end(),
                                          [](const TRtfRow &row) { return row.Def.Keep; });
    properties.RowsSplit = !everyRowKept;
    int headingRows = 0;
    for (int r = 0; r < rows; ++r) {
        const TRtfRowDef &def = table.Rows[r].Def;
        if (def.Header && headingRows == r) {
            ++headingRows;
        }
        TRVTable::RowProperties row = result.GetRowProperties(r);
        row.KeepTogether = def.Keep && !everyRowKept;
        row.MinHeight = RtfTwipsToPixels(def.MinHeight);
        result.SetRowProperties(r, row);
    }
    properties.HeadingRowCount = headingRows;
    result.SetProperties(properties);
    for (const TCellPlace &place : places) {
        if (place.RowSpan > 1 || place.ColSpan > 1) {
            result.MergeCells(place.Row, place.Col, place.RowSpan, place.ColSpan);
        }
    }
    for (const TCellPlace &place : places) {
        TRtfRow &row = table.Rows[place.Row];
        const TRtfCellDef def
            = place.Cell < int(row.Def.Cells.size()) ? row.Def.Cells[place.Cell] : TRtfCellDef();
        TRVTable::CellProperties cell = result.GetCellProperties(place.Row, place.Col);
        cell.Color = Color(def.Shading);
        cell.VAlign = def.VAlign;
        cell.BestWidth = def.WidthType == 3 && def.Width > 0 ? RtfTwipsToPixels(def.Width)
                         : def.WidthType == 2 && def.Width > 0
                             ? -ScaleToModel(def.Width, 1, 50, kModelPercents)
                             : 0;
        cell.Rotation = def.Rotation;
        for (int bit = 0; bit < 4; ++bit) { // left, top, right, bottom
            const TRtfBorder &side = def.Sides[bit];
            if (side.Present && !side.Visible) {
                cell.VisibleBorders &= ~(1 << bit);
            }
            // The table's own cell border colour is no colour of the cell's.
            const QColor color = Color(side.Color);
            if (side.Present && side.Visible && color.isValid() && !cell.BorderColor.isValid()
                && color != properties.CellBorderColor) {
                cell.BorderColor = color;
            }
        }
        result.SetCellProperties(place.Row, place.Col, cell);
        TRVData inside = result.Cell(place.Row, place.Col);
        inside.Clear();
        Emit(inside, row.Cells[place.Cell].Blocks);
        if (inside.ItemCount() == 0) {
            inside.AddText(QString(), 0, 0);
        }
    }
}

} // namespace

bool TRVRtfReader::LoadFromData(const QByteArray &data, TRVDocument &document)
{
    ClearError();
    fDocProperties = TRVDocProperties();
    BeginProgress(rvloRTFRead, data.size());
    TRVLoadTarget target(document);
    TRtfImport import(data, target.Document(), fReadProperties, ProgressReporter());
    QString error;
    TRVFileError code = rvfeNone;
    TRVDocProperties properties;
    if (!import.Run(error, code, properties)) {
        EndProgress();
        return Fail(code, error);
    }
    target.Finish();
    fDocProperties = properties;
    EndProgress();
    return true;
}
