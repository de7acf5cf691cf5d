// The choice screen: its records and labels, the buttons it builds over the game picture (cells,
// captions, hit areas), and choosing through polled input with the mouse and the keyboard.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/SpriteCtrl.h"
#include "engine/screens/Select.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/screens/SelectFixture.h"

namespace {

using kuv::CSelect;
using scrtest::SelectFixture;

constexpr int32_t kButtonX = 40;
int32_t ButtonY(int i)
{
    return 10 + 56 * i;
}

class SelectTest : public ::testing::Test, public SelectFixture {
protected:
    void SetUp() override { Prepare(); }
    void TearDown() override
    {
        select.reset();
        Finish();
    }

    // Four records, the captions of the table; count options are laid out.
    bool StartWith(int count, const std::vector<const char*>& captions = {"AB", "ABCDEFGHIJ", "C", "D"})
    {
        select->SetSelGrp("sel.png");
        for (int i = 0; i < static_cast<int>(captions.size()); ++i)
            if (!select->SetSelBtn(i, kButtonX, ButtonY(i), captions[size_t(i)])) return false;
        kuv::SEL_INFO info;
        info.count = count;
        return select->Initialize(&info) && select->Start();
    }

    // The state button i shows on the background (read where neither caption nor the clear
    // columns reach); -1 when the background there is still the game picture.
    int StateOf(int i) const
    {
        const imgtest::Px p = imgtest::PixelAt(*select->GetBackground(), kButtonX + 150, ButtonY(i) + 50);
        for (int s = 0; s < 4; ++s)
            if (p.r == StateRed(s)) return s;
        return -1;
    }
    std::vector<int> States(int n) const
    {
        std::vector<int> states;
        for (int i = 0; i < n; ++i) states.push_back(StateOf(i));
        return states;
    }
    // Leftmost column of caption pixels (green within [low, high]) on button i, or -1.
    int32_t CaptionLeft(int i, uint8_t low, uint8_t high) const
    {
        const kuv::IGraphic& bg = *select->GetBackground();
        for (int32_t x = kButtonX; x < kButtonX + kSheetW; ++x)
            for (int32_t y = ButtonY(i); y < ButtonY(i) + 56; ++y) {
                const uint8_t g = imgtest::PixelAt(bg, x, y).g;
                if (g >= low && g <= high) return x - kButtonX;
            }
        return -1;
    }
    POINT Inside(int i) const { return POINT{kButtonX + 80, ButtonY(i) + 20}; }

    std::unique_ptr<CSelect> select = std::make_unique<CSelect>(&host);
};

TEST_F(SelectTest, RecordsAndLabelsGrowInStepsOfEightAndRefuseIndicesOutsideTheByteRange)
{
    struct Case {
        int index;
        bool accepted;
        int lengthAfter;
    };
    const Case cases[] = {{-1, false, 0}, {0, true, 8}, {7, true, 8}, {8, true, 16}, {254, true, 256}, {255, false, 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(select->SetSelBtn(c.index, 1, 2, "x"), c.accepted);
        EXPECT_EQ(select->GetSelBtnCount(), c.lengthAfter);
        EXPECT_EQ(select->SetSelText(c.index, "L"), c.accepted);
        EXPECT_EQ(select->GetSelTextCount(), c.lengthAfter);
    }
    // Entries the growth made are empty: no button, an empty label.
    EXPECT_EQ(select->GetSelBtn(3), nullptr);
    EXPECT_STREQ(select->GetSelText(3), "");
    EXPECT_EQ(select->GetSelText(255), nullptr) << "255 is no option, though the array holds it";
    EXPECT_EQ(select->GetSelText(-1), nullptr);
    EXPECT_FALSE(select->EnableSelBtn(3, false)) << "an empty record";
    EXPECT_FALSE(select->EnableSelBtn(255, false));
    ASSERT_TRUE(select->EnableSelBtn(8, false));
    EXPECT_EQ(select->GetSelBtn(8)->enabled, 0);
    EXPECT_EQ(select->GetSelBtn(8)->x, 1);
    EXPECT_EQ(select->GetSelBtn(8)->y, 2);

    // Positions far off the window are refused before any rectangle is made from them.
    const int32_t positions[][2] = {{INT32_MAX, 0}, {0, INT32_MIN}, {CSelect::kMaxCoordinate + 1, 0}};
    for (const auto& p : positions) EXPECT_FALSE(select->SetSelBtn(0, p[0], p[1], "x"));
    EXPECT_TRUE(select->SetSelBtn(0, -CSelect::kMaxCoordinate, CSelect::kMaxCoordinate, "x"));
}

TEST_F(SelectTest, CaptionsKeepWholeCharactersOnly)
{
    struct Case {
        const char* caption;
        std::string stored;
    };
    const Case cases[] = {
        {nullptr, ""},
        {"AB", "AB"},
        {"A\x82", "A"},                    // a lead byte without its trail byte
        {"\x82\xa0\x82", "\x82\xa0"},      // a whole character, then a lone lead byte
        {"\x82\xa0" "B", "\x82\xa0" "B"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(select->SetSelBtn(0, 0, 0, c.caption));
        EXPECT_EQ(org::ToStdString(select->GetSelBtn(0)->caption), c.stored);
    }
}

TEST_F(SelectTest, StartBuildsOneButtonPerLaidOutOptionOverTheGamePicture)
{
    ASSERT_TRUE(StartWith(3));
    EXPECT_TRUE(select->IsSelectActive());
    EXPECT_EQ(select->GetChosen(), CSelect::kNone);

    // Three of the four records become buttons in the normal state; the fourth is not painted
    // and cannot be hit.
    EXPECT_EQ(States(4), (std::vector<int>{0, 0, 0, -1}));
    const kuv::CSelIdx& hits = select->GetSelIdx();
    EXPECT_EQ(hits.HitTest(kButtonX + 80, ButtonY(3) + 20), -1);

    // The hit area is the middle of the button: 48 pixels are left out on either side.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int32_t y = ButtonY(i);
        EXPECT_EQ(hits.HitTest(kButtonX + 48, y), i);
        EXPECT_EQ(hits.HitTest(kButtonX + kSheetW - 49, y + 55), i);
        EXPECT_EQ(hits.HitTest(kButtonX + 47, y), -1);
        EXPECT_EQ(hits.HitTest(kButtonX + kSheetW - 48, y), -1);
    }

    // Where the sheet is transparent the button shows the game picture beneath it.
    const kuv::IGraphic& bg = *select->GetBackground();
    EXPECT_EQ(imgtest::PixelAt(bg, kButtonX + 2, ButtonY(1) + 50), Scene(kButtonX + 2, ButtonY(1) + 50));
    // Elsewhere the background is the game picture.
    EXPECT_EQ(imgtest::PixelAt(bg, 300, 5), Scene(300, 5));
    EXPECT_STREQ(bg.GetName(), "CSelect::Start BK");
    EXPECT_EQ(bg.GetWidth(), kWindowW);

    // The captions: centred by character count (half the text height each), never left of the
    // cell.
    EXPECT_EQ(CaptionLeft(0, 200, 255), kSheetW / 2 - 2 * (kTextSize / 2)) << "two characters";
    EXPECT_EQ(CaptionLeft(1, 200, 255), 0) << "wider than the cell";
    EXPECT_EQ(CaptionLeft(2, 200, 255), kSheetW / 2 - kTextSize / 2);

    // The sounds of the base: hover and choice.
    EXPECT_EQ(host.soundsMade, (std::vector<std::string>{"SE003.ogg", "SE001.ogg"}));
}

TEST_F(SelectTest, StartShowsTheBackgroundThroughAPushedSpriteControllerAndReleaseTakesItAway)
{
    ASSERT_TRUE(StartWith(2));
    ASSERT_EQ(host.spriteStack.size(), 1u);
    kuv::CSpriteCtrl& pushed = *host.spriteStack.back();
    EXPECT_EQ(select->GetPushedSpriteCtrl(), &pushed);
    EXPECT_EQ(pushed.GetGraphic(0), select->GetBackground());
    ASSERT_NE(pushed.GetCanvas(), nullptr);
    EXPECT_EQ(pushed.GetCanvas()->GetWidth(), kWindowW);
    EXPECT_GE(host.redraws, 1);
    ASSERT_FALSE(host.invalidations.empty());
    EXPECT_EQ(host.invalidations.back().right, 0xffff);

    // A repainted button is reported to the pushed controller, so that the window shows it.
    pushed.ClearUpdate();
    PointerFrame(*select, Inside(1).x, Inside(1).y, false);
    EXPECT_EQ(StateOf(1), 1);
    ASSERT_TRUE(pushed.IsUpdate());
    EXPECT_EQ(pushed.GetUpdateRect().top, ButtonY(1));

    ASSERT_TRUE(select->SetSelText(0, "a"));
    select->Release();
    EXPECT_FALSE(select->IsSelectActive());
    EXPECT_TRUE(host.spriteStack.empty());
    EXPECT_EQ(host.spritePops, 1);
    EXPECT_EQ(select->GetBackground(), nullptr);
    EXPECT_EQ(select->GetSelBtnCount(), 0) << "the next choice sets its buttons anew";
    EXPECT_STREQ(select->GetSelText(0), "a") << "the labels stay";
}

TEST_F(SelectTest, StartFailsWithoutAGamePictureOrAButtonToChoose)
{
    kuv::IGraphic* picture = host.screenGraphic;
    host.screenGraphic = nullptr;
    EXPECT_FALSE(StartWith(2));
    EXPECT_FALSE(select->IsSelectActive());
    EXPECT_EQ(host.spritePushes, 0);
    select->Release();
    host.screenGraphic = picture;

    // A missing button image would put up a choice without buttons, which could never end: the
    // start fails (logged) and leaves nothing pushed.
    testsupport::LogCapture log;
    ASSERT_TRUE(select->SetSelBtn(0, kButtonX, ButtonY(0), "A"));
    select->SetSelGrp("missing.png");
    kuv::SEL_INFO info;
    info.count = 1;
    EXPECT_FALSE(select->Initialize(nullptr));
    ASSERT_TRUE(select->Initialize(&info));
    EXPECT_FALSE(select->Start());
    EXPECT_FALSE(select->IsSelectActive());
    EXPECT_TRUE(log.Has("CSelect::Start(){ no option can be chosen }"));
    EXPECT_EQ(host.spritePushes, host.spritePops);
    select->Release();
}

TEST_F(SelectTest, ACellReachingOutsideTheSheetIsLeftBlank)
{
    WriteFile("sel.txt", "[CELL]\r\nNML=0,0,160,56,0,0\r\nONC=0,56,9999,56,0,0\r\n"
                         "CLK=-1,112,160,56,0,0\r\nNML2=0,168,160,56,0,0\r\n");
    ASSERT_TRUE(StartWith(1));
    EXPECT_EQ(StateOf(0), 0);
    PointerFrame(*select, Inside(0).x, Inside(0).y, false);
    EXPECT_EQ(imgtest::PixelAt(*select->GetBackground(), kButtonX + 150, ButtonY(0) + 50), (imgtest::Px{0, 0, 0, 255}));
    PointerFrame(*select, Inside(0).x, Inside(0).y, true);
    EXPECT_EQ(imgtest::PixelAt(*select->GetBackground(), kButtonX + 150, ButtonY(0) + 50), (imgtest::Px{0, 0, 0, 255}));
}

TEST_F(SelectTest, MousePressAndReleaseOnAnOptionChoosesIt)
{
    ASSERT_TRUE(StartWith(3));
    PointerFrame(*select, Inside(2).x, Inside(2).y, false);
    EXPECT_EQ(States(3), (std::vector<int>{0, 0, 1}));
    PointerFrame(*select, Inside(2).x, Inside(2).y, true);
    EXPECT_EQ(States(3), (std::vector<int>{0, 0, 2}));
    EXPECT_TRUE(select->IsSelectActive());
    PointerFrame(*select, Inside(2).x, Inside(2).y, false);
    EXPECT_FALSE(select->IsSelectActive());
    EXPECT_EQ(select->GetChosen(), 2);
    ASSERT_EQ(host.sounds.size(), 2u);
    EXPECT_EQ(host.sounds[0]->plays.size(), 1u) << "hover";
    EXPECT_EQ(host.sounds[1]->plays.size(), 1u) << "choice";
}

TEST_F(SelectTest, APressThatEndsOffItsOptionChoosesNothing)
{
    ASSERT_TRUE(StartWith(3));
    PointerFrame(*select, Inside(0).x, Inside(0).y, true);
    PointerFrame(*select, 5, 5, true);
    PointerFrame(*select, 5, 5, false);
    PointerFrame(*select, Inside(1).x, Inside(1).y, false);
    EXPECT_TRUE(select->IsSelectActive());
    EXPECT_EQ(select->GetChosen(), CSelect::kNone);
    EXPECT_EQ(States(3), (std::vector<int>{0, 1, 0}));
}

TEST_F(SelectTest, ADisabledOptionIsDimmedAndCannotBeChosen)
{
    select->SetSelBtn(1, kButtonX, ButtonY(1), "AB");
    ASSERT_TRUE(select->EnableSelBtn(1, false));
    ASSERT_TRUE(StartWith(3, {"AB"}));   // records 0 (set here) and 1 (disabled above)
    ASSERT_TRUE(select->SetSelBtn(2, kButtonX, ButtonY(2), "C"));   // after Start: not built
    EXPECT_EQ(States(2), (std::vector<int>{0, 3}));
    // The caption of a disabled option is drawn in half the colour.
    EXPECT_EQ(CaptionLeft(1, 200, 255), -1);
    EXPECT_EQ(CaptionLeft(1, 100, 140), kSheetW / 2 - 2 * (kTextSize / 2));

    PointerFrame(*select, Inside(1).x, Inside(1).y, true);
    PointerFrame(*select, Inside(1).x, Inside(1).y, false);
    EXPECT_TRUE(select->IsSelectActive());
    EXPECT_EQ(StateOf(1), 3);
}

TEST_F(SelectTest, ArrowKeysCycleThroughTheEnabledOptionsAndEnterChooses)
{
    ASSERT_TRUE(StartWith(4));
    ASSERT_TRUE(select->GetSelBtn(2) != nullptr);
    select->EnableBtn(2, false, true);   // as a disabled record would be

    struct Step {
        uint8_t key;
        int cursor;
    };
    const Step steps[] = {
        {kuv::VK_DOWN, 0},   // from no cursor to the start index
        {kuv::VK_DOWN, 1},
        {kuv::VK_DOWN, 3},   // over the disabled option
        {kuv::VK_DOWN, 0},   // the last goes round to the first
        {kuv::VK_UP, 3},     // and the first to the last
        {kuv::VK_RIGHT, 0},
        {kuv::VK_LEFT, 3},
    };
    for (const Step& step : steps) {
        KeyFrames(*select, step.key);
        EXPECT_EQ(select->GetKeyCursor(), step.cursor) << "key " << int(step.key);
        EXPECT_EQ(StateOf(step.cursor), 1);
    }
    EXPECT_TRUE(select->IsSelectActive());
    KeyFrames(*select, VK_RETURN);
    EXPECT_FALSE(select->IsSelectActive());
    EXPECT_EQ(select->GetChosen(), 3);
}

TEST_F(SelectTest, RestartBuildsTheButtonsAgainOverAnotherPicture)
{
    ASSERT_TRUE(StartWith(2));
    kuv::CSpriteCtrl* pushed = select->GetPushedSpriteCtrl();
    kuv::IGraphic* other = kuv::g_GrpCtrl.New(kWindowW, kWindowH);
    ASSERT_NE(other, nullptr);
    other->Fill(9, 9, 9, 255);
    ASSERT_TRUE(select->Restart(other));
    kuv::g_GrpCtrl.Delete(other);

    EXPECT_EQ(select->GetPushedSpriteCtrl(), pushed);
    EXPECT_EQ(pushed->GetGraphic(0), select->GetBackground());
    EXPECT_EQ(host.spritePushes, 1);
    EXPECT_EQ(imgtest::PixelAt(*select->GetBackground(), 300, 5), (imgtest::Px{9, 9, 9, 255}));
    EXPECT_EQ(States(2), (std::vector<int>{0, 0}));
    EXPECT_EQ(select->GetSelIdx().HitTest(kButtonX + 48, ButtonY(1)), 1);
    EXPECT_TRUE(select->IsSelectActive());
    EXPECT_FALSE(select->Restart(nullptr));
}

TEST_F(SelectTest, AChoiceWithFewerOptionsLeavesNoHitAreaOfTheOneBefore)
{
    ASSERT_TRUE(StartWith(4));
    select->Release();
    ASSERT_TRUE(StartWith(2, {"A", "B"}));
    // The third button of the first choice is gone with its hit area.
    EXPECT_EQ(select->GetSelIdx().HitTest(Inside(2).x, Inside(2).y), -1);
    PointerFrame(*select, Inside(2).x, Inside(2).y, true);
    PointerFrame(*select, Inside(2).x, Inside(2).y, false);
    EXPECT_TRUE(select->IsSelectActive());
}

}  // namespace
