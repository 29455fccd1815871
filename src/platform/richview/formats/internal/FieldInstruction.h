#pragma once

#include "platform/richview/model/RVItem.h"

#include <QString>
#include <QStringList>

// What the Word and RTF readers take from a field's instruction: "PAGE \* roman",
// "NUMPAGES", "HYPERLINK "https://example.org" \l "anchor"". The two formats write
// instructions alike.
struct TRVFieldInstruction
{
    enum Kind { Other, PageNumber, PageCount, Link, Sequence };
    Kind FieldKind = Other;
    TRVPageNumberType NumberType = rvpntDecimal; // from the first known "\*" format switch
    QString LinkTarget;                          // a link's address, "#" and its \l anchor
    QString SeqName;                             // a sequence field's name

    // The field becomes an item of its own, and its shown result is dropped.
    bool IsItemField() const
    {
        return FieldKind == PageNumber || FieldKind == PageCount || FieldKind == Sequence;
    }
};

// The words of an instruction: quoted arguments lose their quotes and keep their spaces.
QStringList FieldInstructionWords(const QString &instr);

// Field names are not case-sensitive; SECTIONPAGES counts pages as NUMPAGES does. A SEQ
// field names its sequence in its first argument.
TRVFieldInstruction ParseFieldInstruction(const QString &instr);

// The instruction of a sequence field: " SEQ name \* ARABIC " (a name with blanks quoted).
QString SequenceInstruction(const QString &name, TRVPageNumberType type);
