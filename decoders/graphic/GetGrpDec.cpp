// The library's export: picks the decoder by the data's signature.
#include "decoders/graphic/GrpDec.h"

#include "decoders/graphic/BmpDec.h"
#include "decoders/graphic/PngDec.h"

extern "C" IGrpDec* GetGrpDec(const void* data, uint32_t length)
{
    if (grpdec::CPngDec::HasSignature(data, length)) return grpdec::PngDecoder();
    if (grpdec::CBmpDec::HasSignature(data, length)) return grpdec::BmpDecoder();
    return nullptr;
}
