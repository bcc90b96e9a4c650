// Data module: data files, named extraction, content and the favourites list.
#include "rvDmMain.h"
#include "rvErrors.h"

#include <QImage>
#include <QImageReader>
#include <algorithm>

// ---------------------------------------------------------------- TIntList

int TIntList::Items(int Index) const
{
    // QList only asserts its index in debug builds, so the range is tested here and a bad one
    // becomes an exception in each build.
    if (Index < 0 || Index >= FItems.size())
        throw EListError(Index);
    return FItems[Index];
}

int TIntList::Add(int Value)
{
    FItems.append(Value);
    return int(FItems.size() - 1);
}

int TIntList::IndexOf(int Value) const
{
    return int(FItems.indexOf(Value));
}

// Entries after Index move down by one, so positions obtained earlier from Add or IndexOf may no
// longer match.
void TIntList::Delete(int Index)
{
    if (Index < 0 || Index >= FItems.size())
        throw EListError(Index);
    FItems.removeAt(Index);
}

void TIntList::Sort(const std::function<int(int, int)> &Compare)
{
    // Only a negative result counts as "before"; a tie leaves the two entries in stored order.
    std::stable_sort(FItems.begin(), FItems.end(), [&](int A, int B) { return Compare(A, B) < 0; });
}

void TIntList::Sort(const std::function<bool(int)> &Known, const std::function<int(int, int)> &Compare)
{
    // With entries 5, 9, 3 and 9 unknown, this gives 5, 3, 9 and Unknown points at the 9, so the
    // sort below covers 5 and 3 alone.
    const auto Unknown = std::stable_partition(FItems.begin(), FItems.end(), Known);
    std::stable_sort(FItems.begin(), Unknown, [&](int A, int B) { return Compare(A, B) < 0; });
}

// ---------------------------------------------------------------- module

TDmMain::TDmMain() = default;

TDmMain::~TDmMain()
{
    // Each reader goes before the file it borrows.
    FTxtArchive.reset();
    FTxtFile.reset();
    FTextBuffer.reset();
    FPicArchive.reset();
    FPicFile.reset();
    FPicBuffer.reset();
    FavExercises.Clear();
    FavWorkouts.Clear();
}

namespace {

std::unique_ptr<QFile> OpenReadOnly(const QString &Path)
{
    auto File = std::make_unique<QFile>(Path);
    if (!File->open(QIODevice::ReadOnly))
        throw ERvError(QStringLiteral("Cannot open file \"%1\": %2").arg(Path, File->errorString()));
    return File;
}


std::unique_ptr<QBuffer> NewBuffer()
{
    auto Buffer = std::make_unique<QBuffer>();
    Buffer->open(QIODevice::ReadWrite);
    return Buffer;
}

} // namespace

void TDmMain::OpenDataFiles(const QString &DicPath, const QString &TxtPath,
                            const QString &PicPath, const QString &UserDataPath)
{
    FDicPath = DicPath;
    // Tables unpacked by an earlier check belong to the previous catalogue path and must not reach
    // the loaders.
    FCheckedTables.clear();
    FTxtPath = TxtPath;
    FPicPath = PicPath;
    FUserDataPath = UserDataPath;
    // Until LoadUserData runs for this path, SaveUserData treats a file found there as unread and
    // keeps a copy of it.
    FUserFileState = TUserFileState::NotRead;

    // The archive borrows the QFile, so it must go before the next assignment destroys that file.
    FTxtArchive.reset();
    FTxtFile = OpenReadOnly(FTxtPath);
    FTxtArchive = std::make_unique<TZLibReadArchive>(FTxtFile.get());
    FTxtArchive->SetEntryLimit(MaxTextSize);
    FTextBuffer = NewBuffer();

    FPicArchive.reset();
    FPicFile = OpenReadOnly(FPicPath);
    FPicArchive = std::make_unique<TZLibReadArchive>(FPicFile.get());
    FPicArchive->SetEntryLimit(MaxPictureSize);
    FPicBuffer = NewBuffer();
}

// Archives already open stay as they are; on a new module there are none, so ReadBytes and
// GetPicture come back empty.
void TDmMain::SetDataPaths(const QString &DicPath, const QString &TxtPath,
                           const QString &PicPath, const QString &UserDataPath)
{
    FDicPath = DicPath;
    FCheckedTables.clear();
    FTxtPath = TxtPath;
    FPicPath = PicPath;
    FUserDataPath = UserDataPath;
    FUserFileState = TUserFileState::NotRead;
}

void TDmMain::ResetBuffer(QBuffer *Buffer)
{
    if (!Buffer->isOpen())
        Buffer->open(QIODevice::ReadWrite);
    // The position must return to 0 along with the clearing, or the next write would start at the
    // old offset.
    Buffer->seek(0);
    Buffer->buffer().clear();
}

bool TDmMain::ExtractByName(TZLibReadArchive *Archive, const QString &Name, QBuffer *Buffer)
{
    // Emptied before any test, so a false result never leaves the previous entry's bytes in
    // Buffer.
    ResetBuffer(Buffer);
    if (!Archive)
        return false;
    const int Index = Archive->IndexOf(Name);
    if (Index < 0)
        return false;
    Archive->ExtractEntry(Index, Buffer);
    // Unpacking leaves the position behind the last byte written; readers such as QImageReader
    // start from the current position.
    Buffer->seek(0);
    return true;
}

// ---------------------------------------------------------------- content

QByteArray TDmMain::ReadBytes(const QString &Name)
{
    if (!FTxtArchive)
        return {};
    // The destructor empties the shared buffer on every way out, exceptions included. The returned
    // QByteArray is made before that and keeps its own bytes.
    struct TReset {
        QBuffer *B;
        ~TReset() { TDmMain::ResetBuffer(B); }
    } Reset{FTextBuffer.get()};
    try {
        if (ExtractByName(FTxtArchive.get(), Name, FTextBuffer.get()) && FTextBuffer->size() > 0)
            return FTextBuffer->data();
    } catch (const EEntryTooLarge &) {
    }
    return {};
}

QString TDmMain::ReadText(const QString &Name)
{
    return QString::fromUtf8(ReadBytes(Name));
}

QString TDmMain::GetInstructions(int ExId)
{
    return ReadText(QStringLiteral("ex%1_i.txt").arg(ExId));
}

QString TDmMain::GetTips(int ExId)
{
    return ReadText(QStringLiteral("ex%1_t.txt").arg(ExId));
}

std::unique_ptr<QImage> TDmMain::GetPicture(int ExId, const char *Suffix)
{
    if (!FPicArchive)
        return nullptr;
    const QString Name = QStringLiteral("ex%1_%2.png").arg(ExId).arg(QLatin1String(Suffix));
    // Declared before Reader, so it is destroyed after it: the buffer is not emptied while Reader
    // still uses it.
    struct TReset {
        QBuffer *B;
        ~TReset() { TDmMain::ResetBuffer(B); }
    } Reset{FPicBuffer.get()};
    try {
        if (!ExtractByName(FPicArchive.get(), Name, FPicBuffer.get()) || FPicBuffer->size() == 0)
            return nullptr;
    } catch (const EEntryTooLarge &) {
        return nullptr;
    }
    // The size comes from the picture's header: one too large to be ours is
    // left out like a missing one, before any memory is taken for it.
    QImageReader Reader(FPicBuffer.get(), "PNG");
    const QSize Size = Reader.size();
    // Widened to 64 bits so the product cannot overflow. 2048 x 2048 is exactly the limit and
    // passes; an unreadable size goes on to read(), which reports it.
    if (Size.isValid() && qint64(Size.width()) * Size.height() > MaxPicturePixels)
        return nullptr;
    auto Image = std::make_unique<QImage>();
    if (!Reader.read(Image.get()))
        throw ERvError(QStringLiteral("The picture %1 is not a valid PNG image").arg(Name));
    return Image;
}

std::unique_ptr<QImage> TDmMain::GetPicture1(int ExId, int Scale)
{
    return GetPicture(ExId, Scale == 2 ? "1@2x" : "1");
}

std::unique_ptr<QImage> TDmMain::GetPicture2(int ExId, int Scale)
{
    return GetPicture(ExId, Scale == 2 ? "2@2x" : "2");
}
