/*
 * Holds numbered image slots with a parallel list of load records and combines the shown images
 * into pictures for the host to display. Initialize makes slots and records together, and a
 * successful load replaces both. The drawing calls go through ComposeScene, which sets which slots
 * are shown and paints them into one temporary picture; Present or DrawEffect then passes it on
 * and gives it back to the pool. Records keep unzoomed positions and file names, so
 * RestoreGraphics and CreateModeGraphic can load the images again. Without a host images still
 * load by plain name, but nothing reaches the screen.
 */
#include "engine/script/SptGraphics.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>

#include "engine/ErrLog.h"
#include "engine/Messages.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/screens/Select.h"
#include "engine/script/SptHost.h"
#include "engine/script/Variables.h"

namespace kuv {

namespace {

// Results outside 32 bits stop at the limit instead of wrapping: doubling 2000000000 gives
// 2147483647.
int32_t Saturate(int64_t v)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t Twice(int32_t v)
{
    return Saturate(int64_t{v} * 2);
}

const char* Printable(const char* text)
{
    return text != nullptr ? text : "(null)";
}

// A bounding box that knows whether anything joined it yet (an image at the origin is not
// "nothing").
struct UpdateArea {
    bool any = false;
    int64_t left = 0, top = 0, right = 0, bottom = 0;

    // Right and bottom are the first positions outside an image, and the sums are made in 64 bits
    // so that x plus width cannot overflow. Joining (10, 20) sized 100 by 50 and (-5, 0) sized 20
    // by 30 gives left -5, top 0, right 110, bottom 70.
    void Join(const IGraphic& image)
    {
        const int64_t l = image.GetX();
        const int64_t t = image.GetY();
        const int64_t r = l + image.GetWidth();
        const int64_t b = t + image.GetHeight();
        // The first image sets the box outright; merging it with the initial zeros would stretch
        // the box to the origin.
        if (!any) {
            left = l, top = t, right = r, bottom = b;
            any = true;
            return;
        }
        left = std::min(left, l);
        top = std::min(top, t);
        right = std::max(right, r);
        bottom = std::max(bottom, b);
    }
    bool IsEmpty() const { return !any || right <= left || bottom <= top; }
};

// Where a cut-in mode slides the slot image from and to.
struct CUTIN_PATH {
    int mode;
    int32_t baseTime;   // ms, before the effect time rule
    bool moveToOrigin;  // the image is placed at (0, 0) first
    bool shownAfter;
};

// Modes 2 and 5 bring the image in and leave it shown, 3 and 4 take it out. The table and the
// switch in Cutin belong together: a row added here without a case there gets the path of mode 5.
constexpr CUTIN_PATH kCutinPaths[] = {
    {2, 250, false, true},
    {3, 250, false, false},
    {4, 1000, true, false},
    {5, 1000, true, true},
};

}  // namespace

CSptGraphics::CSptGraphics() : m_pool(&g_GrpCtrl) {}

CSptGraphics::~CSptGraphics()
{
    ResetSlots();
}

bool CSptGraphics::SetPool(CGrpCtrl* pool)
{
    if (pool == nullptr) return false;
    // Slot images are given back through m_pool, so the pool may change only while the slots are
    // empty.
    for (IGraphic* image : m_slots) {
        if (image != nullptr) return false;
    }
    m_pool = pool;
    return true;
}

void CSptGraphics::SetScreenSize(int32_t width, int32_t height)
{
    if (width > 0 && height > 0) {
        m_screenWidth = width;
        m_screenHeight = height;
    }
}

void CSptGraphics::ResetSlots()
{
    for (IGraphic*& image : m_slots) {
        m_pool->Delete(image);
        image = nullptr;
    }
}

bool CSptGraphics::Initialize(int slotCount)
{
    // Clearing the vectors first would lose the pointers that still have to be given back.
    ResetSlots();
    m_slots.clear();
    m_records.clear();
    if (slotCount <= 0) return true;
    try {
        m_slots.assign(static_cast<size_t>(slotCount), nullptr);
        m_records.assign(static_cast<size_t>(slotCount), GRP_INFO());
    } catch (const std::bad_alloc&) {
        // Both are emptied even when just the second allocation failed, since a slot number
        // checked once is used on both lists.
        m_slots.clear();
        m_records.clear();
        ShowKeyMessage("FILED_MEMLOC");
        WriteErrLog("new IGraphic*[%d]\n", slotCount);
        return false;
    }
    return true;
}

void CSptGraphics::ReleaseAll()
{
    ResetSlots();
    for (GRP_INFO& record : m_records) record = GRP_INFO();
}

IGraphic* CSptGraphics::GetGraphic(int slot) const
{
    return IsSlot(slot) ? m_slots[static_cast<size_t>(slot)] : nullptr;
}

const GRP_INFO* CSptGraphics::GetGrpInfo(int slot) const
{
    return IsSlot(slot) ? &m_records[static_cast<size_t>(slot)] : nullptr;
}

// ---- single slots ------------------------------------------------------------------------------

int32_t CSptGraphics::EventFlagIndex(const char* fileName)
{
    // The letter picks a block of 30 indexes and the two digits count inside it: EV_R07 gives 30 +
    // 0 + 7 = 37. Text after the digits is ignored, an unlisted letter counts as category 0, and a
    // name of another form gives -1.
    if (fileName == nullptr) return -1;
    const char* n = fileName;
    // The checks stop at the first byte that differs, so a short name never reads past its NUL.
    if ((n[0] != 'E' && n[0] != 'e') || (n[1] != 'V' && n[1] != 'v') || n[2] != '_' || n[3] == '\0') return -1;
    if (n[4] < '0' || n[4] > '9' || n[5] < '0' || n[5] > '9') return -1;
    int32_t category = 0;
    switch (n[3]) {
    case 'H': case 'h': category = 0; break;
    case 'R': case 'r': category = 1; break;
    case 'M': case 'm': category = 2; break;
    case 'A': case 'a': category = 3; break;
    case 'E': case 'e': category = 4; break;
    case 'U': case 'u': category = 5; break;
    case 'X': case 'x': category = 6; break;
    default: category = 0; break;
    }
    return category * 30 + (n[4] - '0') * 10 + (n[5] - '0');
}

// The new image is loaded, sized and placed before the slot is touched, so a failed load leaves
// the old image and its record in use.
bool CSptGraphics::LoadGraphic(int slot, int32_t x, int32_t y, const char* fileName, int32_t value, uint8_t unlock)
{
    if (fileName == nullptr || !IsSlot(slot)) {
        WriteErrLog("CSptCtrl::LoadGraphic(){ %s == NULL || %d >= %d }\r\n", Printable(fileName), slot,
                    GetSlotCount());
        return false;
    }
    // The gallery unlocks an event picture as soon as the script shows it for the first time.
    if (unlock != 0 && m_host != nullptr) {
        const int32_t index = EventFlagIndex(fileName);
        if (index >= 0 && m_host->GetEventFlags().SetEventFlag(index, 0)) m_host->WriteSystemSave();
    }

    IGraphic* image = nullptr;
    if (m_host != nullptr) {
        image = m_pool->NewEmpty();
        if (image != nullptr && !m_host->LoadGraphicVariant(image, fileName, static_cast<uint32_t>(value))) {
            m_pool->Delete(image);
            // The variant loader tried the plain name last; loading it again would only name
            // the same failure a second time.
            m_pool->ReportIfMissing(fileName);
            return false;
        }
        // The variant loader hands over pixels only; the name tells the pool's reports whose they are.
        if (image != nullptr) image->SetName(fileName);
    }
    if (image == nullptr) image = m_pool->New(fileName, true);
    if (image == nullptr) return false;

    if (m_host != nullptr && m_host->IsZoom()) {
        // In zoom the image gets doubled size and position, while the record below keeps the
        // script's numbers: for x 100 the image stands at 200 and the record says 100.
        if (!image->Resize(Twice(image->GetWidth()), Twice(image->GetHeight()))) {
            WriteErrLog("CSptCtrl::LoadGraphic(){ %s Resize() == false }\n", fileName);
            m_pool->Delete(image);
            return false;
        }
        image->SetPos(Twice(x), Twice(y));
    } else {
        image->SetPos(x, y);
    }
    image->SetAlpha(255);

    IGraphic*& held = m_slots[static_cast<size_t>(slot)];
    if (held != nullptr) {
        // A replacement takes over whether the slot is shown; an image put into an empty slot
        // starts hidden until a composition lists it or its flag is set.
        image->SetFlag(held->GetFlag());
        m_pool->Delete(held);
    } else {
        image->SetFlag(0);
    }
    held = image;

    GRP_INFO& record = m_records[static_cast<size_t>(slot)];
    record.x = x;
    record.y = y;
    record.fileName = fileName;
    record.rate = 255;
    record.value = value;
    return true;
}

bool CSptGraphics::LoadGraphicEv(int slot, int32_t x, int32_t y, const char* fileName, int32_t value)
{
    return LoadGraphic(slot, x, y, fileName, value, 1);
}

bool CSptGraphics::SetGrpPos(int slot, int32_t x, int32_t y)
{
    if (!IsLoaded(slot)) return false;
    IGraphic* image = m_slots[static_cast<size_t>(slot)];
    if (m_host != nullptr && m_host->IsZoom()) {
        image->SetPos(Twice(x), Twice(y));
    } else {
        image->SetPos(x, y);
    }
    m_records[static_cast<size_t>(slot)].x = x;
    m_records[static_cast<size_t>(slot)].y = y;
    return true;
}

bool CSptGraphics::SetRate(int slot, uint8_t rate)
{
    if (!IsLoaded(slot)) return false;
    m_slots[static_cast<size_t>(slot)]->SetAlpha(rate);
    // Kept in the record as well, because a reloaded image starts at 255 and gets its rate back
    // from there.
    m_records[static_cast<size_t>(slot)].rate = rate;
    return true;
}

bool CSptGraphics::SetGrpFlag(int slot, uint8_t flag)
{
    if (!IsLoaded(slot)) return false;
    // The flag lives on the image alone: the record is not told, so the flag is lost when the
    // image is released.
    m_slots[static_cast<size_t>(slot)]->SetFlag(flag);
    return true;
}

bool CSptGraphics::ReleaseGraphic(int slot)
{
    if (!IsSlot(slot)) return false;
    IGraphic*& held = m_slots[static_cast<size_t>(slot)];
    m_pool->Delete(held);
    held = nullptr;
    // The record goes with the image; otherwise RestoreGraphics would load it again.
    m_records[static_cast<size_t>(slot)] = GRP_INFO();
    return true;
}

// ---- composition -------------------------------------------------------------------------------

std::vector<uint8_t> CSptGraphics::ListedFlags(const int* slots, int count) const
{
    // One entry per slot. Numbers out of range or naming an empty slot drop out, repeats change
    // nothing, and a null list leaves all flags 0, which hides the whole scene.
    std::vector<uint8_t> flags(m_slots.size(), 0);
    if (slots == nullptr) return flags;
    for (int i = 0; i < count; ++i) {
        if (IsLoaded(slots[i])) flags[static_cast<size_t>(slots[i])] = 1;
    }
    return flags;
}

CSptGraphics::Compose CSptGraphics::ComposeScene(const std::vector<uint8_t>& flags, IGraphic** picture)
{
    *picture = nullptr;
    // The area covers what disappears as well as what appears, so the transition shows both.
    UpdateArea area;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const IGraphic* image = m_slots[i];
        // With slot 0 shown and just slot 1 listed, the box covers both, but the picture is
        // painted with slot 1 alone.
        if (image != nullptr && (image->GetFlag() != 0 || flags[i] != 0)) area.Join(*image);
    }
    if (area.IsEmpty()) return Compose::Nothing;

    const int32_t width = Saturate(area.right - area.left);
    const int32_t height = Saturate(area.bottom - area.top);
    IGraphic* after = m_pool->New(width, height);
    if (after == nullptr) {
        WriteErrLog("CSptCtrl::GrpDraw(){ g_GrpCtrl.New( rtUpdate.Width()( %d ), rtUpdate.Height()( %d ) ) == NULL }\n",
                    width, height);
        return Compose::Failed;
    }
    after->SetName("GrpDraw() After grp");
    const int32_t left = static_cast<int32_t>(area.left);
    const int32_t top = static_cast<int32_t>(area.top);
    after->SetPos(left, top);

    // Only now that the picture exists does the scene change.
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i] != nullptr) m_slots[i]->SetFlag(flags[i]);
    }
    // Rising slot order makes a higher slot cover a lower one.
    for (int slot = 0; slot < GetSlotCount(); ++slot) DrawSlot(after, slot, left, top);
    *picture = after;
    return Compose::Done;
}

void CSptGraphics::DrawSlot(IGraphic* target, int slot, int32_t originX, int32_t originY)
{
    IGraphic* image = GetGraphic(slot);
    if (target == nullptr || image == nullptr || image->GetFlag() == 0) return;
    // The target's pixel (0, 0) stands at (originX, originY) of the scene.
    const int32_t x = Saturate(int64_t{image->GetX()} - originX);
    // An image at (120, 50) on a picture placed at (100, 40) is drawn at (20, 10).
    const int32_t y = Saturate(int64_t{image->GetY()} - originY);
    target->Draw(image, x, y, image->GetWidth(), image->GetHeight(), 0, 0, DRAW_BLEND);
}

bool CSptGraphics::Present(int32_t time, IGraphic* picture)
{
    const bool shown = m_host != nullptr && m_host->GrpDraw(time, picture);
    if (!shown) WriteErrLog("CSptCtrl::Overlap(){ g_Kuv.GrpDraw( dwTime, pGrpAfter ) == false }\n");
    // The picture is given back on success and failure alike, so callers must not use it after
    // Present, and the host must be done with it when GrpDraw returns.
    m_pool->Delete(picture);
    return shown;
}

bool CSptGraphics::GrpDraw(int32_t time, const int* slots, int count)
{
    IGraphic* picture = nullptr;
    // The list states the whole scene: loaded slots missing from it are hidden by this call.
    switch (ComposeScene(ListedFlags(slots, count), &picture)) {
    case Compose::Nothing: return true;
    case Compose::Failed: return false;
    case Compose::Done: break;
    }
    return Present(time, picture);
}

bool CSptGraphics::CMD_GrpRevDraw(int32_t time, const int* slots, int count)
{
    IGraphic* picture = nullptr;
    switch (ComposeScene(ListedFlags(slots, count), &picture)) {
    case Compose::Nothing: return true;
    case Compose::Failed: return false;
    case Compose::Done: break;
    }
    // Inverts the temporary picture alone; the slot images keep their colours for the next
    // drawing.
    picture->Invert();
    return Present(time, picture);
}

bool CSptGraphics::Overlap(int32_t time)
{
    std::vector<uint8_t> flags(m_slots.size(), 0);
    for (size_t i = 0; i < m_slots.size(); ++i) {
        // Passing the present flags back in repaints the scene as it stands, for example after
        // images were moved or their rate was changed.
        if (m_slots[i] != nullptr) flags[i] = m_slots[i]->GetFlag();
    }
    IGraphic* picture = nullptr;
    switch (ComposeScene(flags, &picture)) {
    case Compose::Nothing: return true;
    case Compose::Failed: return false;
    case Compose::Done: break;
    }
    return Present(time, picture);
}

bool CSptGraphics::DrawEffect(int effect, EFFECT_RECORD& record, const int* slots, int count)
{
    IGraphic* picture = nullptr;
    switch (ComposeScene(ListedFlags(slots, count), &picture)) {
    case Compose::Nothing: return true;
    case Compose::Failed: return false;
    case Compose::Done: break;
    }
    // The word of the effect's block that holds its new picture; other effects take none.
    int word = -1;
    switch (effect) {
    case EFFECT_FADEIN:
    case EFFECT_GRAYSCALEDELAYFADE:
    case EFFECT_MOSAICIN: word = 1; break;
    case EFFECT_BRAIND:
    case EFFECT_GRAYSCALEWIPE:
    case EFFECT_GRAYSCALEFADE: word = 2; break;
    default: break;
    }
    // For an effect without a picture word, ComposeScene has still updated the slot flags; its
    // picture is just given back.
    if (word >= 0) SetEffectImage(record, effect, word, picture);
    const bool result = m_host != nullptr && m_host->DrawEffect(effect, record);
    // The record must not keep pointing at the picture given back here.
    if (word >= 0) SetEffectImage(record, effect, word, nullptr);
    m_pool->Delete(picture);
    return result;
}

bool CSptGraphics::DrawAll(IGraphic* target)
{
    if (target == nullptr) return false;
    // The target's own position serves as the scene origin, so a target at (0, 0) takes scene
    // coordinates unchanged.
    for (int slot = 0; slot < GetSlotCount(); ++slot) DrawSlot(target, slot, target->GetX(), target->GetY());
    return true;
}

// ---- rebuilding --------------------------------------------------------------------------------

bool CSptGraphics::RestoreGraphics()
{
    bool all = true;
    for (int slot = 0; slot < GetSlotCount(); ++slot) {
        // A copy: the load rewrites the record.
        const GRP_INFO record = m_records[static_cast<size_t>(slot)];
        const std::string name = org::ToStdString(record.fileName);
        if (name.empty()) continue;
        // Loading resets the rate to 255, so the copied rate is put on afterwards. A slot that
        // fails keeps its record, and the loop goes on with the rest.
        if (LoadGraphicEv(slot, record.x, record.y, name.c_str(), record.value)) {
            SetRate(slot, record.rate);
        } else {
            all = false;
        }
    }
    return all;
}

IGraphic* CSptGraphics::LoadModeImage(int mode, int slot)
{
    const GRP_INFO& record = m_records[static_cast<size_t>(slot)];
    const std::string name = org::ToStdString(record.fileName);
    const auto mask = static_cast<uint32_t>(record.value);

    // The slot's own image may have been doubled for zoom, so a fresh one is loaded from the
    // record. The caller must give it back to the pool.
    IGraphic* image = m_pool->NewEmpty();
    if (image == nullptr) return nullptr;
    bool loaded = false;
    if (m_host != nullptr && !name.empty()) {
        switch (mode) {
        case MODE_NOMAL:
            loaded = m_host->LoadGraphicNormal(image, name.c_str(), mask) ||
                     m_host->LoadGraphicVariant(image, name.c_str(), mask);
            break;
        case MODE_STRETCH:
            loaded = m_host->LoadGraphicStretch(image, name.c_str(), mask) ||
                     m_host->LoadGraphicVariant(image, name.c_str(), mask);
            break;
        default: loaded = m_host->LoadThumbnailGraphic(image, name.c_str()); break;
        }
    }
    if (!loaded) {
        m_pool->Delete(image);
        if (mode == MODE_SAVE) {
            // The slot's own image at one eighth; never smaller than one pixel.
            image = m_pool->Clone(m_slots[static_cast<size_t>(slot)]);
            // An image of 800 by 600 becomes 100 by 75; a width of 5 divides to 0 and is raised to
            // 1.
            if (image != nullptr &&
                !image->Resize(std::max(1, image->GetWidth() / 8), std::max(1, image->GetHeight() / 8))) {
                m_pool->Delete(image);
                image = nullptr;
            }
        } else {
            image = name.empty() ? nullptr : m_pool->New(name.c_str(), false);
        }
        if (image == nullptr) return nullptr;
    }
    // The zoom picture holds the scene at twice its size, as the slots are when loaded zoomed.
    if (mode == MODE_STRETCH && !image->Resize(Twice(image->GetWidth()), Twice(image->GetHeight()))) {
        m_pool->Delete(image);
        return nullptr;
    }
    image->SetAlpha(record.rate);
    return image;
}

IGraphic* CSptGraphics::CreateModeGraphic(int mode)
{
    int32_t width = 0;
    int32_t height = 0;
    const char* name = nullptr;
    switch (mode) {
    case MODE_NOMAL:
        width = m_screenWidth;
        height = m_screenHeight;
        name = "CreateModeGraphic MODE_NOMAL";
        break;
    case MODE_STRETCH:
        width = Twice(m_screenWidth);
        height = Twice(m_screenHeight);
        name = "CreateModeGraphic MODE_NOMAL";
        break;
    case MODE_SAVE:
        width = kThumbnailWidth;
        height = kThumbnailHeight;
        name = "CreateModeGraphic MODE_SAVE";
        break;
    default: return nullptr;
    }
    IGraphic* picture = m_pool->New(width, height);
    if (picture == nullptr) return nullptr;
    picture->SetName(name);

    for (int slot = 0; slot < GetSlotCount(); ++slot) {
        const IGraphic* shown = m_slots[static_cast<size_t>(slot)];
        if (shown == nullptr || shown->GetFlag() == 0) continue;
        IGraphic* image = LoadModeImage(mode, slot);
        // A slot whose image cannot be made is left out, and the rest of the picture is still
        // built.
        if (image == nullptr) continue;
        const GRP_INFO& record = m_records[static_cast<size_t>(slot)];
        // Positions come from the record, since those of the slot image may be doubled. With
        // MODE_SAVE 240 becomes 30 and -20 becomes -2, as the division cuts toward zero.
        int32_t x = record.x;
        int32_t y = record.y;
        if (mode == MODE_STRETCH) {
            x = Twice(x);
            y = Twice(y);
        } else if (mode == MODE_SAVE) {
            x /= 8;
            y /= 8;
        }
        picture->Draw(image, x, y, image->GetWidth(), image->GetHeight(), 0, 0, DRAW_BLEND);
        m_pool->Delete(image);
    }
    return picture;
}

// ---- cut-in ------------------------------------------------------------------------------------

bool CSptGraphics::Cutin(int mode, int32_t x, int32_t y, const char* fileName)
{
    if (!LoadGraphicEv(kCutinSlot, x, y, fileName, 0)) return false;
    const CUTIN_PATH* path = nullptr;
    for (const CUTIN_PATH& p : kCutinPaths) {
        if (p.mode == mode) path = &p;
    }
    if (path == nullptr) return true;   // loaded only; a later composition shows it

    // This rewrites the record too, so a later rebuild puts the image at (0, 0) and not at the x
    // and y passed in.
    if (path->moveToOrigin) SetGrpPos(kCutinSlot, 0, 0);
    IGraphic* moving = m_slots[static_cast<size_t>(kCutinSlot)];
    // The moving image is not part of its own background: it would stand in place before it
    // arrives.
    moving->SetFlag(0);

    EFFECT_RECORD record;
    CUTIN_PARAM& cutin = record.cutin;
    cutin.time = path->baseTime;   // the effect applies the time rule (skip, effect speed)
    cutin.moving = moving;
    // The four paths are vertical, with equal x at both ends. Cutin mode 2 at (100, 50) moves from
    // (100, -360) to (100, 50); modes 4 and 5 work from the origin and ignore x and y.
    switch (mode) {
    case 2: cutin.x0 = x, cutin.y0 = -360, cutin.x1 = x, cutin.y1 = y; break;
    case 3: cutin.x0 = x, cutin.y0 = y, cutin.x1 = x, cutin.y1 = 800; break;
    case 4: cutin.x0 = 0, cutin.y0 = 0, cutin.x1 = 0, cutin.y1 = 600; break;
    default: cutin.x0 = 0, cutin.y0 = -600, cutin.x1 = 0, cutin.y1 = 0; break;
    }
    IGraphic* background = m_pool->New(m_screenWidth, m_screenHeight);
    if (background != nullptr) {
        background->SetName("Cutin background");
        DrawAll(background);
        cutin.base = background;
        // The result is not used: whether or not the effect ran, the code below goes on to set the
        // final flags and draw the shown slots.
        if (m_host != nullptr) m_host->DrawEffect(EFFECT_CUTIN, record);
        m_pool->Delete(background);
    } else {
        WriteErrLog("CSptCtrl::Cutin(){ g_GrpCtrl.New( %d, %d ) == NULL }\n", m_screenWidth, m_screenHeight);
    }
    moving->SetFlag(path->shownAfter ? 1 : 0);

    // GrpDraw hides what its list leaves out, so the slots that are shown have to be listed, the
    // cut-in slot among them after modes 2 and 5.
    std::vector<int> shown;
    for (int slot = 0; slot < GetSlotCount(); ++slot) {
        const IGraphic* image = m_slots[static_cast<size_t>(slot)];
        if (image != nullptr && image->GetFlag() != 0) shown.push_back(slot);
    }
    if (shown.empty()) return true;
    return GrpDraw(0, shown.data(), static_cast<int>(shown.size()));
}

bool CSptGraphics::RedrawSelect()
{
    if (m_select == nullptr || !m_select->IsSelectActive() || m_host == nullptr) return true;
    // Without a base picture the choice is left as it is; the call reports true on all paths.
    if (IGraphic* base = m_host->GetBaseGraphic()) m_select->Restart(base);
    return true;
}

}  // namespace kuv
