/*
 * Turns a printf-style call into one string, hands it to the installed sink and, in debug builds,
 * appends it to the log file behind a time prefix. The sink pointer is atomic and the file has its
 * own lock, so threads can log at the same time.
 */
#include "engine/ErrLog.h"

#include <atomic>
#include <cstdarg>
#include <vector>

#include "engine/BuildSettings.h"
#include "platform/HostPath.h"

namespace kuv {

namespace {

std::atomic<IErrLogSink*> g_sink{nullptr};

std::string FormatText(const char* format, va_list args)
{
    // Measuring uses up a va_list, so it works on a copy and leaves args intact for the second
    // pass.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) return std::string();
    // One extra byte for the terminator: "abc" measures 3, needs 4 and returns 3 characters.
    std::vector<char> text(static_cast<size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    return std::string(text.data(), static_cast<size_t>(length));
}

std::tm LocalTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

void SetErrLogSink(IErrLogSink* sink)
{
    g_sink.store(sink);
}

std::string FormatErrLogPrefix(const std::tm& t)
{
    char prefix[64];
    // tm_year counts from 1900 and tm_mon from 0, so 100 and 0 print as "2000/01".
    std::snprintf(prefix, sizeof prefix, "%04d/%02d/%02d %02d:%02d:%02d ", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return prefix;
}

CErrLogFile::CErrLogFile(std::string logicalName) : m_name(std::move(logicalName)) {}

CErrLogFile::~CErrLogFile()
{
    if (m_file != nullptr) std::fclose(m_file);
}

bool CErrLogFile::Write(const std::tm& localTime, const std::string& text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_openTried) {
        // Set before opening, so a failed open is not tried again for each line.
        m_openTried = true;
        // Append mode: the log keeps what earlier runs wrote.
        m_file = plat::OpenFile(m_name.c_str(), "ab");
    }
    if (m_file == nullptr) return false;
    const std::string line = FormatErrLogPrefix(localTime) + text;
    const bool written = std::fwrite(line.data(), 1, line.size(), m_file) == line.size();
    // The flush comes first in the condition, so it runs even after a short write.
    return std::fflush(m_file) == 0 && written;
}

}  // namespace kuv

void WriteErrLog(const char* format, ...)
{
    if (format == nullptr) return;
    va_list args;
    va_start(args, format);
    const std::string text = kuv::FormatText(format, args);
    va_end(args);

    // Loaded once, so the null test and the call use the same pointer; a sink must outlive calls
    // already under way.
    if (kuv::IErrLogSink* sink = kuv::g_sink.load()) sink->OnErrLog(text);
    if (IsDebug()) {
        // Never destroyed: global objects report to the log while they are torn down at exit.
        static kuv::CErrLogFile* const file = new kuv::CErrLogFile("ErrLog.txt");
        file->Write(kuv::LocalTimeNow(), text);
    }
}
