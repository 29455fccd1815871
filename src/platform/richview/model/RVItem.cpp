/*
 * Converts between the items of a rich-text document and the Qt character formats that carry their
 * data. CreateItemInfo picks a class from the style number and, except for list markers, breaks
 * and tables, has the new item load itself through ReadFormat; WriteFormat puts an item's fields
 * back into a format as RVProp properties. Each derived Assign, ReadFormat and WriteFormat calls
 * the base version first, then handles its own fields. The page fields also produce the text to
 * print, by way of FormatPageNumber.
 */
#include "platform/richview/model/RVItem.h"

#include "platform/richview/model/RVStyle.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "platform/richview/model/internal/FormatProps.h"

#include <QTextCharFormat>

// ----- TCustomRVItemInfo

void TCustomRVItemInfo::Assign(const TCustomRVItemInfo &source)
{
    // The kind number is copied along with the shared data, so after Assign the target reports the
    // source's StyleNo even when the two objects are of different classes.
    StyleNo = source.StyleNo;
    Tag = source.Tag;
    ItemText = source.ItemText;
    Hidden = source.Hidden;
    TextStyleNo = source.TextStyleNo;
}

// Reads just the two properties common to the items. StyleNo, TextStyleNo and ItemText are left as
// they were, so they must come from the constructor, a derived reader or the caller. A missing
// property reads as an empty Tag and as not hidden.
void TCustomRVItemInfo::ReadFormat(const QTextCharFormat &format)
{
    Tag = format.stringProperty(RVProp::Tag);
    Hidden = format.boolProperty(RVProp::Hidden);
}

// Works on a format that may already hold properties of another item, so each value is either set
// or removed. A leftover would be read back as this item's data, and it would also make two
// otherwise equal formats compare as different in Qt.
void TCustomRVItemInfo::WriteFormat(QTextCharFormat &format) const
{
    SetOrClear(format, RVProp::Tag, Tag);
    if (Hidden) {
        format.setProperty(RVProp::Hidden, true);
    } else {
        ClearIfSet(format, RVProp::Hidden);
    }
    // Text (StyleNo 0 and up) and tabs are ordinary characters to Qt, so they must not carry an
    // object type, although rvsTab is negative like the object kinds. The other negative numbers
    // mark the format as an inline object and record which kind it is. Rewriting a former picture
    // format for text style 3, for example, takes the else branch and removes both marks.
    if (StyleNo < 0 && StyleNo != rvsTab) {
        format.setObjectType(RVObjectType);
        format.setProperty(RVProp::ItemStyleNo, StyleNo);
    } else {
        ClearIfSet(format, QTextFormat::ObjectType);
        ClearIfSet(format, RVProp::ItemStyleNo);
    }
}

// ----- text and tab

std::unique_ptr<TCustomRVItemInfo> TRVTextItemInfo::Clone() const
{
    return std::make_unique<TRVTextItemInfo>(*this);
}

// Says yes for any pair without looking at the argument, because this class adds nothing of its
// own to compare. Differences in shared fields such as Tag or Hidden are not noticed here, so a
// caller has to check those itself.
bool TRVTextItemInfo::AreAllAdditionalPropertiesEqual(const TRVTextItemInfo &) const
{
    return true;
}

std::unique_ptr<TCustomRVItemInfo> TRVTabItemInfo::Clone() const
{
    return std::make_unique<TRVTabItemInfo>(*this);
}

// ----- pictures

std::unique_ptr<TCustomRVItemInfo> TRVGraphicItemInfo::Clone() const
{
    // Builds exactly this class. A subclass that adds fields needs its own Clone, otherwise the
    // copy is cut down to a plain TRVGraphicItemInfo.
    return std::make_unique<TRVGraphicItemInfo>(*this);
}

// A source of another kind makes the cast return null, and then only the shared fields are taken
// over while the picture fields keep their old values. Clone goes through the copy constructor,
// but a new field has to be added by hand here, in ReadFormat and in WriteFormat.
void TRVGraphicItemInfo::Assign(const TCustomRVItemInfo &source)
{
    TCustomRVItemInfo::Assign(source);
    if (auto *s = dynamic_cast<const TRVGraphicItemInfo *>(&source)) {
        Image = s->Image;
        ImageBytes = s->ImageBytes;
        ImageFormat = s->ImageFormat;
        Width = s->Width;
        Height = s->Height;
        VAlign = s->VAlign;
        AltText = s->AltText;
        VShift = s->VShift;
        VShiftAbs = s->VShiftAbs;
        Spacing = s->Spacing;
        OuterHSpacing = s->OuterHSpacing;
        OuterVSpacing = s->OuterVSpacing;
        FillColor = s->FillColor;
        BorderColor = s->BorderColor;
        BorderWidth = s->BorderWidth;
        BorderEntry = s->BorderEntry;
        Hint = s->Hint;
        SmoothScaling = s->SmoothScaling;
        Transparent = s->Transparent;
        TransparentColor = s->TransparentColor;
    }
}

// Overwrites the picture fields even when the format lacks their properties: Qt's getters then
// return zero, an empty string or an invalid colour. An item that is reused therefore keeps no
// picture data from before.
void TRVGraphicItemInfo::ReadFormat(const QTextCharFormat &format)
{
    TCustomRVItemInfo::ReadFormat(format);
    Image = format.property(RVProp::Image).value<QImage>();
    ImageBytes = format.property(RVProp::ImageBytes).toByteArray();
    ImageFormat = format.property(RVProp::ImageFormat).toByteArray();
    Width = format.intProperty(RVProp::ImageWidth);
    Height = format.intProperty(RVProp::ImageHeight);
    VAlign = TRVVAlign(format.intProperty(RVProp::VAlign));
    AltText = format.stringProperty(RVProp::AltText);
    VShift = format.intProperty(RVProp::ImageVShift);
    // Flags are stored as int and must be read as int, because Qt's typed getters return their
    // default when the stored type differs. A stored 1 gives true; 0 or no property gives false.
    VShiftAbs = format.intProperty(RVProp::ImageVShiftAbs) != 0;
    Spacing = format.intProperty(RVProp::ImageSpacing);
    OuterHSpacing = format.intProperty(RVProp::ImageOuterHSpacing);
    OuterVSpacing = format.intProperty(RVProp::ImageOuterVSpacing);
    FillColor = TRVColor::FromVariant(format.property(RVProp::ImageFillColor));
    BorderColor = TRVColor::FromVariant(format.property(RVProp::ImageBorderColor));
    BorderWidth = format.doubleProperty(RVProp::ImageBorderWidth);
    // Entry 0 is a real value, and intProperty also returns 0 for a missing property, so presence
    // is tested first. No property gives -1, which WriteFormat turns back into no property; a
    // stored 0 stays 0.
    BorderEntry = format.hasProperty(RVProp::ImageBorderEntry)
                      ? format.intProperty(RVProp::ImageBorderEntry)
                      : -1;
    Hint = format.stringProperty(RVProp::ImageHint);
    SmoothScaling = format.intProperty(RVProp::ImageSmoothScaling) != 0;
    Transparent = format.intProperty(RVProp::ImageTransparent) != 0;
    TransparentColor = format.colorProperty(RVProp::ImageTransparentColor);
}

void TRVGraphicItemInfo::WriteFormat(QTextCharFormat &format) const
{
    TCustomRVItemInfo::WriteFormat(format);
    // The decoded image and its encoded bytes are stored independently, so a format may hold
    // either one alone. ImageFormat describes the bytes and is removed together with them.
    if (Image.isNull()) {
        format.clearProperty(RVProp::Image);
    } else {
        format.setProperty(RVProp::Image, Image);
    }
    if (ImageBytes.isEmpty()) {
        format.clearProperty(RVProp::ImageBytes);
        format.clearProperty(RVProp::ImageFormat);
    } else {
        format.setProperty(RVProp::ImageBytes, ImageBytes);
        format.setProperty(RVProp::ImageFormat, ImageFormat);
    }
    SetOrClear(format, RVProp::ImageWidth, Width);
    SetOrClear(format, RVProp::ImageHeight, Height);
    SetOrClear(format, RVProp::VAlign, int(VAlign));
    SetOrClear(format, RVProp::AltText, AltText);
    SetOrClear(format, RVProp::ImageVShift, VShift);
    SetOrClear(format, RVProp::ImageVShiftAbs, int(VShiftAbs));
    SetOrClear(format, RVProp::ImageSpacing, Spacing);
    SetOrClear(format, RVProp::ImageOuterHSpacing, OuterHSpacing);
    SetOrClear(format, RVProp::ImageOuterVSpacing, OuterVSpacing);
    // Only an invalid colour counts as unset. Black is valid and is stored, so it stays distinct
    // from having no colour.
    const auto setColor = [&format](int id, const QColor &color) {
        if (color.isValid()) {
            format.setProperty(id, color);
        } else {
            format.clearProperty(id);
        }
    };
    // System colours keep their names, apart from the values they show today.
    const auto setModelColor = [&format](int id, const TRVColor &color) {
        if (color.isValid()) {
            format.setProperty(id, color.ToVariant());
        } else {
            format.clearProperty(id);
        }
    };
    setModelColor(RVProp::ImageFillColor, FillColor);
    setModelColor(RVProp::ImageBorderColor, BorderColor);
    setColor(RVProp::ImageTransparentColor, TransparentColor);
    // Zero is what doubleProperty returns for a missing property, so it can be dropped without
    // loss. A width such as 0.5 is stored as a double, the type the reader expects.
    if (BorderWidth == 0) {
        format.clearProperty(RVProp::ImageBorderWidth);
    } else {
        format.setProperty(RVProp::ImageBorderWidth, BorderWidth);
    }
    // Tests for negative rather than for zero, so that entry 0 is kept.
    if (BorderEntry < 0) {
        format.clearProperty(RVProp::ImageBorderEntry);
    } else {
        format.setProperty(RVProp::ImageBorderEntry, BorderEntry);
    }
    SetOrClear(format, RVProp::ImageHint, Hint);
    SetOrClear(format, RVProp::ImageSmoothScaling, int(SmoothScaling));
    SetOrClear(format, RVProp::ImageTransparent, int(Transparent));
}

// The encoded bytes and their format belong to the previous picture, so they are dropped. If they
// stayed, WriteFormat would store the new image next to the old bytes. Afterwards the item has
// pixels only, until someone fills ImageBytes again.
void TRVGraphicItemInfo::SetImage(const QImage &image)
{
    Image = image;
    ImageBytes.clear();
    ImageFormat.clear();
}

// ----- labels

void TRVLabelItemInfo::Assign(const TCustomRVItemInfo &source)
{
    TCustomRVItemInfo::Assign(source);
    if (auto *s = dynamic_cast<const TRVLabelItemInfo *>(&source)) {
        Text = s->Text;
        MinWidth = s->MinWidth;
    }
}

void TRVLabelItemInfo::ReadFormat(const QTextCharFormat &format)
{
    TCustomRVItemInfo::ReadFormat(format);
    Text = format.stringProperty(RVProp::LabelText);
    MinWidth = format.intProperty(RVProp::MinWidth);
    // The shared reader skips ItemText, so labels load it themselves, and WriteFormat below stores
    // it in the same way.
    ItemText = format.stringProperty(RVProp::ItemText);
}

void TRVLabelItemInfo::WriteFormat(QTextCharFormat &format) const
{
    TCustomRVItemInfo::WriteFormat(format);
    SetOrClear(format, RVProp::LabelText, Text);
    SetOrClear(format, RVProp::MinWidth, MinWidth);
    SetOrClear(format, RVProp::ItemText, ItemText);
}

// ----- page fields

std::unique_ptr<TCustomRVItemInfo> TRVPageNumberItemInfo::Clone() const
{
    return std::make_unique<TRVPageNumberItemInfo>(*this);
}

void TRVPageNumberItemInfo::Assign(const TCustomRVItemInfo &source)
{
    TCustomRVItemInfo::Assign(source);
    if (auto *s = dynamic_cast<const TRVPageNumberItemInfo *>(&source)) {
        NumberType = s->NumberType;
        AlwaysUseText = s->AlwaysUseText;
        Text = s->Text;
    }
}

void TRVPageNumberItemInfo::ReadFormat(const QTextCharFormat &format)
{
    TCustomRVItemInfo::ReadFormat(format);
    // The stored number is cast without a range check. A value outside the enumeration is
    // tolerated later, because ListTypeOf falls back to decimal.
    NumberType = TRVPageNumberType(format.intProperty(RVProp::NumberType));
    AlwaysUseText = format.boolProperty(RVProp::AlwaysUseText);
    Text = format.stringProperty(RVProp::FieldText);
}

void TRVPageNumberItemInfo::WriteFormat(QTextCharFormat &format) const
{
    TCustomRVItemInfo::WriteFormat(format);
    SetOrClear(format, RVProp::NumberType, int(NumberType));
    SetOrClear(format, RVProp::AlwaysUseText, AlwaysUseText ? 1 : 0);
    SetOrClear(format, RVProp::FieldText, Text);
}

namespace {

// Maps a page number style to the list style that FormatNumber understands. The dashed style
// counts as decimal here, since FormatPageNumber adds the dashes itself. Leaving the switch by
// break, or matching no case at all, ends at the decimal return.
TRVListType ListTypeOf(TRVPageNumberType type)
{
    switch (type) {
    case rvpntLowerAlpha:
        return rvlstLowerAlpha;
    case rvpntUpperAlpha:
        return rvlstUpperAlpha;
    case rvpntLowerRoman:
        return rvlstLowerRoman;
    case rvpntUpperRoman:
        return rvlstUpperRoman;
    case rvpntDecimal:
    case rvpntDecimalDash:
        break;
    }
    return rvlstDecimal;
}

} // namespace

// The dashes are put around the finished number, so page 5 in rvpntDecimalDash becomes -5-, while
// the other styles return the text of FormatNumber unchanged.
QString FormatPageNumber(int number, TRVPageNumberType type)
{
    const QString text = FormatNumber(number, ListTypeOf(type));
    return type == rvpntDecimalDash ? QLatin1Char('-') + text + QLatin1Char('-') : text;
}

// With AlwaysUseText the stored Text is returned as it is, even when empty, and the page number is
// ignored. The unnamed second parameter is the page count, which only the page count field needs.
QString TRVPageNumberItemInfo::GetTextForPrinting(int dispPageNo, int) const
{
    return AlwaysUseText ? Text : FormatPageNumber(dispPageNo, NumberType);
}

std::unique_ptr<TCustomRVItemInfo> TRVPageCountItemInfo::Clone() const
{
    return std::make_unique<TRVPageCountItemInfo>(*this);
}

// The counterpart for the total: on page 3 of 12 this formats 12, where the page number field
// formats 3.
QString TRVPageCountItemInfo::GetTextForPrinting(int, int pageCount) const
{
    return AlwaysUseText ? Text : FormatPageNumber(pageCount, NumberType);
}

// ----- numbered sequences

std::unique_ptr<TCustomRVItemInfo> TRVSeqItemInfo::Clone() const
{
    return std::make_unique<TRVSeqItemInfo>(*this);
}

void TRVSeqItemInfo::Assign(const TCustomRVItemInfo &source)
{
    TCustomRVItemInfo::Assign(source);
    if (auto *s = dynamic_cast<const TRVSeqItemInfo *>(&source)) {
        SeqName = s->SeqName;
        NumberType = s->NumberType;
    }
}

void TRVSeqItemInfo::ReadFormat(const QTextCharFormat &format)
{
    TCustomRVItemInfo::ReadFormat(format);
    SeqName = format.stringProperty(RVProp::SeqName);
    // Uses the same property id as the page number fields. The two do not clash, because a format
    // describes one item and the kind number decides which class reads it.
    NumberType = TRVPageNumberType(format.intProperty(RVProp::NumberType));
}

void TRVSeqItemInfo::WriteFormat(QTextCharFormat &format) const
{
    TCustomRVItemInfo::WriteFormat(format);
    SetOrClear(format, RVProp::SeqName, SeqName);
    SetOrClear(format, RVProp::NumberType, int(NumberType));
}

// ----- equations

std::unique_ptr<TCustomRVItemInfo> TRVMathItemInfo::Clone() const
{
    return std::make_unique<TRVMathItemInfo>(*this);
}

void TRVMathItemInfo::Assign(const TCustomRVItemInfo &source)
{
    TCustomRVItemInfo::Assign(source);
    if (auto *s = dynamic_cast<const TRVMathItemInfo *>(&source)) {
        LaTeX = s->LaTeX;
        TextColor = s->TextColor;
        DisplayInline = s->DisplayInline;
        FontSizeDouble = s->FontSizeDouble;
        FontName = s->FontName;
        BackgroundColor = s->BackgroundColor;
        Spacing = s->Spacing;
        BorderColor = s->BorderColor;
        BorderWidth = s->BorderWidth;
        HSpacing = s->HSpacing;
        VSpacing = s->VSpacing;
    }
}

// As with pictures, missing properties reset the fields to zero, empty or an invalid colour, so an
// equation without a stored text colour comes back with TextColor invalid rather than black.
void TRVMathItemInfo::ReadFormat(const QTextCharFormat &format)
{
    TCustomRVItemInfo::ReadFormat(format);
    LaTeX = format.stringProperty(RVProp::LaTeX);
    TextColor = format.colorProperty(RVProp::MathTextColor);
    DisplayInline = format.intProperty(RVProp::MathInline) != 0;
    FontSizeDouble = format.intProperty(RVProp::MathFontSizeDouble);
    FontName = format.stringProperty(RVProp::MathFontName);
    BackgroundColor = format.colorProperty(RVProp::MathBackColor);
    Spacing = format.intProperty(RVProp::MathSpacing);
    BorderColor = format.colorProperty(RVProp::MathBorderColor);
    BorderWidth = format.intProperty(RVProp::MathBorderWidth);
    HSpacing = format.intProperty(RVProp::MathHSpacing);
    VSpacing = format.intProperty(RVProp::MathVSpacing);
}

void TRVMathItemInfo::WriteFormat(QTextCharFormat &format) const
{
    TCustomRVItemInfo::WriteFormat(format);
    SetOrClear(format, RVProp::LaTeX, LaTeX);
    const auto setColor = [&format](int id, const QColor &color) {
        if (color.isValid()) {
            format.setProperty(id, color);
        } else {
            format.clearProperty(id);
        }
    };
    setColor(RVProp::MathTextColor, TextColor);
    SetOrClear(format, RVProp::MathInline, DisplayInline ? 1 : 0);
    SetOrClear(format, RVProp::MathFontSizeDouble, FontSizeDouble);
    SetOrClear(format, RVProp::MathFontName, FontName);
    setColor(RVProp::MathBackColor, BackgroundColor);
    SetOrClear(format, RVProp::MathSpacing, Spacing);
    setColor(RVProp::MathBorderColor, BorderColor);
    SetOrClear(format, RVProp::MathBorderWidth, BorderWidth);
    SetOrClear(format, RVProp::MathHSpacing, HSpacing);
    SetOrClear(format, RVProp::MathVSpacing, VSpacing);
    // Qt puts an object's bottom on the baseline; centred objects are placed around the
    // baseline instead, which lets the drawing give an equation its depth below it.
    format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
}

// ----- paragraph-level items

std::unique_ptr<TCustomRVItemInfo> TRVMarkerItemInfo::Clone() const
{
    return std::make_unique<TRVMarkerItemInfo>(*this);
}

// ListNo, Level and the other marker fields travel between items only by Assign or Clone here;
// none of them is written to a character format.
void TRVMarkerItemInfo::Assign(const TCustomRVItemInfo &source)
{
    TCustomRVItemInfo::Assign(source);
    if (auto *s = dynamic_cast<const TRVMarkerItemInfo *>(&source)) {
        ListNo = s->ListNo;
        Level = s->Level;
        StartFrom = s->StartFrom;
        Reset = s->Reset;
        LouisTable = s->LouisTable;
        DisplayString = s->DisplayString;
    }
}

std::unique_ptr<TCustomRVItemInfo> TRVBreakItemInfo::Clone() const
{
    return std::make_unique<TRVBreakItemInfo>(*this);
}

// The line settings are copied only from another break; any other source supplies just the shared
// fields.
void TRVBreakItemInfo::Assign(const TCustomRVItemInfo &source)
{
    TCustomRVItemInfo::Assign(source);
    if (auto *s = dynamic_cast<const TRVBreakItemInfo *>(&source)) {
        Color = s->Color;
        LineWidth = s->LineWidth;
        Style = s->Style;
        WidthIndex = s->WidthIndex;
    }
}

std::unique_ptr<TCustomRVItemInfo> TRVTableItemInfo::Clone() const
{
    return std::make_unique<TRVTableItemInfo>(*this);
}

// ----- factory

std::unique_ptr<TCustomRVItemInfo> CreateItemInfo(int styleNo, const QTextCharFormat &format)
{
    std::unique_ptr<TCustomRVItemInfo> item;
    // Zero and up are text style numbers, handed on to the item: styleNo 2 gives a text item of
    // style 2. Negative numbers name the kinds of item handled below.
    if (styleNo >= 0) {
        item = std::make_unique<TTVBTextItemInfo>(styleNo);
    } else {
        switch (styleNo) {
        case rvsTab:
            item = std::make_unique<TRVTabItemInfo>();
            break;
        case rvsPicture:
            item = std::make_unique<TRVGraphicItemInfo>();
            break;
        case rvsPageNumber:
            item = std::make_unique<TTVBPageNumberItemInfo>();
            break;
        case rvsPageCount:
            item = std::make_unique<TTVBPageCountItemInfo>();
            break;
        case rvsEquation:
            item = std::make_unique<TRVMathItemInfo>();
            break;
        case rvsSequence:
            item = std::make_unique<TRVSeqItemInfo>();
            break;
        case rvsMusic:
            item = std::make_unique<TTVBMusicItemInfo>();
            break;
        case rvsTactileGraphic:
            item = std::make_unique<TTVBGraphicItemInfo>();
            break;
        // Markers, breaks and tables return at once and skip ReadFormat, so the format is ignored
        // for them, including Tag and Hidden. The caller receives an item with its constructor's
        // values and has to fill in the rest.
        case rvsListMarker:
            return std::make_unique<TRVMarkerItemInfo>();
        case rvsBreak:
            return std::make_unique<TRVBreakItemInfo>();
        case rvsTable:
            return std::make_unique<TRVTableItemInfo>();
        default:
            // An unknown object kind (a newer file): keep it as a picture-like item.
            item = std::make_unique<TRVGraphicItemInfo>(styleNo);
            break;
        }
    }
    // Reached by text, tabs and the inline objects. The call runs the reader of the class chosen
    // above, so a new kind that keeps data in its format must leave the switch by break, not by
    // return.
    item->ReadFormat(format);
    return item;
}
