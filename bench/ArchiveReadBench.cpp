// Reading a 64 MiB archive entry through CDecFile (read and decipher) next to reading the same
// number of bytes from a plain file through CConFile, in 64 KiB reads; prints the ratio of the
// two times at the end. The files are made once per process in the temporary folder and removed
// at exit.
#include <benchmark/benchmark.h>

#include "bench/support/RatioReport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/data/ArchiveCipher.h"
#include "engine/data/ConFile.h"
#include "engine/data/FileCtrl.h"
#include "engine/data/ResourceArchive.h"
#include "platform/HostPath.h"

namespace {

// Writes one byte pattern as a plain file and again as the data of a hand-built one-entry archive,
// then times reading each back through the shared IFile interface, so the two loops differ only in
// the file class. A third benchmark runs the cipher on memory alone and needs neither file.
// Files() builds both on first use and its static object deletes them at exit; a failed build
// shows as Ready() being false, which both reading benchmarks check before opening.
constexpr uint32_t kEntryBytes = 64u << 20;
constexpr uint32_t kReadBytes = 64u << 10;
const char kEntryName[] = "big.bin";

void PutU32(uint8_t* p, uint32_t value)
{
    // Lowest byte first whatever the host's byte order: the entry size 0x04000000 is stored as 00
    // 00 00 04.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

bool WriteAll(FILE* file, const void* data, size_t length)
{
    return std::fwrite(data, 1, length, file) == length;
}

// The two files, made on first use and removed when the program ends.
class BenchFiles {
public:
    BenchFiles()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string folder;
        if (!plat::ToLogicalPath(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp", folder)) folder = "\\tmp";
        const std::string stem = folder + "\\kuvbench-" + std::to_string(getpid());
        m_plain = stem + "-plain.bin";
        m_archive = stem + "-pack.dat";
        // The constructor finishes even when this fails, so the destructor still runs and removes
        // a partly written file.
        m_ready = Make();
        if (!m_ready) std::fprintf(stderr, "cannot write the files under %s\n", folder.c_str());
    }
    ~BenchFiles()
    {
        plat::RemoveFile(m_plain.c_str());
        plat::RemoveFile(m_archive.c_str());
    }

    bool Ready() const { return m_ready; }
    const std::string& Plain() const { return m_plain; }
    const std::string& Archive() const { return m_archive; }

private:
    bool Make()
    {
        std::vector<uint8_t> data(kEntryBytes);
        // The product repeats every 256 bytes; the shifted term moves the pattern on by one every
        // 2048, so byte 0 is 0 and byte 2048 is 1.
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131 + (i >> 11));
        std::unique_ptr<FILE, int (*)(FILE*)> plain(plat::OpenFile(m_plain.c_str(), "wb"), &std::fclose);
        if (!plain || !WriteAll(plain.get(), data.data(), data.size())) return false;

        // Header, one entry, then the data; all enciphered from offset 14 on.
        const uint32_t tableOffset = kuv::kArchiveHeaderSize;
        const uint32_t dataOffset = tableOffset + kuv::kArchiveEntrySize;
        // Offsets stored in the archive count from the header, which itself starts
        // kArchiveCipherStart bytes into the file, so the data begins at exactly head.size().
        std::vector<uint8_t> head(kuv::kArchiveCipherStart + dataOffset, 0);
        const uint8_t storedKey[8] = {0x3C, 0xA5, 0x5A, 0xC3, 0x96, 0x69, 0x0F, 0xF0};
        for (int i = 0; i < 8; ++i) head[kuv::kArchiveKeyOffset + i] = storedKey[i];
        uint8_t* header = head.data() + kuv::kArchiveCipherStart;
        for (int i = 0; i < 7; ++i) header[i] = static_cast<uint8_t>("ARCHIVE"[i]);
        PutU32(header + kuv::kArchiveTableOffsetField, tableOffset);
        PutU32(header + kuv::kArchiveCountField, 1);
        uint8_t* entry = header + tableOffset;
        for (size_t i = 0; kEntryName[i] != '\0'; ++i) entry[kuv::kArchiveNameOffset + i] = static_cast<uint8_t>(kEntryName[i]);
        PutU32(entry + kuv::kArchiveDataOffsetField, dataOffset);
        PutU32(entry + kuv::kArchiveDataSizeField, kEntryBytes);

        const kuv::ArchiveKey key = kuv::MixArchiveKey(storedKey);
        kuv::DecipherArchiveBytes(head.data(), head.size(), 0, key);
        // The position passed is the place in the file, so this carries on where the head stopped.
        // Enciphering with the decipher call relies on it being its own inverse. It works in
        // place, which is why the plain file is written first.
        kuv::DecipherArchiveBytes(data.data(), data.size(), head.size(), key);
        std::unique_ptr<FILE, int (*)(FILE*)> archive(plat::OpenFile(m_archive.c_str(), "wb"), &std::fclose);
        return archive && WriteAll(archive.get(), head.data(), head.size()) &&
               WriteAll(archive.get(), data.data(), data.size());
    }

    std::string m_plain;
    std::string m_archive;
    bool m_ready = false;
};

BenchFiles& Files()
{
    static BenchFiles files;
    return files;
}

void ReadWhole(benchmark::State& state, kuv::IFile& file)
{
    std::vector<uint8_t> buffer(kReadBytes);
    for (auto _ : state) {
        // Without the rewind the second iteration would start at the end, read nothing and fail
        // the total check.
        file.SeekToBegin();
        uint64_t total = 0;
        while (const uint32_t got = file.Read(buffer.data(), kReadBytes)) total += got;
        // A read of 0 ends the loop at the end of the data or earlier, and the total tells the two
        // apart.
        if (total != kEntryBytes) {
            state.SkipWithError("short read");
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntryBytes);
}

void BM_ConFileRead(benchmark::State& state)
{
    kuv::CConFile file;
    if (!Files().Ready() || !file.Open(Files().Plain().c_str(), kuv::CFileCtrl::kOpenRead)) {
        state.SkipWithError("no plain file");
        return;
    }
    ReadWhole(state, file);
}
BENCHMARK(BM_ConFileRead)->Unit(benchmark::kMillisecond);

void BM_DecFileRead(benchmark::State& state)
{
    std::unique_ptr<kuv::CDecFile> file;
    // If the files are not ready the pointer stays null, so both failures share the check below.
    // Opening stays outside the timed loop.
    if (Files().Ready()) file.reset(kuv::OpenArchiveEntry(Files().Archive().c_str(), kEntryName));
    if (!file) {
        state.SkipWithError("no archive entry");
        return;
    }
    ReadWhole(state, *file);
}
BENCHMARK(BM_DecFileRead)->Unit(benchmark::kMillisecond);


// The deciphering alone, in memory, over the same number of bytes in 64 KiB pieces.
void BM_DecipherOnly(benchmark::State& state)
{
    std::vector<uint8_t> buffer(kReadBytes, 0x5A);
    const uint8_t stored[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const kuv::ArchiveKey key = kuv::MixArchiveKey(stored);
    for (auto _ : state) {
        // Makes 1024 calls on one buffer, each at the position following the last, so the cipher
        // covers a whole entry's range of positions while the data stays in one 64 KiB block.
        for (uint64_t offset = 0; offset < kEntryBytes; offset += kReadBytes)
            kuv::DecipherArchiveBytes(buffer.data(), buffer.size(), 17 + offset, key);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntryBytes);
}
BENCHMARK(BM_DecipherOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchsupport::RatioReporter reporter;
    if (!benchsupport::RunBenchmarks(argc, argv, reporter)) return 1;
    // These must match the benchmark function names, which BENCHMARK registers them under.
    reporter.PrintRatio("CDecFile / CConFile read", "BM_DecFileRead", "BM_ConFileRead");
    return 0;
}
