// The library's two exports.
#include "decoders/sound/SndDec.h"

#include <new>

#include "decoders/sound/VorbisDec.h"

extern "C" ISndDec* CreateSndDec(ISndFile* file)
{
    if (!snddec::CVorbisDec::HasSignature(file)) return nullptr;
    return new (std::nothrow) snddec::CVorbisDec;
}

extern "C" void DeleteSndDec(ISndDec* decoder)
{
    // Every decoder this library hands out is a CVorbisDec.
    delete static_cast<snddec::CVorbisDec*>(decoder);
}
