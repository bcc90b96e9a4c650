// Muscle tree linking with the search order of a walk over the current
// top-level muscles, in O(n log n) expected.
//
// While record k is linked, the forest has three parts, in the search's order:
//   - the finished trees: top-level muscles of records before k (they never
//     move again; trees are only added to them);
//   - the tree of record k itself (k with what already hangs under it);
//   - the trees of the records after k, each still top-level.
// Only k's tree moves, as a whole, under its parent. So the first muscle of
// an identifier is: the first one among the finished trees, else one in k's
// own tree (k would hang inside its own subtree: it stays top-level), else
// the first one in the first later tree that holds that identifier.
//
// Positions inside a tree come from its pre-order kept as an Euler tour (an
// "open" and a "close" token per muscle) in an implicit treap: moving k's
// tree under p is one split before p's close token and two merges; comparing
// two muscles of a tree compares the ranks of their open tokens. Identifiers
// that occur once need none of this: their one muscle is the answer unless it
// is in k's own tree.
#include "rvMuscleTree.h"

#include <QHash>
#include <QtGlobal>
#include <set>

namespace {

class TEulerForest {
public:
    explicit TEulerForest(int Muscles) : FTok(size_t(Muscles) * 2)
    {
        quint32 Seed = 0x9E3779B9u;
        for (TTok &T : FTok) {
            Seed ^= Seed << 13;
            Seed ^= Seed >> 17;
            Seed ^= Seed << 5;
            T.Prio = Seed;
        }
        for (int I = 0; I < Muscles; ++I)
            Merge(Open(I), Close(I));   // each muscle alone: open, close
    }

    static int Open(int Muscle) { return 2 * Muscle; }
    static int Close(int Muscle) { return 2 * Muscle + 1; }

    // Number of tokens before Tok in its tree's tour.
    int Rank(int Tok) const
    {
        int R = Size(FTok[size_t(Tok)].L);
        for (int T = Tok, Up = FTok[size_t(T)].Up; Up >= 0; T = Up, Up = FTok[size_t(Up)].Up)
            if (FTok[size_t(Up)].R == T)
                R += Size(FTok[size_t(Up)].L) + 1;
        return R;
    }

    // Puts the whole tree of Child (a top-level muscle) as the last subtree
    // of Parent: right before Parent's close token.
    void Attach(int Child, int Parent)
    {
        const int At = Rank(Close(Parent));
        int Left, Right;
        Split(Root(Close(Parent)), At, Left, Right);
        Merge(Merge(Left, Root(Open(Child))), Right);
    }

private:
    struct TTok {
        int L = -1, R = -1, Up = -1;
        int Size = 1;
        quint32 Prio = 0;
    };

    int Size(int T) const { return T < 0 ? 0 : FTok[size_t(T)].Size; }

    int Root(int T) const
    {
        while (FTok[size_t(T)].Up >= 0)
            T = FTok[size_t(T)].Up;
        return T;
    }

    void Pull(int T)
    {
        TTok &N = FTok[size_t(T)];
        N.Size = 1 + Size(N.L) + Size(N.R);
        if (N.L >= 0)
            FTok[size_t(N.L)].Up = T;
        if (N.R >= 0)
            FTok[size_t(N.R)].Up = T;
    }

    // The treap's expected depth is logarithmic, so recursion stays shallow.
    int Merge(int A, int B)
    {
        if (A < 0 || B < 0) {
            const int T = A < 0 ? B : A;
            if (T >= 0)
                FTok[size_t(T)].Up = -1;
            return T;
        }
        int T;
        if (FTok[size_t(A)].Prio > FTok[size_t(B)].Prio) {
            FTok[size_t(A)].R = Merge(FTok[size_t(A)].R, B);
            T = A;
        } else {
            FTok[size_t(B)].L = Merge(A, FTok[size_t(B)].L);
            T = B;
        }
        Pull(T);
        FTok[size_t(T)].Up = -1;
        return T;
    }

    // Left gets the first Count tokens of T's tour, Right the rest.
    void Split(int T, int Count, int &Left, int &Right)
    {
        if (T < 0) {
            Left = Right = -1;
            return;
        }
        TTok &N = FTok[size_t(T)];
        if (Size(N.L) < Count) {
            int L, R;
            Split(N.R, Count - Size(N.L) - 1, L, R);
            FTok[size_t(T)].R = L;
            Pull(T);
            Left = T;
            Right = R;
        } else {
            int L, R;
            Split(N.L, Count, L, R);
            FTok[size_t(T)].L = R;
            Pull(T);
            Left = L;
            Right = T;
        }
        if (Left >= 0)
            FTok[size_t(Left)].Up = -1;
        if (Right >= 0)
            FTok[size_t(Right)].Up = -1;
    }

    std::vector<TTok> FTok;
};

// For each tree, the first muscle of each repeated identifier in it. One
// hash for all trees, keyed by (the tree's table, identifier), and the list
// of identifiers of each table, so that merging two trees walks the smaller.
class TTreeFirsts {
public:
    explicit TTreeFirsts(int Muscles)
        : FTableOf(static_cast<size_t>(Muscles), -1), FIds(static_cast<size_t>(Muscles)) {}

    void Add(int Tree, int Id, int Muscle)
    {
        int &T = FTableOf[size_t(Tree)];
        if (T < 0)
            T = Tree;
        FIds[size_t(T)].push_back(Id);
        FFirst.insert(Key(T, Id), Muscle);
    }

    int Find(int Tree, int Id) const
    {
        const int T = FTableOf[size_t(Tree)];
        return T < 0 ? -1 : FFirst.value(Key(T, Id), -1);
    }

    // Hands every (identifier, first muscle) of Tree to Take and forgets them.
    template <typename TTake>
    void TakeAll(int Tree, TTake &&Take)
    {
        const int T = FTableOf[size_t(Tree)];
        if (T < 0)
            return;
        for (int Id : FIds[size_t(T)])
            Take(Id, FFirst.take(Key(T, Id)));
        std::vector<int>().swap(FIds[size_t(T)]);
        FTableOf[size_t(Tree)] = -1;
    }

    // Tree From goes into tree Into; where both hold an identifier,
    // First(muscle of Into, muscle of From) says which comes first.
    template <typename TFirst>
    void Merge(int Into, int From, TFirst &&First)
    {
        const int A = FTableOf[size_t(Into)], B = FTableOf[size_t(From)];
        FTableOf[size_t(From)] = -1;
        if (B < 0)
            return;
        if (A < 0) {
            FTableOf[size_t(Into)] = B;
            return;
        }
        const bool IntoSmaller = FIds[size_t(A)].size() < FIds[size_t(B)].size();
        const int Small = IntoSmaller ? A : B, Big = IntoSmaller ? B : A;
        for (int Id : FIds[size_t(Small)]) {
            const int Moved = FFirst.take(Key(Small, Id));
            auto It = FFirst.find(Key(Big, Id));
            if (It == FFirst.end()) {
                FFirst.insert(Key(Big, Id), Moved);
                FIds[size_t(Big)].push_back(Id);
            } else {
                It.value() = IntoSmaller ? First(Moved, It.value()) : First(It.value(), Moved);
            }
        }
        std::vector<int>().swap(FIds[size_t(Small)]);
        FTableOf[size_t(Into)] = Big;
    }

private:
    static quint64 Key(int Table, int Id) { return (quint64(quint32(Table)) << 32) | quint32(Id); }

    std::vector<int> FTableOf;            // tree -> its table, or -1
    std::vector<std::vector<int>> FIds;   // table -> identifiers in it
    QHash<quint64, int> FFirst;
};

} // namespace

std::vector<int> RvLinkMuscleTree(const std::vector<std::pair<int, int>> &Records)
{
    const int N = int(Records.size());
    std::vector<int> ParentOf(static_cast<size_t>(N), -1);
    if (N == 0)
        return ParentOf;

    // Identifiers met once map to their muscle; repeated ones are tracked.
    QHash<int, int> Only;
    QHash<int, int> Times;
    Only.reserve(N);
    for (int I = 0; I < N; ++I) {
        if (++Times[Records[size_t(I)].first] == 1)
            Only.insert(Records[size_t(I)].first, I);
        else
            Only.remove(Records[size_t(I)].first);
    }
    auto Repeated = [&Times](int Id) { return Times.value(Id) > 1; };

    // Which tree a muscle is in, named by its top-level muscle.
    std::vector<int> Up(static_cast<size_t>(N));
    for (int I = 0; I < N; ++I)
        Up[size_t(I)] = I;
    auto TreeOf = [&Up](int I) {
        int R = I;
        while (Up[size_t(R)] != R)
            R = Up[size_t(R)];
        while (Up[size_t(I)] != R) {
            const int Next = Up[size_t(I)];
            Up[size_t(I)] = R;
            I = Next;
        }
        return R;
    };

    TEulerForest Tour(N);
    TTreeFirsts TreeFirsts(N);
    QHash<int, std::set<int>> LaterTrees;   // repeated identifier -> trees holding it (lazily renamed)
    QHash<int, int> FirstFinished;          // repeated identifier -> first muscle in the finished trees
    for (int I = 0; I < N; ++I) {
        const int Id = Records[size_t(I)].first;
        if (Repeated(Id)) {
            TreeFirsts.Add(I, Id, I);
            LaterTrees[Id].insert(I);
        }
    }

    // A muscle of the finished trees comes before the muscle M that is about
    // to go at position At of tree T (a finished tree too).
    auto FinishedBefore = [&](int F, int T, int At) {
        const int TF = TreeOf(F);
        return TF < T || (TF == T && Tour.Rank(TEulerForest::Open(F)) < At);
    };

    for (int K = 0; K < N; ++K) {
        const int ParentId = Records[size_t(K)].second;
        int Parent = -1;
        if (ParentId != 0) {
            if (Repeated(ParentId)) {
                if (FirstFinished.contains(ParentId)) {
                    Parent = FirstFinished.value(ParentId);
                } else if (TreeFirsts.Find(K, ParentId) < 0) {
                    // The first later tree holding the identifier; entries of
                    // trees that have moved since are renamed on the way.
                    std::set<int> &Trees = LaterTrees[ParentId];
                    std::vector<int> Moved;
                    while (!Trees.empty() && *Trees.begin() <= K) {
                        const int Now = TreeOf(*Trees.begin());
                        Trees.erase(Trees.begin());
                        if (Now > K)
                            Moved.push_back(Now);
                    }
                    Trees.insert(Moved.begin(), Moved.end());
                    if (!Trees.empty())
                        Parent = TreeFirsts.Find(*Trees.begin(), ParentId);
                }
            } else {
                const int Only1 = Only.value(ParentId, -1);
                if (Only1 >= 0 && TreeOf(Only1) != K)
                    Parent = Only1;
            }
        }

        if (Parent < 0) {
            // K's tree is finished where it stands, after every finished tree.
            TreeFirsts.TakeAll(K, [&](int Id, int M) {
                if (!FirstFinished.contains(Id))
                    FirstFinished.insert(Id, M);
            });
            continue;
        }

        const int T = TreeOf(Parent);
        const int At = Tour.Rank(TEulerForest::Close(Parent));   // where K's tree goes in T
        if (T < K) {
            TreeFirsts.TakeAll(K, [&](int Id, int M) {
                auto F = FirstFinished.find(Id);
                if (F == FirstFinished.end())
                    FirstFinished.insert(Id, M);
                else if (!FinishedBefore(F.value(), T, At))
                    F.value() = M;
            });
        } else {
            // A muscle of T comes first when it stands before the insertion point.
            TreeFirsts.Merge(T, K, [&](int OfT, int OfK) {
                return Tour.Rank(TEulerForest::Open(OfT)) < At ? OfT : OfK;
            });
        }
        Tour.Attach(K, Parent);
        Up[size_t(K)] = T;
        ParentOf[size_t(K)] = Parent;
    }
    return ParentOf;
}
