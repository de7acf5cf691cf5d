// The gallery definition file of a page: file names by page, the images of a cell numbered
// without gaps, and entries that end a cell's images (no NAME, an empty or overlong NAME, no FLAG).
#include <gtest/gtest.h>

#include <string>

#include "engine/screens/GalleryDef.h"
#include "tests/engine/LogCapture.h"

namespace scrtest {
namespace {

TEST(GalleryDefTest, FileNameOfEachPage)
{
    EXPECT_EQ(kuv::CGalleryDef::FileName(0), "data\\cg_01");
    EXPECT_EQ(kuv::CGalleryDef::FileName(3), "data\\cg_04");
    EXPECT_EQ(kuv::CGalleryDef::FileName(-1), "");
    EXPECT_EQ(kuv::CGalleryDef::FileName(4), "");
}

// Whether image (cell, image) is found, and what it gives.
struct Entry {
    int cell, image;
    bool found;
    const char* name;
    uint32_t flag;
};

TEST(GalleryDefTest, EntriesAndWhatEndsThem)
{
    const std::string name260(260, 'a');
    const std::string name261(261, 'b');
    const std::string text = "[SAM_01_01]\r\nNAME=ev01a.png\r\nFLAG=3\r\n"
                             "[SAM_01_02]\r\nNAME=ev01b\r\nFLAG= 512 ; the variant switches\r\n"
                             "[SAM_01_04]\r\nNAME=after_a_gap.png\r\nFLAG=0\r\n"
                             "[SAM_02_01]\r\nNAME=\r\nFLAG=0\r\n"
                             "[SAM_03_01]\r\nNAME=noflag.png\r\n"
                             "[SAM_04_01]\r\nNAME=" + name260 + "\r\nFLAG=1\r\n"
                             "[SAM_05_01]\r\nNAME=" + name261 + "\r\nFLAG=1\r\n"
                             "[SAM_30_01]\r\nNAME=last.png\r\nFLAG=-1\r\n";
    const kuv::CGalleryDef def(text.data(), uint32_t(text.size()));
    const Entry cases[] = {
        {0, 0, true, "ev01a.png", 3},
        {0, 1, true, "ev01b", 512},
        {0, 2, false, "", 0},   // the gap: image 4 is never reached
        {1, 0, false, "", 0},   // empty NAME
        {2, 0, false, "", 0},   // no FLAG
        {3, 0, true, name260.c_str(), 1},
        {4, 0, false, "", 0},   // NAME over the limit
        {29, 0, true, "last.png", 0xffffffffu},
        {30, 0, false, "", 0},
        {-1, 0, false, "", 0},
        {0, -1, false, "", 0},
        {0, 99, false, "", 0},
    };
    testsupport::LogCapture log;
    for (const Entry& e : cases) {
        kuv::GALLERY_IMAGE image;
        EXPECT_EQ(def.Find(e.cell, e.image, image), e.found) << e.cell << "," << e.image;
        if (e.found) {
            EXPECT_EQ(image.name, e.name);
            EXPECT_EQ(image.flag, e.flag);
        }
    }
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("SAM_05_01"), std::string::npos);
}

TEST(GalleryDefTest, WithoutTextThereAreNoImages)
{
    const kuv::CGalleryDef def(nullptr, 0);
    kuv::GALLERY_IMAGE image;
    EXPECT_FALSE(def.Find(0, 0, image));
}

}  // namespace
}  // namespace scrtest
