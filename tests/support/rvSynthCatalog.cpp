/*
 * Builds a large catalogue in memory from a size record and a seeded random generator. Muscles
 * come first because links pick from their identifiers, then exercises, links and workouts follow.
 * One generator serves all the steps, so adding or moving a draw changes everything generated
 * after it.
 */
#include "rvSynthCatalog.h"

#include <random>

namespace {

const int BodyMapIds[] = {30, 15, 17, 34, 9, 3, 2, 20, 36, 28, 12, 32, 31, 8, 11, 13, 24, 21, 22, 19, 26};

const char *const Tools[] = {"Barbell", "Dumbbell", "Cable", "Machine", "Kettlebell", "Band", "Smith", "Body-Weight"};
const char *const Stances[] = {"Standing", "Seated", "Incline", "Decline", "Lying", "Kneeling", "One-Arm", "Wide-Grip", "Close-Grip", "Reverse"};
const char *const Moves[] = {"Press", "Curl", "Row", "Fly", "Raise", "Squat", "Lunge", "Pulldown", "Extension", "Deadlift", "Shrug", "Crunch", "Kickback", "Pullover"};

} // namespace

TRvTestCatalog RvSyntheticCatalogue(const TRvSynthSize &Size)
{
    std::mt19937 Rng(Size.Seed);
    // Returns 0 to N - 1. N must be above zero, or the remainder divides by zero.
    auto Pick = [&Rng](int N) { return int(Rng() % quint32(N)); };

    TRvTestCatalog C;
    QList<int> MuscleIds;
    // Starting at 1000 keeps the sub-muscles clear of the body-map identifiers, which end at 36.
    // They run from 1000 to 1062.
    int NextSub = 1000;
    for (int Id : BodyMapIds) {
        C.Muscle(Id, QStringLiteral("Muscle %1").arg(Id)).Description(QStringLiteral("Group %1").arg(Id), false);
        MuscleIds.append(Id);
        for (int K = 0; K < 3; ++K) {
            C.Muscle(NextSub, QStringLiteral("Sub-muscle %1").arg(NextSub), Id)
                .Description(QStringLiteral("Part %1 of %2").arg(K + 1).arg(Id));
            MuscleIds.append(NextSub++);
        }
    }

    static const int Equipment[] = {1, 2, 4, 6};
    C.Exercises.reserve(Size.Exercises);
    for (int I = 0; I < Size.Exercises; ++I) {
        // The running number at the end keeps names distinct when the three words repeat.
        const QString Name = QStringLiteral("%1 %2 %3 %4")
                                 .arg(QLatin1String(Tools[Pick(8)]), QLatin1String(Stances[Pick(10)]),
                                      QLatin1String(Moves[Pick(14)]))
                                 .arg(I + 1);
        C.Exercise(I + 1, Name, Equipment[Pick(4)], Pick(2), 1 + Pick(4));
    }

    C.Links.reserve(Size.Links);
    for (int I = 0; I < Size.Links; ++I) {
        // Round-robin over the exercises so each gets its share, first link marked.
        const int Ex = Size.Exercises > 0 ? I % Size.Exercises + 1 : 1;
        // With 20000 exercises, links 0 to 19999 give each one its marked target. Link 20000
        // returns to exercise 1, and from there about one link in five has role 1.
        const bool First = I < Size.Exercises;
        const int Role = First ? 0 : (Pick(5) == 0 ? 1 : 0);
        C.LinkOf(Ex, MuscleIds[Pick(int(MuscleIds.size()))], Role, First ? 1 : 0);
    }

    C.Workouts.reserve(Size.Workouts);
    for (int W = 0; W < Size.Workouts; ++W) {
        C.Workout(W + 1, QStringLiteral("Workout %1").arg(W + 1), 1 + Pick(4), Pick(3), 1 + Pick(4));
        for (int D = 0; D < Size.DaysPerWorkout; ++D) {
            // Day names run from A to Z and start again at A after 26 days.
            C.Day(QString(QChar(u'A' + D % 26)));
            for (int M = 0; M < Size.MovesPerDay; ++M) {
                // Numbers the moves across all workouts. With 4 days of 8 moves, workout 1, day 2,
                // move 1 is (4 + 2) * 8 + 1 = 49, the first to get an identifier above the last
                // exercise.
                const int Serial = (W * Size.DaysPerWorkout + D) * Size.MovesPerDay + M;
                const int ExId = Serial % 50 == 49 ? Size.Exercises + 1 + Pick(100)
                                                   : 1 + Pick(qMax(1, Size.Exercises));
                C.Move(ExId, QStringLiteral("3 x %1").arg(6 + Pick(10)));
            }
        }
    }
    return C;
}
