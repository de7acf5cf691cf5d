/*
 * Checks how an entry is looked up in an archive, by building small archives with ArchiveWriter,
 * storing them as GRP.dat in a temporary directory and opening entries by name. OpenAndRead joins
 * these steps and turns the result into a string, with "<null>" standing for a failed open, so
 * expectations can sit in plain tables. Tests that need a damaged or unusual archive take the
 * plain image, change its bytes and only then encipher it, because the fields can't be edited in
 * place afterwards. LogCapture objects must exist before the lookup whose messages they check.
 */
#include "engine/data/ResourceArchive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/ConFile.h"
#include "engine/data/FileCtrl.h"
#include "tests/engine/LogCapture.h"
#include "tests/support/ArchiveWriter.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::ArchiveWriter;

// Reads in pieces of at most 37 bytes until Read returns 0. An empty entry therefore gives an
// empty string, which stays distinct from the "<null>" of a failed open.
std::string ReadAll(kuv::IFile& file)
{
    std::string bytes;
    char buffer[37];
    while (const uint32_t got = file.Read(buffer, sizeof buffer)) bytes.append(buffer, got);
    return bytes;
}

// Opens request in an archive written from image; the bytes read, or "<null>".
std::string OpenAndRead(const testsupport::TempDir& dir, const std::string& image, const char* request,
                        std::string* name = nullptr)
{
    // The same file name is written on each call, so a test may call this repeatedly with one
    // directory, as the 150-entry test does.
    dir.WriteHostFile("GRP.dat", image);
    // OpenArchiveEntry hands back a raw pointer that the caller owns; the unique_ptr releases it
    // on both return paths.
    std::unique_ptr<kuv::CDecFile> file(kuv::OpenArchiveEntry(dir.LogicalOf("GRP.dat").c_str(), request));
    if (!file) return "<null>";
    if (name != nullptr) *name = file->GetFileName();
    return ReadAll(*file);
}

TEST(ResourceArchiveTest, EntriesMatchByNameIgnoringCaseAndOptionalExtension)
{
    struct Case {
        const char* title;
        std::vector<testsupport::ArchiveEntrySpec> entries;
        const char* request;
        const char* expected;   // bytes read, or "<null>"
    };
    // Table order decides: the first entry whose name matches settles the lookup, even if it is
    // marked absent (third field true), in which case nothing after it is tried. A request without
    // an extension is compared with the stem, so "bg01" takes whichever of bg01.png and bg01.jpg
    // comes first. In Shift-JIS the character 表 is 0x95 0x5C, and its second byte equals a
    // backslash, so names must be scanned by character and not by byte.
    const std::vector<Case> cases = {
        {"exact name", {{"bg01.png", "png", false}}, "bg01.png", "png"},
        {"ASCII case ignored", {{"bg01.png", "png", false}}, "BG01.PNG", "png"},
        {"no extension matches the stem", {{"bg01.png", "png", false}}, "bg01", "png"},
        {"another extension does not match", {{"bg01.png", "png", false}}, "bg01.jpg", "<null>"},
        {"a stem is not a prefix", {{"bg01.png", "png", false}}, "bg0", "<null>"},
        {"earlier entry wins", {{"bg01.png", "png", false}, {"bg01.jpg", "jpg", false}}, "bg01", "png"},
        {"earlier entry wins, reversed", {{"bg01.jpg", "jpg", false}, {"bg01.png", "png", false}}, "bg01", "jpg"},
        {"absent entry hides later ones", {{"bg01.png", "", true}, {"bg01.png", "later", false}}, "bg01.png", "<null>"},
        {"absent entry hides the stem", {{"bg01.png", "", true}, {"bg01.jpg", "jpg", false}}, "bg01", "<null>"},
        {"absent entry of another name", {{"bg02.png", "", true}, {"bg01.png", "png", false}}, "bg01.png", "png"},
        {"paths inside the archive", {{"sub\\x.ogg", "ogg", false}}, "SUB\\X", "ogg"},
        {"dot in a folder is no extension", {{"v1.2\\x", "x", false}}, "v1.2\\x", "x"},
        {"double-byte names compare exactly", {{"ソート.png", "sjis", false}}, "ソート", "sjis"},
        {"trail byte 0x5C is no separator", {{"表.png", "hyo", false}}, "表", "hyo"},
        {"empty table", {}, "bg01", "<null>"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        ArchiveWriter writer;
        for (const auto& entry : c.entries) writer.Add(entry);
        EXPECT_EQ(OpenAndRead(dir, writer.Build(), c.request), c.expected) << c.title;

        // The memory entry point gives the same answer.
        const std::string image = writer.Build();
        // The source is given a pointer and a size, so the image is kept in a named local that
        // outlives it.
        kuv::CMemoryArchiveSource source(image.data(), image.size());
        kuv::ArchiveEntryWindow window;
        // Any result but kFound counts as not found, which covers both a name that isn't in the
        // table and an entry marked absent.
        const bool found = kuv::LookUpArchiveEntry(source, c.request, window) == kuv::EArchiveLookup::kFound;
        EXPECT_EQ(found, std::string(c.expected) != "<null>") << c.title;
    }
}

TEST(ResourceArchiveTest, HandleIsNamedAsIfTheArchiveWereUnpacked)
{
    testsupport::TempDir dir;
    ArchiveWriter writer;
    writer.Add("bg01.png", "png");
    std::string name;
    ASSERT_EQ(OpenAndRead(dir, writer.Build(), "BG01", &name), "png");
    // The archive's name without .dat acts as the folder, followed by the request as the caller
    // spelled it: asking for "BG01" gives GRP\BG01, not the stored bg01.png.
    EXPECT_EQ(name, dir.LogicalOf("GRP\\BG01"));
}

// The table is read in parts of 64 entries: entries on both sides of each part's edge, and in
// the last, short part, are found with their own data.
TEST(ResourceArchiveTest, TablesLongerThanOnePartAreReadPartByPart)
{
    testsupport::TempDir dir;
    ArchiveWriter writer;
    char name[16];
    // 150 entries make parts of 64, 64 and 22, so the edges lie between 63 and 64 and between 127
    // and 128, and 149 is the last entry.
    for (int i = 0; i < 150; ++i) {
        std::snprintf(name, sizeof name, "e%03d.txt", i);
        writer.Add(name, std::string("data of ") + name);
    }
    const std::string image = writer.Build();
    const struct {
        const char* request;
        const char* data;
    } cases[] = {
        {"e000.txt", "data of e000.txt"}, {"e063.txt", "data of e063.txt"}, {"e064.txt", "data of e064.txt"},
        {"e065", "data of e065.txt"},     {"e127.txt", "data of e127.txt"}, {"e128.txt", "data of e128.txt"},
        {"E149.TXT", "data of e149.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(OpenAndRead(dir, image, c.request), c.data) << c.request;
    // One past the last entry: the search has to go through the short third part and stop there
    // without a match.
    EXPECT_EQ(OpenAndRead(dir, image, "e150.txt"), "<null>");
}

TEST(ResourceArchiveTest, LowerCaseMagicIsAccepted)
{
    testsupport::TempDir dir;
    ArchiveWriter writer;
    writer.Add("x", "data");
    std::string image = writer.PlainImage();
    // The magic lies in the enciphered part, so it is replaced in the plain image first. The new
    // text has the same seven letters' length, which keeps every later offset valid.
    image.replace(ArchiveWriter::kCipherStart, 7, "archive");
    ArchiveWriter::Encipher(image);
    EXPECT_EQ(OpenAndRead(dir, image, "x"), "data");
}

TEST(ResourceArchiveTest, EntryHandlesNeverReachTheNeighbouringEntry)
{
    testsupport::TempDir dir;
    ArchiveWriter writer;
    writer.Add("a", "first");
    writer.Add("b", "second");
    dir.WriteHostFile("GRP.dat", writer.Build());
    std::unique_ptr<kuv::CDecFile> file(kuv::OpenArchiveEntry(dir.LogicalOf("GRP.dat").c_str(), "a"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetLength(), 5u);
    char buffer[64];
    ASSERT_EQ(file->Read(buffer, sizeof buffer), 5u);
    EXPECT_EQ(std::string(buffer, 5), "first");
    // The position is 5, the end of "first", and moving 3 further must leave it there. Stepping
    // back 2 then gives 3, where "st" begins; had the position gone to 8, it would now be 6 and
    // the next read could not return "st".
    file->Seek(3, 1);
    EXPECT_EQ(file->Read(buffer, sizeof buffer), 0u);
    file->Seek(-2, 1);
    ASSERT_EQ(file->Read(buffer, sizeof buffer), 2u);
    EXPECT_EQ(std::string(buffer, 2), "st");
}

// Damages a valid archive of two entries ("pad" with 600 bytes, then "bg01.png") and expects
// the lookup of bg01.png to give null and one log line naming the problem.
TEST(ResourceArchiveTest, MalformedArchivesGiveNullAndALogLine)
{
    ArchiveWriter writer;
    writer.Add("pad", std::string(600, 'p'));
    writer.Add("bg01.png", "png");
    const std::string good = writer.PlainImage();
    const size_t size = good.size();
    // Start of the bg01.png record in the table. The cases below change its data offset at +264
    // and its size at +268, leaving the record of "pad" before it intact.
    const size_t second = ArchiveWriter::EntryOffset(1);

    struct Case {
        const char* title;
        std::function<void(std::string&)> damage;
        const char* logged;
    };
    // The limits are meant to fail only when sums are done in more than 32 bits. A table offset of
    // 0xFFFFFFF0 plus two entries of 276 bytes wraps to 536, which lies inside the file. The "one
    // too many" count is taken from all the bytes after the 50-byte header, since a count of 3
    // would merely let the table run into the 603 bytes of entry data and still fit.
    const std::vector<Case> cases = {
        {"empty file", [](std::string& s) { s.clear(); }, "header end"},
        {"truncated header", [](std::string& s) { s.resize(49); }, "header end"},
        {"bad magic", [](std::string& s) { s[14 + 6] = 'F'; }, "magic"},
        {"table past the end",
         [size](std::string& s) { ArchiveWriter::PutU32(s, ArchiveWriter::kTableOffsetField, static_cast<uint32_t>(size)); },
         "table("},
        {"table offset near 4 GiB",
         [](std::string& s) { ArchiveWriter::PutU32(s, ArchiveWriter::kTableOffsetField, 0xFFFFFFF0u); }, "table("},
        {"count one too many",
         [](std::string& s) { ArchiveWriter::PutU32(s, ArchiveWriter::kCountField, static_cast<uint32_t>((s.size() - 50) / 276 + 1)); },
         "table("},
        // 15561476 x 276 wraps to 80 in 32 bits.
        {"count times entry size wraps",
         [](std::string& s) { ArchiveWriter::PutU32(s, ArchiveWriter::kCountField, 15561476u); }, "table("},
        {"huge count", [](std::string& s) { ArchiveWriter::PutU32(s, ArchiveWriter::kCountField, 0xFFFFFFFFu); }, "table("},
        {"entry data starts past the end",
         [second, size](std::string& s) { ArchiveWriter::PutU32(s, second + 264, static_cast<uint32_t>(size)); }, "data"},
        {"entry data runs past the end",
         [second](std::string& s) { ArchiveWriter::PutU32(s, second + 268, ArchiveWriter::GetU32(s, second + 268) + 1); },
         "data"},
        {"entry offset wraps in 32 bits",
         [second](std::string& s) {
             // 0xFFFFFFF0 + 0x40 is 0x100000030, which wraps to 0x30 in 32 bits and would look
             // like an end well inside the file.
             ArchiveWriter::PutU32(s, second + 264, 0xFFFFFFF0u);
             ArchiveWriter::PutU32(s, second + 268, 0x40u);
         },
         "data"},
        {"entry size wraps in 32 bits",
         [second](std::string& s) { ArchiveWriter::PutU32(s, second + 268, 0xFFFFFFFFu); }, "data"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        std::string image = good;
        c.damage(image);
        // Damage is done on plain bytes, so enciphering comes last. It also receives the empty and
        // the 49-byte image and has to cope with both.
        ArchiveWriter::Encipher(image);
        testsupport::LogCapture log;
        EXPECT_EQ(OpenAndRead(dir, image, "bg01.png"), "<null>") << c.title;
        // Being an ASSERT, this ends the test before the messages below can index an empty list of
        // lines.
        ASSERT_EQ(log.lines.size(), 1u) << c.title;
        EXPECT_TRUE(log.Has("OpenArchiveEntry(){")) << c.title << ": " << log.lines[0];
        EXPECT_TRUE(log.Has(c.logged)) << c.title << ": " << log.lines[0];
    }
}

TEST(ResourceArchiveTest, NamesWithoutTerminatorNeverMatchAndAreNotReadPast)
{
    ArchiveWriter writer;
    writer.Add("first", std::string(400, 'd'));
    writer.Add("bg01.png", "png");
    std::string image = writer.PlainImage();
    // Entry 0: its name fills the whole field, and the data offset that follows begins with a
    // zero byte (0x100), so a reader running past the field would see a terminated name.
    const std::string longName(ArchiveWriter::kNameField, 'A');
    // Skips the record's first byte, which comes before the name, and replaces exactly as many
    // bytes as it writes, so nothing after the field moves.
    image.replace(ArchiveWriter::EntryOffset(0) + 1, longName.size(), longName);
    ArchiveWriter::PutU32(image, ArchiveWriter::EntryOffset(0) + 264, 0x100);
    // Offset 0x100 with 4 bytes ends at 260, inside the file. A wrongly matched name would thus
    // return data, so the "<null>" below comes from the name and not from a range check.
    ArchiveWriter::PutU32(image, ArchiveWriter::EntryOffset(0) + 268, 4);
    ArchiveWriter::Encipher(image);

    testsupport::TempDir dir;
    {
        testsupport::LogCapture log;
        EXPECT_EQ(OpenAndRead(dir, image, longName.c_str()), "<null>");
        EXPECT_TRUE(log.Has("name has no terminator"));
    }
    {
        // A fresh capture shows that this lookup logs the bad name itself. Unlike a bad data range
        // on the requested entry, it doesn't end the search.
        testsupport::LogCapture log;
        EXPECT_EQ(OpenAndRead(dir, image, "bg01.png"), "png");   // later entries still count
        EXPECT_TRUE(log.Has("name has no terminator"));
    }
}

TEST(ResourceArchiveTest, BadArgumentsAndMissingArchivesGiveNull)
{
    testsupport::TempDir dir;
    testsupport::LogCapture log;
    EXPECT_EQ(kuv::OpenArchiveEntry(nullptr, "x"), nullptr);
    EXPECT_EQ(kuv::OpenArchiveEntry(dir.LogicalOf("GRP.dat").c_str(), nullptr), nullptr);
    EXPECT_EQ(kuv::OpenArchiveEntry(dir.LogicalOf("missing.dat").c_str(), "x"), nullptr);
    // One line for each of the three failed calls: null archive path, null entry name and an
    // archive that doesn't exist.
    EXPECT_EQ(log.lines.size(), 3u);
}

}  // namespace
