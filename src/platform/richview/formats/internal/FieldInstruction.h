#pragma once

#include "platform/richview/model/RVItem.h"

#include <QString>
#include <QStringList>

// What the Word and RTF readers take from a field's instruction: "PAGE \* roman",
// "NUMPAGES", "HYPERLINK "https://example.org" \l "anchor"". The two formats write
// instructions alike.
struct TRVFieldInstruction
{
    enum Kind { Other, PageNumber, PageCount, Link };
    Kind FieldKind = Other;
    TRVPageNumberType NumberType = rvpntDecimal; // from the first known "\*" format switch
    QString LinkTarget;                          // a link's address, "#" and its \l anchor
};

// The words of an instruction: quoted arguments lose their quotes and keep their spaces.
QStringList FieldInstructionWords(const QString &instr);

// Field names are not case-sensitive; SECTIONPAGES counts pages as NUMPAGES does.
TRVFieldInstruction ParseFieldInstruction(const QString &instr);
