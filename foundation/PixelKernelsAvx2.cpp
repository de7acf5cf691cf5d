// The row kernels for AVX2. The build compiles this file alone with -mavx2 (on x86); its code runs
// only after PixelKernels.cpp has asked the processor.
#if defined(__AVX2__)
#include "foundation/PixelKernels.inc"

namespace org {

extern const PIXEL_KERNELS kAvx2PixelKernels;
const PIXEL_KERNELS kAvx2PixelKernels = kKernels;

}  // namespace org
#endif
