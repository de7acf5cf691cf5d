// Images, files and message capture made in code for the image object and image pool tests.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Messages.h"
#include "engine/data/GameFile.h"
#include "engine/graphics/Graphic.h"

namespace imgtest {

// One pixel in memory order.
struct Px {
    uint8_t b = 0, g = 0, r = 0, a = 0;
    bool operator==(const Px& o) const { return b == o.b && g == o.g && r == o.r && a == o.a; }
    bool operator!=(const Px& o) const { return !(*this == o); }
};
std::ostream& operator<<(std::ostream& out, const Px& p);

// Pixel (x, y) of an image with pixels; the image's own pitch.
Px PixelAt(const kuv::IGraphic& image, int32_t x, int32_t y);
void SetPixel(kuv::IGraphic& image, int32_t x, int32_t y, Px p);
// Sets every pixel from a function of its position.
void Paint(kuv::IGraphic& image, const std::function<Px(int32_t x, int32_t y)>& pixel);
// All pixels, row by row.
std::vector<Px> Pixels(const kuv::IGraphic& image);

// A game-data file in memory. GetLength can be made to claim more than the bytes hold (a read
// then comes up short).
class MemoryFile : public kuv::IFile {
public:
    MemoryFile(std::string bytes, std::string name) : m_bytes(std::move(bytes)), m_name(std::move(name)) {}

    uint32_t Seek(int32_t offset, int origin) override;
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void*, uint32_t) override { return 0; }
    uint32_t GetPosition() override { return m_position; }
    uint32_t GetLength() override { return lengthClaim != 0 ? lengthClaim : uint32_t(m_bytes.size()); }
    const char* GetFileName() override { return m_name.c_str(); }

    uint32_t lengthClaim = 0;

private:
    std::string m_bytes;
    std::string m_name;
    uint32_t m_position = 0;
};

// Records what is shown to the player while it lives (installs itself as the message sink).
class MessageCapture : public kuv::IMessageSink {
public:
    MessageCapture() { kuv::SetMessageSink(this); }
    ~MessageCapture() override { kuv::SetMessageSink(nullptr); }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    void ShowMessage(const char* text) override { texts.emplace_back(text); }
    void ShowKeyMessage(const char* key) override { keys.emplace_back(key); }

    std::vector<std::string> texts;
    std::vector<std::string> keys;
};

// A PNG file (8-bit RGBA) of the pixels, written with libpng.
std::string MakePng(int32_t width, int32_t height, const std::function<Px(int32_t x, int32_t y)>& pixel);

// A pixel that tells where it came from: blue x, green y, red tag, alpha 255.
inline Px Marked(int32_t x, int32_t y, uint8_t tag = 0x55)
{
    return Px{uint8_t(x), uint8_t(y), tag, 255};
}

}  // namespace imgtest
