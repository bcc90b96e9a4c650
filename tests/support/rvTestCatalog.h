#pragma once
// A small fluent builder for test catalogues: muscles, exercises with their
// muscle links, workouts with days and moves, texts, pictures and the
// glossary, written as dic.dat, txt.dat and pic.dat with our own archive
// writer and codecs.
//
//   TRvTestCatalog Cat;
//   Cat.Muscle(17, "Pectoralis", 0, "Chest")
//      .Muscle(101, "Upper Chest", 17)
//      .Exercise(1, "Bench Press").Link(17, 0, 1).Link(8)
//      .Instructions(1, "Lie down.\nPress.")
//      .Picture1(1, RvTestPicture(Qt::red))
//      .Workout(1, "Starter").Day("A").Move(1, "3x10");
//   QTemporaryDir Dir;
//   auto Dm = Cat.Open(Dir.path());      // files written, catalogue loaded
//
// TRvTestCatalog::Sample() is a ready-made catalogue with the 21 body-map
// muscles, some sub-muscles, two dozen exercises, three workouts, texts,
// pictures and a glossary.
#include "rvDmMain.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>

struct TRvCatalogFiles {
    QString Dir;
    QString Dic;
    QString Txt;
    QString Pic;
    QString UserData;   // Dir + "/user/db.dat" (not written)
};

// A plain picture for content entries.
QImage RvTestPicture(const QColor &Colour = Qt::gray, int Width = 200, int Height = 200);
// PNG bytes of a picture.
QByteArray RvPngBytes(const QImage &Image);

class TRvTestCatalog {
public:
    struct TMuscleRec {
        int Id = 0, ParentId = 0, Attr = 0;
        bool OwnDescription = false;
        QString Name, AltName, Description;
    };
    struct TExerciseRec {
        int Id = 0, Attr1 = 0, Equipment = 2, Attr2 = 0, ExType = 1, Difficulty = 1;
        QString Name;
    };
    struct TLinkRec {
        int ExId = 0, MuscleId = 0, Role = 0, Flags = 0;
    };
    struct TMoveRec {
        int ExId = 0, Attr1 = 0, Attr2 = 0;
        QString Text;
    };
    struct TDayRec {
        QString Name;
        QList<TMoveRec> Moves;
    };
    struct TWorkoutRec {
        int Id = 0, Split = 1, Attr = 0, Equipment = 0, Difficulty = 1;   // Difficulty 1..4
        QString Name;
        QList<TDayRec> Days;
    };

    // --- muscles (file order as added)
    TRvTestCatalog &Muscle(int Id, const QString &Name, int ParentId = 0,
                           const QString &AltName = {});
    // Description of the last muscle added; OwnDescription as given.
    TRvTestCatalog &Description(const QString &Text, bool OwnDescription = true);
    TRvTestCatalog &Muscle(const TMuscleRec &Rec);

    // --- exercises
    TRvTestCatalog &Exercise(int Id, const QString &Name, int Equipment = 2, int ExType = 1,
                             int Difficulty = 1);
    TRvTestCatalog &Exercise(const TExerciseRec &Rec);
    // A link of the last exercise added (default: a marked target link).
    TRvTestCatalog &Link(int MuscleId, int Role = 0, int Flags = 1);
    // A link of any exercise, appended to exms.dat as it is.
    TRvTestCatalog &LinkOf(int ExId, int MuscleId, int Role = 0, int Flags = 0);

    // --- workouts: Day() adds to the last workout, Move() to its last day
    TRvTestCatalog &Workout(int Id, const QString &Name, int Split = 1, int Equipment = 0,
                            int Difficulty = 1);
    TRvTestCatalog &Workout(const TWorkoutRec &Rec);
    TRvTestCatalog &Day(const QString &Name);
    TRvTestCatalog &Move(int ExId, const QString &Text = {}, int Attr1 = 0, int Attr2 = 0);

    // --- content
    TRvTestCatalog &Instructions(int ExId, const QString &Text);
    TRvTestCatalog &Tips(int ExId, const QString &Text);
    TRvTestCatalog &Picture1(int ExId, const QImage &Image);
    TRvTestCatalog &Picture2(int ExId, const QImage &Image);
    TRvTestCatalog &Glossary(const QString &Html);
    TRvTestCatalog &TextEntry(const QString &Name, const QByteArray &Bytes);      // txt.dat
    TRvTestCatalog &PictureEntry(const QString &Name, const QByteArray &Bytes);   // pic.dat

    // --- raw tables for broken-file cases
    // Replaces the encoded table of that name ("muscle.dat", "exercise.dat",
    // "exms.dat", "workouts.dat" or any other entry) by these bytes.
    TRvTestCatalog &DicEntry(const QString &Name, const QByteArray &Bytes);
    // Leaves the table out of dic.dat.
    TRvTestCatalog &Omit(const QString &Name);

    // --- output
    QByteArray MuscleTable() const;
    QByteArray ExerciseTable() const;
    QByteArray LinkTable() const;
    QByteArray WorkoutTable() const;
    QByteArray DicArchive() const;
    QByteArray TxtArchive() const;
    QByteArray PicArchive() const;
    // Writes the three archives into Dir (created when missing).
    TRvCatalogFiles WriteTo(const QString &Dir) const;
    // Writes the archives and returns a data module with them open and the
    // catalogue loaded (muscles, exercises, workouts); user data not loaded.
    std::unique_ptr<TDmMain> Open(const QString &Dir) const;

    static TRvTestCatalog Sample();

    QList<TMuscleRec> Muscles;
    QList<TExerciseRec> Exercises;
    QList<TLinkRec> Links;
    QList<TWorkoutRec> Workouts;

private:
    struct TEntry {
        QString Name;
        QByteArray Bytes;
    };
    static void Put(QList<TEntry> &List, const QString &Name, const QByteArray &Bytes);
    QList<TEntry> FTexts, FPictures, FDicOverrides;
    QList<QString> FOmitted;
};

// Writes Data to Path (folders created); raises ERvError on failure.
void RvWriteFile(const QString &Path, const QByteArray &Data);
