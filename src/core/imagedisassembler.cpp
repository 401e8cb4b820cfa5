#include "imagedisassembler.h"

#include <map>

#include "hex.h"
#include "robotconst.h"

namespace tovik {

namespace {

std::string Tenths(int t) { return std::to_string(t / 10) + "." + std::to_string(t % 10) + " s"; }

// The numbers (1-based) of the bits set in a mask, or "none".
std::string Bits(int mask)
{
    std::string text;
    for (int n = 1; n <= 8; ++n)
        if (mask & (1 << (n - 1))) {
            if (!text.empty())
                text += ' ';
            text += std::to_string(n);
        }
    return text.empty() ? "none" : text;
}

class CLister {
public:
    CLister(const std::vector<std::string>& image, const std::vector<std::string>& labels,
            const std::vector<CVariable>& variables)
        : m_image(image), m_variables(variables)
    {
        for (size_t i = 0; i + 1 < labels.size(); i += 2) {
            int high = Hex::ByteValue(labels[i + 1].substr(0, 2));
            int low = Hex::ByteValue(labels[i + 1].size() >= 4 ? labels[i + 1].substr(2, 2) : "");
            if (high >= 0 && low >= 0)
                m_functions[high * 256 + low] = labels[i];
        }
        if (image.size() >= 3 && Hex::ByteValue(image[0]) == TOVIK_OP_GOTO_MAIN) {
            int high = Hex::ByteValue(image[1]);
            int low = Hex::ByteValue(image[2]);
            if (high >= 0 && low >= 0)
                m_main = high * 256 + low;
        }
    }

    std::vector<std::string> Run()
    {
        size_t at = 0;
        bool afterTest = false;
        bool ended = false;
        while (at < m_image.size()) {
            if (ended && IsPaddingFrom(at)) {
                Line(at, m_image.size() - at, "padding (" + std::to_string(m_image.size() - at) + " entries)",
                     true);
                break;
            }
            int address = static_cast<int>(at);
            if (address == m_main)
                m_lines.push_back("MAIN:");
            if (auto f = m_functions.find(address); f != m_functions.end())
                m_lines.push_back("FUNCTION " + f->second + ":");
            int op = Hex::ByteValue(m_image[at]);
            size_t length = Length(at, op);
            if (at + length > m_image.size()) {
                Line(at, m_image.size() - at, "incomplete instruction");
                break;
            }
            Line(at, length, Meaning(at, op, afterTest));
            afterTest = IsTest(op);
            if (op == TOVIK_OP_END && address >= m_main)
                ended = true;
            at += length;
        }
        return std::move(m_lines);
    }

private:
    static bool IsTest(int op)
    {
        return op == TOVIK_OP_TEST_PORT || op == TOVIK_OP_TEST_KEYS || op == TOVIK_OP_RAND ||
            (op >= TOVIK_OP_TEST_GT && op <= TOVIK_OP_TEST_NE);
    }

    bool IsPaddingFrom(size_t at) const
    {
        for (size_t i = at; i < m_image.size(); ++i)
            if (m_image[i] != "00")
                return false;
        return true;
    }

    // Entries taken by the instruction at `at`, its own byte included.
    size_t Length(size_t at, int op) const
    {
        switch (op) {
        case TOVIK_OP_GOTO_MAIN:
        case TOVIK_OP_JUMP:
        case TOVIK_OP_CALL:
        case TOVIK_OP_SERVO:
        case TOVIK_OP_SET_VAR: return 3;
        case TOVIK_OP_WAIT:
        case TOVIK_OP_MOTOR:
        case TOVIK_OP_PORT_ON:
        case TOVIK_OP_PORT_OFF:
        case TOVIK_OP_TEST_PORT:
        case TOVIK_OP_REMOTE_PORT:
        case TOVIK_OP_TEST_KEYS:
        case TOVIK_OP_ADD:
        case TOVIK_OP_SUB:
        case TOVIK_OP_INC:
        case TOVIK_OP_MUL:
        case TOVIK_OP_DIV:
        case TOVIK_OP_LEFT_VAR:
        case TOVIK_OP_LEFT_CONST:
        case TOVIK_OP_RIGHT_VAR:
        case TOVIK_OP_RIGHT_CONST:
        case TOVIK_OP_RAND: return 2;
        case TOVIK_OP_LED_MATRIX: {
            int mode = at + 1 < m_image.size() ? Hex::ByteValue(m_image[at + 1]) : 0;
            return mode >= 0 && (mode & TOVIK_LED_MODE_DOTS) ? 2 + TOVIK_LED_DOT_BYTES : 3;
        }
        default: return 1;
        }
    }

    int Operand(size_t at, size_t i) const { return Hex::ByteValue(m_image[at + i]); }

    // The address operand after the byte at `at`, or the placeholder's text.
    std::string Target(size_t at) const
    {
        int high = Operand(at, 1);
        int low = Operand(at, 2);
        if (high < 0 || low < 0)
            return m_image[at + 1] + " (not resolved)";
        return Hex::Word(static_cast<unsigned>(high * 256 + low));
    }

    std::string Variable(int index) const
    {
        if (index == TOVIK_LOOP_COUNTER_VAR)
            return "loop counter";
        if (index >= 0 && static_cast<size_t>(index) < m_variables.size())
            return m_variables[static_cast<size_t>(index)].m_name;
        return "variable " + (index < 0 ? std::string("?") : Hex::Byte(static_cast<unsigned>(index)));
    }

    static std::string Signed(int byte)
    {
        return byte < 0 ? std::string("?") : std::to_string(byte >= 128 ? byte - 256 : byte);
    }

    std::string Meaning(size_t at, int op, bool afterTest) const
    {
        int x = Length(at, op) > 1 ? Operand(at, 1) : 0;
        switch (op) {
        case TOVIK_OP_GOTO_MAIN: return "go to the main program at " + Target(at);
        case TOVIK_OP_JUMP: return (afterTest ? "if the test fails: jump to " : "jump to ") + Target(at);
        case TOVIK_OP_WAIT: return "wait " + Tenths(x);
        case TOVIK_OP_MOTOR:
            return "motor " + std::to_string((x >> 6) + 1) + ((x & 16) ? " forward" : " backward") +
                ", speed " + std::to_string(x & 15);
        case TOVIK_OP_SERVO: return "servo " + Bits(x) + " to position " + std::to_string(Operand(at, 2) - 5);
        case TOVIK_OP_PORT_ON: return "output ports on: " + Bits(x);
        case TOVIK_OP_PORT_OFF: return "output ports off: " + Bits(x);
        case TOVIK_OP_END: return "end of program";
        case TOVIK_OP_TEST_PORT: return "test: input port " + Bits(x) + " on";
        case TOVIK_OP_REMOTE_PORT: return "remote-control receiver on input port " + Bits(x);
        case TOVIK_OP_TEST_KEYS: return "test: remote keys " + Bits(x) + " pressed";
        case TOVIK_OP_CALL: {
            std::string target = Target(at);
            int high = Operand(at, 1);
            int low = Operand(at, 2);
            if (high >= 0 && low >= 0)
                if (auto f = m_functions.find(high * 256 + low); f != m_functions.end())
                    return "call function " + f->second + " at " + target;
            return "call the function at " + target;
        }
        case TOVIK_OP_RETURN: return "return from the function";
        case TOVIK_OP_TEST_GT: return "test: left > right";
        case TOVIK_OP_TEST_LT: return "test: left < right";
        case TOVIK_OP_TEST_EQ: return "test: left == right";
        case TOVIK_OP_TEST_GE: return "test: left >= right";
        case TOVIK_OP_TEST_LE: return "test: left <= right";
        case TOVIK_OP_TEST_NE: return "test: left <> right";
        case TOVIK_OP_ADD: return Variable(x) + " = left + right";
        case TOVIK_OP_SUB: return Variable(x) + " = left - right";
        case TOVIK_OP_INC: return Variable(x) + " + 1";
        case TOVIK_OP_MUL: return Variable(x) + " = left * right";
        case TOVIK_OP_DIV: return Variable(x) + " = left / right";
        case TOVIK_OP_SET_VAR: return Variable(x) + " = " + Signed(Operand(at, 2));
        case TOVIK_OP_LEFT_VAR: return "left = " + Variable(x);
        case TOVIK_OP_LEFT_CONST: return "left = " + Signed(x);
        case TOVIK_OP_RIGHT_VAR: return "right = " + Variable(x);
        case TOVIK_OP_RIGHT_CONST: return "right = " + Signed(x);
        case TOVIK_OP_LOOP_OPEN: return "counted loop begins";
        case TOVIK_OP_LOOP_CLOSE: return "counted loop ends";
        case TOVIK_OP_LED_MATRIX: {
            std::string port = "dot matrix on port " + std::to_string(((x >> 1) & 7) + 1);
            if (x & TOVIK_LED_MODE_DOTS)
                return port + ": pattern";
            return port + ": character " + std::to_string(Operand(at, 2)) + ", colour " +
                std::to_string((x >> 4) & 3) + ", rotation " + std::to_string((x >> 6) & 3);
        }
        case TOVIK_OP_RAND: return "test: random, pause up to " + Tenths(x);
        case TOVIK_OP_RAND_END: return "end of the random block";
        default: return op < 0 ? "not a byte (placeholder not resolved)" : "unknown byte";
        }
    }

    void Line(size_t at, size_t length, const std::string& meaning, bool summarise = false)
    {
        std::string bytes;
        if (summarise) {
            bytes = "00 x " + std::to_string(length);
        } else {
            for (size_t i = 0; i < length; ++i) {
                if (i != 0)
                    bytes += ' ';
                bytes += m_image[at + i];
            }
        }
        if (bytes.size() < 12)
            bytes.resize(12, ' ');
        m_lines.push_back(Hex::Word(static_cast<unsigned>(at)) + "  " + bytes + "  " + meaning);
    }

    const std::vector<std::string>& m_image;
    const std::vector<CVariable>& m_variables;
    std::map<int, std::string> m_functions;
    int m_main = -1;
    std::vector<std::string> m_lines;
};

} // namespace

std::vector<std::string> CImageDisassembler::Disassemble(const std::vector<std::string>& image,
                                                         const std::vector<std::string>& labels,
                                                         const std::vector<CVariable>& variables)
{
    return CLister(image, labels, variables).Run();
}

} // namespace tovik
