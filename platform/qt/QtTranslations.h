// Qt's own texts (the standard buttons of boxes and sheets: Yes, No, OK, Cancel) in the player's
// language, from Qt's translation catalogue. The game's own texts are not translated.
#pragma once

class QCoreApplication;
class QLocale;
class QTranslator;

namespace plat {

// Installs Qt's catalogue for locale into app and returns it; it is a child of app and goes with
// it. Null (and Qt's English texts stay) when the catalogue for that language is not installed.
QTranslator* InstallQtTranslations(QCoreApplication& app, const QLocale& locale);

}  // namespace plat
