// The image pool: the decoder library binding, making images from sizes, files and other images,
// giving them back, and the report of images never given back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/data/FileCtrl.h"
#include "engine/graphics/CGraphic.h"
#include "engine/graphics/GrpCtrl.h"
#include "platform/HostPath.h"
#include "tests/engine/ImageFixtures.h"
#include "tests/engine/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using imgtest::PixelAt;
using imgtest::Px;
using kuv::CFileCtrl;
using kuv::IGraphic;

// The pool tests pass logical names to Initialize, while the macro holds a host path, so the path
// is converted before use.
std::string LibraryName()
{
    std::string logical;
    plat::ToLogicalPath(KUV_GRAPHIC_LIB_PATH, logical);
    return logical;
}

// Test pattern in blue, green, red, alpha order: pixel (2, 1) is {102, 51, 3, 175}. Blue and alpha
// change with x, green with y and red with both, so swapped axes or channels show up in a
// comparison. Alpha stays in range up to x = 6, where it is 15; a wider picture would wrap.
Px Picture(int32_t x, int32_t y)
{
    return Px{uint8_t(100 + x), uint8_t(50 + y), uint8_t(x + y), uint8_t(255 - 40 * x)};
}

// Each test runs in a game folder of its own with a bound pool, captures the log and the
// messages, and must give back every image it made.
class GrpCtrlTest : public ::testing::Test {
protected:
    // The reset is a static call, so the file state is not tied to one fixture object. It is
    // cleared before and after each test so that no test starts with what another left.
    GrpCtrlTest() : m_inDir(m_dir.HostPath()) { CFileCtrl::ResetForTesting(); }
    ~GrpCtrlTest() override { CFileCtrl::ResetForTesting(); }

    // A fatal failure here keeps the test body from running, so the bodies can rely on a bound
    // decoder factory.
    void SetUp() override { ASSERT_TRUE(m_pool.Initialize(LibraryName().c_str())); }
    // Runs while m_pool is still alive, so a leaked image fails the test here, before the pool's
    // destructor deals with it.
    void TearDown() override { EXPECT_EQ(m_pool.GetCount(), 0) << "an image was not given back"; }

    // Lines of the log that start with the text.
    std::vector<std::string> LogLines(const std::string& start) const
    {
        // A line shorter than the text never matches, because compare then sees only the whole
        // shorter line.
        std::vector<std::string> found;
        for (const std::string& line : m_log.lines)
            if (line.compare(0, start.size(), start) == 0) found.push_back(line);
        return found;
    }

    // The member order matters. m_inDir is built from m_dir, and destruction runs backwards: the
    // pool goes first, while the log and message captures still exist, and the current folder is
    // released before the temporary one.
    testsupport::TempDir m_dir;
    testsupport::ScopedCurrentDir m_inDir;
    testsupport::LogCapture m_log;
    imgtest::MessageCapture m_messages;
    kuv::CGrpCtrl m_pool;
};

// Walks one pool through its states: bound, library missing, library without the export, bound
// again, released. Each Initialize replaces the result of the one before, so the order of the
// steps is part of the test.
TEST_F(GrpCtrlTest, InitializeBindsTheFactoryOrSaysWhyNot)
{
    EXPECT_NE(m_pool.GetDecoderFactory(), nullptr);

    // Nothing wrote this file into the fresh folder. The failing call must also drop the factory
    // bound in SetUp, not keep the old one.
    const std::string missing = m_dir.LogicalOf("Missing.dll");
    EXPECT_FALSE(m_pool.Initialize(missing.c_str()));
    EXPECT_EQ(m_pool.GetDecoderFactory(), nullptr);
    EXPECT_EQ(m_log.lines, std::vector<std::string>{"err = " + missing + " ロード失敗\n"});

    // A library that loads but lacks the export: false, no line.
    EXPECT_FALSE(m_pool.Initialize("libc.so.6"));
    // IsLoaded tells only that a library is open; Initialize also needs the export, so the two
    // answers differ here.
    EXPECT_TRUE(m_pool.IsLoaded());
    EXPECT_EQ(m_pool.GetDecoderFactory(), nullptr);
    EXPECT_EQ(m_log.lines.size(), 1u);

    ASSERT_TRUE(m_pool.Initialize(LibraryName().c_str()));
    EXPECT_NE(m_pool.GetProcAdd(kGetGrpDecName), nullptr);
    EXPECT_EQ(m_pool.GetProcAdd("NoSuchExport"), nullptr);
    EXPECT_EQ(m_pool.GetProcAdd(nullptr), nullptr);
    // After Release even the export name that was found a moment ago gives null.
    m_pool.Release();
    EXPECT_FALSE(m_pool.IsLoaded());
    EXPECT_EQ(m_pool.GetDecoderFactory(), nullptr);
    EXPECT_EQ(m_pool.GetProcAdd(kGetGrpDecName), nullptr);

    // Without a factory every load fails.
    m_dir.WriteHostFile("a.png", imgtest::MakePng(1, 1, Picture));
    // The file is a valid picture in the current folder, so the null comes from the missing
    // factory and not from the file.
    EXPECT_EQ(m_pool.New("a.png", false), nullptr);
}

TEST_F(GrpCtrlTest, NewBySizeGivesOpaqueBlackOrNothing)
{
    IGraphic* image = m_pool.New(3, 2);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(m_pool.GetCount(), 1);
    // 3 x 2 pixels of 4 bytes each make 24.
    EXPECT_EQ(image->GetSize(), 24u);
    EXPECT_EQ(PixelAt(*image, 2, 1), (Px{0, 0, 0, 255}));

    EXPECT_EQ(m_pool.New(0, 5), nullptr);
    // Both sides are negative on purpose: their product is 1, so a check of the area alone would
    // let this size through.
    EXPECT_EQ(m_pool.New(-1, -1), nullptr);
    EXPECT_EQ(m_pool.GetCount(), 1);
    EXPECT_TRUE(m_messages.keys.empty());

    // An empty image has no pixel buffer, yet it counts as one of the pool's images and must be
    // given back like the others.
    IGraphic* empty = m_pool.NewEmpty();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetBits(), nullptr);
    EXPECT_EQ(m_pool.GetCount(), 2);
    m_pool.Delete(image);
    m_pool.Delete(empty);
}

TEST_F(GrpCtrlTest, LoadsAPictureAndFindsItsCellsInAnotherFolder)
{
    // The picture and its cell file lie in different folders, so the cells are found only if the
    // companion name is searched through the added folders and not just beside the picture.
    m_dir.WriteHostFile("pics/bg.png", imgtest::MakePng(3, 2, Picture));
    m_dir.WriteHostFile("cells/bg.txt", "[CELL]\r\nbtn=1,0,2,2,5,6\r\n");
    m_dir.WriteHostFile("pics/plain.png", imgtest::MakePng(1, 1, Picture));
    m_pool.AddFolder(m_dir.LogicalOf("pics").c_str());
    m_pool.AddFolder(m_dir.LogicalOf("cells").c_str());

    IGraphic* image = m_pool.New("bg.png", true);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 3);
    // Alpha is compared too. It falls from 255 to 175 across the row, so a load that flattened or
    // dropped transparency would fail.
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(*image, x, y), Picture(x, y));
    // The image is named after the full logical path where it was found, not after the short name
    // that was asked for.
    EXPECT_EQ(std::string(image->GetName()), m_dir.LogicalOf("pics\\bg.png"));
    kuv::CELL_RECT cell{};
    // The six numbers of a cell line are sx, sy, width, height, dx and dy, so btn has its source
    // at (1, 0), size 2 x 2 and destination (5, 6).
    ASSERT_TRUE(image->GetCell("btn", &cell));
    EXPECT_EQ(cell.sx, 1);
    EXPECT_EQ(cell.height, 2);
    EXPECT_EQ(cell.dy, 6);

    IGraphic* plain = m_pool.New("plain.png", true);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->GetCell("btn", &cell));   // no companion, no table

    EXPECT_TRUE(m_messages.texts.empty());
    EXPECT_TRUE(m_messages.keys.empty());
    EXPECT_TRUE(m_log.lines.empty());
    m_pool.Delete(image);
    m_pool.Delete(plain);
}

// One row per failure; showError is the second argument of New. The keys stay empty in all rows
// because a failed load is not reported as a memory error.
struct NewFailure {
    const char* what;
    const char* name;
    bool showError;
    std::vector<std::string> texts;   // names shown by the image's own load
    std::vector<std::string> keys;
};

TEST_F(GrpCtrlTest, AFileThatDoesNotLoadGivesNothingAndALogLine)
{
    m_dir.WriteHostFile("bad.png", "no picture here");
    // One message per picture, naming it as the player's system writes it: relative to the
    // current folder, the game's.
    const std::string undecodable = "「bad.png」は画像として読み込めませんでした。";
    // The flag matters only for a missing file. An undecodable one is shown once with either
    // value, so the flag must not add a second message.
    const std::vector<NewFailure> cases = {
        {"missing, quiet", "none.png", false, {}, {}},
        {"missing, shown", "none.png", true, {"「none.png」が見つかりません。"}, {}},
        {"undecodable, quiet", "bad.png", false, {undecodable}, {}},
        {"undecodable, shown", "bad.png", true, {undecodable}, {}},
    };
    for (const NewFailure& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per row, since the whole vectors are compared and a leftover line would count
        // against the next case.
        m_log.lines.clear();
        m_messages.texts.clear();
        m_messages.keys.clear();
        EXPECT_EQ(m_pool.New(c.name, c.showError), nullptr);
        EXPECT_EQ(m_messages.texts, c.texts);
        EXPECT_EQ(m_messages.keys, c.keys);
        EXPECT_EQ(LogLines("err = "), std::vector<std::string>{"err = CGrpCtrl::New( " + std::string(c.name) + " );\n"});
        EXPECT_EQ(m_pool.GetCount(), 0);
    }
    EXPECT_EQ(m_pool.New(nullptr, true), nullptr);
    EXPECT_EQ(m_pool.GetCount(), 0);
}

TEST_F(GrpCtrlTest, NamesOfAnyLength)
{
    // Three folders of 200 characters: the names run far past 512 bytes.
    const std::string part(200, 'd');
    // Each folder name has 201 characters. Three of them, two separators and "\pic.png" give 613
    // before the temporary folder is added.
    const std::string folder = part + "1/" + part + "2/" + part + "3";
    m_dir.WriteHostFile(folder + "/pic.png", imgtest::MakePng(2, 1, Picture));
    m_dir.WriteHostFile(folder + "/pic.txt", "[CELL]\r\nall=0,0,2,1,0,0\r\n");
    std::string logicalFolder = m_dir.LogicalOf(folder);
    for (char& c : logicalFolder)
        if (c == '/') c = '\\';

    const std::string name = logicalFolder + "\\pic.png";
    // Guards the premise: with a shorter name the test would pass without trying a long one.
    ASSERT_GT(name.size(), 600u);
    IGraphic* image = m_pool.New(name.c_str(), true);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(std::string(image->GetName()), name);
    kuv::CELL_RECT cell{};
    ASSERT_TRUE(image->GetCell("all", &cell));
    EXPECT_EQ(cell.width, 2);

    IGraphic* clone = m_pool.Clone(image);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(std::string(clone->GetName()), name + " clone");

    // The log line must carry all 5004 characters, so the message may not be cut to a fixed
    // buffer.
    const std::string missing = std::string(5000, 'x') + ".png";
    EXPECT_EQ(m_pool.New(missing.c_str(), false), nullptr);
    EXPECT_EQ(LogLines("err = CGrpCtrl"), std::vector<std::string>{"err = CGrpCtrl::New( " + missing + " );\n"});
    m_pool.Delete(image);
    m_pool.Delete(clone);
}

// A pool whose every image allocation fails.
class StarvedPool : public kuv::CGrpCtrl {
protected:
    // The pool makes its images through this hook, so returning null drives the failure paths
    // without using up memory.
    kuv::CGraphic* AllocateImage() override { return nullptr; }
};

TEST_F(GrpCtrlTest, OutOfMemoryIsShownOncePerFailure)
{
    m_dir.WriteHostFile("a.png", imgtest::MakePng(1, 1, Picture));
    StarvedPool pool;
    ASSERT_TRUE(pool.Initialize(LibraryName().c_str()));
    // This source belongs to no pool; Clone only needs its pixels, so the call gets as far as the
    // allocation.
    kuv::CGraphic source;
    ASSERT_TRUE(source.Create(1, 1, 255));

    struct Call {
        const char* what;
        std::function<IGraphic*()> run;
    };
    const std::vector<Call> calls = {
        {"empty", [&] { return pool.NewEmpty(); }},
        {"by size", [&] { return pool.New(2, 2); }},
        {"by name", [&] { return pool.New("a.png", true); }},
        {"clone", [&] { return pool.Clone(&source); }},
    };
    for (const Call& call : calls) {
        SCOPED_TRACE(call.what);
        m_messages.keys.clear();
        EXPECT_EQ(call.run(), nullptr);
        // The exact match also proves that the load by name, with showError set, adds no second
        // key. A failed allocation must not be counted either.
        EXPECT_EQ(m_messages.keys, std::vector<std::string>{"FILED_MEMLOC"});
        EXPECT_EQ(pool.GetCount(), 0);
    }
}

TEST_F(GrpCtrlTest, DeleteGivesBackOnlyThisPoolsImages)
{
    IGraphic* first = m_pool.New(1, 1);
    IGraphic* second = m_pool.New(1, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    m_pool.Delete(first);
    EXPECT_EQ(m_pool.GetCount(), 1);
    // The pointer is dangling now, so the pool has to look it up by address without reading
    // through it. No image is made between the two calls, because a new one could take the same
    // address.
    m_pool.Delete(first);   // already given back: nothing (no second delete)
    m_pool.Delete(nullptr);
    EXPECT_EQ(m_pool.GetCount(), 1);

    // Never initialized: making an image by size needs no decoder library.
    kuv::CGrpCtrl other;
    IGraphic* foreign = other.New(1, 1);
    ASSERT_NE(foreign, nullptr);
    kuv::CGraphic onStack;
    m_pool.Delete(foreign);
    m_pool.Delete(&onStack);
    EXPECT_EQ(m_pool.GetCount(), 1);
    EXPECT_EQ(other.GetCount(), 1);
    EXPECT_TRUE(foreign->Fill(1, 2, 3, 4));   // still alive
    other.Delete(foreign);
    EXPECT_EQ(other.GetCount(), 0);
    m_pool.Delete(second);
}

TEST_F(GrpCtrlTest, CloneCopiesPixelsEvenOfAHiddenImage)
{
    // Opacity 0 is the hard case: a clone made by drawing the source would come out without its
    // pixels. Opacity, flag and position carry over, while the text style returns to the default
    // and the cell table is left behind.
    IGraphic* source = m_pool.New(5, 2);
    ASSERT_NE(source, nullptr);
    imgtest::Paint(*source, Picture);
    source->SetAlpha(0);
    source->SetFlag(4);
    source->SetPos(7, -8);
    source->SetName("chara");
    source->GetTextStyle()->textSize = 50;
    imgtest::MemoryFile cells("[CELL]\r\nbtn=1,1,1,1,1,1\r\n", "chara.txt");
    ASSERT_TRUE(source->LoadCellDef(&cells));

    IGraphic* clone = m_pool.Clone(source);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(imgtest::Pixels(*clone), imgtest::Pixels(*source));
    EXPECT_EQ(clone->GetAlpha(), 0);
    EXPECT_EQ(clone->GetFlag(), 4);
    EXPECT_EQ(clone->GetX(), 7);
    EXPECT_EQ(clone->GetY(), -8);
    EXPECT_STREQ(clone->GetName(), "chara clone");
    EXPECT_EQ(clone->GetTextStyle()->textSize, GetDefaultFont().textSize);
    kuv::CELL_RECT cell{};
    EXPECT_FALSE(clone->GetCell("btn", &cell));
    // The clone owns a buffer of its own, so painting one image leaves the other alone.
    EXPECT_NE(clone->GetBits(), source->GetBits());

    IGraphic* cloneOfClone = m_pool.Clone(clone);
    ASSERT_NE(cloneOfClone, nullptr);
    EXPECT_STREQ(cloneOfClone->GetName(), "chara clone clone");
    EXPECT_EQ(m_pool.GetCount(), 3);

    IGraphic* empty = m_pool.NewEmpty();
    // An image without pixels cannot be cloned, and the failed attempt leaves no entry in the
    // pool: the count is the three earlier images plus the empty one.
    EXPECT_EQ(m_pool.Clone(empty), nullptr);
    EXPECT_EQ(m_pool.Clone(nullptr), nullptr);
    EXPECT_EQ(m_pool.GetCount(), 4);

    for (IGraphic* image : {source, clone, cloneOfClone, empty}) m_pool.Delete(image);
}

TEST_F(GrpCtrlTest, ImagesNotGivenBackAreReportedInCreationOrder)
{
    {
        // The inner block ends this pool's life while m_log still listens, because the report is
        // written by the destructor.
        kuv::CGrpCtrl pool;
        ASSERT_TRUE(pool.Initialize(LibraryName().c_str()));
        IGraphic* first = pool.New(1, 1);
        IGraphic* returned = pool.NewEmpty();
        IGraphic* third = pool.New(2, 2);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(returned, nullptr);
        ASSERT_NE(third, nullptr);
        first->SetName("first");
        returned->SetName("returned");
        third->SetName("third");
        // Taken from the middle, so the test also shows that the remaining images keep their
        // order.
        pool.Delete(returned);
        EXPECT_EQ(pool.GetCount(), 2);
        EXPECT_TRUE(LogLines("non release").empty());
    }
    EXPECT_EQ(LogLines("non release"), (std::vector<std::string>{"non release graphic file = first\n",
                                                                 "non release graphic file = third\n"}));
}

}  // namespace
