// The row kernels for the baseline instruction set: the portable path.
#include "foundation/PixelKernels.inc"

namespace org {

extern const PIXEL_KERNELS kPortablePixelKernels;
const PIXEL_KERNELS kPortablePixelKernels = kKernels;

}  // namespace org
