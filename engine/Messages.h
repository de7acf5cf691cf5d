// Messages to the player. The application shows them in message boxes captioned with the game
// title; the strings file turns a key into its text (a missing key is shown itself). Code below
// the application reaches them through these functions; tests install a sink of their own.
#pragma once

namespace kuv {

class IMessageSink {
public:
    virtual ~IMessageSink() = default;
    // A text shown as it is (CP932).
    virtual void ShowMessage(const char* text) = 0;
    // The text of a key of the strings file ("FILED_MEMLOC", "ERR_FILE_LOAD", ...).
    virtual void ShowKeyMessage(const char* key) = 0;
};

// Installs the sink (null: messages only go to the error log). Not thread-safe against callers.
void SetMessageSink(IMessageSink* sink);
IMessageSink* GetMessageSink();

void ShowMessage(const char* text);
void ShowKeyMessage(const char* key);

}  // namespace kuv
