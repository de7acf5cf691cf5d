// Qt keys to the virtual-key codes the engine works with.
#pragma once

#include <cstdint>

#include <Qt>

namespace plat {

// The virtual-key code of a Qt key, or 0 for keys the game has no code for (they are dropped).
// Letters give 'A'-'Z' whatever the case; keypad digits give the numeric-pad codes 0x60-0x69;
// the keypad Enter is Return, as it was for the original program.
uint8_t VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);

// KEYMOD_* bits of the held Shift, Ctrl and Alt. The keypad flag and the Meta key are left out.
uint32_t KeyModifiersFromQt(Qt::KeyboardModifiers modifiers);

}  // namespace plat
