#include "engine/app/WindowEffectScreen.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace kuv {

CWindowEffectScreen::CWindowEffectScreen(plat::IGameWindow* window) : m_window(window)
{
    if (m_window != nullptr) m_window->BeginEffectInput();
}

CWindowEffectScreen::~CWindowEffectScreen()
{
    if (m_window != nullptr) m_window->EndEffectInput();
}

void CWindowEffectScreen::Present(const uint8_t* bits, int32_t width, int32_t height, int32_t pitch,
                                  const RECT* rects, int32_t count, int32_t dx, int32_t dy)
{
    if (m_window == nullptr || bits == nullptr || rects == nullptr || width <= 0 || height <= 0) return;
    if (dx == 0 && dy == 0) {
        for (int32_t i = 0; i < count; ++i) m_window->Present(rects[i], bits, width, height, pitch);
        Poll();
        return;
    }
    // Shift each rectangle's pixels by (dx, dy) inside a copy of the picture's size; what falls
    // outside the picture is not shown.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    m_shifted.resize(rowBytes * static_cast<size_t>(height));
    for (int32_t i = 0; i < count; ++i) {
        const RECT& r = rects[i];
        // In 64 bits: a script may shake by any 32-bit offset.
        const auto shift = [](int32_t edge, int32_t offset, int32_t limit) {
            return static_cast<int32_t>(std::clamp<int64_t>(int64_t{edge} + offset, 0, limit));
        };
        const RECT target{shift(r.left, dx, width), shift(r.top, dy, height), shift(r.right, dx, width),
                          shift(r.bottom, dy, height)};
        if (target.right <= target.left || target.bottom <= target.top) continue;
        for (int32_t y = target.top; y < target.bottom; ++y) {
            const uint8_t* from = bits + static_cast<size_t>(y - dy) * static_cast<size_t>(pitch) +
                                  static_cast<size_t>(target.left - dx) * 4;
            std::memcpy(m_shifted.data() + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(target.left) * 4,
                        from, static_cast<size_t>(target.right - target.left) * 4);
        }
        m_window->Present(target, m_shifted.data(), width, height, static_cast<int32_t>(rowBytes));
    }
    Poll();
}

void CWindowEffectScreen::Poll()
{
    if (m_window != nullptr) m_window->PollEffectInput(m_ctrl, m_left);
}

bool CWindowEffectScreen::IsCtrlDown()
{
    Poll();
    return m_ctrl;
}

bool CWindowEffectScreen::IsLeftButtonDown()
{
    // The Ctrl poll of the same skip test has just pumped the window.
    return m_left;
}

void CWindowEffectScreen::DiscardPendingClicks()
{
    Poll();
}

void CWindowEffectScreen::Sleep(uint32_t ms)
{
    // Short enough that the window paints and answers at its usual pace.
    constexpr auto kSlice = std::chrono::milliseconds(10);
    if (ms == 0) {
        Poll();
        std::this_thread::yield();
        return;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= until) return;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(until - now, kSlice));
        Poll();
        if (IsClosing()) return;
    }
}

bool CWindowEffectScreen::IsClosing()
{
    // Without a window nothing shows the effect; after a granted close nothing ever will.
    return m_window == nullptr || m_window->IsDestroyed();
}

}  // namespace kuv
