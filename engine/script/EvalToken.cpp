// The evaluator's tokenizer.
#include "engine/script/Eval.h"

namespace kuv {

namespace {

const char kErrKanji[] = "漢字コードが不正である";
const char kErrKanjiKind[] = "iskanji:unknown Kanji code type.";

bool IsAsciiLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

int CEval2::IsKanji(int kind, int byte)
{
    const int b = byte & 0xFF;
    bool member = false;
    switch (kind) {
    case 1: member = b >= 0xA1 && b <= 0xFE; break;
    case 2: member = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); break;
    case 3: member = (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); break;
    default: Fail(kErrKanjiKind, "CEval2::IsKanji", "kind is not 1, 2 or 3"); return 0;
    }
    return member ? b : 0;
}

const char* CEval2::NextToken()
{
    m_token[0] = '\0';
    if (HasError()) return m_token;

    // The token never holds more bytes than the rest of the input, so it always fits.
    const unsigned char* in = reinterpret_cast<const unsigned char*>(m_input);
    size_t p = m_pos;
    size_t len = 0;
    while (in[p] == ' ' || in[p] == '\t') ++p;

    const unsigned char c = in[p];
    if (c == '\0') {
        // end of the input: empty token
    } else if (IsKanji(2, c)) {
        // A word of double-byte characters; a lead byte without its trail byte is malformed text.
        while (IsKanji(2, in[p])) {
            if (!IsKanji(3, in[p + 1])) {
                Fail(kErrKanji, "CEval2::NextToken", "lead byte without trail byte");
                m_token[0] = '\0';
                return m_token;
            }
            m_token[len++] = static_cast<char>(in[p]);
            m_token[len++] = static_cast<char>(in[p + 1]);
            p += 2;
        }
    } else if (IsAsciiLetter(c)) {
        while (IsAsciiLetter(in[p]) || IsDigit(in[p])) m_token[len++] = static_cast<char>(in[p++]);
    } else if (IsDigit(c)) {
        // A sign after the exponent letter is not part of the number: "1e+3" is 1 + 3.
        while (IsDigit(in[p]) || in[p] == '.' || in[p] == 'e' || in[p] == 'E') {
            m_token[len++] = static_cast<char>(in[p++]);
        }
    } else if (c == '\'' || c == '"') {
        // The opening quote is kept, the closing one consumed; the first byte inside always
        // belongs to the token, even when it is the quote itself.
        m_token[len++] = static_cast<char>(in[p++]);
        for (bool first = true; in[p] != '\0'; first = false) {
            if (in[p] == c && !first) {
                ++p;
                break;
            }
            if (in[p] == '\\' && in[p + 1] != '\0') {
                m_token[len++] = static_cast<char>(in[p++]);
                m_token[len++] = static_cast<char>(in[p++]);
            } else if (in[p] == '\n') {
                ++p;
            } else {
                m_token[len++] = static_cast<char>(in[p++]);
            }
        }
    } else {
        m_token[len++] = static_cast<char>(in[p++]);
    }
    m_token[len] = '\0';
    m_pos = p;
    return m_token;
}

}  // namespace kuv
