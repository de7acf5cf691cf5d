// The application's commands from the menu, the message window and the screens, the deferred
// commands that the next frame pass runs, and the two game-state resets (a new script, a loaded
// save).
#include <cstring>
#include <string>

#include "engine/ErrLog.h"
#include "engine/FileNameText.h"
#include "engine/app/KuvApp.h"
#include "engine/app/MainMenu.h"
#include "engine/app/MainWnd.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/graphics/SpriteCtrl.h"
#include "engine/save/DataSheet.h"
#include "engine/screens/GmHost.h"
#include "engine/screens/GmStretch.h"
#include "engine/script/SptCtrl.h"
#include "foundation/Archive.h"
#include "platform/GameWindow.h"

namespace kuv {

namespace {

class CAppSaveWriter : public ISaveWriter {
public:
    explicit CAppSaveWriter(CKuvApp& app) : m_app(app) {}
    bool SaveData(int slot) override { return m_app.SaveData(slot); }

private:
    CKuvApp& m_app;
};

// The zoom view on the scene as it stands: the game picture's level and place, and the scene
// composed anew at the window's size and at twice that.
void OpenZoomView(CKuvApp& app)
{
    CSptCtrl* script = app.GetSptCtrl();
    CSpriteCtrl* sprites = app.GetSpriteCtrl();
    const org::CSprite* picture = sprites != nullptr ? sprites->GetSprite(0) : nullptr;
    if (script == nullptr || picture == nullptr || sprites->GetGraphic(0) == nullptr) return;
    org::GM_STRETCH_PARAM block;
    block.zoom = app.GetVariantFlags()[0];
    block.x = picture->GetX();
    block.y = picture->GetY();
    block.screen = app.GetScreenGraphic();
    block.source[0] = script->GetGraphics().CreateModeGraphic(CSptGraphics::MODE_NOMAL);
    block.source[1] = script->GetGraphics().CreateModeGraphic(CSptGraphics::MODE_STRETCH);
    app.Gamen(GM_STRETCH, &block);
    // The view takes over the pictures it gets; those it never got are still here.
    g_GrpCtrl.Delete(block.source[0]);
    g_GrpCtrl.Delete(block.source[1]);
}

}  // namespace

void CKuvApp::OnCommand(int command)
{
    switch (command) {
    case APP_CMD_ZOOM_VIEW: OpenZoomView(*this); break;
    case APP_CMD_RETURN_EXTRAS: RunReturnExtras(); break;
    case APP_CMD_SAVE: RunSaveSheet(false); break;
    case APP_CMD_LOAD: RunSaveSheet(true); break;
    case APP_CMD_QUICK_LOAD: QuickLoad(); break;
    case APP_CMD_QUICK_SAVE: QuickSave(); break;
    case APP_CMD_RETURN_TITLE: RunReturnTitle(); break;
    case APP_CMD_CONFIG: RunConfigSheet(); break;
    default: break;
    }
}

void CKuvApp::RunSaveSheet(bool load)
{
    plat::IGameWindow* window = GetGameWindow();
    if (window == nullptr) return;
    const CSaveSlots slots = GetSaveSlots();
    CAppSaveWriter writer(*this);
    CDataSheet sheet(load ? "LOAD" : "SAVE", load ? CDataSheet::MODE_LOAD : CDataSheet::MODE_SAVE, slots, writer,
                     m_config.dlgSave != 0, m_config.dlgLoad != 0);
    window->RunDataSheet(sheet);
    if (load && sheet.GetChosenSlot() != -1) {
        LOAD_REQUEST request;
        request.slot = sheet.GetChosenSlot();
        request.fadeMs = 1000;
        PostLoad(request);
    }
}

void CKuvApp::ClearWaits(std::initializer_list<int> flags)
{
    // Cleared, not ended: clearing WAIT_TEXT through SetWait would start the click wait that
    // follows a reveal.
    for (int flag : flags) m_wait[static_cast<size_t>(flag)] = 0;
}

void CKuvApp::RunAfterReset(std::initializer_list<int> waits)
{
    ClearWaits(waits);
    // A break the old script left would hold the new one.
    if (m_sptCtrl) {
        m_sptCtrl->SetBreak(false);
        m_sptCtrl->Run();
    }
    SetMode(0, false);
    SetMode(1, false);
    SetMode(2, true);
}

void CKuvApp::DropScene()
{
    if (m_backLog) m_backLog->Clear();
    m_lastMessage = "";
    EndAllGamen();
    if (m_sptCtrl) m_sptCtrl->ReleaseAll();
}

void CKuvApp::ResetGameState()
{
    DropScene();
    m_lastVoice = "";
    if (m_mainWnd != nullptr) {
        m_mainWnd->FinishReveal();
        m_mainWnd->CancelWaitClick();
        m_mainWnd->ClearMesWndText();
        m_mainWnd->HideMesWnd(0);
    }
    SetMode(0, false);
    SetMode(1, false);
}

namespace {

// Makes an empty picture of the window's size the game picture.
void ClearGamePicture(CKuvApp& app, int32_t width, int32_t height)
{
    IGraphic* empty = g_GrpCtrl.New(width, height);
    if (empty == nullptr) return;
    empty->Fill(0, 0, 0, 0);
    empty->SetPos(0, 0);
    if (CSpriteCtrl* sprites = app.GetSpriteCtrl()) {
        IGraphic* copy = g_GrpCtrl.Clone(empty);
        if (copy != nullptr && sprites->SetGraphic(0, copy)) {
            sprites->SetPos(0, 0, 0);
            sprites->SetSize(0, -1, -1);
            sprites->Show(0, true);
        } else {
            g_GrpCtrl.Delete(copy);
        }
    }
    g_GrpCtrl.Delete(empty);
}

}  // namespace

void CKuvApp::RunReturnTitle()
{
    ResetGameState();
    FillScreen(1000, 0, 0, 0);
    if (!LoadScript("title", 0)) WriteErrLog("CMainWnd::OnReturnTitle(){ g_Kuv.LoadScript( \"title\" ) == false }\n");
    m_returnToExtras = 0;
    RunAfterReset({WAIT_CLICK, WAIT_TEXT, WAIT_RESERVED1, WAIT_TIMER, WAIT_MESWND});
}

void CKuvApp::RunReturnExtras()
{
    DropScene();
    CloseMesWnd();
    if (IGraphic* black = g_GrpCtrl.New(800, 600)) {
        black->Fill(0, 0, 0, 255);
        CrossFadeTo(1500, black);
        g_GrpCtrl.Delete(black);
    }
    if (m_sptCtrl) m_sptCtrl->GetSound().StopSound(org::SND_VOICE, 0, 0);
    if (m_mainWnd != nullptr) {
        m_mainWnd->FinishReveal();
        m_mainWnd->CancelWaitClick();
    }
    if (!LoadScript("RtScean", 0)) {
        WriteErrLog("CKuvApp::OnCommand( IDM_RETURN_OMAKE ){ LoadScript( \"RtScean\" ) == false }\n");
    }
    RunAfterReset({WAIT_TEXT, WAIT_CLICK, WAIT_RESERVED1, WAIT_TIMER, WAIT_MESWND});
}

bool CKuvApp::StartScript(const char* name, int32_t fadeMs)
{
    if (name == nullptr || !m_sptCtrl) return false;
    // The script is read first: one that cannot be read leaves the game in progress as it was.
    if (!LoadScript(name, 0)) return false;
    ResetGameState();
    if (m_mainWnd != nullptr) m_mainWnd->KillWaitClick();
    FillScreen(fadeMs, 0, 0, 0);
    ClearGamePicture(*this, m_size[SIZE_WINDOW_W], m_size[SIZE_WINDOW_H]);
    m_config.variant[0] = 0;
    AddUpdateRect(nullptr);
    RunAfterReset({WAIT_TEXT, WAIT_RESERVED1, WAIT_TIMER, WAIT_MESWND});
    // The load item, its flag (F7) and the message window's load buttons go together.
    if (m_returnToExtras == 0) EnableMenu(CMD_LOAD, 0);
    return true;
}

bool CKuvApp::LoadSlot(int slot, int32_t fadeMs)
{
    if (!m_sptCtrl) return false;
    // Everything is read and checked before the game in progress changes.
    SAVE_SLOT save;
    const CSaveSlots slots = GetSaveSlots();
    if (!slots.Load(slot, save)) {
        WriteErrLog("CKuvApp::LoadSlot(){ %s unreadable }\n", slots.Path(slot).c_str());
        MessageBox(TextNamingFile("「%s」を読み込めませんでした。", slots.Path(slot).c_str()).c_str(),
                   plat::MB_OK_ONLY | plat::MB_ICON_WARNING);
        return false;
    }
    if (save.hasPosition) {
        // The frames come first: they read every script of the save, and a missing one leaves
        // the stack, and so the whole game, as it was.
        org::CArchive frames(std::make_unique<org::CArchiveMemory>(), "load");
        const std::string& block = save.position.frameBlock;
        frames.GetStream()->Write(block.data(), static_cast<uint32_t>(block.size()));
        frames.GetStream()->Seek(0, org::kSeekBegin);
        if (!m_sptCtrl->LoadState(&frames)) {
            WriteErrLog("CKuvApp::LoadSlot(){ LoadState( %s ) == false }\n", slots.Path(slot).c_str());
            MessageBox(TextNamingFile("「%s」のスクリプトを読み込めませんでした。", slots.Path(slot).c_str()).c_str(),
                       plat::MB_OK_ONLY | plat::MB_ICON_WARNING);
            return false;
        }
    }

    ResetGameState();
    FillScreen(fadeMs, 0, 0, 0);
    ClearGamePicture(*this, m_size[SIZE_WINDOW_W], m_size[SIZE_WINDOW_H]);
    m_config.variant[0] = 0;
    m_loadingSave = true;
    LoadData(save, fadeMs);
    m_loadingSave = false;
    m_returnToExtras = 0;
    RunAfterReset({WAIT_TEXT, WAIT_RESERVED1, WAIT_TIMER, WAIT_MESWND});
    if (m_mainWnd != nullptr) m_mainWnd->KillWaitClick();
    EnableMenu(CMD_LOAD, 0);
    return true;
}

bool CKuvApp::PostCommand(int type, const void* data, size_t length)
{
    // Loads and objects have their own records (PostLoad, PostObject); a type the queue does not
    // run would stay in it for ever.
    if ((type != DEFER_JUMP && type != DEFER_MENU) || (data == nullptr && length != 0)) return false;
    DEFER_RECORD record{type, {}, {}, nullptr};
    const auto* bytes = static_cast<const uint8_t*>(data);
    record.data.assign(bytes, bytes + length);
    m_deferred.push_front(std::move(record));
    return true;
}

bool CKuvApp::PostLoad(const LOAD_REQUEST& request)
{
    m_deferred.push_front(DEFER_RECORD{DEFER_LOAD, {}, request, nullptr});
    return true;
}

bool CKuvApp::PostJumpScript(const char* name)
{
    if (name == nullptr) return false;
    return PostCommand(DEFER_JUMP, name, std::strlen(name) + 1);
}

bool CKuvApp::PostObject(std::unique_ptr<IDeferredObject> object)
{
    if (!object) return false;
    m_deferred.push_front(DEFER_RECORD{DEFER_OBJECT, {}, {}, std::move(object)});
    SetWait(WAIT_OBJECT, true);
    return true;
}

void CKuvApp::RunCommands()
{
    for (auto it = m_deferred.begin(); it != m_deferred.end();) {
        DEFER_RECORD& record = *it;
        bool remove = true;
        switch (record.type) {
        case DEFER_LOAD: {
            // Of two loads asked before one pass, the older one runs.
            bool olderLoad = false;
            for (auto later = std::next(it); later != m_deferred.end(); ++later) olderLoad |= later->type == DEFER_LOAD;
            if (!olderLoad) {
                // The record leaves the queue before it runs: a load resets the game, and what it
                // starts may queue records of its own.
                const LOAD_REQUEST request = record.load;
                it = m_deferred.erase(it);
                RunLoadCommand(request);
                continue;
            }
            break;
        }
        case DEFER_JUMP: {
            // A script that cannot be read now will not be there on the next pass either: asking
            // again every pass would only keep the frame timer busy for ever.
            const std::string name(record.data.begin(), record.data.end());
            if (!StartScript(name.c_str(), 1000)) WriteErrLog("CKuvApp::RunCommands(){ StartScript( %s ) == false }\n", name.c_str());
            break;
        }
        case DEFER_MENU: {
            uint32_t flags = 0;
            if (record.data.size() >= sizeof flags) std::memcpy(&flags, record.data.data(), sizeof flags);
            EnableMenu(9, flags);
            break;
        }
        case DEFER_OBJECT:
            if (record.object) record.object->Step();
            remove = !record.object || !record.object->IsBusy();
            if (remove) SetWait(WAIT_OBJECT, false);
            break;
        default: remove = false; break;
        }
        it = remove ? m_deferred.erase(it) : std::next(it);
    }
}

bool CKuvApp::RunLoadCommand(const LOAD_REQUEST& request)
{
    return request.slot != -1 ? LoadSlot(request.slot, request.fadeMs) : StartScript(request.script.c_str(), request.fadeMs);
}

void CKuvApp::AddPollObject(std::unique_ptr<IDeferredObject> object)
{
    if (object) m_pollObjects.push_back(std::move(object));
}

void CKuvApp::PollObjects()
{
    for (auto it = m_pollObjects.begin(); it != m_pollObjects.end();) {
        (*it)->Step();
        it = (*it)->IsBusy() ? std::next(it) : m_pollObjects.erase(it);
    }
}

}  // namespace kuv
