// Where projects live on disk: New, Open, Save and Save As, and saves that cannot write.

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "core/chipfactory.h"
#include "core/chipkind.h"
#include "core/makefiletext.h"
#include "core/messages.h"
#include "core/programsnapshot.h"
#include "core/projectfiles.h"
#include "core/runtimeheader.h"
#include "test_project_support.h"

namespace tovik::test {
namespace {

namespace fs = std::filesystem;

class ProjectFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadText(Golden("example/EXAMPLE.rpj"), m_program).Ok());
        m_program.m_modified = true;
    }

    // Any temporary file a save left behind.
    static bool HasLeftovers(const fs::path& folder)
    {
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.path().extension() == ".tmp")
                return true;
        return false;
    }

    CScratchFolder m_dir;
    CProgram m_program;
    CProjectFiles m_files{m_dir.Path().string()};
};

TEST_F(ProjectFiles, SaveAsCreatesTheProjectFolderWithFourFiles)
{
    CProjectResult r = m_files.SaveProjectAs(m_program, m_dir.Path().string(), "TEST");
    ASSERT_TRUE(r.Ok()) << (r.messages.empty() ? "" : r.messages[0]);
    fs::path own = m_dir.Path() / "TEST";
    EXPECT_EQ(ReadBytes(own / "TEST.rpj"), Golden("example/EXAMPLE.rpj"));
    EXPECT_EQ(ReadBytes(own / "TEST.c"), Golden("example/EXAMPLE.c"));
    EXPECT_EQ(ReadBytes(own / "main.h"), CRuntimeHeader::Text());
    EXPECT_EQ(ReadBytes(own / "makefile"), CMakefileText::Text("TEST"));
    EXPECT_EQ(m_files.m_projectFolder, m_dir.Path().string());
    EXPECT_EQ(m_files.m_projectName, "TEST");
    EXPECT_EQ(m_files.m_openFolder, m_dir.Path().string());
    EXPECT_FALSE(m_program.m_modified);
    EXPECT_FALSE(HasLeftovers(m_dir.Path()));
}

TEST_F(ProjectFiles, SecondSaveRewritesAllFourFiles)
{
    ASSERT_TRUE(m_files.SaveProjectAs(m_program, m_dir.Path().string(), "TEST").Ok());
    fs::path own = m_dir.Path() / "TEST";
    WriteBytes(own / "main.h", "changed");
    WriteBytes(own / "makefile", "changed");
    ASSERT_TRUE(m_files.SaveProject(m_program, m_files.m_projectName).Ok());
    EXPECT_EQ(ReadBytes(own / "main.h"), CRuntimeHeader::Text());
    EXPECT_EQ(ReadBytes(own / "makefile"), CMakefileText::Text("TEST"));
}

TEST_F(ProjectFiles, OpenedFromItsOwnFolderKeepsTheUsersMainHAndMakefile)
{
    ASSERT_TRUE(m_files.SaveProjectAs(m_program, m_dir.Path().string(), "TEST").Ok());
    fs::path own = m_dir.Path() / "TEST";
    WriteBytes(own / "main.h", "mine");
    WriteBytes(own / "makefile", "mine too");

    CProgram program;
    CProjectFiles files;
    ASSERT_TRUE(files.OpenProject(program, (own / "TEST.rpj").string()).Ok());
    EXPECT_EQ(files.m_projectFolder, own.string() + "/");
    EXPECT_EQ(files.m_projectName, "TEST");
    EXPECT_EQ(program.ChipCount(), m_program.ChipCount());

    auto chip = CChipFactory::Create(Kind::Delay);
    program.m_startChip->InsertChain(program.Adopt(std::move(chip)), 0);
    program.m_modified = true;
    ASSERT_TRUE(files.SaveProject(program, files.m_projectName).Ok());
    EXPECT_EQ(ReadBytes(own / "main.h"), "mine");
    EXPECT_EQ(ReadBytes(own / "makefile"), "mine too");
    EXPECT_NE(ReadBytes(own / "TEST.rpj").find("MAIN\r\n{\r\n    DELAY       0.0\r\n"), std::string::npos);
    EXPECT_NE(ReadBytes(own / "TEST.c").find("    start();\r\n    delay_ms(0);\r\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(own / "TEST"));
    EXPECT_EQ(files.m_openFolder, own.string() + "/");
}

TEST_F(ProjectFiles, OpenIgnoresOtherExtensionsAndReportsVanishedFiles)
{
    WriteBytes(m_dir.Path() / "UPPER.RPJ", Golden("example/EXAMPLE.rpj"));
    int chips = m_program.ChipCount();
    CProjectResult ignored = m_files.OpenProject(m_program, (m_dir.Path() / "UPPER.RPJ").string());
    EXPECT_EQ(ignored.outcome, CProjectResult::Ignored);
    EXPECT_TRUE(ignored.messages.empty());

    std::string gone = (m_dir.Path() / "GONE.rpj").string();
    CProjectResult missing = m_files.OpenProject(m_program, gone);
    EXPECT_EQ(missing.outcome, CProjectResult::Failed);
    EXPECT_EQ(missing.messages, std::vector<std::string>{"File  " + gone + "\r\n\r\nis not existed."});
    EXPECT_EQ(m_program.ChipCount(), chips);
    EXPECT_EQ(m_files.m_projectFolder, m_dir.Path().string());
}

struct OpenedFileCase {
    const char* what;
    const char* file; // under the scratch folder; holds the example
    const char* name; // the project name afterwards
};

class OpenedFile : public ProjectFiles, public ::testing::WithParamInterface<OpenedFileCase> {};

// The command line's file is read exactly as named, whatever its extension; only NAME.rpj
// becomes the project NAME. A START-alone NAME.rpj beside it shows a wrong file was read.
TEST_P(OpenedFile, IsReadAsNamed)
{
    fs::path file = m_dir.Path() / GetParam().file;
    fs::create_directories(file.parent_path());
    WriteBytes(file, Golden("example/EXAMPLE.rpj"));
    for (const char* decoy : {"a.rpj", "a.rpj.rpj", "a.b/MY.rpj", "a.b/MY.PROJ.rpj.rpj"})
        if (!fs::exists(m_dir.Path() / decoy) && fs::exists((m_dir.Path() / decoy).parent_path()))
            WriteBytes(m_dir.Path() / decoy, ProjectText({"MAIN", "{", "}"}));
    CProgram program;
    CProjectFiles files;
    CProjectResult r = files.OpenProjectFile(program, file.string());
    ASSERT_TRUE(r.Ok()) << (r.messages.empty() ? "" : r.messages.back());
    EXPECT_EQ(program.ChipCount(), m_program.ChipCount());
    EXPECT_EQ(files.m_projectFolder, file.parent_path().string());
    EXPECT_EQ(files.m_projectName, GetParam().name);
    EXPECT_EQ(CProjectFiles::NameOfFile(file.string()), fs::path(GetParam().file).stem().string());
}

INSTANTIATE_TEST_SUITE_P(Paths, OpenedFile,
                         ::testing::Values(OpenedFileCase{"Rpj", "a.b/MY.PROJ.rpj", "MY.PROJ"},
                                           OpenedFileCase{"Txt", "a.txt", ""},
                                           OpenedFileCase{"NoExtension", "a", ""},
                                           OpenedFileCase{"Backup", "a.rpj.bak", ""}),
                         [](const auto& info) { return std::string(info.param.what); });

// A file that does not load leaves the program on screen, its modified state, its name and
// its folder exactly as they were, whichever way it was opened.
TEST_F(ProjectFiles, FailedLoadLeavesTheProgramAsItWas)
{
    // Files opened by path lie in another folder, so a folder taken over would show.
    fs::create_directories(m_dir.Path() / "other");
    WriteBytes(m_dir.Path() / "BAD.rpj", ProjectText({"MAIN", "{", "{", "}"}));
    WriteBytes(m_dir.Path() / "other" / "BAD.rpj", ProjectText({"MAIN", "{", "{", "}"}));
    WriteBytes(m_dir.Path() / "other" / "EMPTY.rpj", "");
    m_files.m_projectName = "EXAMPLE";
    const CProgramSnapshot before = CProgramSnapshot::Take(m_program);
    const std::string bad = (m_dir.Path() / "other" / "BAD.rpj").string();
    const std::string empty = (m_dir.Path() / "other" / "EMPTY.rpj").string();
    const std::vector<std::pair<const char*, std::function<CProjectResult()>>> opens = {
        {"LoadProject", [&] { return m_files.LoadProject(m_program, "BAD"); }},
        {"OpenProject", [&] { return m_files.OpenProject(m_program, bad); }},
        {"OpenProjectFile", [&] { return m_files.OpenProjectFile(m_program, bad); }},
        {"OpenProjectFile empty", [&] { return m_files.OpenProjectFile(m_program, empty); }},
    };
    for (const auto& [what, open] : opens) {
        SCOPED_TRACE(what);
        CProjectResult r = open();
        EXPECT_FALSE(r.Ok());
        ASSERT_FALSE(r.messages.empty());
        EXPECT_EQ(r.messages.back().rfind(Msg::FileLoading, 0), 0u) << r.messages.back();
        EXPECT_TRUE(CProgramSnapshot::Take(m_program) == before);
        EXPECT_TRUE(m_program.m_modified);
        EXPECT_EQ(m_files.m_projectName, "EXAMPLE");
        EXPECT_EQ(m_files.m_projectFolder, m_dir.Path().string());
    }
    EXPECT_EQ(m_files.LoadProject(m_program, "BAD").messages,
              (std::vector<std::string>{
                  Msg::LoadingVerify,
                  "File Loading Error !!!\r\n\r\nThe file has 2 \"{\" lines but 1 \"}\" lines."}));
}

TEST_F(ProjectFiles, UnreadableFileIsAFailedLoadWithItsReason)
{
    fs::create_directories(m_dir.Path() / "DIR.rpj");
    const int chips = m_program.ChipCount();
    CProjectResult r = m_files.LoadProject(m_program, "DIR");
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_EQ(r.messages[0].rfind("File Reading Error !!!\r\n\r\n" + (m_dir.Path() / "DIR.rpj").string(), 0),
              0u);
    EXPECT_EQ(r.messages[1], Msg::FileLoading);
    EXPECT_EQ(m_program.ChipCount(), chips);

    r = m_files.LoadProject(m_program, "NOWHERE");
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_NE(r.messages[0].find("No such file or directory"), std::string::npos);
}

TEST_F(ProjectFiles, OversizedFileIsRefusedWithoutReadingItAll)
{
    WriteBytes(m_dir.Path() / "BIG.rpj", std::string(2 * CProjectReader::kMaxFileSize, ' '));
    CProjectResult r = m_files.LoadProject(m_program, "BIG");
    EXPECT_EQ(r.messages,
              (std::vector<std::string>{
                  Msg::TooBigFile, "File Loading Error !!!\r\n\r\nThe file is larger than 4000000 bytes."}));
}

// A FIFO, a folder or a device named as a project is refused before it is opened: reading
// it would wait for a writer for ever.
TEST_F(ProjectFiles, OnlyRegularFilesAreRead)
{
    ASSERT_EQ(mkfifo((m_dir.Path() / "PIPE.rpj").c_str(), 0600), 0);
    const int chips = m_program.ChipCount();
    for (const std::string& path : {m_dir / "PIPE.rpj", std::string("/dev/null")}) {
        CProjectResult r = m_files.OpenProjectFile(m_program, path);
        ASSERT_EQ(r.messages.size(), 2u) << path;
        EXPECT_EQ(r.messages[0], "File Reading Error !!!\r\n\r\n" + path + "\r\n\r\nnot a regular file");
        EXPECT_EQ(r.messages[1], Msg::FileLoading);
        EXPECT_EQ(m_program.ChipCount(), chips);
    }
}

TEST_F(ProjectFiles, NewKeepsTheFolderAndForgetsTheName)
{
    ASSERT_TRUE(m_files.SaveProjectAs(m_program, m_dir.Path().string(), "TEST").Ok());
    m_program.m_startChip->MoveBy(30, 40); // the canvas was scrolled
    m_files.NewProject(m_program);
    EXPECT_EQ(m_program.ChipCount(), 1);
    EXPECT_EQ(m_program.m_startChip->m_rect, (CRect{230, 140, 312, 196}));
    EXPECT_EQ(m_program.m_startChip->m_next, nullptr);
    EXPECT_TRUE(m_files.NeedsSaveAs());
    EXPECT_EQ(m_files.m_projectFolder, m_dir.Path().string());
}

TEST_F(ProjectFiles, SaveIntoAMissingFolderNamesTheFileAndKeepsTheProgramModified)
{
    WriteBytes(m_dir.Path() / "plain", "a file, not a folder");
    std::string folder = (m_dir.Path() / "plain").string();
    CProjectResult r = m_files.SaveProjectAs(m_program, folder, "TEST");
    ASSERT_FALSE(r.Ok());
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].rfind("File Saving Error !!!\r\n\r\n" + folder + "/TEST\r\n\r\n", 0), 0u)
        << r.messages[0];
    EXPECT_TRUE(m_program.m_modified);
}

TEST_F(ProjectFiles, FailedWriteLeavesTheOldFilesAsTheyWere)
{
    // The project file's name is taken by a folder, so the rename over it fails.
    fs::path own = m_dir.Path() / "TEST";
    fs::create_directories(own / "TEST.rpj");
    WriteBytes(own / "TEST.c", "old C");
    m_files.m_projectFolder = own.string();
    CProjectResult r = m_files.SaveProject(m_program, "TEST");
    ASSERT_FALSE(r.Ok());
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(
        r.messages[0].rfind("File Saving Error !!!\r\n\r\n" + (own / "TEST.rpj").string() + "\r\n\r\n", 0),
        0u);
    EXPECT_EQ(ReadBytes(own / "TEST.c"), "old C");
    EXPECT_TRUE(m_program.m_modified);
    EXPECT_FALSE(HasLeftovers(m_dir.Path()));
}

// A Save As that fails after making the project's folder (here the project file's own name
// is too long for the file system, the folder's is not) leaves no half-filled folder, and
// the program keeps its old name and folder, so the next Save does not go there either.
TEST_F(ProjectFiles, FailedSaveAsLeavesNothingHalfSaved)
{
    ASSERT_TRUE(m_files.SaveProjectAs(m_program, m_dir.Path().string(), "FIRST").Ok());
    m_program.m_modified = true;
    const std::string longName(253, 'A');
    fs::path elsewhere = m_dir.Path() / "elsewhere";
    fs::create_directories(elsewhere);
    CProjectResult r = m_files.SaveProjectAs(m_program, elsewhere.string(), longName);
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.messages[0].rfind("File Saving Error !!!", 0), 0u) << r.messages[0];
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_EQ(m_files.m_projectName, "FIRST");
    EXPECT_EQ(m_files.m_projectFolder, m_dir.Path().string());
    EXPECT_TRUE(m_program.m_modified);
    // A folder that was there before is kept, whatever failed in it.
    fs::create_directories(elsewhere / longName);
    EXPECT_FALSE(m_files.SaveProjectAs(m_program, elsewhere.string(), longName).Ok());
    EXPECT_TRUE(fs::is_directory(elsewhere / longName));
}

TEST_F(ProjectFiles, ReadOnlyFolderIsReportedAndNothingChanges)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    ASSERT_TRUE(m_files.SaveProjectAs(m_program, m_dir.Path().string(), "TEST").Ok());
    fs::path own = m_dir.Path() / "TEST";
    std::string before = ReadBytes(own / "TEST.rpj");
    fs::permissions(own, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    m_program.m_modified = true;
    CProjectResult r = m_files.SaveProject(m_program, "TEST");
    fs::permissions(own, fs::perms::owner_write, fs::perm_options::add);
    ASSERT_FALSE(r.Ok());
    EXPECT_NE(r.messages[0].find("Permission denied"), std::string::npos);
    EXPECT_EQ(ReadBytes(own / "TEST.rpj"), before);
    EXPECT_TRUE(m_program.m_modified);
}

TEST_F(ProjectFiles, NamesThatCannotBeFilesOrMakeWordsAreRefused)
{
    for (const char* name : {"", ".", "..", "a/b"}) {
        CProjectResult r = m_files.SaveProjectAs(m_program, m_dir.Path().string(), name);
        ASSERT_FALSE(r.Ok()) << name;
        EXPECT_EQ(r.messages[0].rfind("Invalid Project Name !!!", 0), 0u);
    }
    for (const char* name : {"my robot", "x$(shell touch y)", "-rf", "a#b", "a:b"}) {
        CProjectResult r = m_files.SaveProjectAs(m_program, m_dir.Path().string(), name);
        EXPECT_FALSE(r.Ok()) << name;
        EXPECT_FALSE(fs::exists(m_dir.Path() / name)) << name;
    }
    // make would take a program named like its makefile for the makefile, and build over it.
    for (const char* name : {"makefile", "Makefile", "GNUmakefile", "MAKEFILE"}) {
        CProjectResult r = m_files.SaveProjectAs(m_program, m_dir.Path().string(), name);
        ASSERT_FALSE(r.Ok()) << name;
        EXPECT_EQ(r.messages[0],
                  std::string("Invalid Project Name !!!\r\n\r\n") + name +
                      "\r\n\r\nThe makefile of the project folder has this name.");
        EXPECT_FALSE(fs::exists(m_dir.Path() / name)) << name;
    }
    EXPECT_TRUE(m_files.SaveProjectAs(m_program, m_dir.Path().string(), "robot_2.v1").Ok());
    EXPECT_TRUE(m_files.SaveProjectAs(m_program, m_dir.Path().string(), "\xB7\xCE\xBA\xBF").Ok());
    EXPECT_TRUE(m_files.SaveProjectAs(m_program, m_dir.Path().string(), "makefiles").Ok());
}

// Every name the folder takes can be saved: the temporary files' names stay short.
TEST_F(ProjectFiles, LongestNamesSave)
{
    for (size_t length : {200u, 238u, 251u}) {
        std::string name(length, 'a');
        CProjectResult r = m_files.SaveProjectAs(m_program, m_dir.Path().string(), name);
        ASSERT_TRUE(r.Ok()) << length << ": " << (r.messages.empty() ? "" : r.messages[0]);
        EXPECT_EQ(ReadBytes(m_dir.Path() / name / (name + ".rpj")), Golden("example/EXAMPLE.rpj"));
    }
    EXPECT_FALSE(HasLeftovers(m_dir.Path()));
}

// A save that was killed leaves its temporary files; the next save of that project clears
// them away, and nobody else's.
TEST_F(ProjectFiles, NextSaveRemovesTheLeftoversOfAKilledSave)
{
    ASSERT_TRUE(m_files.SaveProjectAs(m_program, m_dir.Path().string(), "TEST").Ok());
    fs::path own = m_dir.Path() / "TEST";
    const std::vector<std::string> ours{".TEST.rpj.0123abcd.tmp", ".TEST.c.deadbeef.tmp",
                                        ".main.h.00000000.tmp", ".makefile.ffffffff.tmp"};
    const std::vector<std::string> others{".OTHER.rpj.0123abcd.tmp", ".TEST.rpj.notmine.tmp", "notes.tmp",
                                          ".TEST.rpj.0123abcd.tmp.keep"};
    for (const auto& name : ours)
        WriteBytes(own / name, "half a save");
    for (const auto& name : others)
        WriteBytes(own / name, "someone else's");
    ASSERT_TRUE(m_files.SaveProject(m_program, "TEST").Ok());
    for (const auto& name : ours)
        EXPECT_FALSE(fs::exists(own / name)) << name;
    for (const auto& name : others)
        EXPECT_TRUE(fs::exists(own / name)) << name;
}

struct ExportCase {
    const char* what;
    const char* source; // where the example is read from, under the scratch folder
    const char* folder; // the export's folder, under the scratch folder
    bool refused;
};

class Export : public ProjectFiles, public ::testing::WithParamInterface<ExportCase> {};

// An export writes a complete folder FOLDER/NAME or fails saying why; its source is never
// touched.
TEST_P(Export, WritesACompleteFolderOrNothing)
{
    fs::path source = m_dir.Path() / GetParam().source;
    fs::create_directories(source.parent_path());
    std::string bytes = Golden("example/EXAMPLE.rpj") + "\r\n";
    WriteBytes(source, bytes);
    CProgram program;
    CProjectFiles files(m_dir.Path().string());
    ASSERT_TRUE(files.OpenProjectFile(program, source.string()).Ok());
    std::string name = CProjectFiles::NameOfFile(source.string());
    fs::path folder = m_dir.Path() / GetParam().folder;
    // What an earlier export (or the user) left in the folder.
    fs::create_directories(folder / name);
    for (const char* file : {"main.h", "makefile"})
        WriteBytes(folder / name / file, "old");
    CProjectResult r = files.ExportProject(program, folder.string(), name, source.string());
    EXPECT_EQ(ReadBytes(source), bytes);
    EXPECT_FALSE(HasLeftovers(m_dir.Path()));
    if (GetParam().refused) {
        ASSERT_FALSE(r.Ok());
        EXPECT_EQ(r.messages[0],
                  "File Saving Error !!!\r\n\r\n" + (folder / name / (name + ".rpj")).string() +
                      "\r\n\r\nThe export would overwrite the project it reads.");
        EXPECT_EQ(ReadBytes(folder / name / "makefile"), "old");
        return;
    }
    ASSERT_TRUE(r.Ok()) << (r.messages.empty() ? "" : r.messages[0]);
    fs::path own = folder / name;
    EXPECT_EQ(ReadBytes(own / (name + ".rpj")), Golden("example/EXAMPLE.rpj"));
    EXPECT_EQ(ReadBytes(own / (name + ".c")), Golden("example/EXAMPLE.c"));
    EXPECT_EQ(ReadBytes(own / "main.h"), CRuntimeHeader::Text());
    EXPECT_EQ(ReadBytes(own / "makefile"), CMakefileText::Text(name));
    // The export is no save of the open project.
    EXPECT_EQ(files.m_projectFolder, source.parent_path().string());
}

INSTANTIATE_TEST_SUITE_P(Folders, Export,
                         ::testing::Values(ExportCase{"IntoTheSourcesFolder", "own.rpj", ".", false},
                                           ExportCase{"OverAnEarlierExport", "src/OWN.rpj", "out", false},
                                           ExportCase{"OntoItself", "out/OWN/OWN.rpj", "out", true},
                                           ExportCase{"OntoItselfThroughDots", "out/OWN/OWN.rpj",
                                                      "out/OWN/..", true}),
                         [](const auto& info) { return std::string(info.param.what); });

// A program beyond anything the robot holds (functions nobody calls any more, thousands of
// chips each) would make a file the reader refuses: the save says so and keeps the old file.
TEST_F(ProjectFiles, SaveNeverWritesAFileTheReaderRefuses)
{
    ASSERT_TRUE(m_files.SaveProjectAs(m_program, m_dir.Path().string(), "TEST").Ok());
    fs::path file = m_dir.Path() / "TEST" / "TEST.rpj";
    std::string before = ReadBytes(file);
    for (int f = 0; f < 12; ++f) {
        CFunctionRecord* record = m_program.AddFunction("BIG" + std::to_string(f));
        CChip* last = nullptr;
        for (int i = 0; i < 2400; ++i) {
            record->m_template.push_back(CChipFactory::Create(Kind::LedMatrix));
            CChip* chip = record->m_template.back().get();
            chip->m_prev = last;
            if (last != nullptr)
                last->m_next = chip;
            last = chip;
        }
    }
    m_program.m_modified = true;
    CProjectResult r = m_files.SaveProject(m_program, "TEST");
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.messages[0].rfind("Too Big File size!!!\r\n\r\nThe project would take ", 0), 0u);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_TRUE(m_program.m_modified);
}

// Two editors on one project file: each tells whether the file is still what it read or
// wrote last, so the editor can ask before replacing someone else's save.
TEST_F(ProjectFiles, ChangedOnDiskTellsAnotherEditorsSave)
{
    ASSERT_TRUE(m_files.SaveProjectAs(m_program, m_dir.Path().string(), "TEST").Ok());
    EXPECT_FALSE(m_files.ChangedOnDisk("TEST"));
    const std::string file = (m_dir.Path() / "TEST" / "TEST.rpj").string();
    EXPECT_EQ(m_files.SaveTarget("TEST"), file);

    CProgram program;
    CProjectFiles other;
    ASSERT_TRUE(other.OpenProjectFile(program, "./" + fs::relative(file).string()).Ok());
    EXPECT_FALSE(other.ChangedOnDisk("TEST"));
    program.m_startChip->InsertChain(program.Adopt(CChipFactory::Create(Kind::Delay)), 0);
    ASSERT_TRUE(other.SaveProject(program, "TEST").Ok());
    EXPECT_TRUE(m_files.ChangedOnDisk("TEST"));
    EXPECT_FALSE(other.ChangedOnDisk("TEST"));

    // Saved again by the first: now the other one would replace a file it never saw.
    ASSERT_TRUE(m_files.SaveProject(m_program, "TEST").Ok());
    EXPECT_FALSE(m_files.ChangedOnDisk("TEST"));
    EXPECT_TRUE(other.ChangedOnDisk("TEST"));
    // A file that went has nothing to lose; a program never read from this file (New, then
    // named) would replace a stranger.
    fs::remove(file);
    EXPECT_FALSE(other.ChangedOnDisk("TEST"));
    ASSERT_TRUE(m_files.SaveProject(m_program, "TEST").Ok());
    other.NewProject(program);
    other.m_projectName = "TEST";
    EXPECT_TRUE(other.ChangedOnDisk("TEST"));
}

TEST_F(ProjectFiles, ProjectOpenedUnderAnyFileNameCanBeSavedInPlace)
{
    // No makefile is written into a folder that already holds the project, so its name
    // only has to be a file name.
    fs::path own = m_dir.Path() / "my robot";
    fs::create_directories(own);
    WriteBytes(own / "my robot.rpj", Golden("example/EXAMPLE.rpj"));
    CProgram program;
    CProjectFiles files;
    ASSERT_TRUE(files.OpenProjectFile(program, (own / "my robot.rpj").string()).Ok());
    EXPECT_TRUE(files.SaveProject(program, files.m_projectName).Ok());
    EXPECT_EQ(ReadBytes(own / "my robot.c"), Golden("example/EXAMPLE.c"));
}

} // namespace
} // namespace tovik::test
