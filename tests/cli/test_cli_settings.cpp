// tovik-cli reads the settings file the editor writes: a file that cannot be used (not a
// regular file, far too large, not text) must neither hang the command nor stop it. It
// says so once, names the file and goes on with the default ports.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/linktesthelpers.h"

namespace {

using linktest::TempDir;

struct CRun {
    int status = -1;
    std::string out;
    std::string err;
};

// `tovik-cli ports` in a home folder of its own. The limit only keeps a hang from holding
// up the whole suite.
CRun Ports(const TempDir& home)
{
    linktest::ChildProcess cli(home.Path(), {TOVIK_CLI, "ports"});
    CRun run;
    if (cli.Wait(std::chrono::seconds(60)))
        run.status = cli.Status();
    run.out = cli.Out();
    run.err = cli.Err();
    return run;
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Repeat(const std::string& piece, size_t times)
{
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct CHostile {
    const char* name;
    std::function<void(const std::string& path)> make;
};

void PrintTo(const CHostile& c, std::ostream* os) { *os << c.name; }

class CliHostileSettings : public testing::TestWithParam<CHostile> {};

TEST_P(CliHostileSettings, DefaultsAndOneMessage)
{
    TempDir plain;
    const CRun defaults = Ports(plain);
    ASSERT_EQ(defaults.status, 0) << defaults.err;
    ASSERT_EQ(defaults.err, "");

    TempDir home;
    const std::string path = home / "Tovik.ini";
    GetParam().make(path);
    const CRun run = Ports(home);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, defaults.out);
    EXPECT_EQ(Count(run.err, "cannot be used"), 1u) << run.err;
    EXPECT_EQ(Count(run.err, path), 1u) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Files, CliHostileSettings,
    testing::Values(
        CHostile{"Fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        CHostile{"Folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
        CHostile{"DevZeroBehindALink",
                 [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        CHostile{"HundredThousandSections",
                 [](const std::string& p) { WriteFile(p, Repeat("[S]\r\n", 100000)); }},
        CHostile{"HundredThirtyThousandKeys",
                 [](const std::string& p) { WriteFile(p, "[COMM]\r\n" + Repeat("K=1\r\n", 130000)); }},
        CHostile{"FiftyMegabytes",
                 [](const std::string& p) {
                     WriteFile(p, "[COMM]\r\nPORT=3\r\n");
                     std::filesystem::resize_file(p, 50u << 20);
                 }},
        CHostile{"NotUtf8",
                 [](const std::string& p) { WriteFile(p, "[COMM]\r\nPORT=3\r\n\xff\xfe\xc0\r\n"); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
