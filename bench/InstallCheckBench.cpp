// Checking an installation (the file check's worker over every file: open, MD5 in 64 KiB chunks,
// compare with the list) next to coreutils' md5sum over the same files, run in the same process
// and timed the same way; prints the ratio of the two times at the end. The install is 256 MiB in
// 64 files; KUV_INSTALL_CHECK_BENCH_MIB gives another total (the test command's short run uses a
// small one). The files are made once in the temporary folder and removed at exit; both sides
// read them from the page cache.
#include <benchmark/benchmark.h>

#include "bench/support/RatioReport.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "installer/core/FileCheckJobs.h"
#include "platform/HostPath.h"

namespace {

constexpr int kFileCount = 64;

uint64_t TotalBytes()
{
    const char* text = std::getenv("KUV_INSTALL_CHECK_BENCH_MIB");
    const long mib = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return (mib > 0 ? static_cast<uint64_t>(mib) : 256u) << 20;
}

class CNullReport : public inst::ICheckReport {
public:
    void SetStatus(const char*) override {}
    void AddLine(const char*) override {}
};

// The install's files with their digests from md5sum, made on first use.
class BenchInstall {
public:
    BenchInstall()
    {
        const char* tmp = std::getenv("TMPDIR");
        m_host = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/kuvbench-check-" +
                 std::to_string(getpid());
        m_ready = plat::ToLogicalPath(m_host, m_logical) && plat::MakeFolder(m_logical.c_str()) && Make();
        if (!m_ready) std::fprintf(stderr, "cannot make the install under %s\n", m_host.c_str());
    }
    ~BenchInstall()
    {
        for (const File& file : m_files) plat::RemoveFile((m_logical + "\\" + file.name).c_str());
        rmdir(m_host.c_str());
    }

    struct File {
        std::string name;
        uint64_t size;
        std::string digest;
    };

    bool Ready() const { return m_ready; }
    const std::vector<File>& Files() const { return m_files; }
    const std::string& Logical() const { return m_logical; }
    // The md5sum command line over every file, its output thrown away.
    const std::string& Md5sumCommand() const { return m_command; }

private:
    bool Make()
    {
        const uint64_t each = TotalBytes() / kFileCount;
        std::vector<unsigned char> bytes(each);
        m_command = "md5sum";
        for (int i = 0; i < kFileCount; ++i) {
            for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<unsigned char>(k * 131 + i + (k >> 9));
            File file{"file" + std::to_string(i) + ".dat", each, std::string()};
            FILE* out = plat::OpenFile((m_logical + "\\" + file.name).c_str(), "wb");
            if (out == nullptr) return false;
            const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
            if (std::fclose(out) != 0 || !written) return false;
            m_command += " '" + m_host + "/" + file.name + "'";
            m_files.push_back(file);
        }
        // The expected digests come from md5sum itself, in file order.
        FILE* pipe = popen(m_command.c_str(), "r");
        if (pipe == nullptr) return false;
        char line[4096];
        for (File& file : m_files) {
            if (std::fgets(line, sizeof line, pipe) == nullptr) break;
            file.digest.assign(line, 32);
        }
        const bool ran = pclose(pipe) == 0;
        m_command += " > /dev/null";
        return ran && !m_files.empty() && m_files.back().digest.size() == 32;
    }

    std::string m_host;
    std::string m_logical;
    std::string m_command;
    std::vector<File> m_files;
    bool m_ready = false;
};

BenchInstall& Install()
{
    static BenchInstall install;
    return install;
}

void BM_InstallCheck(benchmark::State& state)
{
    if (!Install().Ready()) {
        state.SkipWithError("no install");
        return;
    }
    CNullReport report;
    for (auto _ : state) {
        inst::CFileCheckJobs check;
        for (const BenchInstall::File& file : Install().Files()) {
            check.GetDigestList().AddEntry(file.name.c_str(), file.size, file.digest.c_str(), 0);
            check.Queue((Install().Logical() + "\\" + file.name).c_str());
        }
        inst::CheckWorker(check, report);
        if (!check.AllCorrect()) {
            state.SkipWithError("a file did not check as correct");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TotalBytes()));
}
BENCHMARK(BM_InstallCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Md5sum(benchmark::State& state)
{
    if (!Install().Ready()) {
        state.SkipWithError("no install");
        return;
    }
    for (auto _ : state) {
        if (std::system(Install().Md5sumCommand().c_str()) != 0) {
            state.SkipWithError("md5sum failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TotalBytes()));
}
BENCHMARK(BM_Md5sum)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    benchsupport::RatioReporter reporter;
    if (!benchsupport::RunBenchmarks(argc, argv, reporter)) return 1;
    reporter.PrintRatio("install check / md5sum", "BM_InstallCheck", "BM_Md5sum");
    return 0;
}
