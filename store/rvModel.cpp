/*
 * Walks the muscle tree, orders the links between exercises and muscles, turns catalogue codes
 * into display texts and compares names by locale. Both tree walks visit a muscle before its
 * children and keep the children's order, but FindDescendant leaves out the muscle it starts from
 * while CollectSubtree includes it. A code without a text gives an empty string. CompareTextLocale
 * relies on the collator of RvNameCollator, which each thread creates once and then keeps.
 */
#include "rvModel.h"

#include <QCollator>
#include <QLocale>

QString TMuscle::DisplayName() const
{
    return AltName.isEmpty() ? Name : AltName;
}

QString TMuscle::FullName() const
{
    return AltName.isEmpty() ? Name : Name + QStringLiteral(" (") + AltName + QLatin1Char(')');
}

TMuscle *TMuscle::FindDescendant(int AId) const
{
    // Iterative pre-order walk: deep trees cannot exhaust the call stack.
    QList<const TMsArray *> Stack;
    // Runs parallel to Stack: for each open level, the position of the child to visit next. Both
    // lists must grow and shrink together.
    QList<qsizetype> Next;
    Stack.append(&Children);
    Next.append(0);
    while (!Stack.isEmpty()) {
        const TMsArray &Level = *Stack.last();
        qsizetype &I = Next.last();
        if (I >= Level.size()) {
            Stack.removeLast();
            Next.removeLast();
            continue;
        }
        TMuscle *Child = Level[I++];
        if (Child->Id == AId)
            return Child;
        if (!Child->Children.isEmpty()) {
            Stack.append(&Child->Children);
            Next.append(0);
        }
    }
    return nullptr;
}

void TMuscle::CollectSubtree(QList<TMuscle *> &List)
{
    // Pre-order without recursion.
    QList<TMuscle *> Stack{this};
    while (!Stack.isEmpty()) {
        TMuscle *M = Stack.takeLast();
        List.append(M);
        // Children are pushed last to first because takeLast returns the newest entry: of A and B,
        // A comes off first, and its whole subtree is listed before B.
        for (qsizetype I = M->Children.size() - 1; I >= 0; --I)
            Stack.append(M->Children[I]);
    }
}

// Lower roles come first. Within role 0, links with the lowest flag bit set lead: Flags 1 against
// Flags 0 gives 0 - 1 = -1. Links sharing another role count as equal.
int CompareLinks(const TExMs *Left, const TExMs *Right)
{
    if (Left->Role != Right->Role)
        return Left->Role < Right->Role ? -1 : 1;
    if (Left->Role != 0)
        return 0;
    return ((Right->Flags & 1) ? 1 : 0) - ((Left->Flags & 1) ? 1 : 0);
}

TExercise::~TExercise()
{
    qDeleteAll(MuscleLinks);
    MuscleLinks.clear();
}

QString EquipmentNames(int Code)
{
    switch (Code) {
    case 1: return QStringLiteral("no weight");
    case 2: return QStringLiteral("free weights");
    case 4: return QStringLiteral("machine");
    case 6: return QStringLiteral("pulleys");
    default: return {};
    }
}

QString ExTypeNames(int Code)
{
    switch (Code) {
    case 0: return QStringLiteral("isolation");
    case 1: return QStringLiteral("compound");
    default: return {};
    }
}

QString DifficultyNames(int Code)
{
    switch (Code) {
    case 1: return QStringLiteral("Beginner");
    case 2: return QStringLiteral("Intermediate");
    case 3: return QStringLiteral("Advanced");
    case 4: return QStringLiteral("Expert");
    default: return {};
    }
}

QString SplitNames(int Code)
{
    switch (Code) {
    case 1: return QStringLiteral("Whole-body");
    case 2: return QStringLiteral("Two-day split");
    case 3: return QStringLiteral("Three-day split");
    case 4: return QStringLiteral("Four-day split");
    default: return {};
    }
}

QString WorkoutEquipmentNames(int Code)
{
    switch (Code) {
    case 0: return QStringLiteral("Any Equipment");
    case 1: return QStringLiteral("Free Weights");
    case 2: return QStringLiteral("FW, Pulleys");
    default: return {};
    }
}

QString DifficultyText(int Level)
{
    // Level 1 has nothing below it and stays plain "Beginner", while 3 gives "Up to Advanced".
    // Other levels fall through to the empty text.
    if (Level >= 2 && Level <= 4)
        return QStringLiteral("Up to ") + DifficultyNames(Level);
    return DifficultyNames(Level);
}

const QCollator &RvNameCollator()
{
    // The default locale is read on a thread's first call, so changing it later does not alter the
    // order there.
    static thread_local const QCollator Collator = [] {
        QCollator C{QLocale()};
        C.setCaseSensitivity(Qt::CaseInsensitive);
        return C;
    }();
    return Collator;
}

int CompareTextLocale(const QString &A, const QString &B)
{
    // Under the C locale the collator compares code points ignoring case,
    // which is what QString does directly, without the collator's overhead.
    static thread_local const bool PlainOrder = RvNameCollator().locale().language() == QLocale::C;
    const int R = PlainOrder ? A.compare(B, Qt::CaseInsensitive) : RvNameCollator().compare(A, B);
    return R < 0 ? -1 : (R > 0 ? 1 : 0);
}
