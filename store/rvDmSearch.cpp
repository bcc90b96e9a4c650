// Filtered exercise search and the order of its result rows.
#include "rvDmMain.h"

#include <QSet>
#include <algorithm>

namespace {

// Exactly these four characters count as blanks. A no-break space, for one, stays in the text as
// an ordinary character and does not part words.
bool IsBlank(QChar C)
{
    const char16_t U = C.unicode();
    return U == u' ' || U == u'\t' || U == u'\n' || U == u'\r';
}

// A code is in a set of codes 0..31; any other code never is.
bool InCodeSet(quint32 Set, int Code)
{
    // The range test must come first, since shifting a 32-bit value by a negative count or by 32
    // and more is undefined. Set 20 has bits 2 and 4, so it accepts codes 2 and 4 and refuses 3.
    return Code >= 0 && Code <= 31 && (Set >> Code) & 1u;
}

void SortHdrs(TExHdrList *List)
{
    if (!List)
        return;
    // The sort is not stable, so rows with equal names may end up in either order.
    std::sort(List->begin(), List->end(),
              [](const TExHdr *A, const TExHdr *B) { return CompareExHdrs(A, B) < 0; });
}

// Beyond this many rows, a list made only of this search's rows is sorted by
// the names' precomputed order instead of comparing names again.
constexpr qsizetype RankedSortFrom = 1024;

} // namespace

QString RvLowerAscii(const QString &Text)
{
    QString Out = Text;
    for (QChar &C : Out)
        if (C.unicode() >= u'A' && C.unicode() <= u'Z')
            C = QChar(C.unicode() + 32);
    return Out;
}

QString RvNormaliseSearchText(const QString &Text)
{
    qsizetype Begin = 0;
    while (Begin < Text.size() && IsBlank(Text[Begin]))
        ++Begin;
    qsizetype End = Text.size();
    // The bound End > Begin matters for a text made of blanks alone: the first loop has used it
    // all up, and the result is empty.
    while (End > Begin && Text[End - 1].unicode() <= 0x20)
        --End;
    QString Out;
    Out.reserve(End - Begin);
    bool InRun = false;
    for (qsizetype I = Begin; I < End; ++I) {
        const QChar C = Text[I];
        if (IsBlank(C)) {
            // The first blank of a run writes one space, whichever blank it was, and InRun
            // swallows the rest: "  Bench \t Press\n" ends as "bench press".
            if (!InRun)
                Out.append(QLatin1Char(' '));
            InRun = true;
        } else {
            Out.append(C);
            InRun = false;
        }
    }
    return RvLowerAscii(Out);
}

void TDmMain::EnsureNameRanks() const
{
    // Equal data pointers mean that Exercises is still the list the ranks were built from.
    // FNameRanksFor shares that list's buffer, so the address cannot be reused for another list
    // while the ranks refer to it.
    if (FNameRanksFor.constData() == Exercises.constData() && FNameRanks.size() == size_t(Exercises.size()))
        return;
    const int N = int(Exercises.size());
    std::vector<int> Order(static_cast<size_t>(N));
    for (int I = 0; I < N; ++I)
        Order[size_t(I)] = I;
    std::sort(Order.begin(), Order.end(), [this](int A, int B) {
        return CompareTextLocale(Exercises[A]->Name, Exercises[B]->Name) < 0;
    });
    // Turns the sorted positions round into a rank per exercise. For the names Squat, Curl, curl,
    // Order puts Squat last, and the ranks become 1, 0, 0. The first exercise in name order keeps
    // the 0 set here, which is why the loop starts at 1.
    FNameRanks.assign(size_t(N), 0);
    int Rank = 0;
    for (int I = 1; I < N; ++I) {
        if (CompareTextLocale(Exercises[Order[size_t(I - 1)]]->Name, Exercises[Order[size_t(I)]]->Name) != 0)
            ++Rank;
        FNameRanks[size_t(Order[size_t(I)])] = Rank;
    }
    FNameRanksFor = Exercises;
}

int CompareExHdrs(const TExHdr *A, const TExHdr *B)
{
    if (!A || !B)
        return 0;
    return CompareTextLocale(A->Name, B->Name);
}

void TDmMain::SearchExercises(TMuscle *Muscle, const QString &NameText, quint32 EquipmentSet,
                              quint32 TypeSet, int MaxDifficulty, TExHdrList *PrimaryList,
                              TExHdrList *SecondaryList, TExHdrList *OtherRoleList) const
{
    const QString Text = RvNormaliseSearchText(NameText);
    const bool NameTest = Text != QLatin1String("*");
    // No words means no name test, which holds for "*" and for an empty text alike. Otherwise each
    // word has to occur somewhere in the name, in whatever order.
    const QStringList Words = NameTest ? Text.split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();

    QSet<int> MuscleIds;
    // The set includes the chosen muscle itself, because CollectSubtree starts with it. Links are
    // matched by identifier, not by object.
    if (Muscle) {
        QList<TMuscle *> Subtree;
        Muscle->CollectSubtree(Subtree);
        for (const TMuscle *M : std::as_const(Subtree))
            MuscleIds.insert(M->Id);
    }

    if (!Words.isEmpty() && FSearchNamesFor.constData() != Exercises.constData()) {
        // Built once per loaded exercise list (the copy shares its data).
        FSearchNames.clear();
        FSearchNames.reserve(size_t(Exercises.size()));
        for (const TExercise *E : Exercises)
            FSearchNames.push_back(RvLowerAscii(E->Name));
        FSearchNamesFor = Exercises;
    }

    // The rows this search adds, with their exercise's position, per list.
    struct TAdded {
        TExHdrList *List;
        qsizetype Before;
        std::vector<std::pair<TExHdr *, qsizetype>> Rows;
    } Added[3] = {{PrimaryList, PrimaryList ? PrimaryList->size() : 0, {}},
                  {SecondaryList, SecondaryList ? SecondaryList->size() : 0, {}},
                  {OtherRoleList, OtherRoleList ? OtherRoleList->size() : 0, {}}};
    auto Append = [&Added](TExHdrList *List, TExHdr *Row, qsizetype Index) {
        List->append(Row);
        // A list passed for two parameters has its rows recorded under both entries, so the row
        // count of either one can be compared with the list's size further down.
        for (TAdded &A : Added)
            if (A.List == List)
                A.Rows.emplace_back(Row, Index);
    };

    for (qsizetype Index = 0; Index < Exercises.size(); ++Index) {
        TExercise *E = Exercises[Index];
        if (!InCodeSet(EquipmentSet, E->Equipment) || !InCodeSet(TypeSet, E->ExType)
            || E->Difficulty > MaxDifficulty)
            continue;
        if (!Words.isEmpty()) {
            const QString &Lower = FSearchNames[size_t(Index)];
            bool All = true;
            for (const QString &W : Words)
                if (!Lower.contains(W)) {
                    All = false;
                    break;
                }
            if (!All)
                continue;
        }
        // Without a muscle there is no link to sort by, so the matches go to PrimaryList with role
        // 0 and the other two lists gain nothing.
        if (!Muscle) {
            if (PrimaryList)
                Append(PrimaryList, new TExHdr(E->Id, E->Name, E->Attr1, 0), Index);
            continue;
        }
        // An exercise gives at most one row per search: the first matching link whose list was
        // passed decides, so the order of MuscleLinks counts. A match whose list is null does not
        // end the loop, and a later link may still place the exercise.
        for (const TExMs *L : std::as_const(E->MuscleLinks)) {
            if (!L->Muscle || !MuscleIds.contains(L->Muscle->Id))
                continue;
            // Role is tested before the flag: a link with Role 2 and Flags 1 goes to
            // OtherRoleList. With Role 0, only the lowest bit counts, so Flags 3 means primary and
            // Flags 2 secondary.
            TExHdrList *Target = L->Role != 0 ? OtherRoleList
                                 : (L->Flags & 1) ? PrimaryList
                                                  : SecondaryList;
            if (Target) {
                Append(Target, new TExHdr(E->Id, E->Name, E->Attr1, L->Role), Index);
                break;
            }
        }
    }

    for (int K = 0; K < 3; ++K) {
        TAdded &A = Added[K];
        if (!A.List || (K > 0 && A.List == Added[0].List) || (K == 2 && A.List == Added[1].List))
            continue;   // each list sorted once, also when passed twice
        // Rows that were in the list before have no known exercise position and hence no rank, so
        // a single one of them forces the sort by names.
        const bool OnlyOurs = A.Before == 0 && qsizetype(A.Rows.size()) == A.List->size();
        if (!OnlyOurs || A.List->size() < RankedSortFrom) {
            SortHdrs(A.List);
            continue;
        }
        EnsureNameRanks();
        std::sort(A.Rows.begin(), A.Rows.end(), [this](const auto &X, const auto &Y) {
            return FNameRanks[size_t(X.second)] < FNameRanks[size_t(Y.second)];
        });
        // Rows holds the same pointers as the list, only reordered, so overwriting the slots
        // neither loses nor doubles a record.
        for (qsizetype I = 0; I < A.List->size(); ++I)
            (*A.List)[I] = A.Rows[size_t(I)].first;
    }
}
