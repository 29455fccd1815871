#include "platform/richview/formats/RVNativeFile.h"

#include "platform/imaging/PictureFile.h"
#include "platform/richview/formats/internal/MemoryZip.h"
#include "platform/richview/formats/internal/StyleXml.h"
#include "platform/richview/formats/internal/ZipArchive.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/RVHistory.h"
#include "platform/richview/model/TVBItemInfo.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <iterator>
#include <sstream>

namespace {

constexpr const char *MimeType = "application/x-tvb-document";

const char *const PartNames[rvdpCount]
    = {"body",           "header",        "footer", "firstPageHeader", "firstPageFooter",
       "evenPageHeader", "evenPageFooter"};

void SetInt(pugi::xml_node node, const char *name, int value)
{
    node.append_attribute(name).set_value(value);
}

void SetFlag(pugi::xml_node node, const char *name, bool value)
{
    if (value) {
        node.append_attribute(name).set_value("1");
    }
}

void SetTextIf(pugi::xml_node node, const char *name, const QString &value)
{
    if (!value.isEmpty()) {
        SetText(node, name, value);
    }
}

QByteArray XmlBytes(const pugi::xml_document &xml)
{
    std::ostringstream out;
    xml.save(out, " ", pugi::format_default, pugi::encoding_utf8);
    const std::string text = out.str();
    return QByteArray(text.data(), qsizetype(text.size()));
}

// Whitespace-only text and CR LF in item text are data: keep them as they are.
constexpr unsigned ParseOptions = (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_eol;

// ----- writing

class Writer
{
public:
    explicit Writer(TZipWriter &zip)
        : fZip(zip)
    {}

    bool WriteItems(pugi::xml_node parent, const TRVData &data);
    // The document's colour and picture, when it has either.
    bool WriteBackground(pugi::xml_node root, const TRVBackground &background);
    QString Error;

private:
    void WriteCommon(pugi::xml_node node, const TRVData &data, int itemNo);
    bool WriteObject(pugi::xml_node node, const TCustomRVItemInfo &item);
    bool WriteTable(pugi::xml_node node, const TRVData &data, int itemNo);
    bool WriteImage(pugi::xml_node node, const char *name, const QImage &image);

    TZipWriter &fZip;
    int fMediaCount = 0;
};

void Writer::WriteCommon(pugi::xml_node node, const TRVData &data, int itemNo)
{
    SetTextIf(node, "tag", data.GetItemTag(itemNo));
    SetFlag(node, "hidden", data.IsItemHidden(itemNo));
    if (const auto checkpoint = data.GetItemCheckpoint(itemNo)) {
        SetText(node, "cp", checkpoint->Name);
        SetTextIf(node, "cpTag", checkpoint->Tag);
    }
    SetFlag(node, "newLine", !data.IsParaStart(itemNo) && data.IsFromNewLine(itemNo));
}

bool Writer::WriteObject(pugi::xml_node node, const TCustomRVItemInfo &item)
{
    if (auto *extra = dynamic_cast<const TTVBExtraProperties *>(&item)) {
        for (const auto &[name, value] : extra->GetExtraProperties()) {
            pugi::xml_node e = node.append_child("extra");
            SetText(e, "name", name);
            SetText(e, "value", value);
        }
    }
    if (auto *label = dynamic_cast<const TRVLabelItemInfo *>(&item)) {
        SetTextIf(node, "label", label->Text);
        if (!label->ItemText.isEmpty()) {
            node.append_child("data").text().set(label->ItemText.toUtf8().constData());
        }
    }
    if (auto *picture = dynamic_cast<const TRVGraphicItemInfo *>(&item)) {
        if (!picture->Image.isNull()) {
            // The picture's own file when it has one, so a JPEG is not stored again as PNG.
            QByteArray bytes = picture->ImageBytes;
            QByteArray format = picture->ImageFormat;
            if (bytes.isEmpty()) {
                bytes = EncodePicture(picture->Image, "png", &format);
            }
            if (bytes.isEmpty()) {
                Error = QStringLiteral("a picture could not be stored");
                return false;
            }
            const QString name = QStringLiteral("media/image%1.%2")
                                     .arg(++fMediaCount)
                                     .arg(PictureExtension(format));
            if (!fZip.Add(name, bytes, false)) {
                Error = fZip.Error();
                return false;
            }
            SetText(node, "media", name);
        }
        if (picture->Width) {
            SetInt(node, "width", picture->Width);
        }
        if (picture->Height) {
            SetInt(node, "height", picture->Height);
        }
        if (picture->VAlign != rvvaBaseline) {
            SetInt(node, "vAlign", int(picture->VAlign));
        }
        SetTextIf(node, "alt", picture->AltText);
        for (const auto &[name, value] :
             {std::pair{"vShift", picture->VShift}, std::pair{"padding", picture->Spacing},
              std::pair{"hSpacing", picture->OuterHSpacing},
              std::pair{"vSpacing", picture->OuterVSpacing}}) {
            if (value) {
                SetInt(node, name, value);
            }
        }
        SetFlag(node, "vShiftAbs", picture->VShiftAbs);
        SetColor(node, "fillColor", picture->FillColor);
        SetColor(node, "frameColor", picture->BorderColor);
        if (picture->BorderWidth != 0) {
            SetText(node, "frameWidth", QString::number(picture->BorderWidth));
        }
        if (picture->BorderEntry >= 0) {
            SetInt(node, "frameEntry", picture->BorderEntry);
        }
        SetTextIf(node, "hint", picture->Hint);
        SetFlag(node, "smooth", picture->SmoothScaling);
        SetFlag(node, "transparent", picture->Transparent);
        SetColor(node, "transparentColor", picture->TransparentColor);
    }
    if (auto *seq = dynamic_cast<const TRVSeqItemInfo *>(&item)) {
        SetText(node, "seqName", seq->SeqName);
        if (seq->NumberType != rvpntDecimal) {
            SetInt(node, "numberType", int(seq->NumberType));
        }
    }
    if (auto *math = dynamic_cast<const TRVMathItemInfo *>(&item)) {
        node.append_child("latex").text().set(math->LaTeX.toUtf8().constData());
        SetColor(node, "textColor", math->TextColor);
        SetFlag(node, "inline", math->DisplayInline);
        if (math->FontSizeDouble) {
            SetInt(node, "sizeDouble", math->FontSizeDouble);
        }
        SetTextIf(node, "font", math->FontName);
        SetColor(node, "backColor", math->BackgroundColor);
        SetColor(node, "borderColor", math->BorderColor);
        for (const auto &[name, value] :
             {std::pair{"spacing", math->Spacing}, std::pair{"borderWidth", math->BorderWidth},
              std::pair{"hSpacing", math->HSpacing}, std::pair{"vSpacing", math->VSpacing}}) {
            if (value) {
                SetInt(node, name, value);
            }
        }
    }
    return true;
}

bool Writer::WriteTable(pugi::xml_node node, const TRVData &data, int itemNo)
{
    const TRVTable table = data.GetTable(itemNo);
    SetInt(node, "para", data.GetItemPara(itemNo));
    SetFlag(node, "pageBreak", data.PageBreakBefore(itemNo));
    WriteCommon(node, data, itemNo);
    SetInt(node, "rows", table.RowCount());
    SetInt(node, "cols", table.ColCount());
    const TRVTable::Properties p = table.GetProperties();
    SetInt(node, "border", p.BorderWidth);
    SetInt(node, "cellBorder", p.CellBorderWidth);
    SetInt(node, "padding", p.CellPadding);
    SetInt(node, "spacing", p.CellSpacing);
    SetInt(node, "bestWidth", p.BestWidth);
    SetColor(node, "color", p.Color);
    SetColor(node, "borderColor", p.BorderColor);
    SetColor(node, "cellBorderColor", p.CellBorderColor);
    SetInt(node, "hAlign", p.HAlign);
    SetInt(node, "headingRows", p.HeadingRowCount);
    SetInt(node, "vPadding", p.CellVPadding);
    SetInt(node, "vSpacing", p.CellVSpacing);
    SetInt(node, "borderHSpacing", p.BorderHSpacing);
    SetInt(node, "borderVSpacing", p.BorderVSpacing);
    SetInt(node, "opacity", p.Opacity);
    SetColor(node, "borderLightColor", p.BorderLightColor);
    SetInt(node, "borderStyle", p.BorderStyle);
    SetInt(node, "borders", p.VisibleBorders);
    SetColor(node, "cellBorderLightColor", p.CellBorderLightColor);
    SetInt(node, "cellBorderStyle", p.CellBorderStyle);
    SetInt(node, "backgroundStyle", p.BackgroundStyle);
    SetFlag(node, "noRowSplit", !p.RowsSplit);
    SetColor(node, "headingRowColor", p.HeadingRowColor);
    SetColor(node, "lastRowColor", p.LastRowColor);
    SetColor(node, "oddRowsColor", p.OddRowsColor);
    SetColor(node, "evenRowsColor", p.EvenRowsColor);
    SetColor(node, "firstColumnColor", p.FirstColumnColor);
    SetColor(node, "lastColumnColor", p.LastColumnColor);
    SetColor(node, "oddColumnsColor", p.OddColumnsColor);
    SetColor(node, "evenColumnsColor", p.EvenColumnsColor);
    SetInt(node, "rowBand", p.RowBandSize);
    SetInt(node, "colBand", p.ColBandSize);
    if (!WriteImage(node, "background", p.BackgroundImage)) {
        return false;
    }
    for (int r = 0; r < table.RowCount(); ++r) {
        const TRVTable::RowProperties row = table.GetRowProperties(r);
        pugi::xml_node rowNode = node.append_child("row");
        SetFlag(rowNode, "keepTogether", row.KeepTogether);
        SetFlag(rowNode, "pageBreakBefore", row.PageBreakBefore);
        SetInt(rowNode, "minHeight", row.MinHeight);
        SetInt(rowNode, "vAlign", row.VAlign);
        for (int c = 0; c < table.ColCount(); ++c) {
            if (!table.HasCell(r, c)) {
                continue;
            }
            pugi::xml_node cell = rowNode.append_child("cell");
            SetInt(cell, "col", c);
            SetInt(cell, "rowSpan", table.RowSpan(r, c));
            SetInt(cell, "colSpan", table.ColSpan(r, c));
            const TRVTable::CellProperties cp = table.GetCellProperties(r, c);
            SetInt(cell, "bestWidth", cp.BestWidth);
            SetInt(cell, "bestHeight", cp.BestHeight);
            SetColor(cell, "color", cp.Color);
            SetColor(cell, "borderColor", cp.BorderColor);
            SetInt(cell, "vAlign", cp.VAlign);
            SetInt(cell, "borders", cp.VisibleBorders);
            SetFlag(cell, "exactHeight", cp.IgnoreContentHeight);
            SetInt(cell, "opacity", cp.Opacity);
            SetColor(cell, "borderLightColor", cp.BorderLightColor);
            SetInt(cell, "rotation", cp.Rotation);
            SetInt(cell, "backgroundStyle", cp.BackgroundStyle);
            if (!WriteImage(cell, "background", cp.BackgroundImage)) {
                return false;
            }
            if (!WriteItems(cell, table.Cell(r, c))) {
                return false;
            }
        }
    }
    return true;
}

bool Writer::WriteBackground(pugi::xml_node root, const TRVBackground &background)
{
    if (background == TRVBackground()) {
        return true;
    }
    pugi::xml_node node = root.append_child("background");
    if (background.Color.isValid()) {
        SetColor(node, "color", background.Color);
    }
    SetInt(node, "style", background.Style);
    if (!background.HasPicture()) {
        return true;
    }
    QByteArray bytes = background.ImageBytes;
    QByteArray format = background.ImageFormat;
    if (bytes.isEmpty()) {
        bytes = EncodePicture(background.Image, "png", &format);
    }
    const QString name
        = QStringLiteral("media/image%1.%2").arg(++fMediaCount).arg(PictureExtension(format));
    if (bytes.isEmpty() || !fZip.Add(name, bytes, false)) {
        Error = bytes.isEmpty() ? QStringLiteral("the background picture could not be stored")
                                : fZip.Error();
        return false;
    }
    SetText(node, "media", name);
    return true;
}

bool Writer::WriteImage(pugi::xml_node node, const char *name, const QImage &image)
{
    if (image.isNull()) {
        return true;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        Error = QStringLiteral("a picture could not be stored");
        return false;
    }
    const QString media = QStringLiteral("media/image%1.png").arg(++fMediaCount);
    if (!fZip.Add(media, png, false)) {
        Error = fZip.Error();
        return false;
    }
    SetText(node, name, media);
    return true;
}

bool Writer::WriteItems(pugi::xml_node parent, const TRVData &data)
{
    pugi::xml_node para;
    const int count = data.ItemCount();
    for (int i = 0; i < count; ++i) {
        const int style = data.GetItemStyle(i);
        if (style == rvsTable) {
            para = pugi::xml_node();
            if (!WriteTable(parent.append_child("table"), data, i)) {
                return false;
            }
            continue;
        }
        auto item = data.GetItem(i);
        if (style == rvsBreak) {
            para = pugi::xml_node();
            pugi::xml_node hr = parent.append_child("hr");
            SetInt(hr, "para", data.GetItemPara(i));
            SetFlag(hr, "pageBreak", data.PageBreakBefore(i));
            WriteCommon(hr, data, i);
            auto &rule = static_cast<const TRVBreakItemInfo &>(*item);
            SetColor(hr, "color", rule.Color);
            SetInt(hr, "width", rule.LineWidth);
            if (rule.Style != rvbsLine) {
                SetInt(hr, "style", int(rule.Style));
            }
            if (rule.WidthIndex >= 0) {
                SetInt(hr, "widthEntry", rule.WidthIndex);
            }
            continue;
        }
        if (data.IsParaStart(i) || !para) {
            para = parent.append_child("p");
            SetInt(para, "para", data.GetItemPara(i));
            SetFlag(para, "pageBreak", data.PageBreakBefore(i));
        }
        if (style == rvsListMarker) {
            pugi::xml_node node = para.append_child("marker");
            auto &marker = static_cast<const TRVMarkerItemInfo &>(*item);
            SetInt(node, "list", marker.ListNo);
            SetInt(node, "level", marker.Level);
            SetInt(node, "startFrom", marker.StartFrom);
            SetFlag(node, "reset", marker.Reset);
            SetInt(node, "style", marker.TextStyleNo);
            WriteCommon(node, data, i);
        } else if (style >= 0) {
            pugi::xml_node node = para.append_child("t");
            SetInt(node, "style", style);
            if (auto *text = dynamic_cast<const TTVBTextItemInfo *>(item.get())) {
                SetTextIf(node, "props", text->GetAdditionalPropertiesAsString());
            }
            WriteCommon(node, data, i);
            node.text().set(data.GetItemText(i).toUtf8().constData());
        } else if (style == rvsTab) {
            pugi::xml_node node = para.append_child("tab");
            SetInt(node, "style", item->TextStyleNo);
            WriteCommon(node, data, i);
        } else {
            pugi::xml_node node = para.append_child("obj");
            SetInt(node, "kind", style);
            SetInt(node, "style", item->TextStyleNo);
            WriteCommon(node, data, i);
            if (!WriteObject(node, *item)) {
                return false;
            }
        }
    }
    return true;
}

void WritePage(pugi::xml_node node, const TRVPageProperties &p)
{
    SetInt(node, "pageFormat", int(p.PaperFormat));
    SetText(node, "width", QString::number(p.PageWidth));
    SetText(node, "height", QString::number(p.PageHeight));
    SetFlag(node, "landscape", p.Landscape);
    SetText(node, "leftMargin", QString::number(p.LeftMargin));
    SetText(node, "rightMargin", QString::number(p.RightMargin));
    SetText(node, "topMargin", QString::number(p.TopMargin));
    SetText(node, "bottomMargin", QString::number(p.BottomMargin));
    SetText(node, "headerY", QString::number(p.HeaderY));
    SetText(node, "footerY", QString::number(p.FooterY));
    node.append_attribute("headerVisible").set_value(p.HeaderVisible ? "1" : "0");
    node.append_attribute("footerVisible").set_value(p.FooterVisible ? "1" : "0");
    SetFlag(node, "titlePage", p.TitlePage);
    SetFlag(node, "facingPages", p.FacingPages);
    SetFlag(node, "mirrorMargins", p.MirrorMargins);
    SetInt(node, "pageNumbersStart", p.PageNumbersStart);
    SetFlag(node, "pageNoVisible", p.PageNoVisible);
}

// ----- reading

class Reader
{
public:
    Reader(TRVDocument &document, const TZipArchive &zip)
        : fDocument(document)
        , fZip(zip)
    {}

    bool ReadItems(pugi::xml_node parent, TRVData data);
    // The document's colour and picture; a missing node is no background.
    bool ReadBackground(pugi::xml_node node, TRVBackground &background);
    QString Error;

private:
    bool Fail(const QString &detail)
    {
        Error = detail;
        return false;
    }
    bool TextStyle(pugi::xml_node node, int &styleNo);
    bool ParaStyle(pugi::xml_node node, int &paraNo);
    bool ReadCommon(pugi::xml_node node, TCustomRVItemInfo &item);
    bool AfterAdd(pugi::xml_node node, TRVData &data, int countBefore);
    bool ReadParagraph(pugi::xml_node p, TRVData &data);
    bool ReadObject(pugi::xml_node node, TRVData &data, int paraNo);
    bool ReadTable(pugi::xml_node node, TRVData &data);
    bool ReadImage(pugi::xml_node node, const char *name, QImage &image);

    TRVDocument &fDocument;
    const TZipArchive &fZip;
};

bool Reader::TextStyle(pugi::xml_node node, int &styleNo)
{
    if (!ReadInt(node, "style", styleNo, Error)) {
        return false;
    }
    if (styleNo < 0 || styleNo >= fDocument.Style().TextStyles.size()) {
        return Fail(QStringLiteral("text style %1 does not exist").arg(styleNo));
    }
    return true;
}

bool Reader::ParaStyle(pugi::xml_node node, int &paraNo)
{
    if (!ReadInt(node, "para", paraNo, Error)) {
        return false;
    }
    if (paraNo < 0 || paraNo >= fDocument.Style().ParaStyles.size()) {
        return Fail(QStringLiteral("paragraph style %1 does not exist").arg(paraNo));
    }
    return true;
}

bool Reader::ReadCommon(pugi::xml_node node, TCustomRVItemInfo &item)
{
    item.Tag = Text(node.attribute("tag"));
    return ReadBool(node, "hidden", item.Hidden, Error);
}

// Puts the checkpoint on the item just added.
bool Reader::AfterAdd(pugi::xml_node node, TRVData &data, int countBefore)
{
    const QString name = Text(node.attribute("cp"));
    if (name.isEmpty()) {
        return true;
    }
    if (data.ItemCount() <= countBefore) {
        return Fail(QStringLiteral("a checkpoint on an item that holds nothing"));
    }
    data.SetItemCheckpoint(data.ItemCount() - 1, {name, Text(node.attribute("cpTag"))});
    return true;
}

bool Reader::ReadObject(pugi::xml_node node, TRVData &data, int paraNo)
{
    int kind = 0;
    if (!ReadInt(node, "kind", kind, Error)) {
        return false;
    }
    static const int kinds[] = {rvsPicture, rvsPageNumber,     rvsPageCount, rvsEquation,
                                rvsMusic,   rvsTactileGraphic, rvsSequence};
    if (std::find(std::begin(kinds), std::end(kinds), kind) == std::end(kinds)) {
        return Fail(QStringLiteral("unknown item kind %1").arg(kind));
    }
    auto item = CreateItemInfo(kind, QTextCharFormat());
    if (!TextStyle(node, item->TextStyleNo) || !ReadCommon(node, *item)) {
        return false;
    }
    if (auto *extra = dynamic_cast<TTVBExtraProperties *>(item.get())) {
        for (pugi::xml_node e : node.children("extra")) {
            const QString name = Text(e.attribute("name"));
            if (!extra->SetExtraCustomProperty(name, Text(e.attribute("value")))) {
                return Fail(QStringLiteral("bad item property \"%1\"").arg(name));
            }
        }
    }
    if (auto *label = dynamic_cast<TRVLabelItemInfo *>(item.get())) {
        label->Text = Text(node.attribute("label"));
        label->ItemText = QString::fromUtf8(node.child("data").text().get());
    }
    if (auto *picture = dynamic_cast<TRVGraphicItemInfo *>(item.get())) {
        const QString media = Text(node.attribute("media"));
        if (!media.isEmpty()) {
            QByteArray bytes;
            if (!media.startsWith(QLatin1String("media/"))
                || !fZip.Read(media, bytes, kMaxPartSize)) {
                return Fail(QStringLiteral("picture \"%1\" does not read").arg(media));
            }
            QImage image;
            QByteArray format;
            const TPictureStatus status = DecodePicture(bytes, image, &format);
            if (status == TPictureStatus::TooLarge) {
                return Fail(QStringLiteral("picture \"%1\" is too large").arg(media));
            }
            if (status != TPictureStatus::Ok) {
                return Fail(QStringLiteral("picture \"%1\" does not read").arg(media));
            }
            picture->Image = image;
            picture->ImageBytes = bytes;
            picture->ImageFormat = format;
        }
        int vAlign = 0;
        if (!ReadLength(node, "width", picture->Width, Error, 0, kModelPictureSizes)
            || !ReadLength(node, "height", picture->Height, Error, 0, kModelPictureSizes)
            || !ReadInt(node, "vAlign", vAlign, Error)) {
            return false;
        }
        if (vAlign < rvvaBaseline || vAlign > rvvaRight) {
            return Fail(QStringLiteral("bad vertical alignment"));
        }
        picture->VAlign = TRVVAlign(vAlign);
        picture->AltText = Text(node.attribute("alt"));
        picture->Hint = Text(node.attribute("hint"));
        if (!ReadInt(node, "vShift", picture->VShift, Error)
            || !ReadBool(node, "vShiftAbs", picture->VShiftAbs, Error)
            || !ReadLength(node, "padding", picture->Spacing, Error)
            || !ReadLength(node, "hSpacing", picture->OuterHSpacing, Error)
            || !ReadLength(node, "vSpacing", picture->OuterVSpacing, Error)
            || !ReadColor(node, "fillColor", picture->FillColor, Error)
            || !ReadColor(node, "frameColor", picture->BorderColor, Error)
            || !ReadDouble(node, "frameWidth", picture->BorderWidth, Error)
            || !ReadInt(node, "frameEntry", picture->BorderEntry, Error, -1)
            || !ReadBool(node, "smooth", picture->SmoothScaling, Error)
            || !ReadBool(node, "transparent", picture->Transparent, Error)
            || !ReadColor(node, "transparentColor", picture->TransparentColor, Error)) {
            return false;
        }
        if (picture->BorderWidth < 0 || picture->BorderWidth > 100 || picture->BorderEntry < -1
            || picture->BorderEntry > 5 || std::abs(picture->VShift) > 100000) {
            return Fail(QStringLiteral("bad picture frame"));
        }
    }
    if (auto *seq = dynamic_cast<TRVSeqItemInfo *>(item.get())) {
        seq->SeqName = Text(node.attribute("seqName"));
        int type = rvpntDecimal;
        if (!ReadInt(node, "numberType", type, Error)) {
            return false;
        }
        if (type < rvpntDecimal || type > rvpntDecimalDash) {
            return Fail(QStringLiteral("bad sequence number type"));
        }
        seq->NumberType = TRVPageNumberType(type);
    }
    if (auto *math = dynamic_cast<TRVMathItemInfo *>(item.get())) {
        math->LaTeX = QString::fromUtf8(node.child("latex").text().get());
        if (!ReadColor(node, "textColor", math->TextColor, Error)
            || !ReadBool(node, "inline", math->DisplayInline, Error)
            || !ReadInt(node, "sizeDouble", math->FontSizeDouble, Error)
            || !ReadColor(node, "backColor", math->BackgroundColor, Error)
            || !ReadColor(node, "borderColor", math->BorderColor, Error)
            || !ReadInt(node, "spacing", math->Spacing, Error)
            || !ReadInt(node, "borderWidth", math->BorderWidth, Error)
            || !ReadInt(node, "hSpacing", math->HSpacing, Error)
            || !ReadInt(node, "vSpacing", math->VSpacing, Error)) {
            return false;
        }
        math->FontName = Text(node.attribute("font"));
        if (math->FontSizeDouble < 0 || math->FontSizeDouble > 2000 || math->Spacing < 0
            || math->Spacing > 500 || math->BorderWidth < 0 || math->BorderWidth > 100
            || math->HSpacing < 0 || math->HSpacing > 500 || math->VSpacing < 0
            || math->VSpacing > 500) {
            return Fail(QStringLiteral("bad equation measure"));
        }
    }
    const int before = data.ItemCount();
    data.AddItem(*item, paraNo);
    return AfterAdd(node, data, before);
}

bool Reader::ReadParagraph(pugi::xml_node p, TRVData &data)
{
    int paraNo = 0;
    bool pageBreak = false;
    if (!ParaStyle(p, paraNo) || !ReadBool(p, "pageBreak", pageBreak, Error)) {
        return false;
    }
    const int firstItem = data.ItemCount();
    bool first = true;
    for (pugi::xml_node node : p.children()) {
        if (node.type() != pugi::node_element) {
            continue;
        }
        bool newLine = false;
        if (!ReadBool(node, "newLine", newLine, Error)) {
            return false;
        }
        // The first item starts the paragraph; a new line starts a line in it.
        const int para = first || newLine ? paraNo : -1;
        data.SetAddParagraphMode(first || !newLine);
        const QByteArray name(node.name());
        const int before = data.ItemCount();
        if (name == "t") {
            TTVBTextItemInfo text;
            if (!TextStyle(node, text.StyleNo) || !ReadCommon(node, text)) {
                return false;
            }
            text.ReadAdditionalPropertiesFromString(Text(node.attribute("props")));
            text.ItemText = QString::fromUtf8(node.text().get());
            data.AddItem(text, para);
        } else if (name == "tab") {
            TRVTabItemInfo tab;
            if (!TextStyle(node, tab.TextStyleNo) || !ReadCommon(node, tab)) {
                return false;
            }
            data.AddItem(tab, para);
        } else if (name == "marker") {
            TRVMarkerItemInfo marker;
            if (!first || !ReadCommon(node, marker) || !TextStyle(node, marker.TextStyleNo)
                || !ReadInt(node, "list", marker.ListNo, Error)
                || !ReadInt(node, "level", marker.Level, Error)
                || !ReadInt(node, "startFrom", marker.StartFrom, Error, 1)
                || !ReadBool(node, "reset", marker.Reset, Error)) {
                return Error.isEmpty() ? Fail(QStringLiteral("a list marker inside a paragraph"))
                                       : false;
            }
            if (marker.ListNo < 0 || marker.ListNo >= fDocument.Style().ListStyles.size()
                || marker.Level < 0) {
                return Fail(QStringLiteral("list style %1 does not exist").arg(marker.ListNo));
            }
            data.AddItem(marker, paraNo);
        } else if (name == "obj") {
            if (!ReadObject(node, data, para)) {
                return false;
            }
        } else {
            return Fail(QStringLiteral("unknown item <%1>").arg(QString::fromUtf8(node.name())));
        }
        data.SetAddParagraphMode(true);
        if (name != "obj" && !AfterAdd(node, data, before)) {
            return false;
        }
        first = false;
    }
    if (first) {
        return Fail(QStringLiteral("an empty paragraph element"));
    }
    if (pageBreak && data.ItemCount() > firstItem) {
        data.SetPageBreakBefore(firstItem, true);
    }
    return true;
}

bool Reader::ReadBackground(pugi::xml_node node, TRVBackground &background)
{
    background = TRVBackground();
    if (!node) {
        return true;
    }
    if (!ReadColor(node, "color", background.Color, Error)
        || !ReadInt(node, "style", background.Style, Error)) {
        return false;
    }
    if (background.Style < rvbgNoBitmap || background.Style > kLastBackgroundStyle) {
        return Fail(QStringLiteral("bad background position"));
    }
    const QString media = Text(node.attribute("media"));
    if (media.isEmpty()) {
        return true;
    }
    QByteArray bytes;
    if (!media.startsWith(QLatin1String("media/")) || !fZip.Read(media, bytes, kMaxPartSize)) {
        return Fail(QStringLiteral("picture \"%1\" does not read").arg(media));
    }
    QImage image;
    QByteArray format;
    const TPictureStatus status = DecodePicture(bytes, image, &format);
    if (status != TPictureStatus::Ok) {
        return Fail(QStringLiteral("picture \"%1\" %2")
                        .arg(media, status == TPictureStatus::TooLarge
                                        ? QStringLiteral("is too large")
                                        : QStringLiteral("does not read")));
    }
    background.Image = image;
    background.ImageBytes = bytes;
    background.ImageFormat = format;
    return true;
}

bool Reader::ReadImage(pugi::xml_node node, const char *name, QImage &image)
{
    const QString media = Text(node.attribute(name));
    if (media.isEmpty()) {
        return true;
    }
    QByteArray png;
    if (!media.startsWith(QLatin1String("media/")) || !fZip.Read(media, png, kMaxPartSize)
        || !image.loadFromData(png, "PNG")) {
        return Fail(QStringLiteral("picture \"%1\" does not read").arg(media));
    }
    return true;
}

bool Reader::ReadTable(pugi::xml_node node, TRVData &data)
{
    int paraNo = 0;
    int rows = 0;
    int cols = 0;
    bool pageBreak = false;
    TRVTable::Properties p;
    if (!ParaStyle(node, paraNo) || !ReadInt(node, "rows", rows, Error)
        || !ReadInt(node, "cols", cols, Error) || !ReadBool(node, "pageBreak", pageBreak, Error)
        || !ReadLength(node, "border", p.BorderWidth, Error, 1)
        || !ReadLength(node, "cellBorder", p.CellBorderWidth, Error, 1)
        || !ReadLength(node, "padding", p.CellPadding, Error, 2)
        || !ReadLength(node, "spacing", p.CellSpacing, Error)
        || !ReadLength(node, "bestWidth", p.BestWidth, Error)
        || !ReadColor(node, "color", p.Color, Error)
        || !ReadColor(node, "borderColor", p.BorderColor, Error)
        || !ReadColor(node, "cellBorderColor", p.CellBorderColor, Error)
        || !ReadInt(node, "hAlign", p.HAlign, Error)
        || !ReadInt(node, "headingRows", p.HeadingRowCount, Error)) {
        return false;
    }
    // Files written before these properties existed read with the defaults.
    int borderStyle = p.BorderStyle;
    int cellBorderStyle = p.CellBorderStyle;
    int backgroundStyle = p.BackgroundStyle;
    bool noRowSplit = false;
    if (!ReadLength(node, "vPadding", p.CellVPadding, Error, p.CellPadding)
        || !ReadLength(node, "vSpacing", p.CellVSpacing, Error, p.CellSpacing)
        || !ReadLength(node, "borderHSpacing", p.BorderHSpacing, Error)
        || !ReadLength(node, "borderVSpacing", p.BorderVSpacing, Error)
        || !ReadInt(node, "opacity", p.Opacity, Error, 100000)
        || !ReadColor(node, "borderLightColor", p.BorderLightColor, Error)
        || !ReadInt(node, "borderStyle", borderStyle, Error, borderStyle)
        || !ReadInt(node, "borders", p.VisibleBorders, Error, 0xF)
        || !ReadColor(node, "cellBorderLightColor", p.CellBorderLightColor, Error)
        || !ReadInt(node, "cellBorderStyle", cellBorderStyle, Error, cellBorderStyle)
        || !ReadInt(node, "backgroundStyle", backgroundStyle, Error, backgroundStyle)
        || !ReadBool(node, "noRowSplit", noRowSplit, Error)
        || !ReadColor(node, "headingRowColor", p.HeadingRowColor, Error)
        || !ReadColor(node, "lastRowColor", p.LastRowColor, Error)
        || !ReadColor(node, "oddRowsColor", p.OddRowsColor, Error)
        || !ReadColor(node, "evenRowsColor", p.EvenRowsColor, Error)
        || !ReadColor(node, "firstColumnColor", p.FirstColumnColor, Error)
        || !ReadColor(node, "lastColumnColor", p.LastColumnColor, Error)
        || !ReadColor(node, "oddColumnsColor", p.OddColumnsColor, Error)
        || !ReadColor(node, "evenColumnsColor", p.EvenColumnsColor, Error)
        || !ReadInt(node, "rowBand", p.RowBandSize, Error, 1)
        || !ReadInt(node, "colBand", p.ColBandSize, Error, 1)
        || !ReadImage(node, "background", p.BackgroundImage)) {
        return false;
    }
    p.BorderStyle = TRVTable::TBorderStyle(std::clamp(borderStyle, 0, 4));
    p.CellBorderStyle = TRVTable::TBorderStyle(std::clamp(cellBorderStyle, 0, 4));
    p.BackgroundStyle = TRVTable::TBackgroundStyle(std::clamp(backgroundStyle, 0, 3));
    p.RowsSplit = !noRowSplit;
    if (rows < 1 || cols < 1 || rows > 10000 || cols > 1000) {
        return Fail(QStringLiteral("bad table size"));
    }
    TRVTable table = data.AddTable(rows, cols, paraNo);
    const int itemNo = data.ItemCount() - 1;
    table.SetProperties(p);
    TRVTableItemInfo info;
    if (!ReadCommon(node, info)) {
        return false;
    }
    table.SetTag(info.Tag);
    if (info.Hidden) {
        data.SetItemHidden(itemNo, true);
    }
    // Spans first: merging joins the cells' contents.
    struct CellNode
    {
        int Row;
        int Col;
        pugi::xml_node Node;
    };
    QList<CellNode> cells;
    int r = 0;
    for (pugi::xml_node rowNode : node.children("row")) {
        if (r >= rows) {
            return Fail(QStringLiteral("more rows than the table has"));
        }
        TRVTable::RowProperties row;
        if (!ReadBool(rowNode, "keepTogether", row.KeepTogether, Error)
            || !ReadBool(rowNode, "pageBreakBefore", row.PageBreakBefore, Error)
            || !ReadLength(rowNode, "minHeight", row.MinHeight, Error)
            || !ReadInt(rowNode, "vAlign", row.VAlign, Error)) {
            return false;
        }
        table.SetRowProperties(r, row);
        for (pugi::xml_node cell : rowNode.children("cell")) {
            int c = 0;
            int rowSpan = 1;
            int colSpan = 1;
            if (!ReadInt(cell, "col", c, Error) || !ReadInt(cell, "rowSpan", rowSpan, Error, 1)
                || !ReadInt(cell, "colSpan", colSpan, Error, 1)) {
                return false;
            }
            if (c < 0 || c >= cols || rowSpan < 1 || colSpan < 1 || r + rowSpan > rows
                || c + colSpan > cols || !table.HasCell(r, c)) {
                return Fail(QStringLiteral("bad cell %1,%2").arg(r).arg(c));
            }
            if (rowSpan > 1 || colSpan > 1) {
                table.MergeCells(r, c, rowSpan, colSpan);
            }
            cells.append({r, c, cell});
        }
        ++r;
    }
    for (const CellNode &cell : cells) {
        TRVTable::CellProperties cp;
        if (!ReadLength(cell.Node, "bestWidth", cp.BestWidth, Error)
            || !ReadLength(cell.Node, "bestHeight", cp.BestHeight, Error)
            || !ReadColor(cell.Node, "color", cp.Color, Error)
            || !ReadColor(cell.Node, "borderColor", cp.BorderColor, Error)
            || !ReadInt(cell.Node, "vAlign", cp.VAlign, Error)
            || !ReadInt(cell.Node, "borders", cp.VisibleBorders, Error, 0xF)
            || !ReadBool(cell.Node, "exactHeight", cp.IgnoreContentHeight, Error)
            || !ReadInt(cell.Node, "opacity", cp.Opacity, Error, 100000)
            || !ReadColor(cell.Node, "borderLightColor", cp.BorderLightColor, Error)
            || !ReadInt(cell.Node, "rotation", cp.Rotation, Error)
            || !ReadImage(cell.Node, "background", cp.BackgroundImage)) {
            return false;
        }
        int cellBackground = 0;
        if (!ReadInt(cell.Node, "backgroundStyle", cellBackground, Error)) {
            return false;
        }
        cp.BackgroundStyle = TRVTable::TBackgroundStyle(std::clamp(cellBackground, 0, 3));
        table.SetCellProperties(cell.Row, cell.Col, cp);
        TRVData cellData = table.Cell(cell.Row, cell.Col);
        cellData.Clear();
        if (!ReadItems(cell.Node, cellData)) {
            return false;
        }
    }
    if (pageBreak) {
        data.SetPageBreakBefore(itemNo, true);
    }
    const QString name = Text(node.attribute("cp"));
    if (!name.isEmpty()) {
        data.SetItemCheckpoint(itemNo, {name, Text(node.attribute("cpTag"))});
    }
    return true;
}

bool Reader::ReadItems(pugi::xml_node parent, TRVData data)
{
    for (pugi::xml_node node : parent.children()) {
        if (node.type() != pugi::node_element) {
            continue;
        }
        const QByteArray name(node.name());
        if (name == "p") {
            if (!ReadParagraph(node, data)) {
                return false;
            }
        } else if (name == "table") {
            if (!ReadTable(node, data)) {
                return false;
            }
        } else if (name == "hr") {
            TRVBreakItemInfo rule;
            int paraNo = 0;
            bool pageBreak = false;
            if (!ParaStyle(node, paraNo) || !ReadCommon(node, rule)
                || !ReadColor(node, "color", rule.Color, Error)
                || !ReadLength(node, "width", rule.LineWidth, Error, 1)
                || !ReadInt(node, "widthEntry", rule.WidthIndex, Error, -1)
                || !ReadBool(node, "pageBreak", pageBreak, Error)) {
                return false;
            }
            int style = rvbsLine;
            if (!ReadInt(node, "style", style, Error)) {
                return false;
            }
            if (style < rvbsLine || style > rvbsDashed || rule.WidthIndex < -1
                || rule.WidthIndex > 5) {
                return Fail(QStringLiteral("bad horizontal line"));
            }
            rule.Style = TRVBreakStyle(style);
            const int before = data.ItemCount();
            data.AddItem(rule, paraNo);
            if (pageBreak) {
                data.SetPageBreakBefore(data.ItemCount() - 1, true);
            }
            if (!AfterAdd(node, data, before)) {
                return false;
            }
        } else if (name != "row" && name != "cell") {
            return Fail(QStringLiteral("unknown element <%1>").arg(QString::fromUtf8(node.name())));
        }
    }
    return true;
}

// The descriptive properties; an older file without them reads as none.
void WriteProperties(pugi::xml_node node, const TRVDocProperties &p)
{
    SetTextIf(node, "title", p.Title);
    SetTextIf(node, "subject", p.Subject);
    SetTextIf(node, "author", p.Author);
    SetTextIf(node, "keywords", p.Keywords);
    if (!p.Comments.isEmpty()) {
        // An element keeps the comments' line breaks as written.
        node.append_child("comments").text().set(p.Comments.toUtf8().constData());
    }
    SetTextIf(node, "publisher", p.Publisher);
    SetTextIf(node, "language", p.Language);
    SetTextIf(node, "identifier", p.Identifier);
    SetTextIf(node, "created", p.Created.toUTC().toString(Qt::ISODate));
    SetTextIf(node, "modified", p.Modified.toUTC().toString(Qt::ISODate));
}

TRVDocProperties ReadProperties(pugi::xml_node node)
{
    TRVDocProperties p;
    p.Title = Text(node.attribute("title"));
    p.Subject = Text(node.attribute("subject"));
    p.Author = Text(node.attribute("author"));
    p.Keywords = Text(node.attribute("keywords"));
    p.Comments = QString::fromUtf8(node.child("comments").text().get());
    p.Publisher = Text(node.attribute("publisher"));
    p.Language = Text(node.attribute("language"));
    p.Identifier = Text(node.attribute("identifier"));
    p.Created = QDateTime::fromString(Text(node.attribute("created")), Qt::ISODate);
    p.Modified = QDateTime::fromString(Text(node.attribute("modified")), Qt::ISODate);
    return p;
}

bool ReadPage(pugi::xml_node node, TRVPageProperties &p, QString &error)
{
    // Files before the full format table stored one of five formats as "paperFormat".
    static constexpr TRVPaperFormat kOldFormats[]
        = {rvpfA4, rvpfLetter, rvpfLegal, rvpfA5, rvpfCustom};
    const bool oldNumbering = !node.attribute("pageFormat") && node.attribute("paperFormat");
    int format = oldNumbering ? 0 : int(rvpfA4);
    const bool ok
        = ReadInt(node, oldNumbering ? "paperFormat" : "pageFormat", format, error, format)
          && ReadDouble(node, "width", p.PageWidth, error, p.PageWidth)
          && ReadDouble(node, "height", p.PageHeight, error, p.PageHeight)
          && ReadBool(node, "landscape", p.Landscape, error)
          && ReadDouble(node, "leftMargin", p.LeftMargin, error, p.LeftMargin)
          && ReadDouble(node, "rightMargin", p.RightMargin, error, p.RightMargin)
          && ReadDouble(node, "topMargin", p.TopMargin, error, p.TopMargin)
          && ReadDouble(node, "bottomMargin", p.BottomMargin, error, p.BottomMargin)
          && ReadDouble(node, "headerY", p.HeaderY, error, p.HeaderY)
          && ReadDouble(node, "footerY", p.FooterY, error, p.FooterY)
          && ReadBool(node, "headerVisible", p.HeaderVisible, error, true)
          && ReadBool(node, "footerVisible", p.FooterVisible, error, true)
          && ReadBool(node, "titlePage", p.TitlePage, error)
          && ReadBool(node, "facingPages", p.FacingPages, error)
          && ReadBool(node, "mirrorMargins", p.MirrorMargins, error)
          && ReadInt(node, "pageNumbersStart", p.PageNumbersStart, error, 1)
          && ReadBool(node, "pageNoVisible", p.PageNoVisible, error);
    const int count = oldNumbering ? int(std::size(kOldFormats)) : kRVPaperFormatCount;
    if (ok && (format < 0 || format >= count)) {
        error = QStringLiteral("bad paper format");
        return false;
    }
    p.PaperFormat = oldNumbering ? kOldFormats[format] : TRVPaperFormat(format);
    return ok;
}

} // namespace

bool TRVNativeFile::Save(const QString &fileName, const TRVDocument &constDocument)
{
    ClearError();
    const TProgressScope progress(*this, rvloOtherWrite, 0);
    // Reading the item view may add styles for formats made outside the model; the
    // document's content does not change.
    TRVDocument &document = const_cast<TRVDocument &>(constDocument);

    // The archive is built in memory and written in one step: a failed save leaves the old
    // file as it was.
    TZipWriter zip;
    zip.Add(QStringLiteral("mimetype"), QByteArray(MimeType), false);

    pugi::xml_document content;
    pugi::xml_node root = content.append_child("tvbDocument");
    root.append_attribute("version").set_value(FormatVersion);
    WritePage(root.append_child("page"), document.PageProperties());
    WriteProperties(root.append_child("properties"), document.DocProperties());
    if (!(document.MathDefaults() == TRVMathDefaults())) {
        pugi::xml_node math = root.append_child("mathDefaults");
        SetText(math, "font", document.MathDefaults().FontName);
        SetInt(math, "sizeDouble", document.MathDefaults().FontSizeDouble);
        SetColor(math, "color", document.MathDefaults().Color);
    }
    Writer writer(zip);
    if (!writer.WriteBackground(root, document.Background())) {
        return Fail(rvfeCannotWrite, writer.Error);
    }
    for (int part = 0; part < rvdpCount; ++part) {
        pugi::xml_node node = root.append_child("part");
        node.append_attribute("name").set_value(PartNames[part]);
        if (!writer.WriteItems(node, document.Part(TRVDocPart(part)))) {
            return Fail(rvfeCannotWrite, writer.Error);
        }
    }
    // The styles last: reading the items may have added some.
    pugi::xml_document styles;
    pugi::xml_node stylesRoot = styles.append_child("tvbStyles");
    stylesRoot.append_attribute("version").set_value(FormatVersion);
    const TRVStyle &style = document.Style();
    pugi::xml_node texts = stylesRoot.append_child("textStyles");
    for (const TFontInfo &font : style.TextStyles) {
        WriteFontInfo(texts.append_child("font"), font);
    }
    pugi::xml_node paras = stylesRoot.append_child("paraStyles");
    for (const TParaInfo &para : style.ParaStyles) {
        WriteParaInfo(paras.append_child("para"), para);
    }
    pugi::xml_node lists = stylesRoot.append_child("listStyles");
    for (const TRVListInfo &list : style.ListStyles) {
        WriteListInfo(lists.append_child("list"), list);
    }
    WriteTemplates(stylesRoot.append_child("templates"), style.StyleTemplates);

    if (!zip.Add(QStringLiteral("styles.xml"), XmlBytes(styles))
        || !zip.Add(QStringLiteral("document.xml"), XmlBytes(content))) {
        return Fail(rvfeCannotWrite, zip.Error());
    }
    const std::optional<QByteArray> bytes = zip.Finish();
    if (!bytes) {
        return Fail(rvfeCannotWrite, zip.Error());
    }
    return SaveWholeFile(fileName, *bytes);
}

bool TRVNativeFile::Load(const QString &fileName, TRVDocument &document)
{
    ClearError();
    if (!QFileInfo(fileName).isFile()) {
        return Fail(rvfeCannotOpen, QStringLiteral("no such file"));
    }
    const TProgressScope progress(*this, rvloOtherRead, QFileInfo(fileName).size());
    TZipArchive zip;
    if (!zip.OpenForReading(fileName)) {
        return Fail(zip.IsZip() ? rvfeCannotOpen : rvfeNotOurFormat, zip.Error());
    }
    QByteArray mime;
    if (!zip.Read(QStringLiteral("mimetype"), mime, 256) || mime.trimmed() != MimeType) {
        return Fail(rvfeNotOurFormat, QStringLiteral("not a document of this program"));
    }
    for (const QString &part : {QStringLiteral("document.xml"), QStringLiteral("styles.xml")}) {
        if (const qint64 size = zip.EntrySize(part); size > kMaxPartSize) {
            return Fail(rvfeTooLarge, PartTooLargeText(part, size));
        }
    }
    QByteArray contentBytes;
    QByteArray stylesBytes;
    if (!zip.Read(QStringLiteral("document.xml"), contentBytes, kMaxPartSize)
        || !zip.Read(QStringLiteral("styles.xml"), stylesBytes, kMaxPartSize)) {
        return Fail(rvfeDamaged, QStringLiteral("a part of the document is missing or unreadable"));
    }
    pugi::xml_document content;
    pugi::xml_document styles;
    if (!content.load_buffer(contentBytes.constData(), contentBytes.size(), ParseOptions)
        || !styles.load_buffer(stylesBytes.constData(), stylesBytes.size(), ParseOptions)) {
        return Fail(rvfeDamaged, QStringLiteral("the document's XML does not read"));
    }
    const pugi::xml_node root = content.child("tvbDocument");
    const pugi::xml_node stylesRoot = styles.child("tvbStyles");
    if (!root || !stylesRoot) {
        return Fail(rvfeDamaged, QStringLiteral("the document's XML is not ours"));
    }
    QString error;
    int version = 0;
    int stylesVersion = 0;
    if (!ReadInt(root, "version", version, error)
        || !ReadInt(stylesRoot, "version", stylesVersion, error) || version < 1
        || stylesVersion < 1) {
        return Fail(rvfeDamaged, QStringLiteral("bad format version"));
    }
    if (version > FormatVersion || stylesVersion > FormatVersion) {
        return Fail(rvfeNewerVersion, QStringLiteral("format version %1").arg(version));
    }

    TRVDocument scratch;
    SetDocumentUndoEnabled(scratch, false); // read as a whole, never undone step by step
    TRVStyle &style = scratch.Style();
    style.TextStyles.clear();
    style.ParaStyles.clear();
    for (pugi::xml_node node : stylesRoot.child("textStyles").children("font")) {
        TFontInfo font;
        if (!ReadFontInfo(node, font, error)) {
            return Fail(rvfeDamaged, error);
        }
        style.TextStyles.append(font);
    }
    for (pugi::xml_node node : stylesRoot.child("paraStyles").children("para")) {
        TParaInfo para;
        if (!ReadParaInfo(node, para, error)) {
            return Fail(rvfeDamaged, error);
        }
        style.ParaStyles.append(para);
    }
    for (pugi::xml_node node : stylesRoot.child("listStyles").children("list")) {
        TRVListInfo list;
        if (!ReadListInfo(node, list, error)) {
            return Fail(rvfeDamaged, error);
        }
        style.ListStyles.append(list);
    }
    if (!ReadTemplates(stylesRoot.child("templates"), style.StyleTemplates, error)) {
        return Fail(rvfeDamaged, error);
    }
    if (style.TextStyles.isEmpty() || style.ParaStyles.isEmpty()) {
        return Fail(rvfeDamaged, QStringLiteral("the document has no styles"));
    }
    if (!ReadPage(root.child("page"), scratch.PageProperties(), error)) {
        return Fail(rvfeDamaged, error);
    }
    scratch.DocProperties() = ReadProperties(root.child("properties"));
    if (const pugi::xml_node math = root.child("mathDefaults")) {
        TRVMathDefaults &defaults = scratch.MathDefaults();
        defaults.FontName = Text(math.attribute("font"));
        if (!ReadInt(math, "sizeDouble", defaults.FontSizeDouble, error, 20)
            || !ReadColor(math, "color", defaults.Color, error) || defaults.FontSizeDouble < 0
            || defaults.FontSizeDouble > 2000) {
            return Fail(rvfeDamaged, error.isEmpty() ? QStringLiteral("bad math size") : error);
        }
    }
    Reader reader(scratch, zip);
    TRVBackground background;
    if (!reader.ReadBackground(root.child("background"), background)) {
        return Fail(rvfeDamaged, reader.Error);
    }
    scratch.SetBackground(background);
    bool seen[rvdpCount] = {};
    for (pugi::xml_node node : root.children("part")) {
        const QByteArray name(node.attribute("name").value());
        int part = 0;
        while (part < rvdpCount && name != PartNames[part]) {
            ++part;
        }
        if (part == rvdpCount || seen[part]) {
            return Fail(rvfeDamaged,
                        QStringLiteral("bad part \"%1\"").arg(QString::fromUtf8(name)));
        }
        seen[part] = true;
        TRVData data = scratch.Part(TRVDocPart(part));
        data.Clear();
        if (!reader.ReadItems(node, data)) {
            return Fail(rvfeDamaged, reader.Error);
        }
    }
    if (!seen[rvdpBody]) {
        return Fail(rvfeDamaged, QStringLiteral("the document has no body"));
    }
    document.Assign(scratch);
    return true;
}
