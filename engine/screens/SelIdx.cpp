/*
 * Maps a point to an entry index in two ways: an 8-bit mask whose pixel values are the indices,
 * and a rectangle per entry. HitTest asks the mask first and falls back to the rectangles, taking
 * enabled entries only. Entries and mask are filled independently, in either order, and Clear
 * drops both.
 */
#include "engine/screens/SelIdx.h"

#include <new>

#include "engine/ErrLog.h"
#include "engine/data/FileCtrl.h"
#include "foundation/IndexedBmp.h"

namespace kuv {

namespace {

// Headers (54 bytes), a full palette (1024) and the largest mask with its row padding.
constexpr uint64_t kMaxMaskFileBytes = 54 + 1024 + CSelIdx::kMaxMaskPixels + 3 * 65536;

// Right and bottom are exclusive, so rectangles that share an edge never both match, and an empty
// one matches nothing.
bool Contains(const RECT& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

CSelIdx::~CSelIdx() = default;

// Creates the entries up to index as well, so setting index 5 in an empty map makes six. Existing
// entries keep their values.
bool CSelIdx::Grow(int index)
{
    if (index < 0 || index >= kMaxEntries) return false;
    if (index >= GetCount()) m_entries.resize(static_cast<size_t>(index) + 1);
    return true;
}

bool CSelIdx::SetRect(int index, const RECT& rect)
{
    if (!Grow(index)) return false;
    m_entries[static_cast<size_t>(index)].rect = rect;
    // Setting a rectangle also enables the entry; to have it disabled, call SetEnable afterwards.
    m_entries[static_cast<size_t>(index)].enable = 1;
    return true;
}

bool CSelIdx::SetEnable(int index, bool enable)
{
    if (!Grow(index)) return false;
    m_entries[static_cast<size_t>(index)].enable = enable ? 1 : 0;
    return true;
}

bool CSelIdx::IsEnable(int index) const
{
    const tag_SEL_RECTIDX_INFO* entry = GetEntry(index);
    return entry != nullptr && entry->enable != 0;
}

const tag_SEL_RECTIDX_INFO* CSelIdx::GetEntry(int index) const
{
    if (index < 0 || index >= GetCount()) return nullptr;
    return &m_entries[static_cast<size_t>(index)];
}

void CSelIdx::Clear()
{
    m_entries.clear();
    m_mask.clear();
    m_maskWidth = 0;
    m_maskHeight = 0;
    m_maskLoaded = false;
}

bool CSelIdx::LoadMask(const char* fileName)
{
    if (fileName == nullptr) return false;
    IFile* file = CFileCtrl::OpenRead(fileName, false, CFileCtrl::kFilterNone);
    if (file == nullptr) return false;
    const uint64_t length = file->GetLength();
    std::vector<uint8_t> bytes;
    bool read = false;
    // An oversized file is neither allocated nor read; it leaves read false and shares the error
    // path below.
    if (length <= kMaxMaskFileBytes) {
        try {
            bytes.resize(static_cast<size_t>(length));
            read = file->Read(bytes.data(), static_cast<uint32_t>(length)) == length;
        } catch (const std::bad_alloc&) {
            read = false;
        }
    }
    // A failed allocation is caught above so that the file is closed on every path.
    CFileCtrl::Close(file);
    if (!read) {
        WriteErrLog("CSelIdx::LoadMask( %s ){ file too large or short read }\n", fileName);
        return false;
    }

    // Rows are read with their padding and from the place the header gives, so a mask of any
    // width lines up with the screen.
    org::INDEXED_BMP mask;
    const org::IndexedBmpError error = org::ReadIndexedBmp(bytes.data(), bytes.size(), kMaxMaskPixels, mask);
    if (error != org::IndexedBmpError::kNone) {
        WriteErrLog("CSelIdx::LoadMask( %s ){ %s }\n", fileName, org::IndexedBmpErrorText(error));
        return false;
    }
    // Members change only after the parse succeeds, so a file that cannot be read or parsed leaves
    // the previous mask in use.
    m_mask.assign(mask.pixels.get(), mask.pixels.get() + mask.size);
    m_maskWidth = mask.width;
    m_maskHeight = mask.height;
    m_maskLoaded = true;
    return true;
}

int CSelIdx::MaskAt(int x, int y) const
{
    if (!m_maskLoaded || x < 0 || y < 0 || x >= m_maskWidth || y >= m_maskHeight) return -1;
    // Pixels are stored row by row without padding: at width 800, point (5, 2) is pixel 1605.
    const uint64_t at = static_cast<uint64_t>(y) * static_cast<uint64_t>(m_maskWidth) + static_cast<uint64_t>(x);
    if (at >= m_mask.size()) return -1;
    return m_mask[static_cast<size_t>(at)];
}

int CSelIdx::HitTest(int x, int y) const
{
    if (x < 0 || y < 0) return -1;
    const int value = MaskAt(x, y);
    // A value whose entry is disabled or does not exist falls through to the rectangles, where the
    // lowest enabled index wins an overlap.
    if (value >= 0 && IsEnable(value)) return value;
    for (int i = 0; i < GetCount(); ++i) {
        const tag_SEL_RECTIDX_INFO& entry = m_entries[static_cast<size_t>(i)];
        if (entry.enable != 0 && Contains(entry.rect, x, y)) return i;
    }
    return -1;
}

// Ignores the enable flag, so a disabled button still counts as covered. A mask value counts only
// below the entry count: with nine entries, 8 does and 255 does not.
bool CSelIdx::HitTestRect(int x, int y) const
{
    const int value = MaskAt(x, y);
    if (value >= 0 && value < GetCount()) return true;
    for (const tag_SEL_RECTIDX_INFO& entry : m_entries) {
        if (Contains(entry.rect, x, y)) return true;
    }
    return false;
}

}  // namespace kuv
