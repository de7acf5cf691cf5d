// The expression evaluator of assignment lines ("@N = expression"): a recursive-descent evaluator
// over doubles with + - * /, one % per term, parentheses, signs, decimal numbers and the values of
// script variables ("@N" local, "@GN" global).
//
// A bad expression never ends the process: the evaluator stops at the first error, logs one line
// and keeps the error text (GetError) for the interpreter's message. Number texts beyond the
// 32-bit range are refused, as are variable numbers above kMaxScriptVariableIndex, % operands and
// final results that do not fit 32 bits, and texts longer than kMaxTextLength bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/script/ScriptVariables.h"

namespace kuv {

// Tokenizer base.
class CToken {
public:
    virtual ~CToken() = default;
};

// Evaluator base.
class CEval {
};

enum EVAL_RESULT {
    EVAL_OK,      // the value is set
    EVAL_EMPTY,   // the text holds no token: nothing to assign
    EVAL_ERROR,   // GetError() tells why
};

// Built for one expression, used once. Text after a complete expression is ignored; tokens that
// are not numbers (names, quoted texts, stray operators) count 0.
class CEval2 : public CEval, public CToken {
public:
    static constexpr size_t kBufferSize = 256;
    static constexpr size_t kMaxTextLength = kBufferSize - 1;

    // Copies the text (null reads as empty). `variables` must outlive the evaluator.
    CEval2(const char* text, const IScriptVariables& variables);
    ~CEval2() override = default;
    CEval2(const CEval2&) = delete;
    CEval2& operator=(const CEval2&) = delete;

    // The whole job: first token, expression, then the value truncated toward zero. EVAL_EMPTY
    // when the text is blank; EVAL_ERROR for any error, including a value outside int32.
    EVAL_RESULT Evaluate(int32_t& value);

    // Reads the next token into the token buffer and returns it (empty at the end, and after an
    // error).
    const char* NextToken();
    const char* GetToken() const { return m_token; }

    // Grammar levels, each starting at the current token. After an error they return 0.
    virtual double Expr();
    virtual double Term();
    virtual double Factor();
    virtual double Primary();

    // The byte when it belongs to the class (1: 0xA1-0xFE, 2: Shift-JIS lead byte, 3: Shift-JIS
    // trail byte), else 0. An unknown class is an error.
    int IsKanji(int kind, int byte);

    bool HasError() const { return m_error != nullptr; }
    // The error text (CP932, no line end); empty when there was none.
    const char* GetError() const { return m_error != nullptr ? m_error : ""; }

private:
    // Records the first error only: its text for the caller and a log line naming the method and
    // the failed condition.
    void Fail(const char* text, const char* method, const char* condition);
    // atof of a token, but locale-independent and 0 for anything not starting with a digit
    // (names such as "inf" or "nan" are names here, not numbers); beyond double range: HUGE_VAL.
    static double ToNumber(const char* text);
    // Value of the variable named after "@"; the current token is the one after "@".
    double ReadVariable();
    // % with both operands truncated toward zero to int32.
    double Remainder(double x, double y);

    char m_input[kBufferSize] = {};
    size_t m_pos = 0;   // the not yet tokenised rest starts here
    char m_token[kBufferSize] = {};
    const IScriptVariables& m_variables;
    const char* m_error = nullptr;
};

}  // namespace kuv
