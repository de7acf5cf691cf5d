// CProFile: read-only reader of the engine's ini-like game-data texts (the strings file, the
// character table, cell files, gallery definitions). The whole file is kept as one zero-terminated
// byte block and searched on every lookup; nothing is parsed beforehand. Every lookup falls back
// to its default, so a missing file, section or key is never an error.
//
// Text rules (CP932 bytes):
// - Only CR LF ends a line; a lone CR or LF is ordinary text. A file saved with LF line ends is
//   therefore one long line: its first "[name]" header has no line after it, so no section is
//   found and every lookup gives its default.
// - A section header is a line "[name]..." (anything after the "]" is ignored). A section runs to
//   the next line that begins with "[". Names are compared byte for byte, case included.
// - A key line is "key", optional spaces and tabs, "=", optional spaces and tabs, value. The key
//   must start the line (a line with leading blanks never matches) and is compared byte for byte.
// - The value ends before the first ";", the first CR LF or the end of the text; it is not trimmed,
//   so blanks before a ";" belong to it. What follows the ";" is a comment.
// - Elements: a value may hold integers separated by commas; element n follows the n-th comma.
#pragma once

#include <cstdint>

#include "engine/data/GameFile.h"
#include "foundation/Buffer.h"
#include "foundation/String.h"

namespace kuv {

class CProFile {
public:
    // No text: every lookup gives its default until Load or SetText.
    CProFile() = default;
    // Opens the game-data file by name (plain file or archive entry, relative to the base folder
    // or the data-source prefix), loads it and closes it. A missing file leaves no text.
    explicit CProFile(const char* name);
    // Loads from an open handle at its current position; the caller keeps and closes the handle.
    explicit CProFile(IFile* file);
    CProFile(const CProFile&) = delete;
    CProFile& operator=(const CProFile&) = delete;
    virtual ~CProFile();

    // False for a null handle or a file of length 0 (the text is then left as it was) and when the
    // block cannot be had. Otherwise the text becomes the bytes read from the handle's current
    // position; true when the whole length arrived (after a short read the text holds the bytes
    // that did arrive).
    virtual bool Load(IFile* file);
    // The text becomes a copy of the bytes (a zero byte inside ends it for the searches). False
    // when the block cannot be had or bytes is null with a non-zero length.
    virtual bool SetText(const void* bytes, uint32_t length);

    // Looks the key up in the section. Each non-null output receives the value's bytes, or the
    // default's when the section or the key is missing (or there is no text); true either way.
    // False (outputs untouched) when section, key or default is null.
    virtual bool GetValue(const char* section, const char* key, const char* defaultValue,
                          org::CString* outString, org::CBuffer* outBytes) const;
    // Copies the value (or the default) and its terminator when that fits in size bytes. False,
    // destination untouched, when it does not fit or an argument is null.
    virtual bool GetString(const char* section, const char* key, const char* defaultValue,
                           char* destination, uint32_t size) const;
    virtual bool GetBuffer(const char* section, const char* key, const char* defaultValue,
                           org::CBuffer* out) const;
    virtual bool GetString(const char* section, const char* key, const char* defaultValue,
                           org::CString& out) const;
    // Element index of the value as a decimal integer (leading white space, an optional sign,
    // digits up to the first other byte; 0 when there are none; saturated to the int32 range).
    // The default when the section or key is missing, when the value has no element index
    // (index negative or beyond its commas) or when the element holds only blanks. True in all
    // those cases; false when section, key or out is null.
    virtual bool GetInt(const char* section, const char* key, int32_t defaultValue, int32_t index,
                        int32_t* out) const;
    virtual bool IsSection(const char* name) const;

    // Start of the line after the first header "[name]" in the zero-terminated text; null for a
    // null argument, when no header matches, or when the matching header is the last line (no
    // CR LF after it).
    virtual const char* FindSection(const char* name, const char* text) const;
    // First byte of the key's value, searching line by line from the line start position up to
    // the next section header or the end of the text; null when the key is not found there, for a
    // null argument or an empty key. The value may be empty (the result then points at its end).
    virtual const char* FindKey(const char* key, const char* position) const;

    // True when a text is held (something was loaded or set).
    bool HasText() const { return !m_text.IsNull(); }

private:
    // The value position of section/key in the text; null when either is missing.
    const char* Lookup(const char* section, const char* key) const;

    org::CBuffer m_text;
};

}  // namespace kuv
