#pragma once

#include <QString>

namespace pugi {
class xml_node;
}

// The Nemeth rules the speech engine's Braille leaves out, applied to its cells with the
// MathML they came from:
// - the multipurpose indicator between a plus and a minus sign that follow each other, which
//   would otherwise read as the plus-or-minus sign (and minus then plus as minus-or-plus);
// - the function abbreviation "mod" as one word set apart by spaces, not letter by letter;
// - primes written before a superscript, not inside it;
// - the English-letter indicator before a single letter that is the whole expression (only
//   when `whole`: a letter inside an expression stands in it, not alone).
QString AdjustNemeth(const QString &cells, const pugi::xml_node &math, bool whole = true);
