// Dialog layouts are given in dialog units, so a dialog keeps its proportions in whatever font it
// is drawn in: a horizontal unit is a quarter of the font's average character width, a vertical
// unit an eighth of its character height.
#pragma once

class QFont;
class QString;
class QWidget;

namespace plat {

class CDialogUnits {
public:
    explicit CDialogUnits(const QFont& font);

    int X(int units) const { return units * m_charWidth / 4; }
    int Y(int units) const { return units * m_charHeight / 8; }

    int CharWidth() const { return m_charWidth; }
    int CharHeight() const { return m_charHeight; }

private:
    int m_charWidth;
    int m_charHeight;
};

// Keeps `window` at least as wide as its title needs in the window manager's frame, now and
// after every change of the title: the title in the title-bar font (bold, as frames mostly draw
// it) beside room for the icon and the buttons. The window manager's own font is not known; this
// errs on the wide side. A window with a layout gets a strut in it (so the layout still sizes the
// window); call this once the layout is set.
void FitWindowToTitle(QWidget* window);
// The width FitWindowToTitle gives a window of that title.
int WidthForTitle(const QString& title);

}  // namespace plat
