// tovik-cli compile and disasm, run as a pupil's teacher would run them: on project files,
// reading what the program prints and how it ends.

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The status stays -1 unless the child ends normally; out and err are its captured streams.
struct CRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Makes each argument one shell word by wrapping it in single quotes.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Reads a whole file in binary mode; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Standard output is read through popen's pipe, and standard error goes to a file read after
// pclose, once the child has finished writing it.
CRun RunCli(const std::vector<std::string>& args)
{
    // CTest runs several of these test processes at once: every file name carries the pid.
    std::string errPath = testing::TempDir() + "tovik_cli_stderr_" + std::to_string(getpid()) + ".txt";
    std::string command = Quote(TOVIK_CLI);
    for (const std::string& a : args)
        command += " " + Quote(a);
    command += " 2>" + Quote(errPath);
    CRun run;
    FILE* pipe = popen(command.c_str(), "r");
    // If the shell cannot be started, the status stays -1 and both outputs stay empty.
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    size_t n = 0;
    // Appends exactly n bytes per read until end of file, so short chunks and any zero bytes are
    // kept.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    int status = pclose(pipe);
    // A process ended by a signal reports -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadFile(errPath);
    return run;
}

std::string Golden(const std::string& name) { return std::string(TOVIK_GOLDEN_DIR) + "/" + name; }

// A project file with the main section's chip lines, as the editor writes it.
std::string WriteProject(const std::string& name, const std::vector<std::string>& mainLines)
{
    // Header lines and then each chip line indented four spaces with CRLF, so {"VAR"} gives a body
    // of "{\r\n    VAR\r\n}".
    std::string text = "TovikCode\r\n004\r\nMAIN\r\n{";
    for (const std::string& line : mainLines)
        text += "\r\n    " + line;
    text += "\r\n}";
    // The pid in the name keeps test processes that run at the same time from sharing a project
    // file.
    std::string path = testing::TempDir() + name + "_" + std::to_string(getpid()) + ".rpj";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The copies go after the given lines, so a prefix such as the matrix chip comes first.
std::vector<std::string> Repeat(const std::string& line, int times, std::vector<std::string> lines = {})
{
    lines.insert(lines.end(), static_cast<size_t>(times), line);
    return lines;
}

// ---------------------------------------------------------------- reference images

class CompileGolden : public testing::TestWithParam<const char*> {};

TEST_P(CompileGolden, PrintsThePaddedImageOnOneLine)
{
    std::string dir = Golden(GetParam());
    // Standard output must equal image.txt byte for byte, final newline included.
    CRun run = RunCli({"compile", dir + "/program.rpj"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, ReadFile(dir + "/image.txt"));
}

// Each value is a folder under the golden directory holding program.rpj and image.txt.
INSTANTIATE_TEST_SUITE_P(Cli, CompileGolden,
                         testing::Values("compile_port_on_off", "compile_loop", "compile_if_port",
                                         "compile_function"));

// Every example project the package ships compiles to its golden image (the package's check
// compares the installed program with the same files) and is stored as the editor writes it.
TEST(ShippedExamples, CompileToTheirGoldenImagesAndSaveUnchanged)
{
    // Without this flag, an empty or wrong examples folder would pass with no checks run.
    bool sawExample = false;
    for (const auto& entry : std::filesystem::directory_iterator(TOVIK_EXAMPLES_DIR)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        // Each example folder X holds its project as X.rpj.
        const std::string project = (entry.path() / (name + ".rpj")).string();
        CRun run = RunCli({"compile", project});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, ReadFile(Golden("examples/" + name + ".image.txt")));
        // Roundtrip output equal to the file means loading and saving it changes nothing.
        EXPECT_EQ(RunCli({"roundtrip", project}).out, ReadFile(project)) << "a save would change the file";
        sawExample = sawExample || name == "EXAMPLE";
    }
    EXPECT_TRUE(sawExample);
}

TEST(CliDisasm, ListsTheExampleProject)
{
    CRun run = RunCli({"disasm", Golden("compile_function/program.rpj")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, ReadFile(Golden("compile_function/disasm.txt")));
}

// ---------------------------------------------------------------- refusals and --blank

struct CFailCase {
    const char* name;
    std::vector<std::string> lines;
    const char* message; // standard error of compile
    const char* blankOut; // standard output of compile --blank (null: not checked)
};

class CompileRefuses : public testing::TestWithParam<CFailCase> {};

TEST_P(CompileRefuses, WithTheSystemsMessageUnlessBlank)
{
    std::string path = WriteProject(GetParam().name, GetParam().lines);
    // disasm refuses the same projects with the same message and status.
    for (const char* command : {"compile", "disasm"}) {
        CRun run = RunCli({command, path});
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_EQ(run.out, "") << command;
        EXPECT_EQ(run.err, std::string(GetParam().message) + "\n") << command;
    }
    // --blank makes compile succeed on a program that is otherwise refused.
    CRun blank = RunCli({"compile", "--blank", path});
    EXPECT_EQ(blank.status, 0);
    if (GetParam().blankOut != nullptr) {
        EXPECT_EQ(blank.out, std::string(GetParam().blankOut) + "\n");
    }
}

// With ImageOf511EntriesIsPaddedTo512 below, the Overflow case places the limit between 511
// entries, which fit, and 512, which overflow.
INSTANTIATE_TEST_SUITE_P(
    Cli, CompileRefuses,
    testing::Values(CFailCase{"Empty", {}, "Empty Program !!!", "01 00 03 1F"},
                    CFailCase{"BreakInMain",
                              {"DELAY       0.1", "BREAK"},
                              "'Break' Chip Position Error !!!\n\nA BREAK only works inside a WHILE.",
                              "01 00 03 02 01 03 WHILEBREAK XX 1F"},
                    CFailCase{
                        "UnnamedVar",
                        {"VAR"},
                        "Variable Define Error !!!\n\nA VAR chip has no name: give it one in its dialog.",
                        "01 00 03 1F"},
                    // 254 DELAY chips: 3 + 508 + 1 = 512 entries.
                    CFailCase{"Overflow", Repeat("DELAY       0.1", 254), "EEPROM OverFlow !", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CliCompile, ImageOf511EntriesIsPaddedTo512)
{
    // A dot-matrix chip (5 entries) and 251 DELAY chips: 3 + 5 + 502 + 1 = 511 entries.
    std::string path =
        WriteProject("Fits",
                     Repeat("DELAY       0.1", 251,
                            {"LED_MATRIX    1", "    DATA_TYPE 1", "    FONT_INDEX 0", "    FONT_COLOR 0",
                             "    FONT_KIND 0", "    FONT_ROTATE 0", "    ROTATE 0"}));
    CRun run = RunCli({"compile", path});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.out.size(), 512u * 3); // "XX" and a space or the final newline each
    // The final two entries are the program's last 1F and then a single padding 00.
    EXPECT_EQ(run.out.substr(run.out.size() - 6), "1F 00\n");
}

TEST(CliCompile, BlankLeavesAnOversizedImageUnpadded)
{
    // 300 DELAY chips give 3 + 600 + 1 = 604 entries, past 512. --blank after the path shows the
    // option may follow it.
    std::string path = WriteProject("Big", Repeat("DELAY       0.1", 300));
    CRun run = RunCli({"compile", path, "--blank"});
    EXPECT_EQ(run.status, 0);
    // 604 entries of three characters each, none dropped and none padded.
    EXPECT_EQ(run.out.size(), (3 + 600 + 1) * 3u);
}

// A command line and the status it must end with; its output must be empty and its error text not.
struct CUsageCase {
    std::vector<std::string> args;
    int status;
};

class CompileUsage : public testing::TestWithParam<CUsageCase> {};

TEST_P(CompileUsage, EndsWithItsStatus)
{
    CRun run = RunCli(GetParam().args);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err, "");
}

// Usage errors, an unknown option or a repeated --blank, exit 2; a file that does not exist exits
// 1 as a failed load.
INSTANTIATE_TEST_SUITE_P(Cli, CompileUsage,
                         testing::Values(CUsageCase{{"compile"}, 2},
                                         CUsageCase{{"compile", "a.rpj", "b.rpj"}, 2},
                                         CUsageCase{{"disasm", "--blank", "--blank"}, 2},
                                         CUsageCase{{"compile", "--fast", "a.rpj"}, 2},
                                         CUsageCase{{"compile", "/nonexistent/none.rpj"}, 1}));

} // namespace
