#include "foundation/TextFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/HostPath.h"
#include "tests/support/TempDir.h"

namespace {

using org::CArchive;
using org::CArchiveBuffer;
using org::CTextFile;

// A null line becomes "<null>" so that it compares differently from an empty one. Text is taken by
// length, which keeps embedded zero bytes, and indexes below GetLineCount are relied on to give a
// non-null pointer.
std::vector<std::string> Lines(const CTextFile& text)
{
    std::vector<std::string> lines;
    for (int i = 0; i < text.GetLineCount(); ++i) {
        const org::CString* line = text.GetLine(i);
        lines.emplace_back(line->IsNull() ? "<null>" : std::string(line->GetBuffer(),
                                                                   line->GetLength()));
    }
    return lines;
}

// The size travels beside the pointer, so a zero byte inside the block does not shorten it.
bool ReadBytes(CTextFile& text, const std::string& bytes, const char* name = "ArchiveBuffer")
{
    CArchive archive(std::make_unique<CArchiveBuffer>(static_cast<const void*>(bytes.data()),
                                                      static_cast<uint32_t>(bytes.size())),
                     name);
    return text.Read(&archive);
}

TEST(TextFileTest, LineSplitting)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A break ends a line instead of separating two, so "a\r\nb\r\n" gives two lines, not three.
    // CR LF counts once: in "a\n\rb" the LF ends "a", the CR ends an empty line and "b" is left.
    // The zero-byte case needs explicit lengths 5 and 3, because a plain literal would stop at
    // "a".
    const std::vector<Case> cases = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},          // LF CR is two breaks
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"", {}},
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {"abc", {"abc"}},                    // last line without a break
        {"first\r\nx", {"first", "x"}},      // a one-byte last line
        {"ソ\r\nア\n", {"ソ", "ア"}},
        // CR and LF are never trail bytes: a lone lead byte before one leaves the line end.
        {"a\x81\rb\r\nc", {"a\x81", "b", "c"}},
        {"\x81\n", {"\x81"}},
        {"\x81\r\nswitch", {"\x81", "switch"}},
        // ... but never the byte after the end of the block.
        {"a\r\nb\x81", {"a", "b\x81"}},
        {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
    };
    for (const Case& c : cases) {
        CTextFile text;
        ASSERT_TRUE(ReadBytes(text, c.bytes));
        EXPECT_EQ(Lines(text), c.lines) << testing::PrintToString(c.bytes);
    }
}

TEST(TextFileTest, ReadTakesTheStreamNameAndReadsFromItsPosition)
{
    const std::string bytes = "skip\r\nkeep\r\n";
    CArchive archive(std::make_unique<CArchiveBuffer>(static_cast<const void*>(bytes.data()),
                                                      static_cast<uint32_t>(bytes.size())),
                     "scenario.txt");
    // "skip" and its CR LF take 6 bytes, so reading begins at the "k" of "keep".
    archive->Seek(6, org::kSeekBegin);
    CTextFile text;
    // This line must be gone afterwards: Read replaces the contents and does not append.
    ASSERT_TRUE(text.AddLine("old"));
    ASSERT_TRUE(text.Read(&archive));
    EXPECT_EQ(Lines(text), std::vector<std::string>{"keep"});
    EXPECT_STREQ(text.GetFileName().GetBuffer(), "scenario.txt");

    EXPECT_FALSE(text.Read(nullptr));
    EXPECT_EQ(text.GetLineCount(), 0) << "a failed read leaves the text empty";
    // An archive built without a stream is refused just like a null pointer.
    CArchive empty;
    EXPECT_FALSE(text.Read(&empty));
}

// A stream that promises more bytes than it delivers.
class ShortStream : public CArchiveBuffer {
public:
    // The literal holds 3 + 2 + 3 = 8 bytes while GetLength claims 20, so a reader that trusts the
    // length comes up 12 bytes short.
    ShortStream() : CArchiveBuffer(static_cast<const void*>("abc\r\ndef"), 8) {}
    uint32_t GetLength() const override { return 20; }
};

TEST(TextFileTest, AShortReadFails)
{
    CArchive archive(std::make_unique<ShortStream>(), "short");
    CTextFile text;
    EXPECT_FALSE(text.Read(&archive));
    // Even "abc", which arrived complete with its break, is not kept.
    EXPECT_EQ(text.GetLineCount(), 0);
}

TEST(TextFileTest, EditingLines)
{
    CTextFile text;
    ASSERT_TRUE(text.AddLine("zero"));
    ASSERT_TRUE(text.AddLine(nullptr));
    ASSERT_TRUE(text.AddLine("two"));
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"zero", "<null>", "two"}));

    EXPECT_TRUE(text.SetLine(1, "one"));
    // AddLine accepts null but SetLine does not, and the refused call leaves "one" in place.
    EXPECT_FALSE(text.SetLine(1, nullptr));
    // With three lines the valid indexes are 0 to 2, so 3 tests the first one past the end.
    for (int bad : {-1, 3, 100}) {
        EXPECT_FALSE(text.SetLine(bad, "x")) << bad;
        EXPECT_FALSE(text.DeleteLine(bad)) << bad;
        EXPECT_EQ(text.GetLine(bad), nullptr) << bad;
    }
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"zero", "one", "two"}));

    EXPECT_TRUE(text.DeleteLine(0));
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(text.DeleteLine(1));
    EXPECT_EQ(Lines(text), std::vector<std::string>{"one"});
    text.Clear();
    EXPECT_EQ(text.GetLineCount(), 0);
}

class TextFileDiskTest : public ::testing::Test {
protected:
    // Converts to the logical path that Load and Save take; the host-file helpers take the
    // relative name itself.
    std::string Name(const char* relative) const { return dir.LogicalOf(relative); }

    std::vector<std::string> Names() const { return dir.ListNames(); }

    testsupport::TempDir dir;
};

TEST_F(TextFileDiskTest, LoadAndSave)
{
    // Mixes LF, CR LF and an unfinished last line, so the save below has to bring all of them to
    // CR LF.
    dir.WriteHostFile("in.txt", "one\ntwo\r\n\r\nソ");
    CTextFile text;
    ASSERT_TRUE(text.Load(Name("in.txt").c_str(), org::kOpenRead));
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"one", "two", "", "ソ"}));
    EXPECT_STREQ(text.GetFileName().GetBuffer(), Name("in.txt").c_str());

    ASSERT_TRUE(text.AddLine(nullptr));
    // The null line is written as an empty one: the first of the two closing breaks ends "ソ", the
    // second is the null line. The second pass saves over the first one's file.
    for (int mode : {org::kOpenWrite, org::kOpenReadWrite}) {
        ASSERT_TRUE(text.Save(Name("out.txt").c_str(), mode)) << mode;
        EXPECT_EQ(dir.ReadHostFile("out.txt"), "one\r\ntwo\r\n\r\nソ\r\n\r\n") << mode;
    }

    // The failed load also drops the five lines held so far, which is why the next save writes a
    // file of zero bytes.
    EXPECT_FALSE(text.Load(Name("missing.txt").c_str(), org::kOpenRead));
    EXPECT_EQ(text.GetLineCount(), 0);
    ASSERT_TRUE(text.Save(Name("empty.txt").c_str(), org::kOpenWrite));
    EXPECT_EQ(dir.ReadHostFile("empty.txt"), "");
}

TEST_F(TextFileDiskTest, SaveReplacesTheWholeFileOrNothing)
{
    // At 40 bytes this is far longer than the 5 bytes of "new\r\n", so overwriting without
    // truncation would show.
    const std::string old = "a much longer old file\r\nwith two lines\r\n";
    dir.WriteHostFile("t.txt", old);
    dir.WriteHostFile("folder/inside.txt", "x");
    CTextFile text;
    ASSERT_TRUE(text.AddLine("new"));

    struct Case {
        const char* name;
        int mode;
    };
    // Three modes that Save refuses on a good path, then a missing parent folder and a name
    // already taken by a folder.
    const std::vector<Case> failures = {
        {"t.txt", org::kOpenRead}, {"t.txt", 3}, {"t.txt", 0},
        {"nofolder\\t.txt", org::kOpenWrite}, {"folder", org::kOpenWrite},
    };
    for (const Case& c : failures) {
        EXPECT_FALSE(text.Save(Name(c.name).c_str(), c.mode)) << c.name << " mode " << c.mode;
    }
    EXPECT_FALSE(text.Save(nullptr, org::kOpenWrite));
    EXPECT_EQ(dir.ReadHostFile("t.txt"), old);
    EXPECT_EQ(dir.ReadHostFile("folder/inside.txt"), "x");

    ASSERT_TRUE(text.Save(Name("t.txt").c_str(), org::kOpenWrite));
    EXPECT_EQ(dir.ReadHostFile("t.txt"), "new\r\n") << "no tail of the longer old file";
    // The listing also proves that the failed save did not create "nofolder".
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "t.txt"})) << "no temporary left";
}

// Load hands on what Read reports.
class RefusingText : public CTextFile {
public:
    bool Read(CArchive* archive) override
    {
        // Notes that Load got as far as passing an open stream. Without this, a false from Load
        // could equally mean that the file was never opened.
        called = archive != nullptr && archive->GetStream() != nullptr;
        return false;
    }
    bool called = false;
};

TEST_F(TextFileDiskTest, LoadReportsTheReadResult)
{
    dir.WriteHostFile("in.txt", "line\r\n");
    RefusingText text;
    EXPECT_FALSE(text.Load(Name("in.txt").c_str(), org::kOpenRead));
    EXPECT_TRUE(text.called);
}

}  // namespace
