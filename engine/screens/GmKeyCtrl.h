// CGmKeyCtrl: the keyboard part of every screen (the root of CGmBase): the key cursor, the
// button the cursor starts from, and the neighbour table that arrow keys follow.
//
// The table has one 9-byte row per button 0-254: bytes 0-3 the neighbour above, below, to the
// left and to the right; bytes 4-7 a second set of neighbours that screens fill alongside (the
// base never reads them); byte 8 a flag screens set to 1 for rows in use (the base never reads
// it). A neighbour of 255 or more means "none". The table is all zero after construction, so a
// screen that fills no rows sends every arrow key to button 0.
#pragma once

#include <cstdint>

namespace kuv {

// Bytes of a neighbour-table row.
enum : int {
    KEYROW_UP = 0,
    KEYROW_DOWN = 1,
    KEYROW_LEFT = 2,
    KEYROW_RIGHT = 3,
    KEYROW_FLAG = 8,
    KEYROW_SIZE = 9,
};

class CGmKeyCtrl {
public:
    // "No button" for the key cursor and in the table.
    static constexpr int kNoKey = 255;
    static constexpr int kRowCount = 255;

    CGmKeyCtrl();
    virtual ~CGmKeyCtrl();
    CGmKeyCtrl(const CGmKeyCtrl&) = delete;
    CGmKeyCtrl& operator=(const CGmKeyCtrl&) = delete;

    // Copies a whole row; false for an index outside 0-254 or a null row.
    bool SetKeyRow(int index, const uint8_t row[KEYROW_SIZE]);
    // The first four bytes of a row (and its in-use flag); false for an index outside 0-254.
    bool SetNeighbours(int index, uint8_t up, uint8_t down, uint8_t left, uint8_t right);
    // Byte of a row; 255 for an index outside 0-254 or a byte outside 0-8.
    uint8_t GetKeyByte(int index, int byte) const;
    // Zeroes the whole table.
    void ClearKeyTable();

    int GetKeyCursor() const { return m_keyCursor; }
    int GetStartIndex() const { return m_startIndex; }
    void SetStartIndex(int index) { m_startIndex = index; }

protected:
    int m_keyCursor = kNoKey;
    int m_startIndex = 0;
    uint8_t m_keyTable[kRowCount][KEYROW_SIZE];
};

}  // namespace kuv
