#pragma once

#include <QString>
#include <QTextFormat>

// The QTextFormat properties in which the document model keeps what Qt's formats do not
// have. Numbers are fixed: undo history and fragments copied between documents carry them.
namespace RVProp {

enum : int {
    Base = QTextFormat::UserProperty + 0x5200,

    // character formats: text style
    TextStyleNo = Base, // hint: the style number the format was made from
    Charset,
    StyleTemplateId,
    ParaStyleTemplateId,
    Jump,
    UnderlineType, // the model's underline kind; Qt's underline style shows the nearest one
    BiDiMode,
    HoverColor,
    HoverBackColor,
    HoverUnderline,
    HoverUnderlineColor,
    // The names of system colours in Qt's colour fields, which hold what they show today.
    SystemColor,
    SystemBackColor,
    SystemUnderlineColor,
    Protection, // TRVProtectOption flags of the text style

    // character formats: item data
    ItemStyleNo = Base + 0x20, // the rvs* number of an object character
    Tag,
    Hidden,
    CheckpointTag, // the name is the format's first anchor name
    ItemText,      // label data text (MusicXML)
    LabelText,
    MinWidth,
    NumberType,
    AlwaysUseText,
    FieldText,
    LaTeX,
    Image, // QImage
    ImageWidth,
    ImageHeight,
    VAlign,
    AltText,

    // character formats: the program's item data
    LouisTable = Base + 0x40,
    BeginSymbol,
    EndSymbol,
    PrintPageNo,
    GraphicRes,
    NewTag,
    Profile,

    // block formats
    ParaStyleNo = Base + 0x60, // hint
    ParaStyleTemplateIdOfPara,
    Standard,
    Distribute,
    KeepWithNext,
    TabLeaders, // QStringList parallel to tabPositions
    DefaultStyleNo,
    Phantom, // an empty block that is no item (table gaps, cleared lists)
    ParaBackColor,
    MarkerListNo,
    MarkerLevel,
    MarkerStartFrom,
    MarkerReset,
    MarkerTag,
    MarkerHidden,
    MarkerCheckpointName,
    MarkerCheckpointTag,
    MarkerLouisTable,
    MarkerBeginSymbol,
    MarkerEndSymbol,
    BreakTag,
    BreakColor,
    BreakWidth,
    BreakCheckpointName,
    BreakCheckpointTag,
    LineSpacingPercent,
    LineSpacingType,
    LastLineAlignment,
    NoWrap,
    ReadOnly,
    WidowOrphanControl,
    ParaBiDiMode,
    ParaBorder, // QVariantList: style, colour, width, inner width, offsets, visible sides
    BackOpacity,
    BackPadding, // QVariantList: left, top, right, bottom

    // table formats
    TableTag = Base + 0xA0,
    TableParaNo,
    TableCheckpointName,
    TableCheckpointTag,
    TableBorderColor,
    TableColor,
    TableBestWidth,
    TableHAlign,
    TableCellBorderWidth,
    TableRowProps, // QVariantList of QVariantMap, one per row
    TableHidden,
    TableCellBorderColor,
    TableExtra, // QVariantMap: the properties Qt has no field for

    // table cell formats
    CellBestWidth = Base + 0xC0,
    CellBestHeight,
    CellColor,
    CellBorderColor,
    CellVAlign,
    CellVisibleBorders,
    CellExtra, // QVariantMap: the properties Qt has no field for

    // character formats: equation items
    MathTextColor = Base + 0xE0,
    MathInline,
    MathFontSizeDouble,
    MathFontName,
    MathBackColor,
    MathSpacing,
    MathBorderColor,
    MathBorderWidth,
    MathHSpacing,
    MathVSpacing,

    // character formats: picture items
    ImageBytes = Base + 0x100, // QByteArray: the encoded file the image came from
    ImageFormat,               // QByteArray: its format name ("jpeg", "gif"...)
    ImageVShift,
    ImageVShiftAbs,
    ImageSpacing,
    ImageOuterHSpacing,
    ImageOuterVSpacing,
    ImageFillColor,
    ImageBorderColor,
    ImageBorderWidth, // double, pixels
    ImageBorderEntry, // absent: none stored
    ImageHint,
    ImageSmoothScaling,
    ImageTransparent,
    ImageTransparentColor,

    // block formats: horizontal lines
    BreakStyle = Base + 0x140,
    BreakWidthIndex, // absent: none stored

    // character formats: numbered sequences
    SeqName = Base + 0x150,
};

} // namespace RVProp

// Removes a property the format has. Clearing one it lacks would still give the format data
// of its own: a format shared with a style's then no longer compares by identity.
inline void ClearIfSet(QTextFormat &format, int id)
{
    if (format.hasProperty(id)) {
        format.clearProperty(id);
    }
}

// Keeps a property only while it holds something: an empty text or a zero is no property, so
// formats that differ only by such defaults stay equal and merge into one run.
inline void SetOrClear(QTextFormat &format, int id, const QString &value)
{
    if (value.isEmpty()) {
        ClearIfSet(format, id);
    } else {
        format.setProperty(id, value);
    }
}

inline void SetOrClear(QTextFormat &format, int id, int value)
{
    if (value == 0) {
        ClearIfSet(format, id);
    } else {
        format.setProperty(id, value);
    }
}

// The object type of every object character of the model.
constexpr int RVObjectType = QTextFormat::UserObject + 0x52;
