#include "foundation/PixelKernels.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace org {

extern const PIXEL_KERNELS kPortablePixelKernels;
#if defined(__x86_64__) || defined(__i386__)
extern const PIXEL_KERNELS kAvx2PixelKernels;
#define KUV_PIXEL_AVX2 1
#endif

namespace {

bool ProcessorHasAvx2()
{
#if defined(KUV_PIXEL_AVX2)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

const PIXEL_KERNELS& KernelsOf(PixelPath path)
{
#if defined(KUV_PIXEL_AVX2)
    if (path == PixelPath::Avx2) return kAvx2PixelKernels;
#endif
    (void)path;
    return kPortablePixelKernels;
}

// The path chosen at first use; a player on a processor with AVX2 can still ask for the portable
// one, to compare or to rule the fast path out.
PixelPath FirstPath()
{
    const char* asked = std::getenv("KUV_PIXEL_PATH");
    if (asked != nullptr && std::strcmp(asked, "portable") == 0) return PixelPath::Portable;
    return ProcessorHasAvx2() ? PixelPath::Avx2 : PixelPath::Portable;
}

std::atomic<PixelPath>& CurrentPath()
{
    static std::atomic<PixelPath> path(FirstPath());
    return path;
}

}  // namespace

const PIXEL_KERNELS& PixelKernels()
{
    return KernelsOf(CurrentPath().load(std::memory_order_relaxed));
}

PixelPath GetPixelPath()
{
    return CurrentPath().load(std::memory_order_relaxed);
}

bool HasPixelPath(PixelPath path)
{
    static const bool avx2 = ProcessorHasAvx2();
    return path == PixelPath::Portable || (path == PixelPath::Avx2 && avx2);
}

bool SetPixelPath(PixelPath path)
{
    if (!HasPixelPath(path)) return false;
    CurrentPath().store(path, std::memory_order_relaxed);
    return true;
}

const char* PixelPathName(PixelPath path)
{
    return path == PixelPath::Avx2 ? "avx2" : "portable";
}

}  // namespace org
