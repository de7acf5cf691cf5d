/*
 * Stores a fixed table of neighbour bytes and checks indices before touching it, so a bad row
 * number changes nothing: the setters answer false and the reader answers 255.
 */
#include "engine/screens/GmKeyCtrl.h"

#include <cstring>

namespace kuv {

namespace {

bool IsRow(int index)
{
    return index >= 0 && index < CGmKeyCtrl::kRowCount;
}

}  // namespace

CGmKeyCtrl::CGmKeyCtrl()
{
    ClearKeyTable();
}

CGmKeyCtrl::~CGmKeyCtrl() = default;

bool CGmKeyCtrl::SetKeyRow(int index, const uint8_t row[KEYROW_SIZE])
{
    if (!IsRow(index) || row == nullptr) return false;
    std::memcpy(m_keyTable[index], row, KEYROW_SIZE);
    return true;
}

bool CGmKeyCtrl::SetNeighbours(int index, uint8_t up, uint8_t down, uint8_t left, uint8_t right)
{
    if (!IsRow(index)) return false;
    uint8_t* row = m_keyTable[index];
    // Bytes 4-7 of the row keep whatever they held; a caller that needs them set copies a whole
    // row with SetKeyRow.
    row[KEYROW_UP] = up;
    row[KEYROW_DOWN] = down;
    row[KEYROW_LEFT] = left;
    row[KEYROW_RIGHT] = right;
    row[KEYROW_FLAG] = 1;
    return true;
}

uint8_t CGmKeyCtrl::GetKeyByte(int index, int byte) const
{
    if (!IsRow(index) || byte < 0 || byte >= KEYROW_SIZE) return kNoKey;
    return m_keyTable[index][byte];
}

void CGmKeyCtrl::ClearKeyTable()
{
    std::memset(m_keyTable, 0, sizeof m_keyTable);
}

}  // namespace kuv
