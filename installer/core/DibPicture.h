// The cover picture of the main menu: 32-bit pixels decoded by the image decoder library
// ("Graphic.dll", found as Graphic.so beside the program), and the loader of that library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "decoders/graphic/GrpDec.h"
#include "platform/DynLib.h"

namespace inst {

// One library loaded at run time.
class CLibLoader {
public:
    CLibLoader() = default;
    CLibLoader(const CLibLoader&) = delete;
    CLibLoader& operator=(const CLibLoader&) = delete;
    virtual ~CLibLoader();

    // Loads the library (logical name; "X.dll" is also tried as "X.so"), replacing one held.
    virtual bool Load(const char* path);
    virtual void Free();
    // The export's address, or null.
    virtual void* GetProcAddress(const char* name) const;

private:
    plat::CDynLib m_library;
};

class CDecoderDll : public CLibLoader {
public:
    // True at once when GetGrpDec is already known; else loads the library and looks it up.
    virtual bool LoadGrpDec(const char* path);
    void Free() override;
    GetGrpDecProc GetGrpDec() const { return m_getGrpDec; }

private:
    GetGrpDecProc m_getGrpDec = nullptr;
};

// The program's one decoder library; it stays loaded until the program ends.
extern CDecoderDll g_DecoderDll;

// Logical name of the decoder library: the program's folder + "\Graphic.dll" (with
// IsCurrentDirBase, the current folder + "\System\Graphic.dll"). False when unknown.
bool GetDecoderLibraryPath(std::string& logical);

// Largest cover file read, and largest picture made (width x height x 4, in 64-bit arithmetic).
constexpr uint64_t kMaxCoverFileBytes = 64ull * 1024 * 1024;
constexpr uint64_t kMaxDibBytes = kGrpDecMaxPixelBytes;

class CDibPicture {
public:
    CDibPicture() = default;
    CDibPicture(const CDibPicture&) = delete;
    CDibPicture& operator=(const CDibPicture&) = delete;
    virtual ~CDibPicture();

    // A zero-filled picture; the old one is released first. False (and no picture) for a side
    // below 1 or a byte size over kMaxDibBytes.
    bool Create(int32_t width, int32_t height);
    // Decodes a picture file through g_DecoderDll (loaded from GetDecoderLibraryPath on first
    // use). False, with no picture, when the file is missing, empty or over
    // kMaxCoverFileBytes, the library or its export is missing, or the decoder refuses it.
    bool Load(const char* fileName);
    // The same with a given decoder (tests hand in the library's export directly).
    bool Load(const char* fileName, GetGrpDecProc getGrpDec);
    // Scales the picture to the size, each new pixel the area-weighted average of the old pixels
    // it covers (channels averaged separately). Only with a picture; false otherwise or when the
    // size is refused as by Create.
    bool Resize(int32_t width, int32_t height);
    void Release();

    bool HasPicture() const { return !m_pixels.empty(); }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    uint64_t GetByteSize() const { return m_pixels.size(); }
    // Blue, green, red, alpha per pixel, rows top-down without gaps; null without a picture.
    const uint8_t* GetPixels() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    uint8_t* GetPixels() { return m_pixels.empty() ? nullptr : m_pixels.data(); }

private:
    std::vector<uint8_t> m_pixels;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

}  // namespace inst
