/*
 * Builds one ffmpeg command line from generated picture and tone sources and runs it through the
 * shell, blocking until the movie is written.
 */
#include "tests/support/TestMovie.h"

#include <cstdlib>

#include <sys/stat.h>

#include "tests/support/VirtualXServer.h"

namespace testsupport {

bool MakeTestMovie(const std::string& hostPath, const char* size, int seconds, bool soundTrack)
{
    const std::string ffmpeg = FindOnPath("ffmpeg");
    if (ffmpeg.empty()) return false;
    std::string command = "'" + ffmpeg + "' -nostdin -loglevel error -y -f lavfi -i testsrc=size=" + size + ":rate=25";
    if (soundTrack) command += " -f lavfi -i sine=frequency=1500:sample_rate=44100";
    // The generated sources have no end of their own, so -t sets the length.
    command += " -t " + std::to_string(seconds) + " -c:v mpeg1video -b:v 300k";
    command += soundTrack ? " -c:a mp2 -ac 2" : " -an";
    command += " -f mpeg '" + hostPath + "'";
    struct stat st;
    return std::system(command.c_str()) == 0 && stat(hostPath.c_str(), &st) == 0;
}

}  // namespace testsupport
