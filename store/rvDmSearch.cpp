// Filtered exercise search and the order of its result rows.
#include "rvDmMain.h"

#include <QSet>
#include <algorithm>

namespace {

bool IsBlank(QChar C)
{
    const char16_t U = C.unicode();
    return U == u' ' || U == u'\t' || U == u'\n' || U == u'\r';
}

// A code is in a set of codes 0..31; any other code never is.
bool InCodeSet(quint32 Set, int Code)
{
    return Code >= 0 && Code <= 31 && (Set >> Code) & 1u;
}

void SortHdrs(TExHdrList *List)
{
    if (!List)
        return;
    std::sort(List->begin(), List->end(),
              [](const TExHdr *A, const TExHdr *B) { return CompareExHdrs(A, B) < 0; });
}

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
    while (End > Begin && Text[End - 1].unicode() <= 0x20)
        --End;
    QString Out;
    Out.reserve(End - Begin);
    bool InRun = false;
    for (qsizetype I = Begin; I < End; ++I) {
        const QChar C = Text[I];
        if (IsBlank(C)) {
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
    const QStringList Words = NameTest ? Text.split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();

    QSet<int> MuscleIds;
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
        if (!Muscle) {
            if (PrimaryList)
                PrimaryList->append(new TExHdr(E->Id, E->Name, E->Attr1, 0));
            continue;
        }
        for (const TExMs *L : std::as_const(E->MuscleLinks)) {
            if (!L->Muscle || !MuscleIds.contains(L->Muscle->Id))
                continue;
            TExHdrList *Target = L->Role != 0 ? OtherRoleList
                                 : (L->Flags & 1) ? PrimaryList
                                                  : SecondaryList;
            if (Target) {
                Target->append(new TExHdr(E->Id, E->Name, E->Attr1, L->Role));
                break;
            }
        }
    }

    SortHdrs(PrimaryList);
    SortHdrs(SecondaryList);
    SortHdrs(OtherRoleList);
}
