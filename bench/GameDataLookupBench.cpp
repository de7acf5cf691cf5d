// Finding game data among many other files. The image pool loads the same 50 pictures (and
// looks for their companion ".txt" files, which are missing) from a search folder holding only
// them, from one holding 10 000 files and from an archive of 10 000 entries; the last two are
// printed as ratios to the first. Opening every entry of archives of 10 000 and 100 000 entries
// shows the cost per entry does not grow with the table (printed as the ratio of the two times
// per entry). The game folder is made once per process in the temporary folder, dated an hour
// back as installed data is, and removed at exit.
#include <benchmark/benchmark.h>

#include "bench/support/RatioReport.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/data/ConFile.h"
#include "engine/data/ResourceArchive.h"
#include "engine/graphics/GrpCtrl.h"
#include "tests/engine/ImageFixtures.h"
#include "tests/support/ArchiveWriter.h"

namespace {

constexpr int kPictures = 50;
constexpr int kCrowd = 10000;
constexpr int kHugeArchive = 100000;

std::string PictureName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "pic%02d.png", i);
    return name;
}

std::string OtherName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "other%06d.png", i);
    return name;
}

bool WriteHostFile(const std::string& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// Dates an entry an hour back: game data is installed long before it is read.
bool DateBack(const std::string& path)
{
    const timespec when[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    return utimensat(AT_FDCWD, path.c_str(), when, 0) == 0;
}

int RemoveEntry(const char* path, const struct stat*, int, FTW*)
{
    return std::remove(path);
}

// The game folder, made on first use; the process works in it, so it is the base folder.
//   SMALL/       the 50 pictures
//   LARGE/       the 50 pictures among 9 950 other files
//   PACKED.dat   the 50 pictures among 9 950 other entries
//   E10000.dat, E100000.dat   archives of that many small entries
class GameFolder {
public:
    GameFolder()
    {
        char folder[] = "/tmp/kuv-lookup-bench-XXXXXX";
        if (mkdtemp(folder) == nullptr || chdir(folder) != 0) return;
        m_folder = folder;
        m_ready = Make();
        if (!m_ready) std::fprintf(stderr, "cannot make the game folder %s\n", folder);
    }
    ~GameFolder()
    {
        if (!m_folder.empty()) nftw(m_folder.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    }

    bool Ready() const { return m_ready; }

private:
    bool Make()
    {
        if (mkdir("SMALL", 0777) != 0 || mkdir("LARGE", 0777) != 0) return false;
        const std::string other = "not a picture";
        std::vector<std::string> pictures;
        for (int i = 0; i < kPictures; ++i) {
            pictures.push_back(imgtest::MakePng(160, 120, [i](int32_t x, int32_t y) { return imgtest::Marked(x + i, y); }));
            if (!WriteHostFile("SMALL/" + PictureName(i), pictures.back()) ||
                !WriteHostFile("LARGE/" + PictureName(i), pictures.back())) {
                return false;
            }
        }
        for (int i = 0; i < kCrowd - kPictures; ++i) {
            if (!WriteHostFile("LARGE/" + OtherName(i), other)) return false;
        }

        // The pictures are spread over the table, so a walk would pass most of it.
        testsupport::ArchiveWriter packed;
        for (int i = 0, picture = 0; i < kCrowd; ++i) {
            if (i % (kCrowd / kPictures) == kCrowd / kPictures / 2 && picture < kPictures) {
                packed.Add(PictureName(picture), pictures[picture]);
                ++picture;
            } else {
                packed.Add(OtherName(i), other);
            }
        }
        if (!packed.WriteTo("PACKED.dat")) return false;
        for (int count : {kCrowd, kHugeArchive}) {
            testsupport::ArchiveWriter archive;
            for (int i = 0; i < count; ++i) archive.Add(OtherName(i), "data");
            if (!archive.WriteTo(ArchiveOf(count))) return false;
        }
        for (const char* entry : {"SMALL", "LARGE", "PACKED.dat", "E10000.dat", "E100000.dat", "."}) {
            if (!DateBack(entry)) return false;
        }
        return true;
    }

public:
    static std::string ArchiveOf(int count) { return "E" + std::to_string(count) + ".dat"; }

private:
    std::string m_folder;
    bool m_ready = false;
};

GameFolder& Folder()
{
    static GameFolder folder;
    return folder;
}

// Loads the 50 pictures through an image pool whose one search folder is folder.
void LoadPictures(benchmark::State& state, const char* folder)
{
    kuv::CGrpCtrl pool;
    if (!Folder().Ready() || !pool.Initialize(KUV_GRAPHIC_LIB_PATH) || !pool.AddFolder(folder)) {
        state.SkipWithError("no game folder or no decoder library");
        return;
    }
    const auto loadAll = [&pool]() {
        for (int i = 0; i < kPictures; ++i) {
            kuv::IGraphic* picture = pool.New(PictureName(i).c_str(), false);
            if (picture == nullptr) return false;
            pool.Delete(picture);
        }
        return true;
    };
    // The first pass reads the folder's names or the archive's table once; the game pays that
    // once, the loads after it are what is measured.
    if (!loadAll()) {
        state.SkipWithError("a picture did not load");
        return;
    }
    for (auto _ : state) {
        if (!loadAll()) {
            state.SkipWithError("a picture did not load");
            return;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPictures);
}

void BM_LoadFromSmallFolder(benchmark::State& state)
{
    LoadPictures(state, "SMALL");
}
BENCHMARK(BM_LoadFromSmallFolder)->Unit(benchmark::kMillisecond);

void BM_LoadFromLargeFolder(benchmark::State& state)
{
    LoadPictures(state, "LARGE");
}
BENCHMARK(BM_LoadFromLargeFolder)->Unit(benchmark::kMillisecond);

void BM_LoadFromLargeArchive(benchmark::State& state)
{
    LoadPictures(state, "PACKED");
}
BENCHMARK(BM_LoadFromLargeArchive)->Unit(benchmark::kMillisecond);

// Opens every entry of the archive of range(0) entries, in table order, and reads its data.
void BM_OpenEveryEntry(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string archive = GameFolder::ArchiveOf(count);
    if (!Folder().Ready()) {
        state.SkipWithError("no game folder");
        return;
    }
    char data[8];
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<kuv::CDecFile> file(kuv::OpenArchiveEntry(archive.c_str(), OtherName(i).c_str()));
            if (!file || file->Read(data, sizeof data) != 4) {
                state.SkipWithError("an entry did not open");
                return;
            }
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_OpenEveryEntry)->Arg(kCrowd)->Arg(kHugeArchive)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    benchsupport::RatioReporter reporter;
    if (!benchsupport::RunBenchmarks(argc, argv, reporter)) return 1;
    reporter.PrintRatio("10 000-file folder / 50-file folder", "BM_LoadFromLargeFolder", "BM_LoadFromSmallFolder");
    reporter.PrintRatio("10 000-entry archive / 50-file folder", "BM_LoadFromLargeArchive", "BM_LoadFromSmallFolder");
    const double small = reporter.Time("BM_OpenEveryEntry/10000/iterations:1");
    const double huge = reporter.Time("BM_OpenEveryEntry/100000/iterations:1");
    if (small > 0 && huge > 0) {
        std::printf("time per entry, 100 000 / 10 000 entries: %.2fx\n",
                    (huge / kHugeArchive) / (small / kCrowd));
    }
    return 0;
}
