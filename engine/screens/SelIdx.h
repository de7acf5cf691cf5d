// CSelIdx: a screen's hit map, which turns a pointer position into a button number. Each button
// has a rectangle and an enabled byte; an optional mask image (one byte per pixel, the byte
// being a button number) takes precedence where it names an enabled button.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/WinCompat.h"

namespace kuv {

struct tag_SEL_RECTIDX_INFO {
    RECT rect{0, 0, 0, 0};   // left and top inside, right and bottom outside
    uint8_t enable = 0;
};

class CSelIdx {
public:
    // Button numbers are bytes and 255 means none, so entries run from 0 to 254.
    static constexpr int kMaxEntries = 255;
    // A mask larger than this is refused (the game surface is 800 x 600).
    static constexpr uint64_t kMaxMaskPixels = uint64_t{16} * 1024 * 1024;

    CSelIdx() = default;
    virtual ~CSelIdx();
    CSelIdx(const CSelIdx&) = delete;
    CSelIdx& operator=(const CSelIdx&) = delete;

    // Sets the rectangle of entry index and enables it; the array grows with empty, disabled
    // entries as needed. False for an index outside 0-254.
    bool SetRect(int index, const RECT& rect);
    // False for an index outside 0-254.
    bool SetEnable(int index, bool enable);
    // False beyond the array.
    bool IsEnable(int index) const;
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // Null beyond the array.
    const tag_SEL_RECTIDX_INFO* GetEntry(int index) const;
    // Forgets the entries and the mask.
    void Clear();

    // Loads the mask from an uncompressed 8-bit BMP opened through the file access layer. A
    // missing file returns false quietly; a file that is no such BMP (signature, bit depth,
    // size, rows cut short) is refused with a log line naming it. A failure keeps the mask that
    // was loaded before.
    bool LoadMask(const char* fileName);
    bool IsMaskLoaded() const { return m_maskLoaded; }
    int32_t GetMaskWidth() const { return m_maskWidth; }
    int32_t GetMaskHeight() const { return m_maskHeight; }

    // The button at (x, y), or -1: an enabled button named by the mask there, else the first
    // enabled entry whose rectangle holds the point.
    int HitTest(int x, int y) const;
    // Whether the point lies on any button at all, enabled or not (mask or rectangle).
    bool HitTestRect(int x, int y) const;

private:
    // The mask byte at (x, y); -1 outside the mask or without one.
    int MaskAt(int x, int y) const;
    bool Grow(int index);

    std::vector<tag_SEL_RECTIDX_INFO> m_entries;
    int32_t m_maskWidth = 0;
    int32_t m_maskHeight = 0;
    std::vector<uint8_t> m_mask;   // width x height, top row first
    bool m_maskLoaded = false;
};

}  // namespace kuv
