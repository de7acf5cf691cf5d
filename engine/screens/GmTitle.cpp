#include "engine/screens/GmTitle.h"

#include "engine/ErrLog.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/screens/CellCheck.h"
#include "engine/screens/GmHost.h"
#include "engine/screens/PointerClamp.h"

namespace kuv {

namespace {

// Sprite-controller numbers: the background and the edition picture, then one image and one
// entry per button.
constexpr int32_t kGrpBackground = 1;
constexpr int32_t kGrpEdition = 2;
constexpr int32_t kGrpFirstButton = 3;
constexpr int32_t kEntryBackground = 0;
constexpr int32_t kEntryEdition = 1;
constexpr int32_t kEntryFirstButton = 2;

constexpr const char* kBackground = "title.png";
constexpr const char* kMask = "title_mask.bmp";
constexpr const char* kButtonPictures[CGmTitle::kButtonCount] = {"title_moji1.PNG", "title_moji2.PNG", "title_moji3.PNG",
                                                                 "title_moji4.PNG", "title_moji5.PNG"};
// The cell of each button state: normal, hover, pressed, disabled.
constexpr const char* kStateCells[CBtn::kStateCount] = {"NML", "ONC", "CLK", "DBL"};
constexpr const char* kPictureCell = "01";
constexpr const char* kHoverSound = "SE003.ogg";
constexpr const char* kSelectSound = "SE001.ogg";

}  // namespace

CGmTitle::CGmTitle(IGmHost* host, int edition) : CGmClampedPointer(host), m_edition(edition) {}

CGmTitle::~CGmTitle()
{
    CGmTitle::Release();
}

const char* CGmTitle::EditionPicture(int edition)
{
    switch (edition) {
    case 1: return "title_QV.png";
    case 0:
    case 2: return "title_taiken.png";
    default: return nullptr;
    }
}

bool CGmTitle::LoadPictures()
{
    ver2::CSpriteCtrl& sprites = *m_sprites;
    // Only the pictures decide whether the title opens; a look (cell) a picture lacks is drawn
    // as nothing and written to the log for the game's makers.
    auto load = [&sprites](int32_t number, const char* file) {
        if (sprites.LoadGraphic(number, file)) return true;
        WriteErrLog("CGmTitle::Initialize(){ %s }\n", file);
        return false;
    };
    auto checkCell = [&sprites](int32_t number, const char* file, const char* cell) {
        if (HasUsableCell(sprites.GetGraphic(number), cell)) return;
        WriteErrLog("CGmTitle::Initialize(){ %s: no cell %s }\n", file, cell);
    };
    if (!load(kGrpBackground, kBackground)) return false;
    checkCell(kGrpBackground, kBackground, kPictureCell);
    ShowCellOrNothing(sprites, kEntryBackground, kGrpBackground, true, kPictureCell);
    if (const char* edition = EditionPicture(m_edition)) {
        if (!load(kGrpEdition, edition)) return false;
        checkCell(kGrpEdition, edition, kPictureCell);
        ShowCellOrNothing(sprites, kEntryEdition, kGrpEdition, true, kPictureCell);
    }
    for (int i = 0; i < kButtonCount; ++i) {
        const int32_t number = kGrpFirstButton + i;
        if (!load(number, kButtonPictures[i])) return false;
        for (const char* cell : kStateCells) checkCell(number, kButtonPictures[i], cell);
        ShowCellOrNothing(sprites, kEntryFirstButton + i, number, true, kStateCells[BTN_NORMAL]);
    }
    return true;
}

bool CGmTitle::Initialize(void* param)
{
    if (!CGmBase::Initialize(param)) return false;
    m_sprites = std::make_unique<ver2::CSpriteCtrl>();
    if (!LoadPictures()) return false;
    if (!LoadSelMask(kMask)) {
        WriteErrLog("CGmTitle::Initialize(){ LoadSelMask( %s ) == false }\n", kMask);
        return false;
    }
    for (int i = 0; i < kButtonCount; ++i) {
        const bool available = i == BTN_EXTRAS ? IsExtrasAvailable() : m_available[i] != 0;
        EnableBtn(i, available, true);
    }

    // Up and Down walk the buttons round; Left and Right stay. Rows: up, down, left, right, the
    // same four again, in use.
    const bool extras = IsExtrasAvailable();
    const uint8_t afterConfig = extras ? BTN_EXTRAS : BTN_EXIT;
    const uint8_t beforeExit = extras ? BTN_EXTRAS : BTN_CONFIG;
    const uint8_t rows[kButtonCount][4] = {{BTN_EXIT, BTN_LOAD, BTN_START, BTN_START},
                                           {BTN_START, BTN_CONFIG, BTN_LOAD, BTN_LOAD},
                                           {BTN_LOAD, afterConfig, BTN_CONFIG, BTN_CONFIG},
                                           {BTN_CONFIG, BTN_EXIT, BTN_EXTRAS, BTN_EXTRAS},
                                           {beforeExit, BTN_START, BTN_EXIT, BTN_EXIT}};
    for (int i = 0; i < kButtonCount; ++i) {
        if (i == BTN_EXTRAS && !extras) continue;
        const uint8_t* r = rows[i];
        const uint8_t row[KEYROW_SIZE] = {r[0], r[1], r[2], r[3], r[0], r[1], r[2], r[3], 1};
        SetKeyRow(i, row);
    }

    LoadSE(kSeHover, kHoverSound);
    LoadSE(kSeSelect, kSelectSound);
    // The title is no place to skip or read on by itself.
    m_host->SetMode(1, false);
    m_host->SetMode(0, false);
    return true;
}

void CGmTitle::Release()
{
    // The controller gives its images back to the pool as it goes.
    m_sprites.reset();
    CGmBase::Release();
}

void CGmTitle::PlayMusic()
{
    m_host->PlayMusic2(kMusicChannel, kMusicSlot, kMusicIntro, kMusicLoop, 0, true);
}

bool CGmTitle::Start()
{
    if (!m_sprites) return false;
    const RECT whole{0, 0, 0xffff, 0xffff};
    if (m_host->IsReturnToExtras()) {
        // Back from a scene replay: the extras screen opens over the title at once and fades in
        // from the replay's last picture, so the title must not reach the window. It goes into
        // the game picture instead, where the extras screen finds it to close back onto.
        if (IGraphic* game = m_host->GetScreenGraphic()) Draw(whole, game);
        Invalidate(nullptr);
        m_active = 1;
        return true;
    }
    PlayMusic();
    for (int i = 0; i < kButtonCount; ++i) m_sprites->SetEntryVisible(kEntryFirstButton + i, true);
    int32_t width = 0;
    int32_t height = 0;
    m_host->GetWindowSize(width, height);
    IGraphic* image = g_GrpCtrl.New(width, height);
    bool faded = false;
    if (image != nullptr) {
        Draw(whole, image);
        faded = StartTransition(kTransitionOverlap, image, kFadeMs);
        g_GrpCtrl.Delete(image);
    }
    if (!faded) {
        // The title does not open: its music must not outlive it.
        m_host->StopMusic(kMusicChannel, kMusicSlot, 0);
        return false;
    }
    Invalidate(nullptr);
    m_active = 1;
    return true;
}

bool CGmTitle::End()
{
    m_host->StopMusic(kMusicChannel, kMusicSlot, kFadeMs);
    const bool faded = m_pGrpDraw != nullptr && StartTransition(kTransitionOverlap, m_pGrpDraw, kFadeMs);
    if (!faded) WriteErrLog("CGmTitle::End(){ StartTransition() == false }\n");
    // Ended whether or not the fade ran: a title left up would keep the game from starting.
    m_active = 0;
    Invalidate(nullptr);
    return faded;
}

void CGmTitle::Pause(bool paused)
{
    CGmBase::Pause(paused);
    if (paused) {
        m_host->StopMusic(kMusicChannel, kMusicSlot, kFadeMs);
    } else {
        PlayMusic();
    }
}

bool CGmTitle::Draw(const RECT& clip, IGraphic* target)
{
    if (!m_sprites) return false;
    const org::CRect area(clip);
    return m_sprites->Draw(&area, target);
}

void CGmTitle::OnSelect(int index)
{
    CGmBase::OnSelect(index);
    if (index < 0 || index >= kButtonCount || !IsBtnEnabled(index)) return;
    m_host->SetReturnToExtras(false);
    switch (index) {
    case BTN_START: End(); break;
    case BTN_LOAD: m_host->OnCommand(APP_CMD_LOAD); break;
    case BTN_CONFIG: m_host->OnCommand(APP_CMD_CONFIG); break;
    case BTN_EXTRAS:
        if (!m_host->OpenExtras()) WriteErrLog("CGmTitle::OnSelect(){ extras screen did not open }\n");
        break;
    case BTN_EXIT: m_host->CloseMainWnd(1); break;
    default: break;
    }
}

RECT* CGmTitle::GetBtnRect(RECT* out, int index, int state)
{
    if (out != nullptr) *out = RECT{0, 0, 0, 0};
    if (!m_sprites || index < 0 || index >= kButtonCount || state < 0 || state >= CBtn::kStateCount) return out;
    ShowCellOrNothing(*m_sprites, kEntryFirstButton + index, kGrpFirstButton + index, true, kStateCells[state]);
    return out;
}

bool CGmTitle::IsUpdate()
{
    return m_sprites && m_sprites->IsUpdate();
}

RECT* CGmTitle::GetUpdateRect(RECT* out)
{
    if (out == nullptr) return out;
    *out = m_sprites ? m_sprites->GetUpdateRect().ToRECT() : RECT{0, 0, 0, 0};
    return out;
}

void CGmTitle::ClearUpdate()
{
    if (m_sprites) m_sprites->ClearUpdate();
}

}  // namespace kuv
