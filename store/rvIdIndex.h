#pragma once
// Identifier look-up that keeps the first object added for each identifier.
// Catalogue identifiers are usually dense; then a flat table replaces the
// hash (one memory access per look-up, which matters for large catalogues).
#include <QHash>
#include <QtGlobal>
#include <utility>
#include <vector>

template <typename T>
class TRvIdIndex {
public:
    // Adds in order; the first object of an identifier wins.
    void Build(const std::vector<std::pair<int, T *>> &Items)
    {
        FHash.clear();
        FDense.clear();
        FDenseOn = false;
        if (Items.empty())
            return;
        qint64 Min = Items.front().first, Max = Min;
        for (const auto &[Id, Obj] : Items) {
            Min = qMin<qint64>(Min, Id);
            Max = qMax<qint64>(Max, Id);
        }
        if (Max - Min < 4 * qint64(Items.size()) + 64) {
            FDenseOn = true;
            FBase = Min;
            FDense.assign(size_t(Max - Min + 1), nullptr);
            for (const auto &[Id, Obj] : Items) {
                T *&Slot = FDense[size_t(Id - Min)];
                if (!Slot)
                    Slot = Obj;
            }
        } else {
            FHash.reserve(qsizetype(Items.size()));
            for (const auto &[Id, Obj] : Items)
                if (!FHash.contains(Id))
                    FHash.insert(Id, Obj);
        }
    }

    T *Find(int Id) const
    {
        if (FDenseOn) {
            const quint64 Off = quint64(qint64(Id) - FBase);
            return Off < FDense.size() ? FDense[size_t(Off)] : nullptr;
        }
        return FHash.value(Id, nullptr);
    }

private:
    QHash<int, T *> FHash;
    std::vector<T *> FDense;
    qint64 FBase = 0;
    bool FDenseOn = false;
};
