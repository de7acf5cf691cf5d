// Messages to the player from code below the application (a picture that cannot be decoded, a
// sound that cannot be read), shown as the application's message boxes: captioned with the game
// title, a key of the strings file turned into its text.
#pragma once

#include "engine/Messages.h"
#include "engine/app/KuvApp.h"

namespace kuv {

class CAppMessageSink : public IMessageSink {
public:
    explicit CAppMessageSink(CKuvApp& app) : m_app(app) {}
    void ShowMessage(const char* text) override { m_app.MessageBox(text, plat::MB_OK_ONLY); }
    void ShowKeyMessage(const char* key) override { m_app.ShowKeyMessage(key, plat::MB_OK_ONLY); }

private:
    CKuvApp& m_app;
};

}  // namespace kuv
