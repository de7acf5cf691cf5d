// Settings fixed when the engine is built. Each is a constant function so a build can change one
// in a single place.
#pragma once

// The game folder is the current folder (else the program's folder).
constexpr bool IsCurrentDirBase() { return true; }
// Voices stay enabled at start-up; failed voices are reported; the backlog replays voices.
constexpr bool IsVoiceEnabled() { return true; }
// Writes the error log "ErrLog.txt" and the script trace "CmdLog.txt".
constexpr bool IsDebug() { return false; }
// Edition number: selects the title image and some title and settings options. Set by the build
// (KUV_EDITION); 0 unless it says otherwise.
#ifndef KUV_EDITION
#define KUV_EDITION 0
#endif
constexpr int GetEdition() { return KUV_EDITION; }
// Movies are available in editions other than 0 and 1.
constexpr bool IsVideoEnabled() { return GetEdition() != 0 && GetEdition() != 1; }

// The 8-byte key string mixed into every resource archive's key. The tools that pack a game's
// archives must use the same string.
constexpr char kArchiveKeyString[9] = "KuvPack1";
