/*
 * Checks the model's small rules on values built by hand, with no catalogue or file behind them:
 * names, tree walks, link order, code-to-text tables and text comparison. The tree walks use a
 * helper that owns the muscles and wires their parent and child pointers, so the expected visiting
 * order can be read off the order of the calls that built it. The other tests build their values
 * locally, and no state passes from one test to the next.
 */
#include "rvModel.h"

#include <QCollator>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A hand-made tree: 1 { 2 { 4 { 7 } }, 3 { 5, 6 } }, plus a second 4 under 3.
struct TTree {
    std::vector<std::unique_ptr<TMuscle>> Pool;
    // Each muscle has its own heap block, so the returned pointer stays valid when Pool grows, and
    // it dies with the TTree. A parent must be added before its children. The order of calls fixes
    // the order in Children, which the pre-order expectations depend on.
    TMuscle *Add(int Id, TMuscle *Parent)
    {
        Pool.push_back(std::make_unique<TMuscle>());
        TMuscle *M = Pool.back().get();
        M->Id = Id;
        M->Parent = Parent;
        if (Parent)
            Parent->Children.append(M);
        return M;
    }
};

QList<int> Ids(const QList<TMuscle *> &L)
{
    QList<int> R;
    for (const TMuscle *M : L)
        R.append(M->Id);
    return R;
}

} // namespace

TEST(Model, DisplayAndFullName)
{
    TMuscle M;
    M.Name = QStringLiteral("Pectoralis");
    EXPECT_EQ(M.DisplayName(), QStringLiteral("Pectoralis"));
    EXPECT_EQ(M.FullName(), QStringLiteral("Pectoralis"));
    M.AltName = QStringLiteral("Chest");
    EXPECT_EQ(M.DisplayName(), QStringLiteral("Chest"));
    EXPECT_EQ(M.FullName(), QStringLiteral("Pectoralis (Chest)"));
}

TEST(Model, FindDescendantAndCollectSubtreeArePreOrder)
{
    TTree T;
    TMuscle *Root = T.Add(1, nullptr);
    TMuscle *Two = T.Add(2, Root);
    TMuscle *Three = T.Add(3, Root);
    TMuscle *FourA = T.Add(4, Two);
    T.Add(7, FourA);
    T.Add(5, Three);
    T.Add(4, Three);

    EXPECT_EQ(Root->FindDescendant(1), nullptr);   // never the muscle itself
    EXPECT_EQ(Root->FindDescendant(4), FourA);     // depth first: under 2 before 3's
    EXPECT_EQ(Root->FindDescendant(7)->Parent, FourA);
    EXPECT_EQ(Root->FindDescendant(99), nullptr);

    QList<TMuscle *> L{Root};   // appends to what is there
    Three->CollectSubtree(L);
    EXPECT_EQ(Ids(L), (QList<int>{1, 3, 5, 4}));
    L.clear();
    Root->CollectSubtree(L);
    EXPECT_EQ(Ids(L), (QList<int>{1, 2, 4, 7, 3, 5, 4}));
}

TEST(Model, LinksSortTargetsFirstMarkedFirst)
{
    TExMs Other(nullptr, 1, 0), Plain(nullptr, 0, 0), Marked(nullptr, 0, 1), Marked3(nullptr, 0, 3),
        Role2(nullptr, 2, 1);
    QList<TExMs *> L{&Role2, &Other, &Plain, &Marked};
    // CompareLinks gives a signed result while std::sort wants a strict less-than, hence the test
    // against 0. Role ascends first (0, 0, 1, 2), then bit 0 of the flags puts Marked ahead of
    // Plain within role 0. Role2 stays last although its flags are 1.
    std::sort(L.begin(), L.end(), [](auto A, auto B) { return CompareLinks(A, B) < 0; });
    EXPECT_EQ(L, (QList<TExMs *>{&Marked, &Plain, &Other, &Role2}));
    EXPECT_EQ(CompareLinks(&Marked, &Marked3), 0);     // only bit 0 counts
    EXPECT_EQ(CompareLinks(&Other, &Role2) < 0, true);
    TExMs OtherMarked(nullptr, 1, 1);
    EXPECT_EQ(CompareLinks(&Other, &OtherMarked), 0);  // flags mean nothing outside role 0
}

TEST(Model, CodeTables)
{
    struct TCase {
        QString (*Table)(int);
        int Code;
        const char *Text;
    } Cases[] = {
        {EquipmentNames, 1, "no weight"},    {EquipmentNames, 2, "free weights"},
        {EquipmentNames, 4, "machine"},      {EquipmentNames, 6, "pulleys"},
        {EquipmentNames, 0, ""},             {EquipmentNames, 3, ""},
        {EquipmentNames, 5, ""},             {EquipmentNames, 40, ""},
        {ExTypeNames, 0, "isolation"},       {ExTypeNames, 1, "compound"},
        {ExTypeNames, 2, ""},
        {DifficultyNames, 0, ""},            {DifficultyNames, 1, "Beginner"},
        {DifficultyNames, 2, "Intermediate"}, {DifficultyNames, 3, "Advanced"},
        {DifficultyNames, 4, "Expert"},      {DifficultyNames, 5, ""},
        {SplitNames, 1, "Whole-body"},       {SplitNames, 2, "Two-day split"},
        {SplitNames, 3, "Three-day split"},  {SplitNames, 4, "Four-day split"},
        {SplitNames, 0, ""},
        {WorkoutEquipmentNames, 0, "Any Equipment"}, {WorkoutEquipmentNames, 1, "Free Weights"},
        {WorkoutEquipmentNames, 2, "FW, Pulleys"},   {WorkoutEquipmentNames, -1, ""},
        {DifficultyText, 1, "Beginner"},     {DifficultyText, 2, "Up to Intermediate"},
        {DifficultyText, 3, "Up to Advanced"}, {DifficultyText, 4, "Up to Expert"},
    };
    // Codes without a name, such as equipment 3 or 40, must give empty text; a null QString would
    // pass too, since Qt compares it equal to an empty one. The code is printed because the rows
    // share one assertion.
    for (const TCase &C : Cases)
        EXPECT_EQ(C.Table(C.Code), QString::fromUtf8(C.Text)) << C.Code;
}

TEST(Model, LocaleCompareIgnoresCaseAndGivesTheSignOnly)
{
    EXPECT_EQ(CompareTextLocale(QStringLiteral("bench"), QStringLiteral("BENCH")), 0);
    EXPECT_EQ(CompareTextLocale(QStringLiteral("apple"), QStringLiteral("Banana")), -1);
    EXPECT_EQ(CompareTextLocale(QStringLiteral("Zebra"), QStringLiteral("apple")), 1);
    EXPECT_EQ(CompareTextLocale(QStringLiteral("a"), QStringLiteral("z")), -1);   // never a raw difference
}
