/*
 * Exercises the catalogue search end to end: a small catalogue is written to a temporary folder,
 * opened, and queried by muscle, words, equipment, type and level. One call can fill up to three
 * lists, for marked targets, unmarked targets and other roles, and the tests compare the names in
 * them in order. Without a muscle the matches go to the first list. The lists own the headers they
 * receive, so each query uses fresh lists in its own scope.
 */
#include "rvDmMain.h"
#include "rvTestCatalog.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A filter mask has one bit per code: bits 1, 2, 4 and 6 here give 2 + 4 + 16 + 64 = 86. AnyType
// is bits 0 and 1, so 3.
constexpr quint32 AllEq = (1u << 1) | (1u << 2) | (1u << 4) | (1u << 6);
constexpr quint32 AnyType = 3u;

// Owns the headers that a search appends or a test adds, and deletes them when it leaves scope.
// Copying one would leave two lists deleting the same headers.
struct THdrs : TExHdrList {
    ~THdrs() { qDeleteAll(*this); }
    QStringList Names() const
    {
        QStringList L;
        for (const TExHdr *H : *this)
            L.append(H->Name);
        return L;
    }
};

// Muscles: 1 { 2 { 3 } }, 4. Exercises chosen to separate the rules.
std::unique_ptr<TDmMain> Catalogue(QTemporaryDir &Dir)
{
    // Exercise takes identifier, name, equipment, type and level; Link takes muscle, role and
    // flags and belongs to the exercise before it. Exercise 18 has no link, so only a search
    // without a muscle can find it. Callers declare the folder before the result, so the data
    // module is destroyed before the folder is removed.
    TRvTestCatalog C;
    C.Muscle(1, QStringLiteral("Chest")).Muscle(2, QStringLiteral("Upper"), 1).Muscle(3, QStringLiteral("Top"), 2)
        .Muscle(4, QStringLiteral("Back"));
    C.Exercise(10, QStringLiteral("Barbell Bench Press"), 2, 1, 2).Link(1, 0, 1)
        .Exercise(11, QStringLiteral("press bench, incline"), 2, 1, 3).Link(4, 0, 1).Link(3, 0, 1)
        .Exercise(12, QStringLiteral("Cable Fly"), 6, 0, 1).Link(2, 0, 0)
        .Exercise(13, QStringLiteral("Row"), 6, 1, 1).Link(4, 0, 1).Link(1, 1, 0)   // chest only as "other"
        .Exercise(14, QStringLiteral("Push-Up"), 1, 1, 1).Link(1, 0, 0).Link(2, 0, 1)
        .Exercise(15, QString::fromUtf8("Wide \xC3\x89" "cart Press"), 4, 0, 4).Link(4, 0, 0)
        .Exercise(16, QStringLiteral("odd equipment"), 40, 1, 1).Link(1, 0, 1)
        .Exercise(17, QStringLiteral("odd type"), 2, 33, 1).Link(1, 0, 1)
        .Exercise(18, QStringLiteral("apple press"), 2, 1, 1);
    return C.Open(Dir.path());
}

} // namespace

TEST(Search, Normalisation)
{
    // Literals are split after \x89 because a hex escape takes every hex digit that follows, and
    // the c of "cart" is one. The rows show white space trimmed at the ends and each inner run
    // reduced to one space.
    struct TCase {
        const char *In, *Out;
    } Cases[] = {
        {"", ""},
        {"   ", ""},
        {" \t*\r\n ", "*"},
        {"  Bench \t\n  PRESS  ", "bench press"},
        {"a\x01", "a"},                      // trailing control characters go
        {"\xC3\x89" "CART", "\xC3\x89" "cart"}, // only A-Z are lowered
        {"a  b", "a b"},
    };
    for (const TCase &C : Cases)
        EXPECT_EQ(RvNormaliseSearchText(QString::fromUtf8(C.In)), QString::fromUtf8(C.Out)) << C.In;
}

TEST(Search, NameWords)
{
    QTemporaryDir Dir;
    auto Dm = Catalogue(Dir);
    // Every word must occur somewhere in the name, in any order and also inside a longer word, so
    // "bench squat" finds nothing. A lone star lists everything, like empty text, but in "*press"
    // it is an ordinary character. Exercises 16 and 17 are missing even from the full list because
    // their codes have no bit in the masks.
    struct TCase {
        const char *Text;
        QStringList Names;
    } Cases[] = {
        {"", {"apple press", "Barbell Bench Press", "Cable Fly", "press bench, incline", "Push-Up", "Row",
              "Wide \xC3\x89" "cart Press"}},
        {"  *  ", {"apple press", "Barbell Bench Press", "Cable Fly", "press bench, incline", "Push-Up", "Row",
                   "Wide \xC3\x89" "cart Press"}},
        {"PRESS   bench", {"Barbell Bench Press", "press bench, incline"}},
        {"ench", {"Barbell Bench Press", "press bench, incline"}},   // part of a word
        {"bench squat", {}},
        {"\xC3\xA9" "cart", {}},                                       // é does not match É
        {"\xC3\x89" "CART", {"Wide \xC3\x89" "cart Press"}},
        {"*press", {}},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Text);
        THdrs P, S;
        Dm->SearchExercises(nullptr, QString::fromUtf8(C.Text), AllEq, AnyType, 4, &P, &S, nullptr);
        EXPECT_EQ(P.Names(), C.Names);
        EXPECT_TRUE(S.isEmpty());
    }
}

TEST(Search, EquipmentTypeAndLevel)
{
    QTemporaryDir Dir;
    auto Dm = Catalogue(Dir);
    // MaxDif is an upper limit: 2 drops exercises 11 (level 3) and 15 (level 4). The row with all
    // bits set proves that codes 40 and 33 are rejected by range: a shift count that wrapped at 32
    // would turn them into 8 and 1 and let them match.
    struct TCase {
        quint32 Eq, Type;
        int MaxDif;
        QStringList Names;
    } Cases[] = {
        {1u << 6, AnyType, 4, {"Cable Fly", "Row"}},
        {1u << 1, AnyType, 4, {"Push-Up"}},
        {AllEq, 1u << 0, 4, {"Cable Fly", "Wide \xC3\x89" "cart Press"}},
        {AllEq, 1u << 1, 1, {"apple press", "Push-Up", "Row"}},
        {AllEq, AnyType, 2, {"apple press", "Barbell Bench Press", "Cable Fly", "Push-Up", "Row"}},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 1, {"apple press", "Cable Fly", "Push-Up", "Row"}},   // codes 40 and 33 never match
        {0, AnyType, 4, {}},
    };
    for (const TCase &C : Cases) {
        THdrs P;
        Dm->SearchExercises(nullptr, QStringLiteral("*"), C.Eq, C.Type, C.MaxDif, &P, nullptr, nullptr);
        EXPECT_EQ(P.Names(), C.Names) << C.Eq << " " << C.Type << " " << C.MaxDif;
    }
}

TEST(Search, ByMuscle)
{
    QTemporaryDir Dir;
    auto Dm = Catalogue(Dir);
    TMuscle *Chest = Dm->FindMuscle(1);
    {
        THdrs P, S;
        Dm->SearchExercises(Chest, QStringLiteral("*"), AllEq, AnyType, 4, &P, &S, nullptr);
        // 11 reaches the chest through a marked link to its grandchild; 14's
        // marked link (to a child) comes before its unmarked one.
        EXPECT_EQ(P.Names(), (QStringList{"Barbell Bench Press", "press bench, incline", "Push-Up"}));
        EXPECT_EQ(S.Names(), (QStringList{"Cable Fly"}));   // 13 (other role) is not listed
        for (const TExHdr *H : P)
            EXPECT_EQ(H->Role, 0);
    }
    {
        THdrs P, S, O;
        Dm->SearchExercises(Chest, QStringLiteral("*"), AllEq, AnyType, 4, &P, &S, &O);
        // Row is linked to the chest only with role 1, so it shows up only when a third list is
        // passed. The two target lists do not take it.
        EXPECT_EQ(O.Names(), (QStringList{"Row"}));
        EXPECT_EQ(O[0]->Role, 1);
        EXPECT_EQ(O[0]->Id, 13);
    }
    {
        // Without a secondary list the search goes on to later links.
        THdrs P;
        // The subtree of muscle 2 is 2 and 3. Exercise 11 comes in through its marked link to 3
        // and 14 through its marked link to 2, while 12 has just an unmarked link and is dropped
        // for want of a secondary list.
        Dm->SearchExercises(Dm->FindMuscle(2), QStringLiteral("*"), AllEq, AnyType, 4, &P, nullptr, nullptr);
        EXPECT_EQ(P.Names(), (QStringList{"press bench, incline", "Push-Up"}));
    }
    {
        // Name words and filters apply in browse mode too.
        THdrs P, S;
        // Of the three primary matches, 14 has no "press" in its name and 11 is level 3, above the
        // limit of 2. That leaves exercise 10.
        Dm->SearchExercises(Chest, QStringLiteral("press"), AllEq, AnyType, 2, &P, &S, nullptr);
        EXPECT_EQ(P.Names(), (QStringList{"Barbell Bench Press"}));
        EXPECT_TRUE(S.isEmpty());
    }
}

TEST(Search, AppendsAndSortsTheWholeList)
{
    QTemporaryDir Dir;
    auto Dm = Catalogue(Dir);
    THdrs P;
    // These two stand for results already in the list. The search neither clears nor filters them,
    // so "zzz" stays though it has no b, but the final sort covers them together with the new
    // matches.
    P.append(new TExHdr(99, QStringLiteral("BARBELL"), 0, 0));
    P.append(new TExHdr(98, QStringLiteral("zzz"), 0, 0));
    Dm->SearchExercises(nullptr, QStringLiteral("b"), AllEq, AnyType, 4, &P, nullptr, nullptr);
    EXPECT_EQ(P.Names(), (QStringList{"BARBELL", "Barbell Bench Press", "Cable Fly", "press bench, incline", "zzz"}));
    EXPECT_EQ(CompareExHdrs(nullptr, P[0]), 0);
    EXPECT_LT(CompareExHdrs(P[0], P[4]), 0);
}

TEST(Search, LargeResultsAreInNameOrder)
{
    TRvTestCatalog C;
    C.Muscle(1, QStringLiteral("m"));
    quint32 Seed = 99;
    for (int I = 0; I < 1500; ++I) {
        // Unsigned arithmetic wraps at 32 bits by definition, so the fixed seed gives the same
        // names on each run. The first step gives 99 * 1664525 + 1013904223 = 1178692198: its top
        // five bits are 8, 8 % 6 = 2 picks C, and the remainder by 997 is 912, hence "C912 Press".
        Seed = Seed * 1664525u + 1013904223u;
        const QString Name = QStringLiteral("%1%2 Press").arg(QChar(u'A' + int(Seed >> 27) % 6)).arg(Seed % 997);
        C.Exercise(I + 1, (I % 2) ? Name.toLower() : Name).Link(1);
    }
    QTemporaryDir Dir;
    auto Dm = C.Open(Dir.path());
    // The same open catalogue serves all three rounds, so the last one also shows that a search
    // into a filled list leaves nothing behind for the next.
    for (bool Prefilled : {false, true, false}) {
        SCOPED_TRACE(Prefilled);
        THdrs P;
        if (Prefilled)
            P.append(new TExHdr(0, QStringLiteral("c500 press"), 0, 0));
        Dm->SearchExercises(Dm->FindMuscle(1), QStringLiteral("*"), AllEq, AnyType, 4, &P, nullptr, nullptr);
        ASSERT_EQ(P.size(), Prefilled ? 1501 : 1500);
        // Checking neighbours is enough to prove the whole order. Equal names are allowed, since
        // names may repeat or differ only in case.
        for (qsizetype I = 1; I < P.size(); ++I)
            ASSERT_LE(CompareExHdrs(P[I - 1], P[I]), 0) << I;
    }
}
