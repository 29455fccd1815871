#include "platform/math/MathAtoms.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct AtomCase
{
    const char *name;
    QString latex;
    QStringList leaves; // each leaf's source, with "/n" when it has n stops
};

class MathAtomsTest : public testing::TestWithParam<AtomCase>
{
};

TEST_P(MathAtomsTest, LeavesInCaretOrder)
{
    const AtomCase &c = GetParam();
    QStringList leaves;
    for (const TMathAtom &atom : MathLeafAtoms(c.latex)) {
        EXPECT_EQ(c.latex.mid(atom.Start, atom.Length), atom.Text);
        leaves.append(atom.Stops == 1 ? atom.Text
                                      : QStringLiteral("%1/%2").arg(atom.Text).arg(atom.Stops));
    }
    EXPECT_EQ(leaves, c.leaves);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MathAtomsTest,
    testing::Values(
        AtomCase{"fractionAndSum", "\\frac{a}{b}+c", {"a", "b", "+", "c"}},
        AtomCase{"rootWithIndex", "\\sqrt[3]{x}", {"3", "x"}},
        AtomCase{"functionName", "\\sin x", {"\\sin/3", "x"}},
        AtomCase{"fences", "\\left( x \\right)", {"(", "x", ")"}},
        AtomCase{"digitsOfAScript", "x_{12}", {"x", "1", "2"}},
        AtomCase{"spacingSaysNothing", "\\alpha\\,\\beta\\quad 1", {"\\alpha", "\\beta", "1"}},
        AtomCase{"emptySlot", "\\frac{\\placeholder{}}{2}", {"2"}},
        AtomCase{"styleWrapsItsArgument", "\\mathbf{v}", {"v"}},
        AtomCase{"matrix", "\\begin{matrix}a & b\\\\ c\\end{matrix}", {"a", "b", "c"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MathAtoms, StructuresComeBeforeWhatTheyHold)
{
    const QList<TMathAtom> atoms = MathAtoms("\\frac{a}{\\placeholder{}}");
    ASSERT_GE(atoms.size(), 4);
    EXPECT_EQ(atoms.at(0).Kind, TMathAtom::akFraction);
    EXPECT_EQ(atoms.at(1).Kind, TMathAtom::akList);
    EXPECT_EQ(atoms.at(2).Kind, TMathAtom::akLeaf);
    EXPECT_EQ(atoms.last().Kind, TMathAtom::akPlaceholder);
}

} // namespace
