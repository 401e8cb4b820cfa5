// The settings file: the port and the autosave period are read or default whatever the file
// holds; a start writes the program's version only when the file lacks it; everything the
// program does not know (comments, other sections and keys, line ends, a UTF-16 file) stays
// as it was through a start and a change; a file that cannot be used is left alone.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "core/inifile.h"
#include "core/settings.h"
#include "test_project_support.h"

namespace tovik {
namespace {

using namespace std::string_literals;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

struct IniCase {
    const char* name;
    std::string file;
    int port;
    bool chosen; // the file names a port (else the editor may take its virtual robot)
    int autosave = CSettings::kDefaultAutosave;
    bool usable = true; // else the defaults, a problem told, the file left as it was
};

void PrintTo(const IniCase& c, std::ostream* os) { *os << c.name; }

class SettingsFile : public testing::TestWithParam<IniCase> {
protected:
    test::CScratchFolder m_folder;
    std::string m_path = m_folder / "Tovik.ini";
};

TEST_P(SettingsFile, PortAndAutosaveAreReadOrDefault)
{
    WriteAll(m_path, GetParam().file);
    CSettings settings(m_path);
    EXPECT_EQ(settings.Startup(), GetParam().port);
    EXPECT_EQ(settings.PortChosen(), GetParam().chosen);
    EXPECT_EQ(settings.AutosaveSeconds(), GetParam().autosave);
    if (!GetParam().usable) {
        EXPECT_NE(settings.Problem().find(m_path), std::string::npos) << settings.Problem();
        EXPECT_EQ(ReadAll(m_path), GetParam().file);
        EXPECT_FALSE(settings.SetComPort(4));
        EXPECT_EQ(ReadAll(m_path), GetParam().file);
        return;
    }
    EXPECT_EQ(settings.Problem(), "");
    // The version is written and the file reads back.
    CIniFile again;
    ASSERT_TRUE(again.Load(m_path));
    EXPECT_EQ(again.Get("VERSION", "VER"), "3.0.0");
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFile,
    testing::Values(
        IniCase{"PortThree", "[COMM]\r\nPORT=3\r\n", 3, true},
        IniCase{"LowerCaseAndSpaces", "[comm]\n port = 4 \n[version]\nver=2.0\n", 4, true},
        IniCase{"NotANumber", "[COMM]\nPORT=abc\n", 1, false},
        IniCase{"VirtualRobot", "[COMM]\nPORT=0\n", CSettings::kVirtualRobotPort, true},
        IniCase{"Negative", "[COMM]\nPORT=-2\n", 1, false},
        IniCase{"Huge", "[COMM]\nPORT=99999999999999\n", 1, false},
        IniCase{"NoSection", "PORT=5\n", 1, false},
        IniCase{"RepeatedSectionFirstKeyWins", "[COMM]\nPORT=2\n[X]\n[comm]\nPORT=6\nDEVICE1=a\n", 2, true},
        IniCase{"Empty", "", 1, false},
        IniCase{"AutosaveMinute", "[COMM]\nPORT=2\n[AUTOSAVE]\nSECONDS=60\n", 2, true, 60},
        IniCase{"AutosaveNever", "[AUTOSAVE]\nSECONDS=0\n", 1, false},
        IniCase{"AutosaveNotANumber", "[AUTOSAVE]\nSECONDS=soon\n", 1, false},
        IniCase{"Binary", "\x00\xff\xfe[COMM\n=\n\x01PORT=7"s, 1, false, 30, false},
        IniCase{"Latin1", "[COMM]\nPORT=3\n; f\xfcr Raum 3\n", 1, false, 30, false},
        IniCase{"OverlongUtf8", "[COMM]\nPORT=3\n;\xc0\xaf\n", 1, false, 30, false},
        IniCase{"HalfUtf16", "\xff\xfe[\0C\0"s + "\0"s, 1, false, 30, false},
        IniCase{"LoneSurrogate", "\xff\xfe[\0\x00\xd8]\0"s, 1, false, 30, false},
        IniCase{"TooLarge", "[COMM]\nPORT=3\n" + std::string(CIniFile::kMaxBytes, ';'), 1, false, 30, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFileStart, WritesOnlyTheVersionIntoAMissingFile)
{
    test::CScratchFolder folder;
    CSettings settings(folder / "Tovik.ini");
    EXPECT_EQ(settings.Startup(), 1);
    EXPECT_FALSE(settings.PortChosen());
    EXPECT_EQ(settings.Problem(), "");
    EXPECT_EQ(ReadAll(folder / "Tovik.ini"), "[VERSION]\r\nVER=3.0.0\r\n");
}

// What is not a regular file is refused before anything waits on it, and never replaced.
TEST(SettingsFileStart, NotARegularFileIsRefusedAndKept)
{
    test::CScratchFolder folder;
    const std::string fifo = folder / "fifo.ini", dir = folder / "dir.ini", zero = folder / "zero.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir);
    std::filesystem::create_symlink("/dev/zero", zero);
    for (const std::string& path : {fifo, dir, zero}) {
        CSettings settings(path);
        EXPECT_EQ(settings.Startup(), 1) << path;
        EXPECT_NE(settings.Problem().find("not a regular file"), std::string::npos) << settings.Problem();
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_TRUE(std::filesystem::is_symlink(zero));
}

// ------------------------------------------------------------------ keeping what was there

enum class Coding { Utf8, Utf8Mark, Utf16Le, Utf16Be };

// ASCII and two-byte UTF-8 text as the file holds it.
std::string Encode(const std::string& text, Coding coding)
{
    if (coding == Coding::Utf8)
        return text;
    if (coding == Coding::Utf8Mark)
        return "\xEF\xBB\xBF" + text;
    const bool big = coding == Coding::Utf16Be;
    std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned c = static_cast<unsigned char>(text[i]);
        if (c >= 0xC0)
            c = ((c & 0x1F) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F);
        const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        out += big ? hi : lo;
        out += big ? lo : hi;
    }
    return out;
}

struct KeepCase {
    const char* name;
    Coding coding;
    std::string before; // as text; the file holds it in `coding`
    std::string afterStart; // after a start of the editor
    std::string afterChange; // after the port is set to 5
    int port;
    std::string device1;
};

void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.name; }

class SettingsKept : public testing::TestWithParam<KeepCase> {
protected:
    test::CScratchFolder m_folder;
    std::string m_path = m_folder / "Tovik.ini";
};

TEST_P(SettingsKept, ThroughAStartAndAChange)
{
    const KeepCase& c = GetParam();
    WriteAll(m_path, Encode(c.before, c.coding));
    struct stat before {};
    ASSERT_EQ(stat(m_path.c_str(), &before), 0);
    // A temporary name another program might expect: never written through.
    const std::string victim = m_folder / "victim";
    WriteAll(victim, "kept");
    std::filesystem::create_symlink(victim, m_path + ".tmp");

    CSettings settings(m_path);
    EXPECT_EQ(settings.Startup(), c.port);
    EXPECT_EQ(settings.Problem(), "");
    EXPECT_EQ(settings.File().Get("COMM", "DEVICE1"), c.device1);
    EXPECT_EQ(ReadAll(m_path), Encode(c.afterStart, c.coding));
    struct stat after {};
    ASSERT_EQ(stat(m_path.c_str(), &after), 0);
    // Nothing to change, nothing written.
    if (c.before == c.afterStart) {
        EXPECT_EQ(after.st_ino, before.st_ino);
    }

    EXPECT_TRUE(settings.SetComPort(5));
    EXPECT_EQ(ReadAll(m_path), Encode(c.afterChange, c.coding));
    EXPECT_EQ(CSettings(m_path).Load(), 5);
    EXPECT_EQ(ReadAll(victim), "kept");
    EXPECT_TRUE(std::filesystem::is_symlink(m_path + ".tmp"));
}

const char* const kVer = "[VERSION]\r\nVER=3.0.0\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsKept,
    testing::Values(
        KeepCase{"CarriageReturnsOnly", Coding::Utf8,
                 "[COMM]\rPORT=3\rDEVICE1=/dev/ttyUSB0\r[VERSION]\rVER=3.0.0\r",
                 "[COMM]\rPORT=3\rDEVICE1=/dev/ttyUSB0\r[VERSION]\rVER=3.0.0\r",
                 "[COMM]\rPORT=5\rDEVICE1=/dev/ttyUSB0\r[VERSION]\rVER=3.0.0\r", 3, "/dev/ttyUSB0"},
        KeepCase{"Utf16WithItsMark", Coding::Utf16Le, "[COMM]\r\nPORT=3\r\nDEVICE1=/dev/ttyACM0\r\n",
                 "[COMM]\r\nPORT=3\r\nDEVICE1=/dev/ttyACM0\r\n"s + kVer,
                 "[COMM]\r\nPORT=5\r\nDEVICE1=/dev/ttyACM0\r\n"s + kVer, 3, "/dev/ttyACM0"},
        KeepCase{"Utf16BigEndianWithComments", Coding::Utf16Be,
                 "; Raum f\xc3\xbcr Robotik\n[COMM]\n; the "
                 "cable\nDEVICE1=/dev/ttyUSB1\nPORT=3\n[VERSION]\nVER=2.0\n",
                 "; Raum f\xc3\xbcr Robotik\n[COMM]\n; the "
                 "cable\nDEVICE1=/dev/ttyUSB1\nPORT=3\n[VERSION]\nVER=3.0.0\n",
                 "; Raum f\xc3\xbcr Robotik\n[COMM]\n; the "
                 "cable\nDEVICE1=/dev/ttyUSB1\nPORT=5\n[VERSION]\nVER=3.0.0\n",
                 3, "/dev/ttyUSB1"},
        KeepCase{
            "Utf8MarkCommentsAndUnknownSections", Coding::Utf8Mark,
            "# teacher's notes\r\n[PANEL]\r\nPLACE=10 20\r\n[SCHOOL]\r\nROOM=12\r\n\r\n[COMM]\r\n  port = 3  "
            "\r\nSPEED=9600\r\nDEVICE1=/dev/ttyS4\r\n;end\r\n[VERSION]\r\nVER=3.0.0",
            "# teacher's notes\r\n[PANEL]\r\nPLACE=10 20\r\n[SCHOOL]\r\nROOM=12\r\n\r\n[COMM]\r\n  port = 3  "
            "\r\nSPEED=9600\r\nDEVICE1=/dev/ttyS4\r\n;end\r\n[VERSION]\r\nVER=3.0.0",
            "# teacher's notes\r\n[PANEL]\r\nPLACE=10 20\r\n[SCHOOL]\r\nROOM=12\r\n\r\n[COMM]\r\n  port = 5"
            "\r\nSPEED=9600\r\nDEVICE1=/dev/ttyS4\r\n;end\r\n[VERSION]\r\nVER=3.0.0",
            3, "/dev/ttyS4"},
        KeepCase{"NoPortYetAndNoLastLineEnd", Coding::Utf8,
                 "[COMM]\nDEVICE1=/dev/ttyUSB2\n[WWW]\nURL=https://a.example",
                 "[COMM]\nDEVICE1=/dev/ttyUSB2\n[WWW]\nURL=https://a.example\n[VERSION]\nVER=3.0.0\n",
                 "[COMM]\nDEVICE1=/dev/ttyUSB2\nPORT=5\n[WWW]\nURL=https://a.example\n[VERSION]\nVER=3.0.0\n",
                 1, "/dev/ttyUSB2"},
        KeepCase{"LinesItCannotReadStay", Coding::Utf8,
                 "stray line\n[COMM\nPORT=3\n=9\n[COMM]\nPORT=4\nno equals\n[VERSION]\nVER=3.0.0\n",
                 "stray line\n[COMM\nPORT=3\n=9\n[COMM]\nPORT=4\nno equals\n[VERSION]\nVER=3.0.0\n",
                 "stray line\n[COMM\nPORT=3\n=9\n[COMM]\nPORT=5\nno equals\n[VERSION]\nVER=3.0.0\n", 4, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tovik
