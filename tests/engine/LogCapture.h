// Collects the error-log lines written while it lives (installs itself as the log sink).
#pragma once

#include <string>
#include <vector>

#include "engine/ErrLog.h"

namespace testsupport {

class LogCapture : public kuv::IErrLogSink {
public:
    LogCapture() { kuv::SetErrLogSink(this); }
    ~LogCapture() override { kuv::SetErrLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void OnErrLog(const std::string& text) override { lines.push_back(text); }

    // True when some line contains the text.
    bool Has(const std::string& text) const
    {
        for (const std::string& line : lines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::vector<std::string> lines;
};

}  // namespace testsupport
