// The archive reader over arbitrary bytes: open, list, extract every entry.
// Only our own errors (ERvError) are expected; anything else is a finding.
#include "rvArchive.h"
#include "rvErrors.h"

#include <QBuffer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

static void Check(bool Ok, const char *What)
{
    if (!Ok) {
        std::fprintf(stderr, "fuzz_archive: %s\n", What);
        std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    QByteArray Bytes(reinterpret_cast<const char *>(Data), qsizetype(Size));
    QBuffer Source(&Bytes);
    Source.open(QIODevice::ReadOnly);

    std::unique_ptr<TZLibReadArchive> Archive;
    try {
        Archive = std::make_unique<TZLibReadArchive>(&Source);
    } catch (const ERvError &) {
        return 0;
    }
    Check(Archive->Header().size() == TZLibReadArchive::HeaderSize, "header is not 40 bytes");

    QBuffer *Dest = nullptr;   // created by the first extraction, reused after
    const int N = Archive->Count();
    Check(N >= 0, "negative count");
    for (int I = 0; I < N; ++I) {
        const TTOCEntry E = Archive->GetEntry(I);
        Check(E.Digest.size() == 16, "digest is not 16 bytes");
        Check(!E.Name.contains(QChar(0)), "name holds a zero");
        try {
            Archive->ExtractEntry(I, Dest);
            Check(Dest != nullptr, "no destination");
            // A good extraction leaves the unpacked bytes, positioned at the end.
            Check(Dest->pos() == Dest->size(), "destination not at its end");
            Check(RvZip::Md5(Dest->data()) == E.Digest, "digest accepted but wrong");
        } catch (const ERvError &) {
        }
    }
    for (int Bad : {-1, N}) {
        try {
            Archive->GetEntry(Bad);
            Check(false, "index out of range accepted");
        } catch (const ERvError &) {
        }
    }
    delete Dest;
    return 0;
}
