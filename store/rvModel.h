#pragma once
// The catalogue in memory: a muscle tree, exercises with their muscle links,
// and ready-made workouts made of days and moves. Built once by the loaders
// of TDmMain, read-only afterwards, owned by the data module.
#include <QList>
#include <QString>

class TMuscle;
class TExMs;
class TExercise;
class TWorkout;
class TCDay;
class TMove;

using TMsArray = QList<TMuscle *>;
using TExMsArray = QList<TExMs *>;
using TExArray = QList<TExercise *>;
using TWkArray = QList<TWorkout *>;
using TCDayArray = QList<TCDay *>;
using TMoveArray = QList<TMove *>;

class TMuscle {
public:
    int Id = 0;
    QString Name;
    QString AltName;
    QString Description;
    bool OwnDescription = false;
    int Attr = 0;
    int ParentId = 0;
    TMsArray Children;
    TMuscle *Parent = nullptr;

    QString DisplayName() const;   // AltName, or Name when AltName is empty
    QString FullName() const;      // "Name (AltName)", or Name
    // First muscle below this one (not this one) with the identifier; pre-order.
    TMuscle *FindDescendant(int AId) const;
    // Appends this muscle and then its subtree in pre-order.
    void CollectSubtree(QList<TMuscle *> &List);
};

class TExMs {
public:
    TExMs(TMuscle *AMuscle, int ARole, int AFlags) : Muscle(AMuscle), Role(ARole), Flags(AFlags) {}
    TMuscle *Muscle = nullptr;
    int Role = 0;     // 0: target muscle
    int Flags = 0;    // bit 0: ordered before the other target links
};

// Role ascending; among targets, links with flag bit 0 first.
int CompareLinks(const TExMs *Left, const TExMs *Right);

class TExercise {
public:
    TExercise() = default;
    ~TExercise();                  // frees its links
    TExercise(const TExercise &) = delete;
    TExercise &operator=(const TExercise &) = delete;

    int Id = 0;
    QString Name;
    int Attr1 = 0;
    int Equipment = 0;
    int Attr2 = 0;
    int ExType = 0;
    int Difficulty = 0;
    TExMsArray MuscleLinks;
};

class TCycle {
public:
    TCDayArray Days;
};

class TWorkout : public TCycle {
public:
    int Id = 0;
    QString Name;
    int Split = 0;
    int Attr = 0;
    int Equipment = 0;
    int Difficulty = 0;   // 1..4; stored one lower in the file
};

class TCDay {
public:
    TMoveArray Moves;
    TWorkout *Workout = nullptr;
    QString Name;
};

class TMove {
public:
    TCDay *Day = nullptr;
    TExercise *Exercise = nullptr;   // null when the identifier matched no exercise
    int Attr1 = 0;
    int Attr2 = 0;
    QString Text;
};

// Code tables. Codes without a name give the empty text.
QString EquipmentNames(int Code);         // 1 no weight, 2 free weights, 4 machine, 6 pulleys
QString ExTypeNames(int Code);            // 0 isolation, 1 compound
QString DifficultyNames(int Code);        // 1 Beginner .. 4 Expert
QString SplitNames(int Code);             // 1 Whole-body .. 4 Four-day split
QString WorkoutEquipmentNames(int Code);  // 0 Any Equipment, 1 Free Weights, 2 FW, Pulleys
// "Beginner" for level 1, "Up to <name>" for levels 2 to 4.
QString DifficultyText(int Level);

// Case-insensitive comparison in the user's locale (sign only is meaningful).
int CompareTextLocale(const QString &A, const QString &B);
// The collator behind it (user's locale, case ignored), e.g. for sort keys.
class QCollator;
const QCollator &RvNameCollator();
