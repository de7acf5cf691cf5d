// Movies drawn by ffmpeg for the tests that play them.
#pragma once

#include <string>

namespace testsupport {

// Writes an MPEG-1 movie of ffmpeg's test picture at `size` ("WxH"), `seconds` long, with a sine
// tone as its sound track when asked; false when ffmpeg is missing or failed.
bool MakeTestMovie(const std::string& hostPath, const char* size, int seconds, bool soundTrack);

}  // namespace testsupport
