// CSptGraphics: the pictures a script has placed. A fixed row of numbered image slots, each
// holding at most one image with its position, opacity and shown flag (the image's flag byte:
// non-zero = part of the scene), and beside each a GRP_INFO record of how the image was loaded,
// so that the scene can be rebuilt from files: after a save is loaded, at double size for the
// zoom view, or as the small save thumbnail.
//
// Composition draws the shown slots, lowest number first, into a new picture of the area that
// changes and hands it to the application (a cross-fade or a screen effect). The application is
// reached only through ISptHost; every image comes from and goes back to one image pool.
//
// Every operation refuses slot numbers outside 0 .. slot count - 1 (composition skips them).
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/effect/EffectParams.h"
#include "foundation/String.h"
#include "platform/WinCompat.h"

namespace kuv {

class CGrpCtrl;
class CSelect;
class IGraphic;
class ISptHost;

// How the image of a slot was loaded. x and y are script coordinates, never doubled.
struct GRP_INFO {
    int32_t x = 0;
    int32_t y = 0;
    org::CString fileName;   // empty: nothing to rebuild
    uint8_t rate = 255;      // opacity
    int32_t value = 0;       // variant mask of the load
};

class CSptGraphics {
public:
    // The slot the cut-in animates.
    static constexpr int kCutinSlot = 10;
    // The pictures of CreateModeGraphic.
    enum : int { MODE_NOMAL = 0, MODE_STRETCH = 1, MODE_SAVE = 2 };
    static constexpr int32_t kThumbnailWidth = 100;
    static constexpr int32_t kThumbnailHeight = 75;

    CSptGraphics();
    // Gives every slot image back to the pool.
    ~CSptGraphics();
    CSptGraphics(const CSptGraphics&) = delete;
    CSptGraphics& operator=(const CSptGraphics&) = delete;

    // The application (none: loads use the pool alone, and nothing can be presented).
    void SetHost(ISptHost* host) { m_host = host; }
    // The pool images come from (g_GrpCtrl unless set). Only while no slot holds an image, since
    // an image can only be given back to the pool that made it; false otherwise.
    bool SetPool(CGrpCtrl* pool);
    // The window size of the game (800 x 600 unless set): the normal mode picture and the
    // cut-in's background have this size.
    void SetScreenSize(int32_t width, int32_t height);

    // Releases everything, then makes slotCount empty slots with default records (none for 0 or
    // less). False, after "FILED_MEMLOC" and a log line, when they cannot be had.
    bool Initialize(int slotCount);
    // Gives every slot image back; each record returns to the default, so nothing released can
    // come back through RestoreGraphics.
    void ReleaseAll();

    int GetSlotCount() const { return static_cast<int>(m_slots.size()); }
    // The slot's image or record; null for a bad slot (and for an empty slot's image).
    IGraphic* GetGraphic(int slot) const;
    const GRP_INFO* GetGrpInfo(int slot) const;

    // Extracts the event-flag index of an event image name: "EV_" (any case), a category letter
    // (H 0, R 1, M 2, A 3, E 4, U 5, X 6, either case; any other letter counts as 0) and two
    // decimal digits give category x 30 + number. -1 when the name is no such name, including
    // when either digit is not a digit.
    static int32_t EventFlagIndex(const char* fileName);

    // Loads fileName into a slot at (x, y): through the application's variant loader with value
    // as the mask (which falls back to the plain name itself), or without an application the plain
    // file from the pool. A picture that cannot be had is named to the player once: missing, or
    // not decoding. With the zoom flag on the image is
    // doubled in size and placed at (2x, 2y). The new image takes over the shown flag of the one
    // it replaces. With unlock set, an event image name first sets its event flag and the system
    // save is written. False, leaving slot and record unchanged, for a null name, a bad slot or
    // no image.
    bool LoadGraphic(int slot, int32_t x, int32_t y, const char* fileName, int32_t value, uint8_t unlock);
    bool LoadGraphicEv(int slot, int32_t x, int32_t y, const char* fileName, int32_t value);
    // Single-slot changes; false without change for a bad or empty slot. Position and rate are
    // kept in the record.
    bool SetGrpPos(int slot, int32_t x, int32_t y);
    bool SetRate(int slot, uint8_t rate);
    bool SetGrpFlag(int slot, uint8_t flag);
    // Gives the slot's image back and resets its record; false only for a bad slot.
    bool ReleaseGraphic(int slot);

    // Shows exactly the listed slots (entries that are bad or name an empty slot are skipped; a
    // null list is empty) and cross-fades to the composed picture over time. The picture covers
    // what was shown before and what is shown now. Nothing to show, before or now: true without
    // a picture. False when the picture cannot be made (the shown flags then stay as they were)
    // or the application fails to present it.
    bool GrpDraw(int32_t time, const int* slots, int count);
    // As GrpDraw, with the colours of the picture inverted.
    bool CMD_GrpRevDraw(int32_t time, const int* slots, int count);
    // Presents the slots shown now, changing no flag.
    bool Overlap(int32_t time);
    // Shows exactly the listed slots and runs a screen effect on the composed picture, which is
    // put into the record where the effect expects its new picture (fade in, delayed rule fade
    // and mosaic in: word 1; blind, rule wipe and rule fade: word 2). The effect's result.
    bool DrawEffect(int effect, EFFECT_RECORD& record, const int* slots, int count);
    // Draws every shown slot into target, at the slots' positions taken relative to target's
    // own position. False without a target.
    bool DrawAll(IGraphic* target);

    // Reloads every slot whose record names a file (LoadGraphicEv, then the record's rate); an
    // empty record leaves its slot alone. False when some reload failed (the others still run).
    bool RestoreGraphics();
    // A new picture of the shown slots rebuilt from their records: MODE_NOMAL at the screen
    // size, MODE_STRETCH at twice that, MODE_SAVE 100 x 75 from the "S" thumbnails (else the
    // slot image at one eighth). A slot whose file cannot be loaded is left out. Null for another
    // mode or when the picture cannot be made. The caller gives it back to the pool.
    IGraphic* CreateModeGraphic(int mode);

    // The cut-in: loads fileName into slot 10 at (x, y); modes 2-5 slide it over the scene
    // (2 down from above onto (x, y), 3 from (x, y) down out of the screen, 4 the whole screen
    // down and out, 5 the whole screen down in) through the application's cut-in effect, then
    // present the final scene at once. False when the load or the final presentation fails.
    bool Cutin(int mode, int32_t x, int32_t y, const char* fileName);
    // The choice screen RedrawSelect rebuilds (the script control's own; none unless set).
    void SetSelect(CSelect* select) { m_select = select; }
    // Rebuilds a choice that is on screen over the application's base picture, after something
    // (the settings sheet) changed what lies under it. Always true.
    bool RedrawSelect();

private:
    enum class Compose { Nothing, Failed, Done };

    bool IsSlot(int slot) const { return slot >= 0 && slot < GetSlotCount(); }
    bool IsLoaded(int slot) const { return IsSlot(slot) && m_slots[static_cast<size_t>(slot)] != nullptr; }
    // The shown flags after listing the slots: 1 for each listed slot that holds an image.
    std::vector<uint8_t> ListedFlags(const int* slots, int count) const;
    // Makes the picture of the area covered by the slots shown now and by those to be shown
    // (flags), then gives the slots those flags and draws them into it. Nothing when both sets
    // are empty; Failed (flags unchanged) when the picture cannot be made.
    Compose ComposeScene(const std::vector<uint8_t>& flags, IGraphic** picture);
    // Hands the picture to the application's cross-fade and gives it back.
    bool Present(int32_t time, IGraphic* picture);
    // Draws the slot into target with (originX, originY) as target's top-left corner, when it
    // holds an image and is shown.
    void DrawSlot(IGraphic* target, int slot, int32_t originX, int32_t originY);
    // The slot's file loaded into a new image for a mode picture; null when it cannot be had.
    IGraphic* LoadModeImage(int mode, int slot);
    void ResetSlots();

    std::vector<IGraphic*> m_slots;   // null = empty
    std::vector<GRP_INFO> m_records;  // one per slot
    ISptHost* m_host = nullptr;
    CSelect* m_select = nullptr;
    CGrpCtrl* m_pool;
    int32_t m_screenWidth = 800;
    int32_t m_screenHeight = 600;
};

}  // namespace kuv
