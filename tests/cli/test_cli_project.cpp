// tovik-cli's project commands, run as a user runs them: roundtrip, export, layout, the
// help and version options, and the exit statuses of failures and wrong command lines.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode, so CRLF line ends compare byte for byte. A file that cannot
// be opened gives an empty string, not an error, so a missing output shows up as a mismatch in the
// check that reads it.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Joins a path under the golden-data folder fixed at build time, e.g. "example/EXAMPLE.rpj"
// becomes TOVIK_GOLDEN_DIR/example/EXAMPLE.rpj.
std::string Golden(const std::string& relative) { return (fs::path(TOVIK_GOLDEN_DIR) / relative).string(); }

// Makes any string one shell word for std::system: it wraps it in single quotes and turns each
// quote inside into '\'' (close, escaped quote, reopen), so it's becomes 'it'\''s'.
std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Each test gets its own scratch folder under the system temp directory, and Run keeps its
// captured streams there too. Everything is removed after the test.
class Cli : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        // The random suffix keeps tests that run at the same time out of each other's folders;
        // create_directories also accepts a folder that already exists.
        m_dir = fs::temp_directory_path() / ("tovik-cli-test-" + std::to_string(random()));
        fs::create_directories(m_dir);
    }
    // remove_all deletes symbolic links themselves, not what they point to, so the links the
    // symlink test makes are cleared without following them.
    void TearDown() override { fs::remove_all(m_dir); }

    // Runs tovik-cli with the arguments; fills m_out and m_err and returns the exit status.
    int Run(const std::string& arguments, const fs::path& in = {})
    {
        // Both streams go to files rather than pipes and are read after the process ends. Each run
        // overwrites the previous capture.
        fs::path out = m_dir / "stdout";
        fs::path err = m_dir / "stderr";
        // arguments is pasted in as it stands so that a caller can pass several words; callers
        // Quote each path themselves.
        std::string command = Quote(TOVIK_CLI) + " " + arguments + " >" + Quote(out) + " 2>" + Quote(err);
        // Given a folder, the command runs from there through "cd ... &&", so relative names in
        // arguments resolve against it.
        if (!in.empty())
            command = "cd " + Quote(in.string()) + " && " + command;
        int status = std::system(command.c_str());
        m_out = ReadBytes(out);
        m_err = ReadBytes(err);
        // A process ended by a signal reports -1, which is never an expected status here.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Scratch folder of the current test; m_out and m_err hold only the latest Run's capture.
    fs::path m_dir;
    std::string m_out;
    std::string m_err;
};

TEST_F(Cli, RoundtripPrintsTheBytesOfASave)
{
    for (const char* file : {"example/EXAMPLE.rpj", "allchips/ALLCHIPS.rpj"}) {
        EXPECT_EQ(Run("roundtrip " + Quote(Golden(file))), 0) << m_err;
        // The whole file is compared, CRLF line ends included, so roundtrip must not change a
        // single byte.
        EXPECT_EQ(m_out, ReadBytes(Golden(file))) << file;
        EXPECT_EQ(m_err, "");
    }
}

// Export makes a folder named after the project's stem, here EXAMPLE, inside the target folder.
TEST_F(Cli, ExportWritesTheProjectFolder)
{
    ASSERT_EQ(Run("export " + Quote(Golden("example/EXAMPLE.rpj")) + " " + Quote(m_dir.string())), 0)
        << m_err;
    fs::path own = m_dir / "EXAMPLE";
    EXPECT_EQ(ReadBytes(own / "EXAMPLE.rpj"), ReadBytes(Golden("example/EXAMPLE.rpj")));
    EXPECT_EQ(ReadBytes(own / "EXAMPLE.c"), ReadBytes(Golden("example/EXAMPLE.c")));
    EXPECT_TRUE(fs::is_regular_file(own / "main.h"));
    // Only a CRLF-delimited TARGET line is pinned in the makefile: it must carry the project name
    // and Windows line ends, while the rest may vary.
    EXPECT_NE(ReadBytes(own / "makefile").find("\r\nTARGET =EXAMPLE\r\n"), std::string::npos);
    // Exporting again reuses the folder.
    EXPECT_EQ(Run("export " + Quote(Golden("example/EXAMPLE.rpj")) + " " + Quote(m_dir.string())), 0)
        << m_err;
}

TEST_F(Cli, ExportIntoAFolderThatCannotBeMadeFails)
{
    // A regular file stands where export needs a folder, so creating plain/EXAMPLE cannot succeed.
    std::ofstream(m_dir / "plain") << "x";
    EXPECT_EQ(Run("export " + Quote(Golden("example/EXAMPLE.rpj")) + " " + Quote((m_dir / "plain").string())),
              1);
    // rfind(x, 0) == 0 is a starts-with test: the heading, the path that failed and the blank
    // lines are fixed, and any reason after them may vary.
    EXPECT_EQ(m_err.rfind("File Saving Error !!!\n\n" + (m_dir / "plain" / "EXAMPLE").string() + "\n\n", 0),
              0u)
        << m_err;
}

// The case: OUT/EXAMPLE is a link to another pupil's project folder, or the
// export's C file is a link to their C file. Nothing is written through the link.
TEST_F(Cli, ExportThroughASymbolicLinkIsRefused)
{
    // theirs holds files with recognisable text that are checked at the end to prove nothing was
    // written into them.
    fs::path theirs = m_dir / "theirs";
    fs::create_directories(theirs);
    std::ofstream(theirs / "EXAMPLE.rpj") << "their project";
    std::ofstream(theirs / "EXAMPLE.c") << "their C";
    fs::create_directories(m_dir / "out");
    // First case: the project folder itself is a directory link.
    fs::create_directory_symlink(theirs, m_dir / "out" / "EXAMPLE");
    EXPECT_EQ(Run("export " + Quote(Golden("example/EXAMPLE.rpj")) + " " + Quote((m_dir / "out").string())),
              1);
    EXPECT_EQ(m_err.rfind("File Saving Error !!!\n\n" + (m_dir / "out" / "EXAMPLE").string() +
                              "\n\nThe folder is a symbolic link.",
                          0),
              0u)
        << m_err;

    // Second case: a real folder whose C file links to theirs. fs::remove deletes only the earlier
    // link.
    fs::remove(m_dir / "out" / "EXAMPLE");
    fs::create_directories(m_dir / "out" / "EXAMPLE");
    fs::create_symlink(theirs / "EXAMPLE.c", m_dir / "out" / "EXAMPLE" / "EXAMPLE.c");
    EXPECT_EQ(Run("export " + Quote(Golden("example/EXAMPLE.rpj")) + " " + Quote((m_dir / "out").string())),
              1);
    EXPECT_NE(m_err.find("The file is a symbolic link."), std::string::npos) << m_err;
    // No EXAMPLE.rpj appears in the real folder, so the refusal leaves no partial export behind.
    EXPECT_FALSE(fs::exists(m_dir / "out" / "EXAMPLE" / "EXAMPLE.rpj"));
    EXPECT_EQ(ReadBytes(theirs / "EXAMPLE.rpj"), "their project");
    EXPECT_EQ(ReadBytes(theirs / "EXAMPLE.c"), "their C");
}

TEST_F(Cli, LayoutListsEveryChipAfterTheLoad)
{
    ASSERT_EQ(Run("layout " + Quote(Golden("example/EXAMPLE.rpj"))), 0) << m_err;
    // Each line holds five numbers for one chip. The text is compared whole, so the count and
    // order of the lines, including the repeated 3001, are all part of the check.
    std::string expected = "0 200 100 282 156\n"
                           "2007 200 166 282 222\n"
                           "4003 200 232 282 288\n"
                           "4999 200 466 282 492\n"
                           "1001 200 298 282 354\n"
                           "1999 200 364 282 390\n"
                           "2001 0 0 0 0\n"
                           "3001 0 0 0 0\n"
                           "2008 200 400 282 456\n"
                           "5001 200 502 374 547\n"
                           "5999 200 623 373 643\n"
                           "2005 200 557 282 613\n"
                           "2006 292 557 374 613\n"
                           "3001 259 222 341 278\n";
    EXPECT_EQ(m_out, expected);
}

TEST_F(Cli, FailedLoadPrintsTheMessagesAndExitsOne)
{
    std::ofstream(m_dir / "V5.rpj", std::ios::binary) << "TovikCode\r\n005\r\nMAIN\r\n{\r\n}";
    EXPECT_EQ(Run("layout " + Quote((m_dir / "V5.rpj").string())), 1);
    // A failed load prints nothing on standard output; both headings and the reason go to standard
    // error.
    EXPECT_EQ(m_out, "");
    EXPECT_EQ(
        m_err,
        "file Version Error!!!\nFile Loading Error !!!\n\nLine 2: the file is of version 5; Tovik reads "
        "versions up to 4.\n");

    // A missing file also exits 1, with the system's error text on standard error.
    EXPECT_EQ(Run("roundtrip " + Quote((m_dir / "NONE.rpj").string())), 1);
    EXPECT_NE(m_err.find("No such file or directory"), std::string::npos);
}

// One row of the parameterised test below. file and written are relative to the scratch folder,
// which is the working folder of command.
struct FileCase {
    const char* what;
    const char* file; // holds the example; a decoy a.rpj beside it holds START alone
    const char* command; // run in the scratch folder
    int status;
    const char* written; // the project file the export writes, or null
    const char* error; // the start of standard error, or null for none
};

// Reuses Cli's scratch folder and Run while taking a FileCase as its parameter.
class CliFiles : public Cli, public ::testing::WithParamInterface<FileCase> {};

// A command reads exactly the file it is given; an export never writes over its input and
// always leaves a complete project folder, or fails saying why.
TEST_P(CliFiles, ReadExactlyTheFileNamed)
{
    std::string example = ReadBytes(Golden("example/EXAMPLE.rpj"));
    // A copy with one line break more at the end tells the source from anything written.
    std::ofstream(m_dir / GetParam().file, std::ios::binary) << example << "\r\n";
    // The decoy is a valid project with an empty main section. If a command read a.rpj instead of
    // the file it was given, its output or export would not match the example.
    std::ofstream(m_dir / "a.rpj", std::ios::binary) << "TovikCode\r\n004\r\nMAIN\r\n{\r\n}";
    EXPECT_EQ(Run(GetParam().command, m_dir), GetParam().status) << m_err;
    // The source must be unchanged, with its extra CRLF still there.
    EXPECT_EQ(ReadBytes(m_dir / GetParam().file), example + "\r\n");
    if (GetParam().error == nullptr) {
        EXPECT_EQ(m_err, "");
    } else {
        EXPECT_EQ(m_err.rfind(GetParam().error, 0), 0u) << m_err;
    }
    // Only a roundtrip that succeeds has output to compare; export output is not checked.
    if (std::string(GetParam().command).rfind("roundtrip", 0) == 0 && GetParam().status == 0) {
        EXPECT_EQ(m_out, example);
    }
    if (GetParam().written != nullptr) {
        fs::path rpj = m_dir / GetParam().written;
        // The written project lacks the source's trailing CRLF, so the export wrote its own save
        // rather than copying the input bytes.
        EXPECT_EQ(ReadBytes(rpj), example);
        EXPECT_TRUE(fs::is_regular_file(rpj.parent_path() / "main.h"));
        EXPECT_TRUE(fs::is_regular_file(rpj.parent_path() / "makefile"));
        // The C file takes the stem of the written project, e.g. out/a/a.c beside out/a/a.rpj.
        EXPECT_TRUE(fs::is_regular_file(rpj.parent_path() / (rpj.stem().string() + ".c")));
    }
}

// The last lambda names each instance after its what field. makefile.rpj is refused because its
// project name would clash with the folder's makefile.
INSTANTIATE_TEST_SUITE_P(
    Commands, CliFiles,
    ::testing::Values(
        FileCase{"RoundtripTxt", "a.txt", "roundtrip a.txt", 0, nullptr, nullptr},
        FileCase{"RoundtripWithoutExtension", "a", "roundtrip a", 0, nullptr, nullptr},
        FileCase{"RoundtripBackup", "a.rpj.bak", "roundtrip a.rpj.bak", 0, nullptr, nullptr},
        FileCase{"ExportIntoTheSourcesFolder", "own.rpj", "export own.rpj .", 0, "own/own.rpj", nullptr},
        FileCase{"ExportTxt", "a.txt", "export a.txt out", 0, "out/a/a.rpj", nullptr},
        FileCase{
            "ExportNamedLikeTheMakefile", "makefile.rpj", "export makefile.rpj .", 1, nullptr,
            "Invalid Project Name !!!\n\nmakefile\n\nThe makefile of the project folder has this name."}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Cli, ExportNeverOverwritesItsSource)
{
    // Exporting OWN/OWN.rpj into . targets ./OWN/OWN.rpj, which is the input itself.
    fs::create_directories(m_dir / "OWN");
    std::string bytes = ReadBytes(Golden("example/EXAMPLE.rpj")) + "\r\n";
    std::ofstream(m_dir / "OWN" / "OWN.rpj", std::ios::binary) << bytes;
    EXPECT_EQ(Run("export OWN/OWN.rpj .", m_dir), 1);
    EXPECT_EQ(m_err,
              "File Saving Error !!!\n\n./OWN/OWN.rpj\n\nThe export would overwrite the project it reads.\n");
    EXPECT_EQ(ReadBytes(m_dir / "OWN" / "OWN.rpj"), bytes);
    // No makefile either, so the refusal comes before any file of the folder is written.
    EXPECT_FALSE(fs::exists(m_dir / "OWN" / "makefile"));
}

// A FIFO named as the project is refused at once instead of waiting for a writer.
TEST_F(Cli, FifoIsRefusedAtOnce)
{
    // The FIFO has no writer, so opening it for reading could block.
    ASSERT_EQ(mkfifo((m_dir / "PIPE.rpj").c_str(), 0600), 0);
    // This bypasses Run so that timeout 10 can bound a hang, which would then show as timeout's
    // own status instead of 1. Standard output is not captured here.
    std::string command = "cd " + Quote(m_dir.string()) + " && timeout 10 " + Quote(TOVIK_CLI) +
        " roundtrip PIPE.rpj 2>" + Quote((m_dir / "stderr").string());
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadBytes(m_dir / "stderr"),
              "File Reading Error !!!\n\nPIPE.rpj\n\nnot a regular file\nFile Loading Error !!!\n");
}

TEST_F(Cli, WrongCommandLinesExitTwo)
{
    // Status 2 marks a wrong command line, apart from the 1 of failed loads and saves.
    EXPECT_EQ(Run(""), 2);
    EXPECT_EQ(Run("frobnicate x"), 2);
    EXPECT_NE(m_err.find("unknown command"), std::string::npos);
    EXPECT_EQ(Run("roundtrip"), 2);
    // A missing argument prints that command's usage line alone, exactly.
    EXPECT_EQ(m_err, "usage: tovik-cli roundtrip FILE.rpj\n");
    EXPECT_EQ(Run("export only-one.rpj"), 2);
    // Too many arguments is also a usage error.
    EXPECT_EQ(Run("layout a.rpj b.rpj"), 2);
}

TEST_F(Cli, HelpListsTheCommandsAndVersionPrintsIt)
{
    ASSERT_EQ(Run("--help"), 0);
    for (const char* command : {"roundtrip FILE.rpj", "export FILE.rpj DIR", "layout FILE.rpj"})
        EXPECT_NE(m_out.find(command), std::string::npos) << command;
    ASSERT_EQ(Run("--version"), 0);
    // Only the major version is pinned, as a prefix.
    EXPECT_EQ(m_out.rfind("tovik-cli 3.", 0), 0u);
    // Help for a single command also exits 0, with that command's usage.
    ASSERT_EQ(Run("export --help"), 0);
    EXPECT_NE(m_out.find("usage: tovik-cli export FILE.rpj DIR"), std::string::npos);
}

} // namespace
