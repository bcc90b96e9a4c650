// Writes the seed corpora of the fuzz targets with our own writer:
//   rvfuzzseeds <corpus folder> [<folder holding dic.dat, txt.dat, pic.dat>]
// Small hand-made archives, tables and user data files always; with a
// catalogue folder also the shipped dic.dat (whole and as tables), a few
// entries of txt.dat and pic.dat, and the shipped tables as codec streams.
#include "rvArchive.h"
#include "rvCodecs.h"
#include "rvErrors.h"
#include "rvFuzzSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <functional>

namespace {

// Set by main before the writers run, because Put builds its paths from it.
QString GCorpus;

void Put(const char *Target, const QString &Name, const QByteArray &Data)
{
    const QString Dir = GCorpus + QLatin1Char('/') + QLatin1String(Target);
    QDir().mkpath(Dir);
    RvFuzz::WriteFileOrDie(Dir + QLatin1Char('/') + Name, Data);
}

QByteArray V(quint64 Value)
{
    QByteArray B;
    TRvCodecs::WriteVarInt(B, Value);
    return B;
}
QByteArray S(const QString &Text)
{
    QByteArray B;
    TRvCodecs::WriteShortStr(B, Text);
    return B;
}

// Separators go only between tables, so four tables get three and a single table is written bare.
QByteArray JoinTables(const QList<QByteArray> &Tables)
{
    QByteArray Out;
    for (qsizetype I = 0; I < Tables.size(); ++I) {
        if (I)
            Out += RvFuzz::TableSeparator();
        Out += Tables[I];
    }
    return Out;
}

// Field order is the record format: four numbers, then three strings. WriteCodecSeeds relies on
// this order for its pattern byte.
QByteArray Muscle(int Id, int Parent, const QString &Name, const QString &Alt = {})
{
    return V(Id) + V(Parent) + V(1) + V(0) + S(Name) + S(Alt) + S(QStringLiteral("About ") + Name);
}
QByteArray Exercise(int Id, int Eq, int Type, int Dif, const QString &Name)
{
    return V(Id) + V(0) + V(Eq) + V(0) + V(Type) + V(Dif) + S(Name);
}
QByteArray Link(int Ex, int Ms, int Role, int Flags)
{
    return V(Ex) + V(Ms) + V(Role) + V(Flags);
}

// A small catalogue with the shapes the loaders must handle: a parent after
// its child, a parent that does not exist, a three-level chain, two
// exercises sharing an identifier, links of one exercise spread apart, a move
// naming no exercise and a workout of stored difficulty 0.
QList<QByteArray> SmallTables()
{
    // Each table opens with its record count, which must be kept equal to the number of records
    // added after it, here 6.
    const QByteArray Ms = V(6) + Muscle(11, 10, QStringLiteral("Child"), QStringLiteral("Kid"))
                          + Muscle(10, 0, QStringLiteral("Chest")) + Muscle(12, 11, QStringLiteral("Grandchild"))
                          + Muscle(20, 99, QStringLiteral("Orphan")) + Muscle(30, 0, QStringLiteral("Back"))
                          + Muscle(31, 30, QStringLiteral("Lats"));
    const QByteArray Ex = V(4) + Exercise(1, 2, 1, 2, QStringLiteral("Bench Press"))
                          + Exercise(2, 1, 0, 1, QStringLiteral("Push-up"))
                          + Exercise(2, 4, 1, 3, QStringLiteral("Duplicate"))
                          + Exercise(3, 6, 0, 4, QStringLiteral("Cable Row"));
    const QByteArray Links = V(5) + Link(1, 10, 0, 0) + Link(2, 11, 0, 1) + Link(1, 12, 1, 0)
                             + Link(3, 31, 0, 0) + Link(1, 11, 0, 1);
    // A workout is its identifier, name, four numbers and day count; a day is its name and move
    // count; a move is an exercise identifier, two numbers and a text. Exercise 77 is not in the
    // table above, so that move finds none, and day B has no moves.
    const QByteArray Wk = V(2)
        + V(5) + S(QStringLiteral("Starter")) + V(1) + V(0) + V(0) + V(0)
            + V(2) + S(QStringLiteral("A")) + V(2) + V(1) + V(3) + V(10) + S(QStringLiteral("3x10"))
                                            + V(77) + V(0) + V(0) + S(QStringLiteral("gone"))
                   + S(QStringLiteral("B")) + V(0)
        + V(6) + S(QStringLiteral("Split")) + V(2) + V(0) + V(1) + V(3) + V(0);
    // The order must follow RvFuzz::TableNames(), because Pack names tables by their index.
    return {Ms, Ex, Links, Wk};
}

// An absent table gets no archive entry, yet still uses up its index, so the tables after it keep
// their right names. The list must not be longer than TableNames().
QByteArray Pack(const QList<QByteArray> &Tables)
{
    TZLibWriteArchive W;
    for (qsizetype I = 0; I < Tables.size(); ++I)
        if (Tables[I] != RvFuzz::AbsentTable())
            W.Add(QString::fromLatin1(RvFuzz::TableNames()[I]), Tables[I]);
    return W.Build();
}

// Builds a user data file: version, a zero, then two lists parted by a zero. Each list is a 16-bit
// count, low byte first, and its identifiers as 16 bits plus a zero. {12} and {3, 5} give 01 00,
// 01 00, 0c 00 00, 00, 02 00, 03 00 00, 05 00 00 before deflating.
QByteArray UserData(const QList<int> &Ex, const QList<int> &Wk, int Version = 1)
{
    QByteArray Plain;
    auto U16 = [&](int X) { Plain += char(X & 0xff); Plain += char((X >> 8) & 0xff); };
    Plain += char(Version);
    Plain += char(0);
    U16(int(Ex.size()));
    for (int X : Ex) { U16(X); Plain += char(0); }
    Plain += char(0);
    U16(int(Wk.size()));
    for (int X : Wk) { U16(X); Plain += char(0); }
    return RvZip::Deflate(Plain);
}

// A file that cannot be opened and an empty one both give an empty array; the callers skip either.
QByteArray ReadFile(const QString &Path)
{
    QFile F(Path);
    if (!F.open(QIODevice::ReadOnly))
        return {};
    return F.readAll();
}

// A new archive holding the first Max entries of Archive no larger than Limit bytes.
QByteArray Subset(const QByteArray &Archive, int Max, qint64 Limit)
{
    // QBuffer needs an array it may write to, hence the copy. Copy and buffer are declared before
    // the reader so that they outlive it.
    QByteArray Copy = Archive;
    QBuffer B(&Copy);
    B.open(QIODevice::ReadOnly);
    TZLibReadArchive R(&B);
    TZLibWriteArchive W;
    // Taken counts only the entries kept, so an oversized entry is passed over without using up
    // Max.
    for (int I = 0, Taken = 0; I < R.Count() && Taken < Max; ++I) {
        const QByteArray Data = R.ExtractBytes(I);
        if (Data.size() > Limit)
            continue;
        W.Add(R.GetEntry(I).Name, Data);
        ++Taken;
    }
    return W.Build();
}

void WriteArchiveSeeds()
{
    Put("fuzz_archive", QStringLiteral("empty.zar"), TZLibWriteArchive().Build());
    TZLibWriteArchive One;
    One.Add(QStringLiteral("muscle.dat"), "abc");
    Put("fuzz_archive", QStringLiteral("one.zar"), One.Build());
    TZLibWriteArchive Mixed;
    Mixed.Add(QStringLiteral("empty"), QByteArray());
    Mixed.Add(QStringLiteral("twice"), "first", "extra");
    // Repeats the previous entry's name, so the archive holds two entries called the same.
    Mixed.Add(QStringLiteral("twice"), QByteArray(300, 'x'));
    Put("fuzz_archive", QStringLiteral("mixed.zar"), Mixed.Build());
    // The length is given because the text holds zeros and would otherwise end after three bytes.
    // Seven bytes are fewer than the 40 of a full header.
    Put("fuzz_archive", QStringLiteral("short-header"), QByteArray("ZAR\0\0\0\0", 7));
    Put("fuzz_archive", QStringLiteral("small-dic.zar"), Pack(SmallTables()));
}

void WriteCodecSeeds()
{
    // Pattern byte: bit set = VarInt, clear = ShortStr.
    const QByteArray Ints = QByteArray::fromHex(
        "00 08 28 f8 01 01 61 09 41 1f f9 ff 02 00 01 fa ff 07 03 00 00 01 ff ff ff ff ff ff ff ff 29 00");
    Put("fuzz_codec", QStringLiteral("varints"), char(0xff) + Ints);
    Put("fuzz_codec", QStringLiteral("strings"), char(0x00) + S(QStringLiteral("Bench Press")) + QByteArray::fromHex("00034100420141"));
    // 0x0f sets bits 0 to 3, so four VarInts are read and then four ShortStrs. That fits the first
    // muscle record, 11, 10, 1, 0 and its three strings, once mid(1) has dropped the count.
    Put("fuzz_codec", QStringLiteral("muscle-like"), char(0x0f) + SmallTables().first().mid(1));
    Put("fuzz_codec", QStringLiteral("utf8"), char(0x00) + S(QStringLiteral("Trizeps \u00fcber Kopf")) + QByteArray::fromHex("02c328"));
}

// Covers both input forms of the target: joined tables, which it packs itself, and a finished
// archive, which it takes as it is.
void WriteCatalogueSeeds()
{
    const QList<QByteArray> T = SmallTables();
    Put("fuzz_catalogue", QStringLiteral("small-tables"), JoinTables(T));
    Put("fuzz_catalogue", QStringLiteral("small-dic.zar"), Pack(T));
    // The absent marker holds the third place, so the workouts stay the fourth table when the
    // input is split.
    Put("fuzz_catalogue", QStringLiteral("no-links"), JoinTables({T[0], T[1], RvFuzz::AbsentTable(), T[3]}));
    Put("fuzz_catalogue", QStringLiteral("muscles-only"), T[0]);
    // Counts promising more than the tables hold.
    Put("fuzz_catalogue", QStringLiteral("short-counts"),
        JoinTables({V(3) + Muscle(1, 0, QStringLiteral("M")), V(2) + Exercise(1, 1, 1, 1, QStringLiteral("E")),
                    V(4) + Link(1, 1, 0, 0), V(1) + V(1) + S(QStringLiteral("W")) + V(1) + V(0) + V(0) + V(0) + V(3)}));
}

void WriteUserDataSeeds()
{
    Put("fuzz_userdata", QStringLiteral("empty"), UserData({}, {}));
    Put("fuzz_userdata", QStringLiteral("small"), UserData({12}, {3, 5}));
    // A repeated identifier and the largest one that fits in 16 bits.
    Put("fuzz_userdata", QStringLiteral("version2"), UserData({1, 1, 65535}, {0}, 2));
    QList<int> Many;
    // 7919 is odd, so the 300 values are all different and spread over the 16-bit range: I = 9
    // gives 71271 - 65536 = 5735. A count of 300 also needs both bytes of the count field.
    for (int I = 0; I < 300; ++I)
        Many << (I * 7919) % 65536;
    Put("fuzz_userdata", QStringLiteral("many"), UserData(Many, Many.mid(0, 50)));
    const QByteArray Small = UserData({12}, {3, 5});
    // Half of the deflated stream, so the data ends before the stream is complete.
    Put("fuzz_userdata", QStringLiteral("truncated"), Small.left(Small.size() / 2));
    // The bytes UserData({12}, {3, 5}) builds, left undeflated.
    Put("fuzz_userdata", QStringLiteral("plain"), QByteArray::fromHex("01 00 01 00 0c 00 00 00 02 00 03 00 00 05 00 00"));
}

// Without dic.dat nothing is written, not even the parts of the other two files, and main still
// ends with 0. A missing txt.dat or pic.dat only drops its own seed.
void WriteShippedSeeds(const QString &Folder)
{
    const QByteArray Dic = ReadFile(Folder + QStringLiteral("/dic.dat"));
    if (Dic.isEmpty()) {
        std::fprintf(stderr, "no dic.dat in %s\n", qPrintable(Folder));
        return;
    }
    Put("fuzz_archive", QStringLiteral("shipped-dic.zar"), Dic);
    Put("fuzz_catalogue", QStringLiteral("shipped-dic.zar"), Dic);
    QByteArray Copy = Dic;
    QBuffer B(&Copy);
    B.open(QIODevice::ReadOnly);
    TZLibReadArchive R(&B);
    QList<QByteArray> Tables;
    // Going by TableNames() rather than by archive order puts the tables in the order JoinTables
    // and the target's split expect. The first entry of a name wins, and a table not found stays
    // marked absent.
    for (const char *Name : RvFuzz::TableNames()) {
        QByteArray Table = RvFuzz::AbsentTable();
        for (int I = 0; I < R.Count(); ++I)
            if (R.GetEntry(I).Name == QLatin1String(Name)) {
                Table = R.ExtractBytes(I);
                break;
            }
        Tables << Table;
        // The 0xff pattern reads the whole table as VarInts, the bytes of its strings included.
        Put("fuzz_codec", QStringLiteral("shipped-") + QLatin1String(Name), char(0xff) + Table);
    }
    Put("fuzz_catalogue", QStringLiteral("shipped-tables"), JoinTables(Tables));
    const QByteArray Txt = ReadFile(Folder + QStringLiteral("/txt.dat"));
    if (!Txt.isEmpty())
        Put("fuzz_archive", QStringLiteral("shipped-txt-part.zar"), Subset(Txt, 4, 16 * 1024));
    const QByteArray Pic = ReadFile(Folder + QStringLiteral("/pic.dat"));
    if (!Pic.isEmpty())
        Put("fuzz_archive", QStringLiteral("shipped-pic-part.zar"), Subset(Pic, 1, 16 * 1024));
}

} // namespace

// Returns 2 for a wrong argument count, 1 when one of our own errors stops the run and 0
// otherwise. Seeds written before an error stay in the corpus.
int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: rvfuzzseeds <corpus folder> [<catalogue folder>]\n");
        return 2;
    }
    GCorpus = QString::fromLocal8Bit(argv[1]);
    try {
        WriteArchiveSeeds();
        WriteCodecSeeds();
        WriteCatalogueSeeds();
        WriteUserDataSeeds();
        if (argc == 3)
            WriteShippedSeeds(QString::fromLocal8Bit(argv[2]));
    } catch (const ERvError &E) {
        std::fprintf(stderr, "rvfuzzseeds: %s\n", E.what());
        return 1;
    }
    return 0;
}
