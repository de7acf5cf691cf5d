# Debian packages the project needs, by purpose. Sourced by the set-up scripts.
KUV_BUILD_PACKAGES=(cmake make g++ pkg-config libpng-dev libfreetype-dev libfontconfig-dev
  qt6-base-dev libvorbis-dev libsdl2-dev libmpv-dev)
# The sample game's opening movie is drawn at build time.
KUV_BUILD_PACKAGES+=(ffmpeg)
# The setup program's file check takes its MD5 digests from nettle.
KUV_BUILD_PACKAGES+=(nettle-dev)
# The setup program asks the X server for the captions of other programs' windows through libxcb.
KUV_BUILD_PACKAGES+=(libxcb1-dev)
# The IPA fonts stand in for the Windows faces that games name (resources/fonts.conf); the text
# tests draw with them.
KUV_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev fonts-ipafont-gothic fonts-ipafont-mincho)
# The screen-saver test runs a D-Bus daemon of its own.
KUV_TEST_PACKAGES+=(dbus-daemon)
# The setup program's shortcuts are checked with desktop-file-validate.
KUV_TEST_PACKAGES+=(desktop-file-utils)
# What the engine needs at run time besides its build: the fonts that stand in for the Windows faces,
# and Qt's catalogue for the standard buttons in the player's language.
KUV_RUN_PACKAGES=(fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n)
KUV_TEST_PACKAGES+=(qt6-translations-l10n)
# bench/idle-cost.sh runs the engine under a virtual X server, finds its window (xwininfo) and
# looks at what it shows (xwd, read with python3), and presses the title's start button (xdotool).
KUV_IDLE_BENCH_PACKAGES=(xvfb x11-utils x11-apps xdotool python3)
KUV_TEST_PACKAGES+=("${KUV_IDLE_BENCH_PACKAGES[@]}")
# The held-input test (tests/engine/x11) also needs Xvfb and presses keys and buttons through
# XTest with xdotool: both come with the list above.
# The window-position test runs the engine under a window manager that draws a frame (title bar
# and border), as desktops do: where the window lands then depends on which corner is stored.
KUV_TEST_PACKAGES+=(openbox)
# The sound-server and movie-sound tests run a PulseAudio server of their own (a null sink), ask it
# with pactl whether the engine's music or a movie's sound plays there, and freeze it.
KUV_TEST_PACKAGES+=(pulseaudio pulseaudio-utils)
