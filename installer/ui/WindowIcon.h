// The icon of the setup program's windows: the game's own picture when the folder the setup
// program reads its ini files from holds one (the game program's name with ".png", as "Kuv.png"
// for the program "Kuv"), else the setup program's own, drawn here (the program ships no picture
// files of its own).
#pragma once

#include <QIcon>

namespace inst {

class CInstallerApp;

// The setup program's own icon: a disc.
QIcon MakeProgramIcon();
// The game's icon from the app's base folder, or the program's own when there is none or it
// cannot be read as a picture.
QIcon MakeWindowIcon(const CInstallerApp& app);

}  // namespace inst
