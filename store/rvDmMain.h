#pragma once
// The data module: owns the catalogue, the open text and picture archives,
// and the favourites with the user data file. One instance per run.
#include "rvArchive.h"
#include "rvIdIndex.h"
#include "rvModel.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// A list of integer identifiers (the favourites).
class TIntList {
public:
    int Count() const { return int(FItems.size()); }
    int Items(int Index) const;                   // EListError when out of range
    int Add(int Value);                           // appends, returns its position
    int IndexOf(int Value) const;                 // first position, or -1
    void Delete(int Index);                       // EListError when out of range
    void Clear() { FItems.clear(); }
    // Stable sort with a three-way comparison that orders every pair of
    // entries consistently (a strict weak ordering).
    void Sort(const std::function<int(int, int)> &Compare);
    // Stable sort of the entries that Known accepts by Compare, followed by
    // the rest in their stored order: Compare is asked about known entries only.
    void Sort(const std::function<bool(int)> &Known, const std::function<int(int, int)> &Compare);
    const QList<int> &Values() const { return FItems; }

private:
    QList<int> FItems;
};

// One row of an exercise result list.
class TExHdr {
public:
    TExHdr(int AId, const QString &AName, int AAttr1, int ARole)
        : Id(AId), Name(AName), Attr1(AAttr1), Role(ARole) {}
    int Id;
    QString Name;
    int Attr1;
    int Role;
};
using TExHdrList = QList<TExHdr *>;   // the holder owns the records

// Locale order of the names, case ignored; 0 when either is missing.
int CompareExHdrs(const TExHdr *A, const TExHdr *B);

class TDmMain {
public:
    TDmMain();    // DataModuleCreate: both favourite lists empty
    ~TDmMain();   // DataModuleDestroy: archives, files, buffers, lists, catalogue
    TDmMain(const TDmMain &) = delete;
    TDmMain &operator=(const TDmMain &) = delete;

    // --- data files
    // Stores the four paths and opens txt.dat and pic.dat (kept open).
    void OpenDataFiles(const QString &DicPath, const QString &TxtPath,
                       const QString &PicPath, const QString &UserDataPath);
    // Stores the paths only, opening nothing (tools that need just the
    // catalogue tables or the user data file).
    void SetDataPaths(const QString &DicPath, const QString &TxtPath = {},
                      const QString &PicPath = {}, const QString &UserDataPath = {});
    static void ResetBuffer(QBuffer *Buffer);
    // First entry of exactly that name, unpacked into Buffer (positioned at 0).
    static bool ExtractByName(TZLibReadArchive *Archive, const QString &Name, QBuffer *Buffer);

    // --- catalogue
    // Why the catalogue archive at Path cannot be used, or an empty text:
    // it opens, its header and table of contents are sound, and every entry
    // unpacks (within the loaders' limit) to the bytes of its digest.
    static QString DicFileProblem(const QString &Path);
    // The same check of the catalogue this module loads from (Path is its
    // dic.dat): a small catalogue's tables stay as the check unpacked them,
    // and the loaders take them from here instead of unpacking them again.
    QString CheckDicFile(const QString &Path);
    void LoadMuscles();
    void LoadExercises();     // needs LoadMuscles first
    void LoadWorkouts();      // needs LoadExercises first
    TMuscle *FindMuscle(int Id) const;
    TExercise *FindExercise(int Id) const;
    TWorkout *FindWorkout(int Id) const;

    // Filtered exercise search: appends records to the lists given (any may be
    // null) and sorts each with CompareExHdrs. Sets are bit masks of codes 0..31.
    void SearchExercises(TMuscle *Muscle, const QString &NameText, quint32 EquipmentSet,
                         quint32 TypeSet, int MaxDifficulty, TExHdrList *PrimaryList,
                         TExHdrList *SecondaryList, TExHdrList *OtherRoleList) const;

    // --- content
    // What one entry of the text and picture archives may hold: well above
    // any text or picture of ours (the glossary is about 30 KB, a picture
    // drawn at twice the size under 100 KB; the catalogue build keeps to
    // it), well below what would strain memory or the page that lays it
    // out. A larger entry reads as a missing one.
    static constexpr qint64 MaxTextSize = qint64(64) << 10;
    static constexpr qint64 MaxPictureSize = qint64(4) << 20;
    // The largest picture decoded: 4 million pixels (16 MB in memory).
    static constexpr qint64 MaxPicturePixels = qint64(4) << 20;
    QByteArray ReadBytes(const QString &Name);   // raw bytes of a txt.dat entry
    QString ReadText(const QString &Name);       // as UTF-8 text; empty when missing
    QString GetInstructions(int ExId);
    QString GetTips(int ExId);
    // Null when the entry is missing or empty; ERvError when it is not a picture.
    // Scale 2 reads the picture drawn at twice the size (ex<Id>_1@2x.png).
    std::unique_ptr<QImage> GetPicture1(int ExId, int Scale = 1);
    std::unique_ptr<QImage> GetPicture2(int ExId, int Scale = 1);

    // --- user data
    // Replaces both lists with the file's content; no file is no error.
    void LoadUserData();
    // Writes both lists through a temporary file renamed over the old one.
    // A file that is there but was not read in this run (its load failed or
    // never ran) is never written over: it is first kept aside beside it,
    // and the text returned says so (empty otherwise). While both lists are
    // empty such a file is left as it is and nothing is written.
    QString SaveUserData();
    // After a failed load: moves the unread file aside at once. Returns the
    // sentence for the user: where the file went, or why it stays where it
    // is (it is then still not written over). Never raises.
    QString KeepUnreadUserData();

    // Catalogue (owned here; see the pools below).
    TMsArray Muscles;
    TExArray Exercises;
    TWkArray Workouts;
    // Favourites.
    TIntList FavExercises;
    TIntList FavWorkouts;

    const QString &DicPath() const { return FDicPath; }
    const QString &TxtPath() const { return FTxtPath; }
    const QString &PicPath() const { return FPicPath; }
    const QString &UserDataPath() const { return FUserDataPath; }

private:
    std::unique_ptr<QImage> GetPicture(int ExId, const char *Suffix);
    void IndexMuscles();

    std::unique_ptr<TZLibReadArchive> FTxtArchive;
    std::unique_ptr<QFile> FTxtFile;
    std::unique_ptr<QBuffer> FTextBuffer;
    std::unique_ptr<TZLibReadArchive> FPicArchive;
    std::unique_ptr<QFile> FPicFile;
    std::unique_ptr<QBuffer> FPicBuffer;
    QString FDicPath, FTxtPath, FPicPath, FUserDataPath;
    // dic.dat's tables by stored name (the first of each name), as
    // CheckDicFile unpacked them; each is handed to a loader once.
    QHash<QByteArray, QByteArray> FCheckedTables;
    // Whether the lists came from the file at FUserDataPath (or there was
    // none), so that a save may replace it.
    enum class TUserFileState { NotRead, Read, Unreadable };
    TUserFileState FUserFileState = TUserFileState::NotRead;
    // The new place of the unread file, or empty with the reason in Why.
    QString MoveUnreadUserData(QString &Why);

    // Every catalogue object ever loaded lives here, in blocks allocated
    // per table (moves per day), until the module goes; the arrays above only
    // refer to them.
    std::vector<std::unique_ptr<TMuscle[]>> FMusclePool;
    std::vector<std::unique_ptr<TExercise[]>> FExercisePool;
    std::vector<std::unique_ptr<TWorkout[]>> FWorkoutPool;
    std::vector<std::unique_ptr<TCDay[]>> FDayPool;
    std::vector<std::unique_ptr<TMove[]>> FMovePool;
    // What the catalogue objects loaded so far take in memory (an estimate
    // from their records and texts); the loaders keep it within a bound.
    qint64 FCatalogueBytes = 0;
    // First-match indexes so look-ups stay cheap while keeping the
    // first-match rule (tree pre-order for muscles, file order otherwise).
    TRvIdIndex<TMuscle> FMuscleIndex;
    TRvIdIndex<TExercise> FExerciseIndex;
    TRvIdIndex<TWorkout> FWorkoutIndex;
    // Exercise names with A-Z lower-cased for the name test, built on the
    // first search over the current Exercises (FSearchNamesFor shares its data).
    mutable std::vector<QString> FSearchNames;
    mutable TExArray FSearchNamesFor;
    // Position of each exercise's name in name order (equal names share it),
    // built when a search first has many rows to sort.
    mutable std::vector<int> FNameRanks;
    mutable TExArray FNameRanksFor;
    void EnsureNameRanks() const;
};

// Lower-cases the letters A-Z only; every other character stays as it is.
QString RvLowerAscii(const QString &Text);
// The search text as the name test uses it: white space runs made single
// blanks, leading and trailing blanks and control characters dropped, A-Z
// lower-cased.
QString RvNormaliseSearchText(const QString &Text);
