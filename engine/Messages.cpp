/*
 * Routes player messages to one installed sink, or to the error log while there is none; null
 * texts and keys are dropped.
 */
#include "engine/Messages.h"

#include "engine/ErrLog.h"

namespace kuv {

namespace {

IMessageSink* g_sink = nullptr;

}  // namespace

void SetMessageSink(IMessageSink* sink)
{
    g_sink = sink;
}

IMessageSink* GetMessageSink()
{
    return g_sink;
}

void ShowMessage(const char* text)
{
    if (text == nullptr) return;
    if (g_sink != nullptr) {
        g_sink->ShowMessage(text);
    } else {
        // Passed as an argument, not as the format, so a '%' in the text is printed as it stands.
        WriteErrLog("ShowMessage(){ %s }\n", text);
    }
}

void ShowKeyMessage(const char* key)
{
    if (key == nullptr) return;
    if (g_sink != nullptr) {
        g_sink->ShowKeyMessage(key);
    } else {
        WriteErrLog("ShowKeyMessage(){ %s }\n", key);
    }
}

}  // namespace kuv
