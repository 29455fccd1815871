#pragma once

#include "platform/richview/model/RVStyle.h"

// Some text and paragraph properties, not all: a style's own definitions or the direct
// formatting of a run or paragraph in a file. It is a template record; its Valid* sets say
// which properties are given.
using TRVPropSet = TRVStyleTemplate;

// Copies the given properties of `set` over `font` / `para`.
void ApplyTextProps(const TRVPropSet &set, TFontInfo &font);
void ApplyParaProps(const TRVPropSet &set, TParaInfo &para);

inline void Define(TRVPropSet &set, TRVFontInfoProperty property)
{
    set.ValidTextProperties |= PropertyBit(property);
}
inline void Define(TRVPropSet &set, TRVParaInfoProperty property)
{
    set.ValidParaProperties |= PropertyBit(property);
}

// The paragraph and text properties in which two records differ, as Valid* bits.
std::uint64_t DifferentTextProps(const TFontInfo &a, const TFontInfo &b);
std::uint64_t DifferentParaProps(const TParaInfo &a, const TParaInfo &b);

// "heading 1" for "Heading 1": word processors spell the heading styles either way; this
// program stores the lower-case form. Other names are returned as they are.
QString NormalizeStyleName(const QString &name);
