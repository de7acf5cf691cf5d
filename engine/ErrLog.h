// The error log. Every failure point writes one line naming the class, the method and the failed
// condition, e.g. "CKuvApp::InitInstance(){ GetSystemInfo() == false }\n". Lines go to the file
// "ErrLog.txt" of the current folder only in debug builds (see BuildSettings.h); a sink installed
// by a test sees every line in every build.
#pragma once

#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

// printf-style; the text carries its own line end. Safe to call from any thread.
void WriteErrLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace kuv {

class IErrLogSink {
public:
    virtual ~IErrLogSink() = default;
    virtual void OnErrLog(const std::string& text) = 0;   // the formatted text, without prefix
};

// Installs a sink that receives every line (null removes it). For tests.
void SetErrLogSink(IErrLogSink* sink);

// "%04d/%02d/%02d %02d:%02d:%02d " of a local time.
std::string FormatErrLogPrefix(const std::tm& localTime);

// One log file, opened for appending on the first write and kept open; when it cannot be opened
// every later write is dropped. Writes are serialised by one lock.
class CErrLogFile {
public:
    explicit CErrLogFile(std::string logicalName);
    ~CErrLogFile();
    CErrLogFile(const CErrLogFile&) = delete;
    CErrLogFile& operator=(const CErrLogFile&) = delete;

    // Writes the time prefix and the text; false when nothing could be written.
    bool Write(const std::tm& localTime, const std::string& text);

private:
    std::mutex m_lock;
    std::string m_name;
    FILE* m_file = nullptr;
    bool m_openTried = false;
};

}  // namespace kuv
