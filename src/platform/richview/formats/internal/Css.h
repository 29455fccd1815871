#pragma once

#include "platform/richview/formats/internal/PropSet.h"

#include <QList>
#include <QPair>
#include <QString>

// The little of CSS that style sheets of HTML pages and our own HTML need: rules of
// declarations, read into and written from text and paragraph properties.

using TCssDeclarations = QList<QPair<QString, QString>>; // property (lower case), value

struct TCssRule
{
    QString Selector; // one selector, trimmed
    TCssDeclarations Declarations;
};

// The rules of a style sheet; a rule with several selectors gives one rule for each.
// Comments and at-rules are skipped.
QList<TCssRule> ParseCss(const QString &css);

// The properties the declarations give. `paragraph` says whether a background colour is
// the paragraph's or the text's.
TRVPropSet CssProps(const TCssDeclarations &declarations, bool paragraph);

// Declarations for the properties in `bits`, as "name: value; ...".
QString FontCss(const TFontInfo &font, std::uint64_t bits);
QString ParaCss(const TParaInfo &para, std::uint64_t bits);
// The declarations of a link's rule for the mouse pointer over it (":hover"), from the hover
// members in `bits` that hold something.
QString HoverCss(const TFontInfo &font, std::uint64_t bits);

QString CssColor(const QColor &color);
