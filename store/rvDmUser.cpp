// The user data file: both favourites lists, 16-bit identifiers, one zlib stream.
#include "rvDmMain.h"
#include "rvErrors.h"
#include "rvVersion.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <zlib.h>

namespace {

constexpr int MaxUserItems = 65535;
// The most the file can hold: header, both counts and 65535 entries per list.
constexpr qint64 MaxUserDataBytes = 7 + 3 * qint64(MaxUserItems) * 2;

void CheckList(const TIntList &List, const QString &What)
{
    if (List.Count() > MaxUserItems)
        throw ERvError(QStringLiteral("Cannot save %1 %2: the user data file holds at most 65535")
                           .arg(List.Count())
                           .arg(What));
    for (int Id : List.Values())
        if (Id < 0 || Id > MaxUserItems)
            throw ERvError(QStringLiteral("Cannot save the identifier %1 among the %2: "
                                          "the user data file holds 0 to 65535")
                               .arg(Id)
                               .arg(What));
}

// The reason a file write failed: Qt's own text, or the system's when Qt has
// none (a write cut short by a full disk leaves the reason in errno only).
QString FileWriteError(const QFileDevice &File)
{
    const int Err = errno;
    if (Err != 0 && File.errorString() == QLatin1String("Unknown error"))
        return qt_error_string(Err);
    return File.errorString();
}

void Put16(QByteArray &Out, int Value)
{
    Out.append(char(Value & 0xFF));
    Out.append(char((Value >> 8) & 0xFF));
}

void PutList(QByteArray &Out, const TIntList &List)
{
    Put16(Out, List.Count());
    for (int Id : List.Values()) {
        Put16(Out, Id);
        Out.append('\0');
    }
}

// Unpacks the user data as far as it goes (at most what the format can use).
// Damage does not raise here: the reader raises only when it needs bytes that
// are not there, as a stream that unpacks on demand would.
struct TUnpacked {
    QByteArray Data;
    QString Damage;   // zlib's complaint, empty when the stream was merely short
};

TUnpacked UnpackUserData(const QByteArray &Packed)
{
    TUnpacked Result;
    z_stream Z;
    std::memset(&Z, 0, sizeof Z);
    if (inflateInit(&Z) != Z_OK) {
        Result.Damage = QStringLiteral("zlib could not start");
        return Result;
    }
    Result.Data.resize(MaxUserDataBytes);
    Z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(Packed.constData()));
    Z.avail_in = uInt(Packed.size());
    Z.next_out = reinterpret_cast<Bytef *>(Result.Data.data());
    Z.avail_out = uInt(MaxUserDataBytes);
    const int Rc = inflate(&Z, Z_FINISH);
    if (Rc != Z_STREAM_END && Rc != Z_BUF_ERROR && Rc != Z_OK)
        Result.Damage = Z.msg ? QString::fromLatin1(Z.msg) : QStringLiteral("zlib error %1").arg(Rc);
    Result.Data.resize(qsizetype(MaxUserDataBytes - Z.avail_out));
    inflateEnd(&Z);
    return Result;
}

class TUserReader {
public:
    explicit TUserReader(const TUnpacked &U) : FU(U) {}
    int Byte()
    {
        Need(1);
        return quint8(FU.Data[FPos++]);
    }
    int Word()
    {
        Need(2);
        const int V = quint8(FU.Data[FPos]) | (quint8(FU.Data[FPos + 1]) << 8);
        FPos += 2;
        return V;
    }

private:
    void Need(qsizetype N)
    {
        if (FPos + N <= FU.Data.size())
            return;
        if (!FU.Damage.isEmpty())
            throw ERvError(QStringLiteral("Decompression error: %1").arg(FU.Damage));
        throw EReadError();
    }
    const TUnpacked &FU;
    qsizetype FPos = 0;
};

// A free name beside the user data file that says why the file was set
// aside and is not in use.
QString AsideName(const QString &Path, bool Unreadable)
{
    const QString Base = Path + (Unreadable ? QStringLiteral(".unreadable") : QStringLiteral(".unread"));
    QString Aside = Base;
    for (int N = 2; QFileInfo::exists(Aside) || QFileInfo(Aside).isSymLink(); ++N)
        Aside = Base + QLatin1Char('.') + QString::number(N);
    return Aside;
}

} // namespace

QString TDmMain::MoveUnreadUserData(QString &Why)
{
    const QString Aside = AsideName(FUserDataPath, FUserFileState == TUserFileState::Unreadable);
    QFile File(FUserDataPath);
    if (!File.rename(Aside)) {
        Why = File.errorString();
        return {};
    }
    return Aside;
}

QString TDmMain::KeepUnreadUserData()
{
    if (FUserFileState == TUserFileState::Read || FUserDataPath.isEmpty() || !QFileInfo(FUserDataPath).isFile())
        return {};
    QString Why;
    const QString Aside = MoveUnreadUserData(Why);
    if (Aside.isEmpty())
        return QStringLiteral("It cannot be kept aside (%1), so it is not written over.").arg(Why);
    FUserFileState = TUserFileState::Read;   // nothing is at the path now
    return QStringLiteral("The file was kept as \"%1\".").arg(Aside);
}

QString TDmMain::SaveUserData()
{
    // Check everything first: nothing is written when a value does not fit.
    CheckList(FavExercises, QStringLiteral("favourite exercises"));
    CheckList(FavWorkouts, QStringLiteral("favourite workouts"));
    if (FUserDataPath.isEmpty())
        throw ERvError(QStringLiteral("No place for the user data file is known"));

    // A file whose lists were not read is the user's only copy of them.
    const bool KeepOld = FUserFileState != TUserFileState::Read && QFileInfo(FUserDataPath).isFile();
    if (KeepOld && FavExercises.Count() == 0 && FavWorkouts.Count() == 0)
        return {};

    QByteArray Plain;
    Plain.reserve(7 + 3 * (FavExercises.Count() + FavWorkouts.Count()));
    Plain.append(char(UserDataVersion));
    Plain.append('\0');
    PutList(Plain, FavExercises);
    Plain.append('\0');
    PutList(Plain, FavWorkouts);
    const QByteArray Packed = RvZip::Deflate(Plain);

    const QString Folder = QFileInfo(FUserDataPath).absolutePath();
    if (!QDir().mkpath(Folder))
        throw ERvError(QStringLiteral("Cannot create the folder \"%1\"").arg(Folder));
    // Written beside the old file and renamed over it: a failed save leaves
    // the previous file whole.
    // QSaveFile in Qt 6.4 commits even when writing out its buffer fails
    // (a full disk), so flush it first and let that failure stop the save.
    QSaveFile File(FUserDataPath);
    errno = 0;
    if (!File.open(QIODevice::WriteOnly) || File.write(Packed) != Packed.size() || !File.flush())
        throw ERvError(QStringLiteral("Cannot write file \"%1\": %2").arg(FUserDataPath, FileWriteError(File)));
    // The new file is complete beside the old one: only now is an unread
    // file copied aside, so that at every moment the path holds the old
    // file or the new one, whole.
    QString Aside;
    if (KeepOld) {
        Aside = AsideName(FUserDataPath, FUserFileState == TUserFileState::Unreadable);
        QFile Old(FUserDataPath);
        if (!Old.copy(Aside))   // the temporary file goes with File
            throw ERvError(QStringLiteral("The user data file \"%1\" was not read and cannot be kept aside: %2")
                               .arg(FUserDataPath, Old.errorString()));
    }
    if (!File.commit()) {
        const QString Reason = FileWriteError(File);
        if (!Aside.isEmpty())
            QFile::remove(Aside);   // the old file is still in its place
        throw ERvError(QStringLiteral("Cannot write file \"%1\": %2").arg(FUserDataPath, Reason));
    }
    FUserFileState = TUserFileState::Read;
    if (Aside.isEmpty())
        return {};
    return QStringLiteral("The favourites in \"%1\" were not read in this run; that file was kept as \"%2\".")
        .arg(FUserDataPath, Aside);
}

void TDmMain::LoadUserData()
{
    if (FUserDataPath.isEmpty() || !QFileInfo::exists(FUserDataPath)) {
        FUserFileState = TUserFileState::Read;   // nothing there to lose
        return;
    }
    // Until the whole file has been read, it must not be written over.
    FUserFileState = TUserFileState::Unreadable;
    QFile File(FUserDataPath);
    if (!File.open(QIODevice::ReadOnly))
        throw ERvError(QStringLiteral("Cannot open file \"%1\": %2").arg(FUserDataPath, File.errorString()));
    // A real file is a few hundred kilobytes at most; more is not read.
    // read() reserves the whole amount asked for, so ask only for what is there.
    const TUnpacked Unpacked = UnpackUserData(File.read(qBound<qint64>(0, File.size(), qint64(16) * 1024 * 1024)));
    TUserReader R(Unpacked);

    R.Byte();   // format version: not checked
    R.Byte();
    const int N = R.Word();
    FavExercises.Clear();
    for (int I = 0; I < N; ++I) {
        FavExercises.Add(R.Word());
        R.Byte();
    }
    R.Byte();
    const int M = R.Word();
    FavWorkouts.Clear();
    for (int I = 0; I < M; ++I) {
        FavWorkouts.Add(R.Word());
        R.Byte();
    }
    FUserFileState = TUserFileState::Read;
}
