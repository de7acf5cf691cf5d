// The setup program's copy of a disc folder (256 MiB by default: a few large files and many small
// ones in sub-folders) through the copy worker, next to `cp -r` of the same folder, and next to
// `cp -r` followed by an fsync of each copied file (the worker puts every file on disk before it
// counts as copied, which cp alone does not); prints the ratios at the end. KUV_COPY_BENCH_MIB sets another size (CI's short run uses a few
// MiB). The folders are made under $TMPDIR (else /tmp) and removed at exit.
#include <benchmark/benchmark.h>

#include "bench/support/RatioReport.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "installer/core/CopyWorker.h"
#include "installer/core/FileList.h"
#include "installer/core/InstallRecord.h"
#include "platform/GameWindow.h"
#include "platform/HostPath.h"

namespace {

uint64_t TotalBytes()
{
    const char* mib = std::getenv("KUV_COPY_BENCH_MIB");
    const long value = mib != nullptr ? std::atol(mib) : 0;
    return (value > 0 ? static_cast<uint64_t>(value) : 256u) << 20;
}

bool Run(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

// Answers every question of the worker with OK; none is expected.
class SilentUser : public inst::ICopyUser {
public:
    int MessageBox(const char* text, const char*, int) override
    {
        std::fprintf(stderr, "copy worker: %s\n", text);
        return plat::ID_OK;
    }
    int AskForDisc(const char*, const char*, int, const std::function<bool()>&) override
    {
        return plat::ID_CANCEL;
    }
};

// The disc folder and its file list, made once per process.
class DiscFolder {
public:
    DiscFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        m_root = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/kuv-copybench-" +
                 std::to_string(getpid());
        m_ready = Make();
        if (!m_ready) std::fprintf(stderr, "cannot make the disc folder under %s\n", m_root.c_str());
    }
    ~DiscFolder() { Run("rm -rf '" + m_root + "'"); }

    bool Ready() const { return m_ready; }
    std::string Disc() const { return m_root + "/disc"; }
    std::string Target() const { return m_root + "/installed"; }
    const inst::CFileList& List() const { return m_list; }
    std::string Logical(const std::string& host) const
    {
        std::string logical;
        return plat::ToLogicalPath(host, logical) ? logical : std::string();
    }
    uint64_t Bytes() const { return m_bytes; }

private:
    bool Make()
    {
        if (!Run("mkdir -p '" + Disc() + "/data' '" + Disc() + "/voice'")) return false;
        if (!Write("Installer.ini", "[SYSTEM]\r\nTITLE=Bench\r\nDISC=1\r\n")) return false;
        // Three quarters in 24 MiB files, the rest in 256 KiB files: a game's archives and its
        // loose voices.
        const uint64_t total = TotalBytes();
        uint64_t large = total / 4 * 3;
        const uint64_t largeSize = 24u << 20;
        int index = 0;
        std::string block(1 << 20, '\0');
        for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 2654435761u) >> 13);
        auto add = [&](const std::string& name, uint64_t size) {
            std::string bytes;
            bytes.reserve(size);
            while (bytes.size() < size) bytes.append(block, 0, std::min<uint64_t>(block.size(), size - bytes.size()));
            bytes[0] = static_cast<char>(index);   // no two files alike
            if (!Write(name, bytes)) return false;
            std::string logical = name;
            for (char& c : logical) c = c == '/' ? '\\' : c;
            m_list.SetAt(index++, logical.c_str(), size, "", 0, 1, 0, true);
            m_bytes += size;
            return true;
        };
        for (int n = 0; large > 0; ++n) {
            const uint64_t size = std::min(large, largeSize);
            if (!add("data/arc" + std::to_string(n) + ".dat", size)) return false;
            large -= size;
        }
        for (int n = 0; m_bytes < total; ++n) {
            if (!add("voice/v" + std::to_string(n) + ".ogg", std::min<uint64_t>(256u << 10, total - m_bytes))) {
                return false;
            }
        }
        m_list.SetName(Logical(m_root).empty() ? "" : (Logical(m_root) + "\\installed").c_str());
        return true;
    }

    bool Write(const std::string& name, const std::string& bytes)
    {
        FILE* file = std::fopen((Disc() + "/" + name).c_str(), "wb");
        if (file == nullptr) return false;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        return std::fclose(file) == 0 && written;
    }

    std::string m_root;
    inst::CFileList m_list;
    uint64_t m_bytes = 0;
    bool m_ready = false;
};

DiscFolder& Folder()
{
    static DiscFolder folder;
    return folder;
}

// Removes the last copy and lets the file system write out what is pending, so no run pays for
// the writes of the one before.
void Clear(benchmark::State& state)
{
    state.PauseTiming();
    Run("rm -rf '" + Folder().Target() + "' && sync -f '" + Folder().Disc() + "'");
    state.ResumeTiming();
}

void BM_WorkerCopy(benchmark::State& state)
{
    DiscFolder& folder = Folder();
    if (!folder.Ready()) {
        state.SkipWithError("no disc folder");
        return;
    }
    inst::CopySettings settings;
    settings.sourceFolder = folder.Logical(folder.Disc());
    settings.title = "Bench";
    SilentUser user;
    for (auto _ : state) {
        Clear(state);
        inst::CInstallRecord record;
        inst::CCopyWorker worker(&folder.List(), settings, user, record);
        worker.Run();
        if (!worker.IsCompleted()) {
            state.SkipWithError("the copy did not finish");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * folder.Bytes()));
}
BENCHMARK(BM_WorkerCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void CopyWithCp(benchmark::State& state, bool fsyncEachFile)
{
    DiscFolder& folder = Folder();
    if (!folder.Ready()) {
        state.SkipWithError("no disc folder");
        return;
    }
    // `sync FILE...` flushes just those files (fsync), as the worker does for each of its files.
    const std::string command = "cp -r '" + folder.Disc() + "' '" + folder.Target() + "'" +
                                (fsyncEachFile ? " && find '" + folder.Target() + "' -type f -exec sync {} +"
                                               : std::string());
    for (auto _ : state) {
        Clear(state);
        if (!Run(command)) {
            state.SkipWithError("cp failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * folder.Bytes()));
}

void BM_CpRecursive(benchmark::State& state) { CopyWithCp(state, false); }
BENCHMARK(BM_CpRecursive)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CpRecursiveFsync(benchmark::State& state) { CopyWithCp(state, true); }
BENCHMARK(BM_CpRecursiveFsync)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    benchsupport::RatioReporter reporter;
    if (!benchsupport::RunBenchmarks(argc, argv, reporter)) return 1;
    std::printf("disc folder: %llu MiB in %d files\n",
                static_cast<unsigned long long>(Folder().Bytes() >> 20), Folder().List().GetSize());
    reporter.PrintRatio("copy worker / cp -r", "BM_WorkerCopy", "BM_CpRecursive");
    reporter.PrintRatio("copy worker / cp -r + fsync of each file", "BM_WorkerCopy", "BM_CpRecursiveFsync");
    return 0;
}
