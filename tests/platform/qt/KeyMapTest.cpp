/*
 * Checks how Qt key codes and modifier flags turn into the one-byte key codes and modifier bits
 * the game works with. Both conversions are called with plain values, without a window or an
 * event. The key conversion takes the modifiers too, because the keypad flag is what tells a
 * keypad digit from the same digit on the main row.
 */
#include "platform/qt/KeyMap.h"

#include <gtest/gtest.h>

#include "platform/GameWindow.h"

namespace {

// The keypad flag changes digits and signs (0 gives '0' or 0x60, minus 0xBD or 0x6D), while Enter
// and Return share 0x0D. Shift leaves a letter's code alone, and a key without a code gives 0.
TEST(KeyMapTest, QtKeysGiveTheVirtualKeyCodes)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        uint8_t vk;
    };
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 'A'},        {Qt::Key_Z, Qt::ShiftModifier, 'Z'},
        {Qt::Key_0, Qt::NoModifier, '0'},        {Qt::Key_9, Qt::NoModifier, '9'},
        {Qt::Key_0, Qt::KeypadModifier, 0x60},   {Qt::Key_9, Qt::KeypadModifier, 0x69},
        {Qt::Key_F1, Qt::NoModifier, 0x70},      {Qt::Key_F5, Qt::NoModifier, 0x74},
        {Qt::Key_F7, Qt::NoModifier, 0x76},      {Qt::Key_F12, Qt::NoModifier, 0x7B},
        {Qt::Key_Return, Qt::NoModifier, 0x0D},  {Qt::Key_Enter, Qt::KeypadModifier, 0x0D},
        {Qt::Key_Space, Qt::NoModifier, 0x20},   {Qt::Key_Escape, Qt::NoModifier, 0x1B},
        {Qt::Key_Left, Qt::NoModifier, 0x25},    {Qt::Key_Up, Qt::NoModifier, 0x26},
        {Qt::Key_Right, Qt::NoModifier, 0x27},   {Qt::Key_Down, Qt::NoModifier, 0x28},
        {Qt::Key_PageUp, Qt::NoModifier, 0x21},  {Qt::Key_PageDown, Qt::NoModifier, 0x22},
        {Qt::Key_End, Qt::NoModifier, 0x23},     {Qt::Key_Home, Qt::NoModifier, 0x24},
        {Qt::Key_Shift, Qt::ShiftModifier, 0x10}, {Qt::Key_Control, Qt::NoModifier, 0x11},
        {Qt::Key_Alt, Qt::AltModifier, 0x12},    {Qt::Key_Backspace, Qt::NoModifier, 0x08},
        {Qt::Key_Tab, Qt::NoModifier, 0x09},     {Qt::Key_Insert, Qt::NoModifier, 0x2D},
        {Qt::Key_Delete, Qt::NoModifier, 0x2E},  {Qt::Key_Minus, Qt::NoModifier, 0xBD},
        {Qt::Key_Minus, Qt::KeypadModifier, 0x6D}, {Qt::Key_Asterisk, Qt::KeypadModifier, 0x6A},
        // Keys the game has no code for.
        {Qt::Key_VolumeUp, Qt::NoModifier, 0},   {Qt::Key_Meta, Qt::MetaModifier, 0},
        {Qt::Key_unknown, Qt::NoModifier, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::VirtualKeyFromQt(c.key, c.modifiers), c.vk) << std::hex << c.key;
}

// Flags without a bit of their own are dropped and do not disturb the others: Shift, Control and
// Meta together give just the first two.
TEST(KeyMapTest, ModifierBitsIgnoreKeypadAndMeta)
{
    EXPECT_EQ(plat::KeyModifiersFromQt(Qt::NoModifier), 0u);
    EXPECT_EQ(plat::KeyModifiersFromQt(Qt::AltModifier | Qt::KeypadModifier), uint32_t{plat::KEYMOD_ALT});
    EXPECT_EQ(plat::KeyModifiersFromQt(Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier),
              uint32_t{plat::KEYMOD_SHIFT | plat::KEYMOD_CONTROL});
}

}  // namespace
