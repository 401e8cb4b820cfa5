#include "downloadexchange.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/hex.h"
#include "core/robotconst.h"
#include "downloadhost.h"
#include "linkmessages.h"
#include "rxtext.h"

namespace tovik {

namespace {

constexpr std::string_view kRobotAck = TOVIK_ROBOT_ACK; // RobotAck
constexpr std::string_view kVerifyMark = TOVIK_VERIFY_MARK; // VerifyMark
constexpr size_t kCodeChars = 6; // a three-byte answer as text

enum class Answer { Absent, Wrong, Expected };

// An answer is present once it holds a whole code; it must begin with the
// code the state expects.
Answer Look(const std::string& text, std::string_view code)
{
    if (text.size() < kCodeChars)
        return Answer::Absent;
    return text.compare(0, code.size(), code) == 0 ? Answer::Expected : Answer::Wrong;
}

// Takes an expected answer and empties the text, under one lock.
Answer Consume(CRxText& rx, std::string_view code)
{
    return rx.With([&](std::string& text) {
        Answer answer = Look(text, code);
        if (answer == Answer::Expected)
            text.clear();
        return answer;
    });
}

// "5A 15 EA" for the text "5A15EA".
std::string Spaced(std::string_view hex)
{
    std::string text;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        if (!text.empty())
            text += ' ';
        text += hex.substr(i, 2);
    }
    return text;
}

} // namespace

CDownloadExchange::CDownloadExchange(IDownloadHost& host, std::vector<std::string> image,
                                     const std::atomic<bool>& stop)
    : m_host(host), m_image(std::move(image)), m_stop(stop), m_lastProgress(std::chrono::steady_clock::now())
{
    for (std::string& entry : m_image)
        for (char& c : entry)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void CDownloadExchange::Reset()
{
    m_state = State::Begin;
    m_retries = 0;
    m_page = 0;
    m_sent = 0;
}

void CDownloadExchange::Fail(const std::string& why)
{
    Reset();
    m_finished = true;
    m_host.DownloadFinished(false, why);
}

void CDownloadExchange::Succeed()
{
    Reset();
    m_finished = true;
    m_host.DownloadFinished(true, {});
}

void CDownloadExchange::TimeOut()
{
    if (m_finished || m_stop.load())
        return;
    char why[128];
    std::snprintf(why, sizeof why, LinkMsg::FailReason::NoAnswer, m_sent);
    Fail(why);
}

void CDownloadExchange::Send(const std::string& hex)
{
    m_host.SendHex(hex, &m_stop);
    m_sent += static_cast<int>(hex.size() / 2);
}

std::string CDownloadExchange::WrongAnswer(std::string_view expected)
{
    std::string answer = m_host.RxText().With([](std::string& text) { return text.substr(0, kCodeChars); });
    char why[160];
    std::snprintf(why, sizeof why, LinkMsg::FailReason::WrongAnswer, m_sent, Spaced(answer).c_str(),
                  Spaced(expected).c_str());
    return why;
}

void CDownloadExchange::Progressed() { m_lastProgress = std::chrono::steady_clock::now(); }

void CDownloadExchange::Step()
{
    // After the end has been reported a late data message must not begin a
    // second download.
    if (m_finished || m_stop.load())
        return;
    const int n = static_cast<int>(m_image.size());
    if (!m_host.PortUsable()) {
        Fail(LinkMsg::FailReason::LineLost);
        return;
    }
    CRxText& rx = m_host.RxText();
    std::atomic<int32_t>& progress = m_host.Progress();

    switch (m_state) {
    case State::Begin:
        m_host.ProgressLine(1, LinkMsg::Downloading);
        progress.store(0);
        m_host.ProgressRange(n + 6);
        Send(TOVIK_CMD_DOWNLOAD);
        progress.fetch_add(1);
        m_state = State::Size;
        Progressed();
        return;

    case State::Size:
    case State::Pages:
    case State::BeginVerify:
    case State::Done: {
        const Answer answer = Consume(rx, kRobotAck);
        if (answer == Answer::Absent)
            return;
        if (answer == Answer::Wrong) {
            Fail(WrongAnswer(kRobotAck));
            return;
        }
        Progressed();
        if (m_state == State::Size) {
            Send(Hex::Word(static_cast<unsigned>(n)));
            progress.fetch_add(1);
            m_state = State::Pages;
        } else if (m_state == State::Pages) {
            if (TOVIK_PAGE_SIZE * m_page < n) {
                unsigned sum = 0;
                for (int i = TOVIK_PAGE_SIZE * m_page; i < TOVIK_PAGE_SIZE * (m_page + 1) && i < n; ++i) {
                    Send(m_image[static_cast<size_t>(i)]);
                    sum +=
                        static_cast<unsigned>(std::max(0, Hex::ByteValue(m_image[static_cast<size_t>(i)])));
                    progress.fetch_add(1);
                }
                Send(Hex::Byte(sum));
                ++m_page;
                if (TOVIK_PAGE_SIZE * m_page >= n)
                    m_state = State::BeginVerify;
            }
        } else if (m_state == State::BeginVerify) {
            progress.store(0);
            Send(TOVIK_CMD_VERIFY);
            m_state = State::VerifyMark;
            m_host.ProgressLine(2, LinkMsg::Verifying);
        } else {
            Succeed();
        }
        Progressed();
        return;
    }

    case State::VerifyMark: {
        // The marker stays: it is the head of the read-back frame.
        const Answer answer = rx.With([](std::string& text) { return Look(text, kVerifyMark); });
        if (answer == Answer::Absent)
            return;
        if (answer == Answer::Wrong) {
            Fail(WrongAnswer(kVerifyMark));
            return;
        }
        Send(TOVIK_CMD_GO_ON);
        m_state = State::Compare;
        Progressed();
        return;
    }

    case State::Compare: {
        // The frame is VerifyMark, the n image bytes, VerifyMark. The closing
        // marker is looked for right after the n bytes, not at the end of
        // the text, so image bytes that happen to spell the marker cannot
        // shorten the frame and a byte after the frame does not spoil it.
        enum class Verdict { Wait, Incomplete, Differs, Equal } verdict;
        std::string differs;
        verdict = rx.With([&](std::string& text) {
            const size_t bytesEnd = kCodeChars + 2 * static_cast<size_t>(n);
            if (text.size() < bytesEnd)
                return Verdict::Wait;
            if (text.compare(0, kCodeChars, kVerifyMark) != 0 || text.size() < bytesEnd + kCodeChars ||
                text.compare(bytesEnd, kCodeChars, kVerifyMark) != 0)
                return Verdict::Incomplete;
            for (int i = 0; i < n; ++i) {
                const size_t at = kCodeChars + 2 * static_cast<size_t>(i);
                if (text.compare(at, 2, m_image[static_cast<size_t>(i)]) != 0) {
                    char why[160];
                    std::snprintf(why, sizeof why, LinkMsg::FailReason::Differs, i,
                                  m_image[static_cast<size_t>(i)].c_str(), text.substr(at, 2).c_str());
                    differs = why;
                    text.clear();
                    return Verdict::Differs;
                }
                progress.fetch_add(1);
            }
            text.clear();
            return Verdict::Equal;
        });
        switch (verdict) {
        case Verdict::Wait: return;
        case Verdict::Incomplete:
            if (m_retries >= kMaxRetries)
                Fail(LinkMsg::FailReason::Incomplete);
            else
                ++m_retries;
            return;
        case Verdict::Differs:
            Send(TOVIK_CMD_VERIFY_FAIL);
            Fail(differs);
            return;
        case Verdict::Equal:
            m_state = State::Done;
            Send(TOVIK_CMD_GO_ON);
            Progressed();
            return;
        }
        return;
    }
    }
}

} // namespace tovik
