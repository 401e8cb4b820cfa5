/*
 * Reads a project file's bytes into a CProgram, all or nothing. Load has Prepare check the header
 * and version, upper-case the text and keep each non-blank line trimmed with its file line.
 * PassOne then builds every FUNCTION section into a function record's template until MAIN. PassTwo
 * links the main section, PARTS floating chains and CALL expansions into the program. Both passes
 * share the current line index m_pos, the insertion point m_insert and the stack of open blocks
 * m_stack. Each chip line goes by kind to a Kinds reader, which may take the property lines after
 * it. Any refusal stores a reason naming the file line, and Load then empties the program again.
 */
#include "projectreader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "calculatechip.h"
#include "callchip.h"
#include "chipfactory.h"
#include "chipkinds.h"
#include "cidentifier.h"
#include "contactswchip.h"
#include "delaychip.h"
#include "dotmatrixchip.h"
#include "ifchip.h"
#include "irsensorchip.h"
#include "loopchip.h"
#include "messages.h"
#include "motorchip.h"
#include "portchip.h"
#include "randchip.h"
#include "remoconchip.h"
#include "servochip.h"
#include "variablechip.h"
#include "voicechip.h"
#include "whilechip.h"

namespace tovik {

namespace {

using Words = std::vector<std::string_view>;

// With no space the whole line is the word, so "}" gives "}" and "LOOP 3" gives "LOOP".
std::string_view FirstWord(std::string_view line) { return line.substr(0, line.find(' ')); }

std::string_view Rest(std::string_view line)
{
    // A line with no space has no rest; otherwise every space after the first word is skipped, so
    // "CALL   F1" gives "F1".
    size_t space = line.find(' ');
    if (space == std::string_view::npos)
        return {};
    line.remove_prefix(space);
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    return line;
}

// The pieces between single spaces; two spaces in a row make an empty piece.
Words Split(std::string_view text)
{
    // There is always at least one piece, even for empty text, which is why the Kinds readers can
    // look at p[0] without checking the size: an empty or missing line gives {""}. "A  B" gives
    // {"A", "", "B"}.
    Words words;
    size_t from = 0;
    while (true) {
        size_t space = text.find(' ', from);
        words.push_back(
            text.substr(from, space == std::string_view::npos ? std::string_view::npos : space - from));
        if (space == std::string_view::npos)
            return words;
        from = space + 1;
    }
}

std::string_view Word(const Words& words, size_t i)
{
    // A missing word reads as empty, and ToInt of an empty word is 0, so an absent field becomes 0
    // rather than failing.
    return i < words.size() ? words[i] : std::string_view{};
}
// Used to strip the "(" or ")" of a condition word; an empty word stays empty.
std::string_view DropFirst(std::string_view s) { return s.empty() ? s : s.substr(1); }
std::string_view DropLast(std::string_view s) { return s.empty() ? s : s.substr(0, s.size() - 1); }

// Only space, tab, LF and CR are trimmed; other control bytes stay in the line.
bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsTrimmed(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsTrimmed(s.back()))
        s.remove_suffix(1);
    return s;
}

// Lines end in CR LF as the writer puts them, or in LF or CR alone: a project copied
// through a tool that changed its line ends reads the same.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    // A plain scan: find_first_of with two characters searches the set once per byte.
    std::vector<std::string_view> lines;
    // The last piece is always pushed, so text ending in a line end yields a trailing empty line
    // and Prepare can read pieces[0] on any input. "A\r\nB" gives {"A","B"} but "A\r\rB" gives
    // {"A","","B"}.
    const size_t n = text.size();
    size_t from = 0;
    for (size_t end = 0; end < n; ++end) {
        if (text[end] != '\r' && text[end] != '\n')
            continue;
        lines.push_back(text.substr(from, end - from));
        // CR followed by LF is one line end; the extra ++end skips the LF.
        if (text[end] == '\r' && end + 1 < n && text[end + 1] == '\n')
            ++end;
        from = end + 1;
    }
    lines.push_back(text.substr(from));
    return lines;
}

std::string Format(const char* format, int line, std::string_view word)
{
    // The word is cut to 200 bytes and its control bytes become '?', so the reason stays one
    // bounded, printable line. The format takes the file line first and then the word.
    std::string w(word.substr(0, 200));
    for (char& c : w)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    // The first call only measures; the string is then sized to that length, and the second call
    // writes it, with size() + 1 leaving room for the terminator that std::string keeps after its
    // data.
    int n = std::snprintf(nullptr, 0, format, line, w.c_str());
    std::string text(static_cast<size_t>(std::max(n, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, format, line, w.c_str());
    return text;
}

std::string Format(const char* format, int a, int b)
{
    // Two numbers fit easily; snprintf cuts anything past 255 characters.
    char text[256];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// Words that begin a section or stand only in one kind of section.
bool IsSectionWord(std::string_view word)
{
    // Only used to choose between the Misplaced and UnknownWord reasons when a chip line's word is
    // not a palette keyword.
    return word == "FUNCTION" || word == "MAIN" || word == "PARTS" || word == "CALL" || word == "POSITION";
}

// ASCII letters go to upper case; a double-byte character of the Korean code page (a lead
// byte 81..FE and the byte after it) stays as it is, even when its second byte is a letter.
void UpperCase(std::string& text)
{
    // Upper-casing makes every keyword and name case-insensitive. For bytes 0xB0 0x61 the 0x61 is
    // skipped as a second byte and stays 'a', while "ab" becomes "AB". A lead byte at the very end
    // just ends the loop.
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x81 && c <= 0xFE) {
            ++i;
            continue;
        }
        if (c >= 'a' && c <= 'z')
            text[i] = static_cast<char>(c - 'a' + 'A');
    }
}

// The C library's string-to-double on the leading part, without its locale.
double ToFraction(std::string_view text)
{
    // Leading blanks (space and \t through \r) and one '+' are dropped because from_chars accepts
    // neither. Parsing stops at the first unusable character, so " +1.5s" gives 1.5; "abc" or a
    // NaN gives 0.
    while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r')))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    if (ec != std::errc{} || std::isnan(value))
        return 0;
    return value;
}

// The kind a chip line's first word names, or -1. CALL is a line of its own (CallLine):
// only the kinds a pupil places begin a chip line.
int KindOfKeyword(std::string_view word)
{
    // The first file-kind palette row whose keyword matches wins; CALL fails here and gets the
    // Misplaced reason in ReadChipLine.
    for (const CKindRow& row : kKindTable)
        if (IsFileKind(row) && Kind::IsPaletteChip(ToInt(row.kind)) && row.keyword == word)
            return ToInt(row.kind);
    return -1;
}

// A number as the writer writes one: an optional minus and digits.
bool IsNumber(std::string_view t)
{
    // "-12" passes, but "-", "+3" and "1.5" do not.
    if (!t.empty() && t[0] == '-')
        t.remove_prefix(1);
    return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
}

// The right side of a test or an operand: a number or a variable's name.
bool IsOperand(std::string_view t) { return IsNumber(t) || CCIdentifier::IsPlainName(t); }

// A printable form of a refused name for the message.
std::string Printable(std::string_view name)
{
    // Same control-byte rule as Format, without the length cut; Load cuts the name to 200 bytes
    // first.
    std::string out;
    for (char c : name)
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    return out;
}

} // namespace

namespace {

// The C library's number rule: blanks, a sign, the leading digits, each digit handed to
// `add` (value so far, digit) for the caller's way of growing the value.
template <typename Value, typename Add> Value ParseLeading(std::string_view text, bool& negative, Add add)
{
    // Stops at the first non-digit, so "  -42abc" gives 42 with negative set, and empty text gives
    // 0. No overflow handling is done here; that is left to `add`.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    Value value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = add(value, text[i] - '0');
    return value;
}

} // namespace

int32_t CProjectReader::ToIntWithin(std::string_view text, int32_t limit)
{
    bool negative = false;
    // Each step is clamped, so the magnitude never passes `limit`. With limit 1000, "123456" goes
    // 1, 12, 123, then 1000 and stays there.
    int64_t value = ParseLeading<int64_t>(
        text, negative, [&](int64_t v, int digit) { return std::min<int64_t>(v * 10 + digit, limit); });
    return static_cast<int32_t>(negative ? -value : value);
}

int32_t CProjectReader::ToInt(std::string_view text)
{
    bool negative = false;
    // The value grows in uint32_t, and a minus is applied as 0u - value. For "-5" that is
    // 4294967291, which converts to -5 as int32_t.
    uint32_t value = ParseLeading<uint32_t>(
        text, negative, [](uint32_t v, int digit) { return v * 10u + static_cast<uint32_t>(digit); });
    return static_cast<int32_t>(negative ? 0u - value : value);
}

void CProjectReader::ClearAsNew(CProgram& program)
{
    // The start chip's rect, home rect and zoom are copied out before Reset and written back to
    // whatever m_startChip is afterwards, so a new or failed load keeps the start chip where the
    // view had it.
    const CChip& start = *program.m_startChip;
    CRect rect = start.m_rect;
    CRect home = start.m_homeRect;
    int zoom = start.m_zoom;
    program.Reset();
    program.m_startChip->m_rect = rect;
    program.m_startChip->m_homeRect = home;
    program.m_startChip->m_zoom = zoom;
}

void CProjectReader::Clear()
{
    // Clears all per-pass state; m_badName and m_reason are not touched here, because Load clears
    // them itself and reads them after the passes.
    m_lines.clear();
    m_lineNumbers.clear();
    m_sawMain = false;
    m_functionHeights.clear();
    m_functionHeight = 0;
    m_templateChips = 0;
    m_consumed.clear();
    m_pos = 0;
    m_stack.clear();
    m_insert = nullptr;
    m_pendingMarkers.clear();
    m_function.reset();
    m_functionHead.reset();
    m_floatingMarker.reset();
}

CProjectResult CProjectReader::Load(std::string_view bytes, CProgram& program)
{
    Clear();
    m_badName.clear();
    m_reason.clear();
    // The program is reset before the passes, so chips link into an empty program. After a failure
    // it is reset again, so the caller sees either the whole file or an empty program.
    m_program = &program;
    ClearAsNew(program);
    CProjectResult result;
    // Short-circuit order: PassOne runs only on prepared lines, and PassTwo runs only when every
    // function section was read.
    bool ok = Prepare(bytes, result) && PassOne(result) && PassTwo(result);
    if (ok) {
        FinishProgram();
    } else {
        ClearAsNew(program);
        // m_badName is set only by a bad FUNCTION or VAR name, so only those refusals add the
        // named message.
        if (!m_badName.empty()) {
            char text[512];
            std::snprintf(text, sizeof text, Msg::InvalidName, Printable(m_badName.substr(0, 200)).c_str());
            result.messages.push_back(text);
        }
        result.reason = m_reason;
        result.outcome = CProjectResult::Failed;
    }
    // Drops the reader-owned head, the pending markers and the floating marker, and lets go of the
    // program so no pointer into it outlives the call.
    Clear();
    m_program = nullptr;
    return result;
}

bool CProjectReader::Prepare(std::string_view bytes, CProjectResult& result)
{
    // The size is checked before any copy of the bytes is made.
    if (bytes.size() > kMaxFileSize) {
        result.messages.push_back(Msg::TooBigFile);
        m_reason = Format(Msg::LoadReason::TooBig, static_cast<int>(kMaxFileSize), 0);
        return false;
    }
    if (bytes.empty()) {
        m_reason = Msg::LoadReason::Empty;
        return false;
    }
    std::vector<std::string_view> pieces = SplitLines(bytes);
    // The first line must be exactly "TovikCode", checked before upper-casing and untrimmed, so a
    // trailing space fails it.
    if (pieces[0] != "TovikCode") {
        m_reason = Msg::LoadReason::NotTovik;
        return false;
    }
    // A missing or non-numeric version line reads as 0; only a version above kFileVersion is
    // refused.
    int version = pieces.size() > 1 ? ToInt(pieces[1]) : 0;
    if (version > kFileVersion) {
        result.messages.push_back(Msg::FileVersion);
        m_reason = Format(Msg::LoadReason::Version, version, kFileVersion);
        return false;
    }

    std::string upper(bytes);
    UpperCase(upper);
    pieces = SplitLines(upper);
    int open = 0;
    int close = 0;
    // Starts at 2 to skip the two header lines. The stored number is the 1-based file line, so the
    // third line (i = 2) is recorded as 3.
    for (size_t i = 2; i < pieces.size(); ++i) {
        std::string_view line = Trim(pieces[i]);
        if (line.empty())
            continue;
        // Only lines that are a lone brace count, and only the totals are compared, so "}" before
        // "{" still passes here.
        open += line == "{";
        close += line == "}";
        m_lines.emplace_back(line);
        m_lineNumbers.push_back(static_cast<int>(i) + 1);
    }
    if (open != close) {
        result.messages.push_back(Msg::LoadingVerify);
        m_reason = Format(Msg::LoadReason::Braces, open, close);
        return false;
    }
    // One flag per kept line; PartsLine sets it for the POSITION line it reads ahead, and PassTwo
    // skips flagged lines.
    m_consumed.assign(m_lines.size(), 0);
    return true;
}

bool CProjectReader::Refuse(const char* reason, std::string_view word)
{
    // Names the file line being read. Past the end it uses the last kept line, and with no kept
    // lines it uses 2.
    int line = m_pos < m_lineNumbers.size() ? m_lineNumbers[m_pos]
                                            : (m_lineNumbers.empty() ? 2 : m_lineNumbers.back());
    m_reason = Format(reason, line, word);
    return false;
}

bool CProjectReader::Refuse(const char* reason, int a, int b)
{
    m_reason = Format(reason, a, b);
    return false;
}

int CProjectReader::BlocksOpen() const
{
    // Counts the closing markers above the floating marker, or in the whole stack when there is
    // none, so a PARTS chain measures depth from its own start.
    int open = 0;
    for (auto it = m_stack.rbegin(); it != m_stack.rend() && *it != m_floatingMarker.get(); ++it)
        open += Kind::IsClosingMarker((*it)->m_kind) ? 1 : 0;
    return open;
}

std::string_view CProjectReader::NextLine()
{
    // m_pos moves even past the end, and the pass's own ++m_pos then resumes after every property
    // line a reader took.
    ++m_pos;
    return m_pos < m_lines.size() ? std::string_view(m_lines[m_pos]) : std::string_view{};
}

std::string_view CProjectReader::PeekLine() const
{
    // Looks ahead without moving, for optional property lines.
    return m_pos + 1 < m_lines.size() ? std::string_view(m_lines[m_pos + 1]) : std::string_view{};
}

// ---- pass 1: function sections ----

void CProjectReader::StartFunction(std::string name)
{
    // The reused head chip gives the section's first chip a prev to link after. Its m_next is
    // reset so the previous section's chain is not reached through it.
    m_function = std::make_unique<CFunctionRecord>(std::move(name));
    m_functionHeight = 0;
    if (!m_functionHead)
        m_functionHead = std::make_unique<CChip>();
    m_functionHead->m_next = nullptr;
    // A block left open by the previous section does not reach into this one.
    m_stack.clear();
    m_insert = m_functionHead.get();
}

void CProjectReader::FinishFunction()
{
    if (!m_function)
        return;
    // Cuts the first chip loose from the reader-owned head so the template holds no pointer to it.
    if (CChip* first = m_functionHead->m_next) {
        first->m_prev = nullptr;
        m_functionHead->m_next = nullptr;
    }
    // Markers whose "}" never came still belong to the function.
    for (auto& marker : m_pendingMarkers)
        m_function->m_template.push_back(std::move(marker));
    m_pendingMarkers.clear();
    m_stack.clear();
    m_insert = nullptr;
    // The nameless section PassOne opens before any FUNCTION line is dropped here with its chips.
    // Named sections keep m_functionHeights parallel to m_program->m_functions, which CallLine
    // indexes by the same number.
    if (!m_function->m_name.empty()) {
        m_program->m_functions.push_back(std::move(m_function));
        m_functionHeights.push_back(m_functionHeight);
    }
    m_function.reset();
}

bool CProjectReader::PassOne(CProjectResult& result)
{
    // Ends with m_pos on the MAIN line, so PassTwo starts there; with no MAIN, m_pos ends at the
    // line count and PassTwo reads nothing. CALL or PARTS inside a function reaches ReadChipLine
    // and is refused as Misplaced.
    m_passOne = true;
    StartFunction({});
    for (m_pos = 0; m_pos < m_lines.size(); ++m_pos) {
        std::string_view line = m_lines[m_pos];
        std::string_view first = FirstWord(line);
        if (first == "MAIN")
            break;
        if (first == "{")
            continue;
        if (first == "}") {
            CloseBrace();
        } else if (first == "FUNCTION") {
            FinishFunction();
            // An empty name is accepted and makes a section that FinishFunction drops.
            std::string_view name = Rest(line);
            if (!name.empty() && !CCIdentifier::IsPlainName(name)) {
                m_badName = name;
                return Refuse(Msg::LoadReason::BadName, name);
            }
            StartFunction(std::string(name));
        } else if (first == "ELSE") {
            // An ELSE with no IF open changes no link, so it leaves no mark in the list
            // either: a CALL body expanded from the list must be the flow the save writes.
            if (ElseLine())
                m_function->m_template.push_back(CChipFactory::Create(Kind::ElseMark));
        } else if (!ReadChipLine(first, line)) {
            return false;
        }
        // Functions nobody calls hold chips too; together they stay within the program's
        // limit, so every program read saves within the file limit.
        if (m_templateChips > kMaxLoadedChips) {
            char text[128];
            std::snprintf(text, sizeof text, Msg::TooManyChips, m_templateChips);
            result.messages.push_back(text);
            m_reason = Format(Msg::LoadReason::TooManyFunctionChips, m_lineNumbers[m_pos], kMaxLoadedChips);
            return false;
        }
    }
    FinishFunction();
    return true;
}

// ---- pass 2: main section and floating chains ----

bool CProjectReader::PassTwo(CProjectResult& result)
{
    // Continues from where PassOne stopped, so the main section and what follows are read here.
    m_passOne = false;
    m_stack.clear();
    m_insert = nullptr;
    for (; m_pos < m_lines.size(); ++m_pos) {
        // Consumed lines are the POSITION lines already read by PartsLine.
        if (m_consumed[m_pos])
            continue;
        std::string_view line = m_lines[m_pos];
        std::string_view first = FirstWord(line);
        if (first == "{") {
        } else if (first == "}") {
            CloseBrace();
        } else if (first == "MAIN") {
            // The writer writes one main section; a second one would link its chips where
            // the first flow goes on.
            if (m_sawMain)
                return Refuse(Msg::LoadReason::SecondMain);
            m_sawMain = true;
            // The main flow links after the start chip.
            m_insert = m_program->m_startChip;
        } else if (first == "PARTS") {
            PartsLine();
        } else if (first == "CALL") {
            if (!CallLine(line))
                return false;
        } else if (first == "ELSE") {
            ElseLine();
        } else if (!ReadChipLine(first, line)) {
            return false;
        }
        // Checked after every line, since a CALL can add a whole expanded function at once.
        if (m_program->ChipCount() > kMaxLoadedChips) {
            char text[128];
            std::snprintf(text, sizeof text, Msg::TooManyChips, m_program->ChipCount());
            result.messages.push_back(text);
            m_reason = Format(Msg::LoadReason::TooManyChips, m_lineNumbers[m_pos], kMaxLoadedChips);
            return false;
        }
    }
    // Closes a PARTS chain whose "}" never came, so its first chip still becomes a floating head.
    DropFloatingMarker();
    return true;
}

void CProjectReader::PartsLine()
{
    // A reader-owned chip heads the chain so its chips link after it, and holds the POSITION until
    // CloseBrace moves it to the first chip.
    DropFloatingMarker();
    m_floatingMarker = std::make_unique<CChip>(Kind::Any);
    m_stack.push_back(m_floatingMarker.get());
    m_insert = m_floatingMarker.get();
    // The line after the "{" is the chain's position and is used up here.
    size_t at = m_pos + 2;
    if (at >= m_lines.size())
        return;
    m_consumed[at] = 1;
    Words words = Split(m_lines[at]);
    if (Word(words, 0) == "POSITION") {
        // Each coordinate is clamped to plus or minus kPositionLimit by ToIntWithin.
        m_floatingMarker->m_rect.left = ToIntWithin(Word(words, 1), kPositionLimit);
        m_floatingMarker->m_rect.top = ToIntWithin(Word(words, 2), kPositionLimit);
    }
}

void CProjectReader::DropFloatingMarker()
{
    CChip* marker = m_floatingMarker.get();
    if (marker == nullptr)
        return;
    // The first chip's prev is cleared only if it still points at the marker, which leaves it a
    // chain head with no prev; FinishProgram places such heads.
    if (marker->m_next != nullptr && marker->m_next->m_prev == marker)
        marker->m_next->m_prev = nullptr;
    std::erase(m_stack, marker);
    if (m_insert == marker)
        m_insert = nullptr;
    m_floatingMarker.reset();
}

bool CProjectReader::CallLine(std::string_view line)
{
    // The function must already exist, which PassOne guarantees for every named FUNCTION section
    // before MAIN.
    std::string_view name = Rest(line);
    int index = m_program->FunctionIndex(std::string(name));
    if (index < 0)
        return Refuse(Msg::LoadReason::NoFunction, name);
    // The depth inside the call is the blocks open here plus the function's deepest level: two
    // open blocks and a function with a level-3 block count as 5, refused when that passes
    // kMaxNesting.
    if (BlocksOpen() + m_functionHeights[static_cast<size_t>(index)] > CProgram::kMaxNesting)
        return Refuse(Msg::LoadReason::TooDeep, std::to_string(CProgram::kMaxNesting));
    auto pair = CChipFactory::CreateWithMarker(Kind::Call);
    auto* call = static_cast<CCallChip*>(pair.chip.get());
    LinkAfterInsertion(call);
    m_program->Adopt(std::move(pair.chip));
    // The call's end marker becomes the insertion point, so the next line's chip follows the whole
    // call. The marker is not pushed, so no "}" closes it.
    m_insert = m_program->Adopt(std::move(pair.marker));
    // m_function and m_functionCode are set before ExpandTemplate is called.
    call->m_function = m_program->m_functions[static_cast<size_t>(index)].get();
    call->m_functionCode = CPaletteCode::Function(index).value;
    m_program->ExpandTemplate(call);
    return true;
}

// ---- both passes ----

void CProjectReader::LinkAfterInsertion(CChip* chip)
{
    // Only a broken file (a second MAIN line, say) links where a chain already goes on;
    // what went on there becomes a floating chain instead of chips nobody can see.
    if (!m_passOne && m_insert != nullptr && m_insert->m_next != nullptr &&
        m_insert->m_next->m_prev == m_insert)
        m_insert->m_next->m_prev = nullptr;
    // Only the chip's m_prev is set here, never its m_next. When m_insert is null the chip starts
    // a chain of its own.
    chip->m_prev = m_insert;
    if (m_insert != nullptr)
        m_insert->m_next = chip;
}

CChip* CProjectReader::Make(int kind)
{
    // In pass one, chips go into the function's template, while markers wait in m_pendingMarkers
    // so each lands in the template when its "}" is read. In pass two the program adopts both at
    // once.
    auto pair = CChipFactory::CreateWithMarker(kind);
    CChip* chip = pair.chip.get();
    CChip* marker = pair.marker.get();
    LinkAfterInsertion(chip);
    if (m_passOne) {
        m_templateChips += marker != nullptr ? 2 : 1;
        m_function->m_template.push_back(std::move(pair.chip));
        if (marker != nullptr)
            m_pendingMarkers.push_back(std::move(pair.marker));
    } else {
        m_program->Adopt(std::move(pair.chip));
        if (marker != nullptr)
            m_program->Adopt(std::move(pair.marker));
    }
    // A chip without a marker is a plain step and becomes the next insertion point.
    if (marker == nullptr) {
        m_insert = chip;
        return chip;
    }
    m_stack.push_back(marker);
    // IF also pushes itself above its marker, so ElseLine finds it on top.
    if (kind == Kind::If)
        m_stack.push_back(chip);
    // The next chips go into the block's body until a "}" pops its marker.
    m_insert = chip->Body();
    return chip;
}

bool CProjectReader::ReadChipLine(std::string_view first, std::string_view line)
{
    int kind = KindOfKeyword(first);
    if (kind < 0)
        return Refuse(IsSectionWord(first) ? Msg::LoadReason::Misplaced : Msg::LoadReason::UnknownWord,
                      first);
    if (Kind::IsNestingBlock(kind)) {
        // A block chip's level is the blocks open plus one, and the refusal comes before any chip
        // is made. In pass one the deepest level becomes the function's height, which CallLine
        // later uses.
        int level = BlocksOpen() + 1;
        if (level > CProgram::kMaxNesting)
            return Refuse(Msg::LoadReason::TooDeep, std::to_string(CProgram::kMaxNesting));
        m_functionHeight = std::max(m_functionHeight, level);
    }
    CChip* chip = Make(kind);
    // ReadProperties can take further lines through NextLine.
    return ReadProperties(*chip, line);
}

void CProjectReader::CloseBrace()
{
    // A "}" with nothing open changes nothing.
    if (m_stack.empty())
        return;
    CChip* top = m_stack.back();
    // Popping the marker makes it the insertion point, so the next chip follows the block's end.
    // CallEnd is excluded here.
    if (Kind::IsClosingMarker(top->m_kind) && top->m_kind != Kind::CallEnd) {
        m_stack.pop_back();
        m_insert = top;
        // In pass one the marker moves into the template where its brace closes, which keeps the
        // template in the order of the file.
        if (m_passOne)
            for (auto it = m_pendingMarkers.begin(); it != m_pendingMarkers.end(); ++it)
                if (it->get() == top) {
                    m_function->m_template.push_back(std::move(*it));
                    m_pendingMarkers.erase(it);
                    break;
                }
        return;
    }
    // Closing a PARTS chain copies its POSITION to the chain's first chip, and FinishProgram
    // centres that chip there.
    if (top == m_floatingMarker.get()) {
        if (CChip* first = top->m_next) {
            first->m_rect.left = top->m_rect.left;
            first->m_rect.top = top->m_rect.top;
        }
        DropFloatingMarker();
    }
}

bool CProjectReader::ElseLine()
{
    // Only when an IF is on top. The IF is then popped, so its marker is on top for the "}" that
    // ends the else part.
    if (m_stack.empty() || m_stack.back()->m_kind != Kind::If)
        return false;
    m_insert = m_stack.back()->ElseBody();
    m_stack.pop_back();
    return true;
}

// One function per kind: the chip's properties from the rest of its first line (`line`
// whole) and the property lines it owns; false fails the load.
struct CProjectReader::Kinds {
    using Read = bool (*)(CProjectReader&, CChip&, std::string_view line);
    // One row per kind; Of looks the row up by chip kind.
    struct Row {
        ChipKind kind;
        Read read;
    };

    static bool Motor(CProjectReader& r, CChip& chip, std::string_view)
    {
        // Reads four lines, one per motor n (0 to 3): "ON x B 50" sets bit n in both masks and
        // speed[n] to 50. "OFF" leaves the motor clear, and any other first word, or the end of
        // the file, fails the load.
        auto& m = static_cast<CMotorChip&>(chip);
        for (unsigned n = 0; n < 4; ++n) {
            Words p = Split(r.NextLine());
            if (p[0] == "ON") {
                m.m_motorMask |= static_cast<uint8_t>(1u << n);
                if (Word(p, 2) == "B")
                    m.m_reverseMask |= static_cast<uint8_t>(1u << n);
                m.m_speed[n] = static_cast<uint8_t>(ToInt(Word(p, 3)));
            } else if (p[0] != "OFF") {
                return r.Refuse(Msg::LoadReason::BadProperty, "DIRECTION");
            }
        }
        return true;
    }

    static bool Servo(CProjectReader& r, CChip& chip, std::string_view)
    {
        // Reads eight lines, one per servo: an ON line's third word is the position; OFF leaves it
        // unset.
        auto& s = static_cast<CServoChip&>(chip);
        for (size_t n = 0; n < 8; ++n) {
            Words p = Split(r.NextLine());
            if (p[0] == "ON")
                s.m_position[n] = static_cast<uint8_t>(ToInt(Word(p, 2)));
            else if (p[0] != "OFF")
                return r.Refuse(Msg::LoadReason::BadProperty, "SERVO");
        }
        return true;
    }

    static bool Voice(CProjectReader&, CChip& chip, std::string_view line)
    {
        // The port is the number after the keyword, kept as its low byte.
        static_cast<CVoiceChip&>(chip).m_voicePort = static_cast<uint8_t>(ToInt(Rest(line)));
        return true;
    }

    static bool DotMatrix(CProjectReader& r, CChip& chip, std::string_view line)
    {
        // The next line is taken even when it is not DATA_TYPE, and the chip then keeps its
        // defaults.
        auto& m = static_cast<CDotMatrixChip&>(chip);
        m.m_port = static_cast<uint8_t>(ToInt(Rest(line)));
        Words p = Split(r.NextLine());
        if (p[0] != "DATA_TYPE")
            return true; // that line is passed over
        // Only "1" selects the font fields; anything else reads raw font data.
        m.m_dataType = Word(p, 1) == "1" ? 1 : 0;
        if (m.m_dataType == 1) {
            static const std::string_view kNames[] = {"FONT_INDEX", "FONT_COLOR", "FONT_KIND", "FONT_ROTATE"};
            uint8_t* fields[] = {&m.m_fontIndex, &m.m_fontColor, &m.m_fontKind, &m.m_fontRotate};
            // Four lines are always taken, but a field is set only when its line has the expected
            // name in this order.
            for (int i = 0; i < 4; ++i) {
                Words f = Split(r.NextLine());
                if (f[0] == kNames[i])
                    *fields[i] = static_cast<uint8_t>(ToInt(Word(f, 1)));
            }
        } else {
            // Data lines are read while their index counts up from 0. "FONT_DATA 0 12", "FONT_DATA
            // 1 7", "FONT_DATA 3 9" stops at i = 2 and leaves the third line for the pass.
            for (size_t i = 0; i < m.m_fontData.size(); ++i) {
                Words f = Split(r.PeekLine());
                if (f[0] != "FONT_DATA" || Word(f, 1) != std::to_string(i))
                    break;
                r.NextLine();
                m.m_fontData[i] = static_cast<uint8_t>(ToInt(Word(f, 2)));
            }
        }
        // ROTATE is optional and taken only when it is the next line.
        Words rotate = Split(r.PeekLine());
        if (rotate[0] == "ROTATE") {
            r.NextLine();
            m.m_rotate = static_cast<uint8_t>(ToInt(Word(rotate, 1)));
        }
        return true;
    }

    static bool Ports(CProjectReader&, CChip& chip, std::string_view line)
    {
        // At most eight words are read; numbers 1 to 8 set bits 0 to 7 and others are ignored, so
        // "3 1 9" gives mask 0b101.
        auto& p = static_cast<CPortChip&>(chip);
        Words w = Split(Rest(line));
        for (size_t i = 0; i < w.size() && i < 8; ++i) {
            int n = ToInt(w[i]);
            if (n >= 1 && n <= 8)
                p.m_portMask |= static_cast<uint8_t>(1u << (n - 1));
        }
        return true;
    }

    static bool Variable(CProjectReader& r, CChip& chip, std::string_view line)
    {
        // Reads "NAME = VALUE"; the middle word is not checked. An empty name is allowed, while
        // any other name must pass IsPlainName.
        auto& v = static_cast<CVariableChip&>(chip);
        Words w = Split(Rest(line));
        std::string_view name = Word(w, 0);
        if (!name.empty() && !CCIdentifier::IsPlainName(name)) {
            r.m_badName = name;
            return r.Refuse(Msg::LoadReason::BadName, name);
        }
        v.m_name = name;
        // The value is kept as int8_t, so 200 reads as -56.
        v.m_value = static_cast<int8_t>(ToInt(Word(w, 2)));
        return true;
    }

    // Nothing, or "RESULT = OPERAND OPERATOR OPERAND" whole: a save writes back what was
    // read. Names stay names even when no VAR chip declares them.
    static bool Calculate(CProjectReader& r, CChip& chip, std::string_view line)
    {
        // An empty rest leaves the chip's defaults, which is how a chip with nothing chosen is
        // written.
        auto& c = static_cast<CCalculateChip&>(chip);
        std::string_view rest = Rest(line);
        if (rest.empty())
            return true;
        Words w = Split(rest);
        std::optional<CArith> op = ArithFromWord(Word(w, 3));
        // Exactly five words, "X = Y OP 3", where each operand is a number or a plain name; a
        // number becomes a constant and a name becomes a variable.
        if (w.size() != 5 || !CCIdentifier::IsPlainName(w[0]) || w[1] != "=" || !op || !IsOperand(w[2]) ||
            !IsOperand(w[4]))
            return r.Refuse(Msg::LoadReason::BadLine, "CALCULATE");
        c.m_resultVar = w[0];
        c.m_operator = *op;
        c.m_operand1Kind = IsNumber(w[2]) ? COperand::Constant : COperand::Variable;
        if (c.m_operand1Kind == COperand::Constant)
            c.m_operand1Value = static_cast<int8_t>(ToInt(w[2]));
        else
            c.m_operand1Var = w[2];
        c.m_operand2Var = w[4];
        c.m_operand2Kind = IsNumber(w[4]) ? COperand::Constant : COperand::Variable;
        if (c.m_operand2Kind == COperand::Constant)
            c.m_operand2Value = static_cast<int8_t>(ToInt(w[4]));
        return true;
    }

    static bool Delay(CProjectReader&, CChip& chip, std::string_view line)
    {
        // Seconds become tenths: "1.5" gives 15, and "0.25" gives 3, since lround rounds halves
        // away from zero. The clamp keeps the value within lround's range before the narrowing to
        // uint8_t.
        double tenths = ToFraction(Rest(line)) * 10.0;
        tenths = std::fmax(-1e9, std::fmin(1e9, tenths));
        static_cast<CDelayChip&>(chip).m_tenths = static_cast<uint8_t>(std::lround(tenths));
        return true;
    }

    // BREAK has no properties; it needs a row only so ReadProperties accepts it.
    static bool Break(CProjectReader&, CChip&, std::string_view) { return true; }

    static bool Loop(CProjectReader&, CChip& chip, std::string_view line)
    {
        // The count is kept as its low byte.
        static_cast<CLoopChip&>(chip).m_count = static_cast<uint8_t>(ToInt(Rest(line)));
        return true;
    }

    static bool Condition(CProjectReader& r, CChip& chip, std::string_view line)
    {
        return r.ReadCondition(chip, Rest(line));
    }

    static bool Remocon(CProjectReader& r, CChip& chip, std::string_view line)
    {
        // "(INPUT_PORT 3)" splits into "(INPUT_PORT" and "3)"; DropLast removes the last character
        // before the number is read.
        auto& remocon = static_cast<CRemoconChip&>(chip);
        Words w = Split(Rest(line));
        int n = ToInt(DropLast(Word(w, 1)));
        if (Word(w, 0) != "(INPUT_PORT" || n < 1 || n > 7)
            return r.Refuse(Msg::LoadReason::BadCondition, "REMOCON");
        remocon.m_port = static_cast<uint8_t>(n);
        // The "{" and "KEY ..." lines are taken here, so the pass never sees this brace.
        if (r.NextLine() != "{")
            return r.Refuse(Msg::LoadReason::NoKeys);
        Words keys = Split(r.NextLine());
        if (keys[0] != "KEY")
            return r.Refuse(Msg::LoadReason::NoKeys);
        // Up to seven keys after KEY; keys 1 to 5 set bits 0 to 4, and others are ignored.
        for (size_t i = 1; i < keys.size() && i <= 7; ++i) {
            int k = ToInt(keys[i]);
            if (k >= 1 && k <= 5)
                remocon.m_keyMask |= static_cast<uint8_t>(1u << (k - 1));
        }
        return true;
    }

    // "(WORD n)" and an optional ON: IR_SENSOR and CONTACT_SW name a port, RAND a time.
    // The load fails when the line holds none within low..high.
    static bool PortAndOn(CProjectReader& r, std::string_view line, std::string_view word, int low, int high,
                          uint8_t& n, uint8_t& on)
    {
        // "(INPUT_PORT 3) ON" splits into "(INPUT_PORT", "3)" and "ON", giving n = 3 and on = 1. A
        // missing or other third word gives on = 0, and the refusal names the chip line's first
        // word.
        Words w = Split(Rest(line));
        int value = ToInt(DropLast(Word(w, 1)));
        if (Word(w, 0) != word || value < low || value > high)
            return r.Refuse(Msg::LoadReason::BadCondition, FirstWord(line));
        n = static_cast<uint8_t>(value);
        on = Word(w, 2) == "ON" ? 1 : 0;
        return true;
    }

    static bool IrSensor(CProjectReader& r, CChip& chip, std::string_view line)
    {
        auto& s = static_cast<CIrSensorChip&>(chip);
        // IR sensor ports are accepted from 0 to 254.
        return PortAndOn(r, line, "(INPUT_PORT", 0, 254, s.m_port, s.m_on);
    }

    static bool ContactSw(CProjectReader& r, CChip& chip, std::string_view line)
    {
        auto& s = static_cast<CContactSwChip&>(chip);
        // Contact switch ports are 1 to 7, the same range IF and REMOCON accept.
        return PortAndOn(r, line, "(INPUT_PORT", 1, 7, s.m_port, s.m_on);
    }

    static bool Rand(CProjectReader& r, CChip& chip, std::string_view line)
    {
        auto& s = static_cast<CRandChip&>(chip);
        // RAND's number is a time rather than a port, read from "(INPUT_DELAY n)".
        return PortAndOn(r, line, "(INPUT_DELAY", 0, 254, s.m_time, s.m_on);
    }

    static const Row* Of(int kind)
    {
        // PORT_ON and PORT_OFF share one reader, as do WHILE and IF.
        static constexpr Row kRows[] = {
            {ChipKind::Direction, Motor},   {ChipKind::Servo, Servo},
            {ChipKind::Voice, Voice},       {ChipKind::LedMatrix, DotMatrix},
            {ChipKind::PortOn, Ports},      {ChipKind::PortOff, Ports},
            {ChipKind::Var, Variable},      {ChipKind::Calculate, Calculate},
            {ChipKind::Delay, Delay},       {ChipKind::While, Condition},
            {ChipKind::Break, Break},       {ChipKind::Loop, Loop},
            {ChipKind::If, Condition},      {ChipKind::Remocon, Remocon},
            {ChipKind::IrSensor, IrSensor}, {ChipKind::ContactSw, ContactSw},
            {ChipKind::Rand, Rand},
        };
        // Every kind a chip line can name (KindOfKeyword) has its reader; CALL has CallLine.
        TOVIK_TABLE_CHECK(std::ranges::all_of(kKindTable, [](const CKindRow& row) {
            // Rows that are not file kinds or not palette chips need no reader; every other kind
            // must have a row here.
            return !IsFileKind(row) || !Kind::IsPaletteChip(tovik::ToInt(row.kind)) ||
                KindEntry(kRows, tovik::ToInt(row.kind)) != nullptr;
        }));
        return KindEntry(kRows, kind);
    }
};

bool CProjectReader::ReadProperties(CChip& chip, std::string_view line)
{
    // A kind with no row returns false, which fails the load.
    const Kinds::Row* row = Kinds::Of(chip.m_kind);
    return row != nullptr && row->read(*this, chip, line);
}

// A condition is read whole or the load fails, so a save writes back what was read:
// nothing (WHILE for ever; IF with no variable chosen yet, which the writer writes as a
// bare IF too), "(INPUT_PORT n)" with n 1..7 for IF, or "(NAME OP RIGHT)". NAME stays even
// when no VAR chip declares it: dropping it would turn the test into another one.
bool CProjectReader::ReadCondition(CChip& chip, std::string_view rest)
{
    // IF and WHILE share the condition format, and `keyword` names the one being read in a
    // refusal.
    const bool isIf = chip.m_kind == Kind::If;
    const char* keyword = isIf ? "IF" : "WHILE";
    CCondition& c =
        isIf ? static_cast<CIfChip&>(chip).m_condition : static_cast<CWhileChip&>(chip).m_condition;
    Words w = Split(rest);
    // For IF the empty form still sets m_useVariable to 1, since the writer writes a variable test
    // with nothing chosen as a bare IF.
    if (rest.empty()) {
        if (isIf)
            static_cast<CIfChip&>(chip).m_useVariable = 1;
        return true;
    }
    auto closed = [](std::string_view word) { return word.size() >= 2 && word.back() == ')'; };
    // The port form is exactly two words ending in ')'; n from 1 to 7 sets the single bit n - 1,
    // so 3 gives 0b100.
    if (isIf && w[0] == "(INPUT_PORT") {
        int n = ToInt(DropLast(Word(w, 1)));
        if (w.size() != 2 || !closed(w[1]) || n < 1 || n > 7)
            return Refuse(Msg::LoadReason::BadCondition, keyword);
        auto& f = static_cast<CIfChip&>(chip);
        f.m_portMask = static_cast<uint8_t>(1u << (n - 1));
        f.m_useVariable = 0;
        return true;
    }
    // The variable form is exactly three words, "(X", "OP" and "5)", with the parentheses on the
    // outer words.
    if (w.size() != 3 || w[0].size() < 2 || w[0][0] != '(' || !closed(w[2]))
        return Refuse(Msg::LoadReason::BadCondition, keyword);
    std::string_view var = DropFirst(w[0]);
    std::string_view right = DropLast(w[2]);
    std::optional<CCompare> compare = CompareFromWord(w[1]);
    if (!compare && !isIf && w[1] == "\xA1\xC4") // WHILE's infinity sign
        compare = CCompare::Forever;
    if (!CCIdentifier::IsPlainName(var) || !compare || !IsOperand(right))
        return Refuse(Msg::LoadReason::BadCondition, keyword);
    if (isIf)
        static_cast<CIfChip&>(chip).m_useVariable = 1;
    c.m_var = var;
    c.m_compare = *compare;
    // A number on the right is stored both as text and as an int8_t constant; a name stays a
    // variable reference.
    c.m_rightKind = IsNumber(right) ? COperand::Constant : COperand::Variable;
    c.m_rightVar = right;
    if (c.m_rightKind == COperand::Constant)
        c.m_rightValue = static_cast<int8_t>(ToInt(right));
    return true;
}

// ---- after pass 2 ----

void CProjectReader::FinishProgram()
{
    // The program now matches the file, so expansion flags are reset, the main flow is laid out
    // from the start chip, and m_modified is cleared.
    CProgram& program = *m_program;
    for (const auto& chip : program.m_chips)
        if (chip->m_kind == Kind::Call)
            static_cast<CCallChip*>(chip.get())->m_expanded = 0;
    program.m_startChip->Layout(CRect{}, true);
    // A floating chain's head holds its POSITION in its left and top: its centre goes there.
    for (const auto& chip : program.m_chips)
        if (chip.get() != program.m_startChip && chip->m_prev == nullptr)
            chip->PlaceAt(chip->m_rect.left, chip->m_rect.top);

    // Variable names stay as read, declared or not: the download's check names the ones
    // no VAR chip declares, and a save writes them back.
    program.RebuildVariables();
    // Cleared last, after layout and variable rebuilding, so those steps do not leave a freshly
    // read program marked as changed.
    program.m_modified = false;
}

} // namespace tovik
