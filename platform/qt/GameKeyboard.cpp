/*
 * Turns Qt key events into commands or virtual-key events for IWindowEvents. KeyPress offers the
 * event to TryAccelerator first, which marks the key in m_heldAsAccelerator, and KeyRelease uses
 * that mark to swallow the matching release. A single timer, m_repeat, produces the extra Ctrl
 * key-downs.
 */
#include "platform/qt/GameKeyboard.h"

#include <utility>

#include <QKeyEvent>

#include "platform/qt/KeyMap.h"

namespace plat {

namespace {

constexpr uint8_t kVkControl = 0x11;

// The modifiers must be equal, not merely contained: an entry for Alt+Enter does not match
// Ctrl+Alt+Enter. With duplicate entries the first one wins.
const Accelerator* FindAccelerator(const std::vector<Accelerator>& table, uint8_t vk, uint32_t modifiers)
{
    for (const Accelerator& accel : table)
        if (accel.virtualKey == vk && accel.modifiers == modifiers) return &accel;
    return nullptr;
}

}  // namespace

CGameKeyboard::CGameKeyboard(std::vector<Accelerator> accelerators, IWindowEvents* events, QObject* parent)
    : QObject(parent), m_accelerators(std::move(accelerators)), m_events(events)
{
    m_repeat.setTimerType(Qt::PreciseTimer);
    connect(&m_repeat, &QTimer::timeout, this, [this] { OnRepeat(); });
}

bool CGameKeyboard::IsAccelerator(const QKeyEvent& event) const
{
    const uint8_t vk = VirtualKeyFromQt(event.key(), event.modifiers());
    return vk != 0 && FindAccelerator(m_accelerators, vk, KeyModifiersFromQt(event.modifiers())) != nullptr;
}

bool CGameKeyboard::TryAccelerator(const QKeyEvent& event, bool repeat)
{
    const uint8_t vk = VirtualKeyFromQt(event.key(), event.modifiers());
    if (vk == 0) return false;
    const Accelerator* accel = FindAccelerator(m_accelerators, vk, KeyModifiersFromQt(event.modifiers()));
    if (accel == nullptr) return false;
    // The mark is kept by key alone, so the release is recognised even if the modifier was let go
    // first.
    m_heldAsAccelerator.set(vk);
    if (!repeat) m_events->OnCommand(accel->command);
    return true;
}

bool CGameKeyboard::KeyPress(const QKeyEvent& event, bool repeat)
{
    if (TryAccelerator(event, repeat)) return true;
    const uint8_t vk = VirtualKeyFromQt(event.key(), event.modifiers());
    if (vk == 0) return false;
    if (vk == kVkControl) {
        if (repeat)
            m_repeat.stop();   // the window system repeats Ctrl itself
        else
            m_repeat.start(m_delayMs);
    }
    m_events->OnKey(vk, true, repeat);
    return true;
}

bool CGameKeyboard::KeyRelease(const QKeyEvent& event, bool repeat)
{
    const uint8_t vk = VirtualKeyFromQt(event.key(), event.modifiers());
    if (vk == 0) return false;
    if (repeat) return true;
    if (vk == kVkControl) m_repeat.stop();
    if (m_heldAsAccelerator.test(vk)) {
        m_heldAsAccelerator.reset(vk);
        return true;
    }
    m_events->OnKey(vk, false, false);
    return true;
}

void CGameKeyboard::FocusLost() { m_repeat.stop(); }

void CGameKeyboard::SetCtrlRepeat(int delayMs, int intervalMs)
{
    // A timeout of 0 would fire on each pass of the event loop, so 1 ms is the least. A wait
    // already running keeps its length; the new values count from the next start.
    m_delayMs = delayMs > 0 ? delayMs : 1;
    m_intervalMs = intervalMs > 0 ? intervalMs : 1;
}

void CGameKeyboard::OnRepeat()
{
    // Starting the timer again replaces the first delay with the shorter interval: with the
    // defaults, key-downs come about 500, 533 and 566 ms after the press.
    m_repeat.start(m_intervalMs);
    m_events->OnKey(kVkControl, true, true);
}

}  // namespace plat
