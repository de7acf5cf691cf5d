// What the input object asks of the window system once per frame: the keys and buttons the
// player holds now. Events alone miss releases that happen while a box, a sheet, a menu or
// another program has the input.
#pragma once

#include <bitset>

namespace plat {

class IHeldInputSource {
public:
    virtual ~IHeldInputSource() = default;
    // Sets the bit of every virtual-key code held now (0x01 left and 0x02 right button
    // included). A key the source cannot tell about is reported as held.
    virtual void GetHeld(std::bitset<256>& held) = 0;
};

}  // namespace plat
