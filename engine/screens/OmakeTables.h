// The fixed tables of the extras screen: which picture each sprite shows, which button drives
// which sprite, which script global variable unlocks each gallery and scene cell, the thumbnail
// sheets of the pages and the music room's tracks; and the small rules the screen computes from
// them (cell states, the track wrap, where a viewer picture goes and how far it may be dragged).
#pragma once

#include <cstdint>
#include <functional>

namespace kuv {

// The two tabs of the extras screen (also the screen's modes 1 and 2).
enum : int { OMAKE_TAB_CG = 1, OMAKE_TAB_SCENE = 2 };
// Pages per tab and cells per page.
constexpr int kOmakePages = 4;
constexpr int kOmakeCells = 30;
constexpr int kOmakeTracks = 10;

// Cell states: no cell, locked (the "not yet" picture), unlocked.
enum : int { OMAKE_CELL_NONE = 0, OMAKE_CELL_LOCKED = 1, OMAKE_CELL_OPEN = 2 };

// A picture loaded into a sprite when the screen opens, with the cell it starts on (null: none).
struct OMAKE_SPRITE {
    int sprite;
    const char* file;
    const char* cell;
    bool plainCopy;   // buttons and tabs are copied, not blended
};
extern const OMAKE_SPRITE kOmakeSprites[];
extern const int kOmakeSpriteCount;

// The sprite that shows a button's look; -1 for a button with none (the cells have their own
// thumbnails and take the frame sprite instead).
int OmakeButtonSprite(int button);

// The global variable that unlocks a cell: 101 + 30 page + cell on the scene tab; the gallery's
// own table on the CG tab. -1 when the cell has no variable.
int32_t OmakeCellVariable(int tab, int page, int cell);
// The state of a cell from the global variables (read through global, which gives 0 for a
// number outside the array). Scene tab: no cell outside pages 0-3, else locked or unlocked by
// its variable. CG tab: a cell without a variable, or on a page outside 0-3, is locked, never
// hidden. A cell outside 0-29 or another tab: no cell.
int OmakeCellState(int tab, int page, int cell, const std::function<int32_t(int32_t)>& global);

// The thumbnail sheet of a tab's page; null outside the tables.
const char* OmakeSheetName(int tab, int page);

struct OMAKE_TRACK {
    const char* intro;
    const char* loop;   // null: the intro is the whole piece and loops itself
    const char* cell;   // the track number's cell of "track.png"
};
// Track t after the wrap: below 0 is the last, above the last is the first.
int WrapOmakeTrack(int track);
// The track's record; track must be 0-9.
const OMAKE_TRACK& GetOmakeTrack(int track);

// The viewer's area (the pictures are made for an 800 x 600 screen).
constexpr int32_t kOmakeViewW = 800;
constexpr int32_t kOmakeViewH = 600;
// Where a picture of size may stand on an axis of extent: one at least as large as the view
// stays between extent - size and 0; a smaller one stays at the far edge (extent - size), where
// it was first placed.
int32_t ClampViewerAxis(int64_t position, int32_t size, int32_t extent);
// Where a drag takes a picture on an axis: to 0 when it would pass 0, else to the far edge when
// it would end short of it. A picture larger than the view thus pans between extent - size and 0;
// a smaller one, which cannot fill the view, jumps between the near and the far edge.
int32_t DragViewerAxis(int64_t position, int32_t size, int32_t extent);
// Where the next picture of a cell goes on an axis: the old edge scaled by new size / old size
// when the sizes differ (the old edge as it is when they do not, or when there is no old size to
// scale by), then moved to the far edge when the picture would end short of it.
int32_t PlaceViewerAxis(int32_t oldPosition, int32_t oldSize, int32_t newSize, int32_t extent);

}  // namespace kuv
