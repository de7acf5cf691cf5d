/*
 * Answers the extras screen's lookups from constant tables and integer arithmetic, keeping no
 * state between calls. A tab, page and cell become a variable number, which OmakeCellState hands
 * to the caller's reader to tell locked from open. Input outside the tables gives a marker (-1,
 * null or no cell) or is wrapped, so it does not index past an array. The viewer functions handle
 * one axis per call.
 */
#include "engine/screens/OmakeTables.h"

#include <algorithm>
#include <iterator>

namespace kuv {

const OMAKE_SPRITE kOmakeSprites[] = {
    {1, "omake.png", "01", false},
    {3, "cg.png", "NML", true},
    {4, "scean.png", "NML", true},
    {6, "page.png", "NML", true},
    {7, "page2.png", "NML", true},
    {8, "page3.png", "NML", true},
    {9, "page4.png", "NML", true},
    {41, "track.png", "01", false},
    {42, "BGM前曲ボタン.png", "NML", true},
    {43, "BGM次曲ボタン.png", "NML", true},
    {44, "BGM再生ボタン.png", "NML", true},
    {45, "BGM停止ボタン.png", "NML", true},
    {46, "modoru.png", "NML", true},
    // The frame around the thumbnail under the pointer takes its cell when a cell is hovered.
    {48, "sam_waku.png", nullptr, false},
};
// The header declares the array without a size, so other sources cannot take std::size of it and
// need this count.
const int kOmakeSpriteCount = static_cast<int>(std::size(kOmakeSprites));

// Sprite numbers do not follow button order: the music buttons 39 to 42 map to 42, 44, 45 and 43.
// Only the page buttons are computed, button 5 giving sprite 7.
int OmakeButtonSprite(int button)
{
    switch (button) {
    case 0: return 3;
    case 1: return 4;
    case 4:
    case 5:
    case 6:
    case 7: return button + 2;
    case 39: return 42;
    case 40: return 44;
    case 41: return 45;
    case 42: return 43;
    case 43: return 46;
    default: return -1;
    }
}

namespace {

// The gallery's unlock variables, page by page; cells past a list have none.
const int32_t kCgPage0[] = {1,  2,  7,  10, 11, 14, 15, 20, 21, 22, 23, 27, 28, 31,
                            32, 35, 36, 37, 38, 43, 44, 48, 55, 56, 60, 76, 77, 79};
// The four lists together hold each number from 1 to 80 once, so no two CG cells share a variable
// and none reaches the scene numbers.
const int32_t kCgPage1[] = {3,  4,  8,  16, 17, 24, 39, 41, 42, 47, 51, 53,
                            54, 59, 62, 63, 66, 67, 69, 70, 73, 74, 75, 78};
const int32_t kCgPage2[] = {5, 6, 9, 12, 13, 18, 19, 25, 26, 29, 30, 33, 34, 40};
const int32_t kCgPage3[] = {45, 46, 49, 50, 52, 57, 58, 61, 64, 65, 68, 71, 72, 80};

struct VariableList {
    const int32_t* numbers;
    int count;
};
// Indexed by page, so the order matters. Page 0 lists 28 numbers; its cells 28 and 29 therefore
// get -1.
const VariableList kCgVariables[kOmakePages] = {
    {kCgPage0, static_cast<int>(std::size(kCgPage0))},
    {kCgPage1, static_cast<int>(std::size(kCgPage1))},
    {kCgPage2, static_cast<int>(std::size(kCgPage2))},
    {kCgPage3, static_cast<int>(std::size(kCgPage3))},
};

constexpr int32_t kFirstSceneVariable = 101;

const char* const kSheets[2][kOmakePages] = {
    {"sam.png", "sam2.png", "sam3.png", "sam4.png"},
    {"sam_scn.png", "sam_scn2.png", "sam_scn3.png", "sam_scn4.png"},
};

const OMAKE_TRACK kTracks[kOmakeTracks] = {
    {"M01", nullptr, "01"},
    {"M02_intro", "M02_loop", "02"},
    {"M03_intro", "M03_loop", "03"},
    {"M04_intro", "M04_loop", "04"},
    {"M05_intro", "M05_loop", "05"},
    {"M06_intro", "M06_loop", "06"},
    {"M07_intro", "M07_loop", "07"},
    {"M08_intro", "M08_loop", "08"},
    {"M09_intro", "M09_loop", "09"},
    {"M10", nullptr, "10"},
};

bool IsPage(int page)
{
    return page >= 0 && page < kOmakePages;
}

bool IsCell(int cell)
{
    return cell >= 0 && cell < kOmakeCells;
}

}  // namespace

int32_t OmakeCellVariable(int tab, int page, int cell)
{
    if (!IsPage(page) || !IsCell(cell)) return -1;
    if (tab == OMAKE_TAB_SCENE) return kFirstSceneVariable + kOmakeCells * page + cell;
    if (tab != OMAKE_TAB_CG) return -1;
    const VariableList& list = kCgVariables[page];
    return cell < list.count ? list.numbers[cell] : -1;
}

int OmakeCellState(int tab, int page, int cell, const std::function<int32_t(int32_t)>& global)
{
    if (!IsCell(cell)) return OMAKE_CELL_NONE;
    // Tested before the lookup, which returns -1 for a bad page too and would make the cell locked
    // instead of absent.
    if (tab == OMAKE_TAB_SCENE && !IsPage(page)) return OMAKE_CELL_NONE;
    if (tab != OMAKE_TAB_SCENE && tab != OMAKE_TAB_CG) return OMAKE_CELL_NONE;
    const int32_t variable = OmakeCellVariable(tab, page, cell);
    if (variable < 0) return OMAKE_CELL_LOCKED;
    return global(variable) != 0 ? OMAKE_CELL_OPEN : OMAKE_CELL_LOCKED;
}

const char* OmakeSheetName(int tab, int page)
{
    if ((tab != OMAKE_TAB_CG && tab != OMAKE_TAB_SCENE) || !IsPage(page)) return nullptr;
    // Tabs count from 1 and the rows of kSheets from 0.
    return kSheets[tab - OMAKE_TAB_CG][page];
}

// Not a modulo: 12 gives 0 and -3 gives 9, which suits stepping one track at a time.
int WrapOmakeTrack(int track)
{
    if (track < 0) return kOmakeTracks - 1;
    if (track >= kOmakeTracks) return 0;
    return track;
}

const OMAKE_TRACK& GetOmakeTrack(int track)
{
    return kTracks[WrapOmakeTrack(track)];
}

int32_t ClampViewerAxis(int64_t position, int32_t size, int32_t extent)
{
    const int64_t farEdge = int64_t{extent} - size;
    // A smaller picture ignores position: size 600 in 800 gives 200. Returning here also keeps the
    // clamp's lower bound below its upper one.
    if (farEdge >= 0) return static_cast<int32_t>(farEdge);
    return static_cast<int32_t>(std::clamp<int64_t>(position, farEdge, 0));
}

int32_t DragViewerAxis(int64_t position, int32_t size, int32_t extent)
{
    if (position > 0) return 0;
    // Size 1000 in 800 at -250 ends at 750, so it goes to -200.
    if (position + size < extent) return static_cast<int32_t>(int64_t{extent} - size);
    return static_cast<int32_t>(position);
}

int32_t PlaceViewerAxis(int32_t oldPosition, int32_t oldSize, int32_t newSize, int32_t extent)
{
    // Widened to 64 bits so the product cannot overflow, and multiplied before dividing to keep
    // precision. An edge at -800 scaled from 1600 to 1000 becomes -500, which the clamp moves to
    // -200 in a view of 800.
    int64_t position = oldPosition;
    // A failed load leaves no old size: nothing to scale by.
    if (oldSize > 0 && newSize != oldSize) position = int64_t{oldPosition} * newSize / oldSize;
    return ClampViewerAxis(position, newSize, extent);
}

}  // namespace kuv
