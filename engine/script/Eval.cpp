/*
 * Evaluate reads the first token and descends through Expr, Term, Factor and Primary, which gives
 * * and / precedence over + and -. Each level starts on the token in m_token and leaves the first
 * one it did not use there for its caller. The levels share m_pos and the token buffer, so an
 * object serves for one expression. An error is recorded in m_error, and each level then returns 0
 * until Evaluate reports it.
 */
#include "engine/script/Eval.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/ErrLog.h"

namespace kuv {

namespace {

const char kErrDivideByZero[] = "0では割れない";
const char kErrNoCloseParen[] = ")がない";
const char kErrTooLong[] = "式が長すぎる";
const char kErrNumberTooLarge[] = "数値が大きすぎる";
const char kErrOutOfRange[] = "値が範囲外である";
const char kErrBadVariable[] = "変数番号が不正である";

// True when d (already truncated) converts to int32 without loss; false for NaN.
bool FitsInt32(double d)
{
    // Both limits are exact as doubles. The check must come before a cast to int32_t, which is
    // undefined for values out of range.
    return d >= -2147483648.0 && d <= 2147483647.0;
}

}  // namespace

CEval2::CEval2(const char* text, const IScriptVariables& variables) : m_variables(variables)
{
    if (text == nullptr) return;
    // strnlen reads at most 256 bytes, so a result of 256 already means too long, while 255 still
    // leaves room for the terminator.
    const size_t len = strnlen(text, kBufferSize);
    if (len > kMaxTextLength) {
        // Cutting the text would silently change what it computes.
        Fail(kErrTooLong, "CEval2::CEval2", "strlen(text) > 255");
        return;
    }
    std::memcpy(m_input, text, len);
    m_input[len] = '\0';
}

void CEval2::Fail(const char* text, const char* method, const char* condition)
{
    if (HasError()) return;
    // Only the pointer is kept, so the text must outlive the evaluator, as the constants above do.
    m_error = text;
    WriteErrLog("%s(){ %s }\n", method, condition);
}

double CEval2::ToNumber(const char* text)
{
    if (!(text[0] >= '0' && text[0] <= '9')) return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(text, text + std::strlen(text), value, std::chars_format::general);
    // HUGE_VAL fails the range checks in Primary and ReadVariable, so an oversized number is
    // reported instead of counting as 0.
    if (result.ec == std::errc::result_out_of_range) return HUGE_VAL;
    return result.ec == std::errc() ? value : 0.0;
}

EVAL_RESULT CEval2::Evaluate(int32_t& value)
{
    value = 0;
    NextToken();
    if (HasError()) return EVAL_ERROR;
    if (m_token[0] == '\0') return EVAL_EMPTY;
    // Fractions are dropped only here, so "7 / 2 * 2" is 7 and "7 / 2" alone is 3.
    const double x = std::trunc(Expr());
    if (HasError()) return EVAL_ERROR;
    if (!FitsInt32(x)) {
        Fail(kErrOutOfRange, "CEval2::Evaluate", "result beyond int32");
        return EVAL_ERROR;
    }
    value = static_cast<int32_t>(x);
    return EVAL_OK;
}

double CEval2::Expr()
{
    double x = Term();
    // The loop groups from the left: "10 - 4 - 3" is 6 - 3 = 3.
    while (!HasError() && (m_token[0] == '+' || m_token[0] == '-')) {
        const char op = m_token[0];
        NextToken();
        const double y = Term();
        x = op == '+' ? x + y : x - y;
    }
    return HasError() ? 0.0 : x;
}

double CEval2::Term()
{
    double x = Factor();
    while (!HasError() && (m_token[0] == '*' || m_token[0] == '/')) {
        const char op = m_token[0];
        NextToken();
        const double y = Factor();
        if (HasError()) return 0.0;
        if (op == '*') {
            x *= y;
        } else if (y == 0.0) {
            Fail(kErrDivideByZero, "CEval2::Term", "divisor == 0");
            return 0.0;
        } else {
            x /= y;
        }
    }
    // One remainder ends the term: "10 % 4 * 2" leaves "* 2" to the caller, which stops there.
    if (!HasError() && m_token[0] == '%') {
        NextToken();
        // The left operand is the whole product so far: "7 * 3 % 4" is 21 % 4 = 1.
        const double y = Factor();
        if (!HasError()) x = Remainder(x, y);
    }
    return HasError() ? 0.0 : x;
}

double CEval2::Remainder(double x, double y)
{
    // Fractions go before the division: 7.5 % 2 is 7 % 2 = 1, and a divisor of 0.5 becomes 0 and
    // is refused.
    const double a = std::trunc(x);
    const double b = std::trunc(y);
    if (!FitsInt32(a) || !FitsInt32(b)) {
        Fail(kErrOutOfRange, "CEval2::Term", "% operand beyond int32");
        return 0.0;
    }
    if (b == 0.0) {
        Fail(kErrDivideByZero, "CEval2::Term", "% divisor == 0");
        return 0.0;
    }
    // In 64 bits, so INT_MIN % -1 is plain 0; the sign follows the left operand.
    return static_cast<double>(static_cast<int64_t>(a) % static_cast<int64_t>(b));
}

double CEval2::Factor()
{
    if (HasError()) return 0.0;
    if (m_token[0] != '(') return Primary();
    NextToken();
    const double x = Expr();
    if (HasError()) return 0.0;
    // Expr stops at the first token it cannot use, so "(10 % 4 * 2)" also ends here, with "*" in
    // place of the parenthesis.
    if (m_token[0] != ')') {
        Fail(kErrNoCloseParen, "CEval2::Factor", "token != ')'");
        return 0.0;
    }
    NextToken();
    return x;
}

double CEval2::Primary()
{
    if (HasError()) return 0.0;
    const bool negate = m_token[0] == '-';
    if (m_token[0] == '+' || m_token[0] == '-') NextToken();
    double x;
    if (m_token[0] == '@') {
        NextToken();
        x = ReadVariable();
    } else {
        // The sign counts, so "-2147483648" is accepted and "2147483648" is not.
        x = ToNumber(m_token);
        if (!FitsInt32(negate ? -x : x)) {
            Fail(kErrNumberTooLarge, "CEval2::Primary", "number beyond int32");
            return 0.0;
        }
    }
    if (HasError()) return 0.0;
    // Steps past the operand, so that Term and Expr find the operator as the current token.
    NextToken();
    return negate ? -x : x;
}

double CEval2::ReadVariable()
{
    // "@G3" tokenises as "@" and the name "G3"; "@G 3" as "@", "G", "3".
    const bool global = m_token[0] == 'G';
    const char* number = m_token;
    if (global) {
        number = m_token + 1;
        if (*number == '\0') {
            size_t p = m_pos;
            while (m_input[p] == ' ' || m_input[p] == '\t') ++p;
            // The look ahead leaves m_pos alone and takes a token only if a number follows. In "@G
            // + 1" the "+" thus stays for Expr, and the empty number reads as global 0.
            if ((m_input[p] >= '0' && m_input[p] <= '9') || m_input[p] == '-') number = NextToken();
        }
    }
    const double index = std::trunc(ToNumber(number));
    // The minus needs its own test, because ToNumber gives 0 for it and "@-3" would otherwise read
    // variable 0.
    if (number[0] == '-' || !(index >= 0.0 && index <= kMaxScriptVariableIndex)) {
        Fail(kErrBadVariable, "CEval2::Primary", "variable number < 0 or > kMaxScriptVariableIndex");
        return 0.0;
    }
    int32_t value = 0;
    const int32_t i = static_cast<int32_t>(index);
    const bool found = global ? m_variables.GetGlobal(i, value) : m_variables.GetLocal(i, value);
    // A variable that is not found counts as 0 and is no error.
    return found ? value : 0.0;
}

}  // namespace kuv
