// Names the calling thread, so that top, ps and a debugger tell the engine's threads apart.
#pragma once

namespace plat {

// Sets the calling thread's name; a name longer than the system's 15 characters is cut there.
void NameThisThread(const char* name);

}  // namespace plat
