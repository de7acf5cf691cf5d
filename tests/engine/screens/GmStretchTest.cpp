// The zoom view: where a click zooms in and what the animation starts from, how far a drag may pan,
// what the view hands back, and that a view that cannot open or is thrown away leaves nothing
// behind (images, borrowed sprite controllers).
#include "engine/screens/GmStretch.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/graphics/GrpCtrl.h"
#include "engine/graphics/SpriteCtrl.h"
#include "tests/engine/ImageFixtures.h"
#include "tests/engine/effect/FakeEffectScreen.h"
#include "tests/engine/screens/FakeGmHost.h"

namespace {

using imgtest::Px;

// Every pixel tells where it came from, up to 4095 x 4095.
Px Code(int32_t x, int32_t y)
{
    return Px{uint8_t(x), uint8_t(y), uint8_t((x >> 8) | ((y >> 8) << 4)), 255};
}

// The pixel as an effect frame holds it.
uint32_t Word(Px p)
{
    return p.b | p.g << 8 | p.r << 16 | uint32_t(p.a) << 24;
}

// An image pool whose allocations can be made to fail.
class FailingPool : public kuv::CGrpCtrl {
public:
    bool failAllocations = false;

protected:
    kuv::CGraphic* AllocateImage() override { return failAllocations ? nullptr : kuv::CGrpCtrl::AllocateImage(); }
};

// Hands out controllers over the test's pool, as the application's do over its own.
class PoolHost : public scrtest::FakeGmHost {
public:
    explicit PoolHost(kuv::CGrpCtrl& pool) : m_pool(pool) {}
    kuv::CSpriteCtrl* PushSpriteCtrl() override
    {
        ++spritePushes;
        if (failSpritePush) return nullptr;
        spriteStack.push_back(std::make_unique<kuv::CSpriteCtrl>(&m_pool));
        return spriteStack.back().get();
    }

private:
    kuv::CGrpCtrl& m_pool;
};

class GmStretchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_globalImages = kuv::g_GrpCtrl.GetCount();
        host.backBuffer = kuv::g_GrpCtrl.New(800, 600);
        ASSERT_NE(host.backBuffer, nullptr);
    }
    void TearDown() override
    {
        screen.reset();
        EXPECT_EQ(pool.GetCount(), 0) << "an image of the view was not given back";
        EXPECT_EQ(host.spriteStack.size(), m_depth) << "the controller stack changed";
        kuv::g_GrpCtrl.Delete(screenImage);
        kuv::g_GrpCtrl.Delete(host.backBuffer);
        host.backBuffer = nullptr;
        EXPECT_EQ(kuv::g_GrpCtrl.GetCount(), m_globalImages);
    }

    kuv::IGraphic* Coded(int32_t width, int32_t height)
    {
        kuv::IGraphic* image = pool.New(width, height);
        if (image != nullptr) imgtest::Paint(*image, Code);
        return image;
    }
    // Opens the view on the scene at zoom level `zoom` with the picture at (x, y).
    void Open(int32_t zoom, int32_t x = 0, int32_t y = 0)
    {
        block.zoom = zoom;
        block.x = x;
        block.y = y;
        block.source[0] = Coded(800, 600);
        block.source[1] = Coded(1600, 1200);
        ASSERT_TRUE(screen->Initialize(&block));
        ASSERT_TRUE(screen->Start());
    }
    // A click without moving.
    bool Click(int32_t x, int32_t y)
    {
        screen->OnLButtonDown(kuv::MK_LBUTTON, x, y);
        return screen->OnLButtonUp(0, x, y);
    }
    bool Drag(POINT from, POINT to)
    {
        screen->OnLButtonDown(kuv::MK_LBUTTON, from.x, from.y);
        const bool moved = screen->OnMouseMove(kuv::MK_LBUTTON, to.x, to.y);
        screen->OnLButtonUp(0, to.x, to.y);
        return moved;
    }
    POINT Position() const
    {
        const org::CSprite* sprite = screen->GetSprites()->GetSprite(0);
        EXPECT_EQ(sprite->GetX(), screen->GetDrawImage()->GetX());
        EXPECT_EQ(sprite->GetY(), screen->GetDrawImage()->GetY());
        return POINT{sprite->GetX(), sprite->GetY()};
    }
    // What the view puts in the window at (x, y).
    Px Shown(int32_t x, int32_t y)
    {
        kuv::IGraphic* window = kuv::g_GrpCtrl.New(800, 600);
        EXPECT_TRUE(screen->Draw(RECT{0, 0, 800, 600}, window));
        const Px shown = imgtest::PixelAt(*window, x, y);
        kuv::g_GrpCtrl.Delete(window);
        return shown;
    }

    FailingPool pool;
    PoolHost host{pool};
    std::unique_ptr<org::CGmStretch> screen = std::make_unique<org::CGmStretch>(&host, &pool);
    org::GM_STRETCH_PARAM block;
    kuv::IGraphic* screenImage = nullptr;   // g_GrpCtrl's
    size_t m_depth = 0;

private:
    int32_t m_globalImages = 0;
};

// ---- zooming in ----

struct ZoomInCase {
    POINT click;
    POINT origin;   // the double-size picture's point at the window's corner
};

class GmStretchZoomInTest : public GmStretchTest, public ::testing::WithParamInterface<ZoomInCase> {};

TEST_P(GmStretchZoomInTest, TheClickedPointComesToTheMiddleWhereThePictureAllows)
{
    const ZoomInCase c = GetParam();
    Open(0);
    ASSERT_TRUE(Click(c.click.x, c.click.y));
    EXPECT_EQ(screen->GetZoom(), 1);
    EXPECT_EQ(screen->GetDrawImage()->GetWidth(), 1600);
    const POINT at = Position();
    EXPECT_EQ(at.x, -c.origin.x);
    EXPECT_EQ(at.y, -c.origin.y);
    EXPECT_EQ(Shown(0, 0), Code(c.origin.x, c.origin.y));
    EXPECT_EQ(Shown(799, 599), Code(c.origin.x + 799, c.origin.y + 599));
}

// 2 x click - (400, 300), held to 0-800 and 0-600; a click outside the window counts at its edge.
INSTANTIATE_TEST_SUITE_P(Points, GmStretchZoomInTest,
                         ::testing::Values(ZoomInCase{{100, 100}, {0, 0}}, ZoomInCase{{700, 500}, {800, 600}},
                                           ZoomInCase{{400, 300}, {400, 300}}, ZoomInCase{{250, 200}, {100, 100}},
                                           ZoomInCase{{799, 0}, {800, 0}}, ZoomInCase{{-50, 5000}, {0, 600}},
                                           ZoomInCase{{100000, 450}, {800, 600}}));

TEST_F(GmStretchTest, TheZoomAnimatesOnTheWindowFromTheViewToTheClickedPart)
{
    fxtest::FakeEffectScreen window(800, 600);
    window.step = 200;
    host.effectScreen = &window;
    Open(0);

    ASSERT_TRUE(Click(400, 300));
    ASSERT_GE(window.frames.size(), 2u);
    // First step: the whole double-size picture over the window, every other pixel.
    const auto& first = window.frames.front();
    ASSERT_EQ(first.width, 800);
    EXPECT_EQ(first.At(799, 599), Word(Code(1598, 1198)));
    // Last: (400, 300) to (1200, 900) pixel for pixel.
    const auto& last = window.frames.back();
    EXPECT_EQ(last.At(0, 0), Word(Code(400, 300)));
    EXPECT_EQ(last.At(799, 599), Word(Code(1199, 899)));

    // Out again from (-400, -300): from the normal picture's (200, 150, 600, 450) to all of it.
    window.NewEffect();
    ASSERT_TRUE(Click(10, 10));
    EXPECT_EQ(screen->GetZoom(), 0);
    ASSERT_GE(window.frames.size(), 2u);
    const auto& out = window.frames.front();
    EXPECT_EQ(out.At(0, 0), Word(Code(200, 150)));
    // 200 + 799 x 400 / 800 = 599, 150 + 599 x 300 / 600 = 449 (halves truncate).
    EXPECT_EQ(out.At(799, 599), Word(Code(599, 449)));
    EXPECT_EQ(window.frames.back().At(799, 599), Word(Code(799, 599)));
    const POINT at = Position();
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 0);
    EXPECT_EQ(Shown(123, 456), Code(123, 456));
}

// ---- panning ----

struct PanCase {
    POINT start;   // the picture's position when the view opens
    POINT from, to;
    POINT expected;
};

class GmStretchPanTest : public GmStretchTest, public ::testing::WithParamInterface<PanCase> {};

TEST_P(GmStretchPanTest, ADragMovesThePictureButNeverUncoversTheWindow)
{
    const PanCase c = GetParam();
    Open(1, c.start.x, c.start.y);
    Drag(c.from, c.to);
    const POINT at = Position();
    EXPECT_EQ(at.x, c.expected.x);
    EXPECT_EQ(at.y, c.expected.y);
    EXPECT_EQ(screen->GetZoom(), 1);
    EXPECT_EQ(Shown(0, 0), Code(-c.expected.x, -c.expected.y));
}

// The double-size picture may stand from (-800, -600) to (0, 0).
INSTANTIATE_TEST_SUITE_P(
    Clamps, GmStretchPanTest,
    ::testing::Values(PanCase{{-400, -300}, {400, 300}, {500, 400}, {-300, -200}},
                      PanCase{{-400, -300}, {400, 300}, {0, 0}, {-800, -600}},
                      PanCase{{-400, -300}, {0, 0}, {799, 599}, {0, 0}},           // held at the corner
                      PanCase{{-400, -300}, {799, 599}, {0, 0}, {-800, -600}},     // held at the far side
                      PanCase{{-400, -300}, {400, 300}, {5000, -5000}, {-1, -600}},   // the pointer left the window
                      PanCase{{-700, -10}, {100, 100}, {300, 50}, {-500, -60}},
                      // A start beyond the range (a saved game's odd position) is held too.
                      PanCase{{-5000, 300}, {10, 10}, {20, 20}, {-790, 0}}));

TEST_F(GmStretchTest, TheNormalSizePictureCannotBePanned)
{
    Open(0);
    Drag({400, 300}, {100, 100});
    Drag({100, 100}, {700, 500});
    const POINT at = Position();
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 0);
}

TEST_F(GmStretchTest, AMoveAlongOneAxisWaitsUntilBothCoordinatesChanged)
{
    Open(1, -400, -300);
    screen->OnLButtonDown(kuv::MK_LBUTTON, 400, 300);
    EXPECT_FALSE(screen->OnMouseMove(kuv::MK_LBUTTON, 450, 300));
    EXPECT_EQ(Position().x, -400);
    // Now both changed since (400, 300): the whole movement applies.
    EXPECT_TRUE(screen->OnMouseMove(kuv::MK_LBUTTON, 450, 350));
    EXPECT_EQ(Position().x, -350);
    EXPECT_EQ(Position().y, -250);
    // Without the button the pointer is only followed.
    EXPECT_FALSE(screen->OnMouseMove(0, 600, 500));
    EXPECT_TRUE(screen->OnMouseMove(kuv::MK_LBUTTON, 610, 510));
    EXPECT_EQ(Position().x, -340);
    EXPECT_EQ(Position().y, -240);
}

// ---- clicks that are no clicks ----

TEST_F(GmStretchTest, OnlyAPressAndReleaseAtOnePointOfTheOpenViewToggles)
{
    Open(0);
    // Released where it was pressed before the view opened: the press never reached the view.
    EXPECT_TRUE(screen->OnLButtonUp(0, 0, 0));
    EXPECT_EQ(screen->GetZoom(), 0);
    // Pressed and released at different points.
    screen->OnLButtonDown(kuv::MK_LBUTTON, 100, 100);
    EXPECT_TRUE(screen->OnLButtonUp(0, 101, 100));
    EXPECT_EQ(screen->GetZoom(), 0);
    // A second release without a new press.
    EXPECT_TRUE(screen->OnLButtonUp(0, 101, 100));
    EXPECT_EQ(screen->GetZoom(), 0);
    EXPECT_EQ(host.effects, 0);
    ASSERT_TRUE(Click(100, 100));
    EXPECT_EQ(screen->GetZoom(), 1);
    EXPECT_EQ(host.effects, 1);
}

// ---- the zoom level handed in ----

TEST_F(GmStretchTest, AnyZoomFlagButZeroOpensAtDoubleSize)
{
    for (int32_t flag : {0, 1, 7, -1, 255}) {
        SCOPED_TRACE(flag);
        Open(flag, -400, -300);
        const int32_t level = flag != 0 ? 1 : 0;
        EXPECT_EQ(screen->GetZoom(), level);
        EXPECT_EQ(screen->GetDrawImage()->GetWidth(), 800 * (level + 1));
        EXPECT_EQ(Position().x, level == 1 ? -400 : 0);
        screen->Release();
    }
}

TEST_F(GmStretchTest, AMissingSourceIsTheScreenPictureAtTheSizeOfItsLevelAndOpaque)
{
    screenImage = kuv::g_GrpCtrl.New(800, 600);
    ASSERT_NE(screenImage, nullptr);
    screenImage->Fill(10, 20, 30, 0);
    block.screen = screenImage;
    block.source[0] = Coded(800, 600);
    block.source[1] = nullptr;
    block.zoom = 1;
    ASSERT_TRUE(screen->Initialize(&block));
    EXPECT_EQ(block.source[0], nullptr) << "taken over";
    kuv::IGraphic* doubled = screen->GetSource(1);
    ASSERT_NE(doubled, nullptr);
    EXPECT_EQ(doubled->GetWidth(), 1600);
    EXPECT_EQ(doubled->GetHeight(), 1200);
    EXPECT_EQ(imgtest::PixelAt(*doubled, 1599, 1199), (Px{30, 20, 10, 255}));
    EXPECT_EQ(screen->GetSource(0)->GetWidth(), 800);
    ASSERT_TRUE(screen->Start());
    EXPECT_EQ(screen->GetDrawImage()->GetWidth(), 1600);

    // Both missing: the normal one is the screen picture as it is.
    screen->Release();
    block.source[0] = pool.New(0, 0);   // no pixels counts as missing
    ASSERT_TRUE(screen->Initialize(&block));
    EXPECT_EQ(screen->GetSource(0)->GetWidth(), 800);
    EXPECT_EQ(screen->GetSource(1)->GetWidth(), 1600);
}

// ---- failures ----

TEST_F(GmStretchTest, AFailedOpenBorrowsNothingAndKeepsNothing)
{
    // Someone else's controller is on the stack.
    host.PushSpriteCtrl();
    m_depth = 1;

    EXPECT_FALSE(screen->Initialize(nullptr));

    // No controller to be had: the other one stays where it is.
    host.failSpritePush = true;
    block.source[0] = Coded(800, 600);
    block.source[1] = Coded(1600, 1200);
    ASSERT_TRUE(screen->Initialize(&block));
    EXPECT_FALSE(screen->Start());
    EXPECT_FALSE(screen->IsActive());
    screen->Release();
    EXPECT_EQ(host.spritePops, 0);
    host.failSpritePush = false;

    // No picture at all (no sources, no screen picture): nothing borrowed.
    ASSERT_TRUE(screen->Initialize(&block));
    EXPECT_EQ(screen->GetDrawImage(), nullptr);
    EXPECT_FALSE(screen->Start());
    EXPECT_EQ(host.spritePushes, 2);   // the other's and the failed one

    // The controller's canvas cannot be had: the borrowed one goes back, the picture is freed.
    block.source[0] = Coded(800, 600);
    ASSERT_TRUE(screen->Initialize(&block));
    pool.failAllocations = true;
    EXPECT_FALSE(screen->Start());
    pool.failAllocations = false;
    EXPECT_EQ(host.spriteStack.size(), 1u);
    screen->Release();
    EXPECT_EQ(host.spritePops, 1);
}

TEST_F(GmStretchTest, AZoomWhosePictureCannotBeCopiedLeavesTheViewAsItWas)
{
    Open(0);
    kuv::IGraphic* before = screen->GetDrawImage();
    pool.failAllocations = true;
    EXPECT_FALSE(Click(400, 300));
    EXPECT_EQ(screen->GetZoom(), 0);
    EXPECT_EQ(screen->GetDrawImage(), before);
    EXPECT_EQ(host.effects, 0);
    // Nor can the result's picture: the result says the level with no picture.
    EXPECT_TRUE(screen->OnRButtonUp(0, 0, 0));
    pool.failAllocations = false;
    const auto* result = static_cast<org::GM_STRETCH_RESULT*>(screen->GetResultData());
    EXPECT_EQ(result->zoom, 0);
    EXPECT_EQ(result->image, nullptr);
    EXPECT_TRUE(host.spriteStack.empty());
}

// ---- the end ----

TEST_F(GmStretchTest, ARightClickEndsWithTheLevelAndACopyOfThePictureAndReturnsTheController)
{
    Open(0);
    ASSERT_TRUE(Click(700, 100));   // (1000 -> 800, -100 -> 0)
    EXPECT_EQ(host.spriteStack.size(), 1u);
    EXPECT_TRUE(screen->OnRButtonUp(0, 5, 5));
    EXPECT_FALSE(screen->IsActive());
    EXPECT_TRUE(host.spriteStack.empty());
    const auto* result = static_cast<org::GM_STRETCH_RESULT*>(screen->GetResultData());
    EXPECT_EQ(result->zoom, 1);
    ASSERT_NE(result->image, nullptr);
    EXPECT_EQ(result->image->GetWidth(), 1600);
    EXPECT_EQ(result->image->GetX(), -800);
    EXPECT_EQ(result->image->GetY(), 0);
    EXPECT_EQ(imgtest::PixelAt(*result->image, 800, 0), Code(800, 0));
    // Without its controller the view draws nothing.
    kuv::IGraphic* window = kuv::g_GrpCtrl.New(800, 600);
    EXPECT_FALSE(screen->Draw(RECT{0, 0, 800, 600}, window));
    kuv::g_GrpCtrl.Delete(window);
}

TEST_F(GmStretchTest, AViewThrownAwayWhileOpenGivesBackItsControllerAndImages)
{
    Open(1, -100, -100);
    ASSERT_TRUE(Click(10, 10));
    ASSERT_EQ(host.spriteStack.size(), 1u);
    screen.reset();
    EXPECT_TRUE(host.spriteStack.empty());
    EXPECT_EQ(host.spritePops, 1);
}

TEST_F(GmStretchTest, DrawCopiesTheClippedPartOfTheWindow)
{
    Open(1, -400, -300);
    EXPECT_FALSE(screen->Draw(RECT{0, 0, 800, 600}, nullptr));
    kuv::IGraphic* window = kuv::g_GrpCtrl.New(800, 600);
    window->Fill(1, 2, 3, 255);
    EXPECT_TRUE(screen->Draw(RECT{900, 0, 1000, 10}, window));   // outside: nothing to do
    EXPECT_TRUE(screen->Draw(RECT{-20, 10, 30, 40}, window));
    EXPECT_EQ(imgtest::PixelAt(*window, 0, 10), Code(400, 310));
    EXPECT_EQ(imgtest::PixelAt(*window, 29, 39), Code(429, 339));
    EXPECT_EQ(imgtest::PixelAt(*window, 30, 39), (Px{3, 2, 1, 255}));
    kuv::g_GrpCtrl.Delete(window);
}

}  // namespace
