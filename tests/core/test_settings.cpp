// The settings file: the port and the autosave period are read or default whatever the file
// holds, and every start writes the program's version into it.
#include <gtest/gtest.h>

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

struct IniCase {
    const char* name;
    std::string file;
    int port;
    bool chosen; // the file names a port (else the editor may take its virtual robot)
    int autosave = CSettings::kDefaultAutosave;
};

void PrintTo(const IniCase& c, std::ostream* os) { *os << c.name; }

class SettingsFile : public testing::TestWithParam<IniCase> {
protected:
    void Write(const std::string& bytes)
    {
        std::ofstream out(m_path, std::ios::binary);
        out << bytes;
    }

    test::CScratchFolder m_folder;
    std::string m_path = m_folder / "Tovik.ini";
};

TEST_P(SettingsFile, PortAndAutosaveAreReadOrDefault)
{
    Write(GetParam().file);
    CSettings settings(m_path);
    EXPECT_EQ(settings.Startup(), GetParam().port);
    EXPECT_EQ(settings.PortChosen(), GetParam().chosen);
    EXPECT_EQ(settings.AutosaveSeconds(), GetParam().autosave);
    // Whatever was there, the version is written and the file reads back.
    CIniFile again;
    ASSERT_TRUE(again.Load(m_path));
    EXPECT_EQ(again.Get("VERSION", "VER"), "3.0.0");
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFile,
    testing::Values(IniCase{"PortThree", "[COMM]\r\nPORT=3\r\n", 3, true},
                    IniCase{"LowerCaseAndSpaces", "[comm]\n port = 4 \n[version]\nver=2.0\n", 4, true},
                    IniCase{"NotANumber", "[COMM]\nPORT=abc\n", 1, false},
                    IniCase{"VirtualRobot", "[COMM]\nPORT=0\n", CSettings::kVirtualRobotPort, true},
                    IniCase{"Negative", "[COMM]\nPORT=-2\n", 1, false},
                    IniCase{"Huge", "[COMM]\nPORT=99999999999999\n", 1, false},
                    IniCase{"NoSection", "PORT=5\n", 1, false},
                    IniCase{"Binary", "\x00\xff\xfe[COMM\n=\n\x01PORT=7"s, 1, false},
                    IniCase{"Empty", "", 1, false},
                    IniCase{"AutosaveMinute", "[COMM]\nPORT=2\n[AUTOSAVE]\nSECONDS=60\n", 2, true, 60},
                    IniCase{"AutosaveNever", "[AUTOSAVE]\nSECONDS=0\n", 1, false},
                    IniCase{"AutosaveNotANumber", "[AUTOSAVE]\nSECONDS=soon\n", 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFileStart, WritesOnlyTheVersionIntoAMissingFile)
{
    test::CScratchFolder folder;
    CSettings settings(folder / "Tovik.ini");
    EXPECT_EQ(settings.Startup(), 1);
    EXPECT_FALSE(settings.PortChosen());
    std::ifstream in(folder / "Tovik.ini", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[VERSION]\r\nVER=3.0.0\r\n");
}

} // namespace
} // namespace tovik
