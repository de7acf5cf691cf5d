// The kept archive index against the walk over the table, which stays the reference.
#include "engine/data/ArchiveIndex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/ConFile.h"
#include "tests/engine/LogCapture.h"
#include "tests/support/ArchiveWriter.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::ArchiveWriter;

// One lookup's whole outcome: result, window and log lines.
struct Outcome {
    kuv::EArchiveLookup result = kuv::EArchiveLookup::kNotFound;
    uint32_t base = 0;
    uint32_t size = 0;
    // Window and key are filled in only for a found entry. Otherwise they keep these defaults, so
    // two misses compare by result and log alone.
    std::string key;
    std::vector<std::string> log;

    bool operator==(const Outcome& o) const
    {
        return result == o.result && base == o.base && size == o.size && key == o.key && log == o.log;
    }
};

// googletest prints both sides of a failed EXPECT_EQ with this. The key takes part in the
// comparison but is not printed.
std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    out << "result " << static_cast<int>(o.result) << ", window " << o.base << "+" << o.size << ", log [";
    for (const std::string& line : o.log) out << line;
    return out << "]";
}

Outcome Collect(const std::function<kuv::EArchiveLookup(kuv::ArchiveEntryWindow&)>& lookUp)
{
    // Must exist before the lookup runs, so that the lines logged by it, and no earlier ones, land
    // in the outcome.
    testsupport::LogCapture log;
    kuv::ArchiveEntryWindow window;
    Outcome outcome;
    outcome.result = lookUp(window);
    if (outcome.result == kuv::EArchiveLookup::kFound) {
        outcome.base = window.base;
        outcome.size = window.size;
        // The explicit length keeps key bytes that are zero; without it the copy would end at the
        // first one.
        outcome.key.assign(reinterpret_cast<const char*>(window.key.bytes), kuv::kArchiveKeyLength);
    }
    outcome.log = log.lines;
    return outcome;
}

// Goes through the archive image anew for each request and keeps nothing between calls, which
// makes it the yardstick for the index.
Outcome Walk(const std::string& image, const char* request)
{
    kuv::CMemoryArchiveSource source(image.data(), image.size());
    return Collect([&](kuv::ArchiveEntryWindow& window) { return kuv::LookUpArchiveEntry(source, request, window); });
}

// Gets no archive source: the answer has to come from what Build kept.
Outcome Indexed(const kuv::CArchiveIndex& index, const char* request)
{
    return Collect([&](kuv::ArchiveEntryWindow& window) { return index.LookUp(request, window); });
}

// Gives every request to the walk and to an index of the same image; they must agree in all.
void ExpectIndexAnswersAsTheWalk(const std::string& image, const std::vector<std::string>& requests, const std::string& title)
{
    // Build runs outside Collect, so a line it logs is not counted in the outcome of a lookup.
    kuv::CMemoryArchiveSource source(image.data(), image.size());
    kuv::CArchiveIndex index;
    ASSERT_TRUE(index.Build(source)) << title;
    for (const std::string& request : requests) {
        EXPECT_EQ(Indexed(index, request.c_str()), Walk(image, request.c_str())) << title << ": " << request;
    }
}

TEST(ArchiveIndexTest, LookupsGiveWhatTheWalkGives)
{
    // An entry whose name fills its field has no terminator: it never matches, and a lookup
    // passing it logs one line.
    const std::string unterminated(ArchiveWriter::kNameField, 'U');
    // A damage function writes at plain offsets, so it has to run before the image is enciphered.
    // The name field starts one byte into an entry, and replacing exactly kNameField bytes there
    // leaves the rest of the image in place.
    struct Case {
        const char* title;
        std::vector<testsupport::ArchiveEntrySpec> entries;
        std::function<void(std::string&)> damage;   // on the plain image
    };
    const std::vector<Case> cases = {
        {"one name twice, and again in other case",
         {{"bg01.png", "first", false}, {"BG01.PNG", "second", false}, {"bg01.png", "third", false}}, nullptr},
        {"stems of several extensions",
         {{"bg01.jpg", "jpg", false}, {"bg01.png", "png", false}, {"bg01", "bare", false}, {"bg01.", "dot", false}}, nullptr},
        {"absent entries hide later ones",
         {{"x.png", "", true}, {"x.png", "later", false}, {"y.jpg", "", true}, {"Y.png", "png", false}}, nullptr},
        {"paths", {{"sub\\x.ogg", "ogg", false}, {"v1.2\\x", "x", false}, {"SUB\\X.wav", "wav", false}, {"sub\\", "dir", false}}, nullptr},
        {"double-byte names",
         {{"ソート.png", "so", false}, {"表.PNG", "hyo", false}, {"ｱ.png", "a", false}, {"ア.png", "A", false}}, nullptr},
        {"a name without terminator first",
         {{"first", "1", false}, {"bg01.png", "png", false}, {"last.txt", "t", false}},
         [&unterminated](std::string& image) { image.replace(ArchiveWriter::EntryOffset(0) + 1, unterminated.size(), unterminated); }},
        {"a name without terminator in the middle",
         {{"bg01.png", "png", false}, {"middle", "m", false}, {"last.txt", "t", false}},
         [&unterminated](std::string& image) { image.replace(ArchiveWriter::EntryOffset(1) + 1, unterminated.size(), unterminated); }},
        {"data of the second entry past the end",
         {{"bg01.png", "png", false}, {"bg02.png", "png", false}, {"bg02.png", "later", false}},
         [](std::string& image) { ArchiveWriter::PutU32(image, ArchiveWriter::EntryOffset(1) + 268, 0x10000); }},
        {"empty table", {}, nullptr},
    };
    // Each request is put to each table, so most pairs are misses or near misses, and those must
    // agree in result and log as well. The last three are the edges: an empty name, an extension
    // without a stem, and a name as long as the whole field.
    const std::vector<std::string> requests = {
        "bg01.png", "BG01.PNG", "Bg01.Png", "bg01", "BG01", "bg01.", "bg01.jpg", "bg01.bmp", "bg0", "bg01.pn",
        "x.png", "x", "y", "Y.JPG", "y.png", "sub\\x.ogg", "SUB\\X", "sub\\x.wav", "sub\\", "v1.2\\x", "V1.2\\X",
        "ソート", "ソート.PNG", "表", "表.png", "ｱ", "ア", "first", "middle", "last", "bg02.png", "bg02", "missing",
        "", ".png", unterminated,
    };
    for (const Case& c : cases) {
        ArchiveWriter writer;
        for (const auto& entry : c.entries) writer.Add(entry);
        std::string image = writer.PlainImage();
        // Cases without damage hold an empty function, and calling one would throw.
        if (c.damage) c.damage(image);
        ArchiveWriter::Encipher(image);
        ExpectIndexAnswersAsTheWalk(image, requests, c.title);
    }
}

// Many entries drawn from few names (case, extension and folder varied), some absent: every
// name and a few that are in no entry.
TEST(ArchiveIndexTest, ManyRepeatedNamesGiveWhatTheWalkGives)
{
    // 4 folders, 6 stems and 5 extensions make 120 names, so 3000 draws give each about 25
    // entries. In Shift-JIS both ソ and 表 end in the byte 0x5C, which is also the backslash.
    const std::vector<std::string> folders = {"", "s\\", "S\\", "ソ\\"};
    const std::vector<std::string> stems = {"a", "A", "ab", "aB", "b.c", "表"};
    const std::vector<std::string> extensions = {"", ".png", ".PNG", ".txt", "."};
    std::vector<std::string> names;
    for (const auto& folder : folders) {
        for (const auto& stem : stems) {
            for (const auto& extension : extensions) names.push_back(folder + stem + extension);
        }
    }
    // The seed is fixed and the draws use a plain modulo, as the output of a standard distribution
    // may differ between libraries. Each entry takes two draws, one for the name and one for
    // absence; another draw in between would change the whole table.
    std::mt19937 random(20261217);
    ArchiveWriter writer;
    for (int i = 0; i < 3000; ++i) {
        const std::string& name = names[random() % names.size()];
        if (random() % 5 == 0) {
            writer.AddAbsent(name);
        } else {
            writer.Add(name, std::to_string(i));
        }
    }
    std::vector<std::string> requests = names;
    for (const std::string extra : {"abc", "s\\a.bmp", "t\\a", "a.png.png", "ｓ\\a"}) requests.push_back(extra);
    ExpectIndexAnswersAsTheWalk(writer.Build(), requests, "3000 entries");
}

TEST(ArchiveIndexTest, DamagedTablesAreRefusedWithTheWalksLogLine)
{
    ArchiveWriter writer;
    writer.Add("pad", std::string(600, 'p'));
    writer.Add("bg01.png", "png");
    const std::string good = writer.PlainImage();
    // The header takes 50 bytes and an entry 276, so 49 bytes cut the header short. The count that
    // is one too many comes from the file size: with 1205 bytes, (1205 - 50) / 276 + 1 = 5 entries
    // need 1380 bytes where only 1155 follow the header. The data of the pad entry does not make
    // room for it.
    const std::vector<std::pair<const char*, std::function<void(std::string&)>>> damages = {
        {"empty file", [](std::string& s) { s.clear(); }},
        {"truncated header", [](std::string& s) { s.resize(49); }},
        {"bad magic", [](std::string& s) { s[14 + 6] = 'F'; }},
        {"table past the end",
         [](std::string& s) { ArchiveWriter::PutU32(s, ArchiveWriter::kTableOffsetField, static_cast<uint32_t>(s.size())); }},
        {"count one too many",
         [](std::string& s) { ArchiveWriter::PutU32(s, ArchiveWriter::kCountField, static_cast<uint32_t>((s.size() - 50) / 276 + 1)); }},
        {"huge count", [](std::string& s) { ArchiveWriter::PutU32(s, ArchiveWriter::kCountField, 0xFFFFFFFFu); }},
    };
    for (const auto& damage : damages) {
        std::string image = good;
        damage.second(image);
        ArchiveWriter::Encipher(image);
        kuv::CMemoryArchiveSource source(image.data(), image.size());
        kuv::CArchiveIndex index;
        // Collects the lines of Build. Walk collects its own inside Collect, and they must not
        // land here too, or the two lists would differ.
        testsupport::LogCapture log;
        EXPECT_FALSE(index.Build(source)) << damage.first;
        const Outcome walked = Walk(image, "bg01.png");
        // Shows that the damage makes the walk refuse the table, and not merely miss the name.
        EXPECT_EQ(walked.result, kuv::EArchiveLookup::kMalformed) << damage.first;
        EXPECT_EQ(log.lines, walked.log) << damage.first;
    }
}

// Through the file: an archive dated back (as installed data) is indexed once and kept; a
// change of the file, also one that keeps its size, its inode and its dates, is read again.
TEST(ArchiveIndexTest, ArchivesChangedOnDiskAreReadAgain)
{
    testsupport::TempDir dir;
    const std::string archive = dir.LogicalOf("GRP.dat");
    // A failed open gives <null>, which sets it apart from an empty entry. The string is cut to
    // the count really read, so a short read shows up as shorter text.
    const auto read = [&archive](const char* request) -> std::string {
        std::unique_ptr<kuv::CDecFile> file(kuv::OpenArchiveEntry(archive.c_str(), request));
        if (!file) return "<null>";
        std::string bytes(file->GetLength(), '\0');
        bytes.resize(file->Read(bytes.data(), static_cast<uint32_t>(bytes.size())));
        return bytes;
    };
    // The ASSERT macros leave the enclosing function with a plain return, so this lambda has to
    // return void. Renaming puts a new file under the name, while the other way keeps the inode.
    const auto write = [&dir](const std::vector<testsupport::ArchiveEntrySpec>& entries, bool replace) {
        ArchiveWriter writer;
        for (const auto& entry : entries) writer.Add(entry);
        if (replace) {
            ASSERT_TRUE(writer.WriteTo(dir.HostOf("new.dat")));
            ASSERT_EQ(std::rename(dir.HostOf("new.dat").c_str(), dir.HostOf("GRP.dat").c_str()), 0);
        } else {
            // In place: the same file, the same size.
            FILE* file = std::fopen(dir.HostOf("GRP.dat").c_str(), "r+b");
            ASSERT_NE(file, nullptr);
            // The file was opened without truncating it, so the new image must be as long as the
            // old one; a shorter one would leave old bytes at the end.
            const std::string image = writer.Build();
            ASSERT_EQ(std::fwrite(image.data(), 1, image.size(), file), image.size());
            ASSERT_EQ(std::fclose(file), 0);
        }
        // Needed after either way of writing, since both leave a fresh date.
        dir.DateBack("GRP.dat");
    };

    // The first write has to go by renaming, because opening with r+b fails while there is no
    // file.
    write({{"a.png", "one", false}, {"b.png", "two", false}}, true);
    EXPECT_EQ(read("a"), "one");
    EXPECT_EQ(read("B.PNG"), "two");
    EXPECT_EQ(read("c.png"), "<null>");

    // Names and data keep their lengths, so the size stays the same. That b.png is gone and c.png
    // is found cannot come from the index of the first version.
    write({{"a.png", "ONE", false}, {"c.png", "two", false}}, false);
    EXPECT_EQ(read("a"), "ONE");
    EXPECT_EQ(read("b.png"), "<null>");
    EXPECT_EQ(read("c.png"), "two");

    // The absent c.png comes first and hides the one that has data, so the lookup fails although
    // the name is there twice.
    write({{"c.png", "", true}, {"c.png", "hidden", false}, {"b.png", "back", false}}, true);
    EXPECT_EQ(read("c.png"), "<null>");
    EXPECT_EQ(read("a.png"), "<null>");
    EXPECT_EQ(read("b"), "back");

    // A table damaged on disk is refused, with its log line.
    std::string damaged = dir.ReadHostFile("GRP.dat");
    // 40 bytes end inside the 50-byte header, which gives the log line expected below.
    damaged.resize(40);
    dir.WriteHostFile("GRP.dat", damaged);
    dir.DateBack("GRP.dat");
    testsupport::LogCapture log;
    EXPECT_EQ(read("b"), "<null>");
    EXPECT_TRUE(log.Has("header end"));
}

// Entries opened from several threads while the archive is replaced again and again: each
// read gives the data of one of the two versions, never anything else.
TEST(ArchiveIndexTest, OpensFromSeveralThreadsWhileTheArchiveIsReplaced)
{
    testsupport::TempDir dir;
    const std::string archive = dir.LogicalOf("GRP.dat");
    // Both versions use the same entry names and data of equal length, such as old7 and new7, so
    // the size of the file does not tell them apart.
    std::vector<std::string> images;
    for (const char* version : {"old", "new"}) {
        ArchiveWriter writer;
        for (int i = 0; i < 100; ++i) writer.Add("e" + std::to_string(i) + ".png", version + std::to_string(i));
        images.push_back(writer.Build());
    }
    dir.WriteHostFile("GRP.dat", images[0]);
    dir.DateBack("GRP.dat");
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&archive, &stop, &wrong] {
            // 7 and 100 share no factor, so 100 steps visit each entry once. The lower bound on n
            // makes each thread do that even if stop is set before it gets going. Asking for E7
            // where the entry is e7.png also exercises the match without case and extension.
            for (int i = 0, n = 0; !stop.load() || n < 100; i = (i + 7) % 100, ++n) {
                std::unique_ptr<kuv::CDecFile> file(kuv::OpenArchiveEntry(archive.c_str(), ("E" + std::to_string(i)).c_str()));
                char bytes[16] = {};
                // A failed open leaves the data empty and so counts as wrong: the archive has to
                // be readable at every moment of the replacing.
                const uint32_t got = file ? file->Read(bytes, sizeof bytes) : 0;
                const std::string data(bytes, got);
                if (data != "old" + std::to_string(i) && data != "new" + std::to_string(i)) ++wrong;
            }
        });
    }
    for (int round = 0; round < 100; ++round) {
        // Written and dated under another name first, then renamed over the archive in one step.
        // Writing into GRP.dat itself would let a reader see half an image.
        dir.WriteHostFile("next.dat", images[round % 2]);
        dir.DateBack("next.dat");
        ASSERT_EQ(std::rename(dir.HostOf("next.dat").c_str(), dir.HostOf("GRP.dat").c_str()), 0);
    }
    // Must come before the joins, since the readers run on until they see it. The count is checked
    // after them, when no thread can add to it.
    stop = true;
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
