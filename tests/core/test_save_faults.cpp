// A save is all or nothing: whatever fails (a full disk at any file, a read-only folder, a
// folder or a link where a file goes), every old file stays byte for byte as it was, no
// temporary file is left, and the message names the file and the reason.

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>

#include "core/chipfactory.h"
#include "core/chipkind.h"
#include "core/messages.h"
#include "core/projectfiles.h"
#include "faultydisk.h"
#include "test_project_support.h"

namespace tovik::test {
namespace {

namespace fs = std::filesystem;

// Everything under a folder: each file's bytes, each folder and link as what it is.
std::map<std::string, std::string> Snapshot(const fs::path& root)
{
    std::map<std::string, std::string> all;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string name = fs::relative(entry.path(), root).string();
        if (entry.is_symlink())
            all[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            all[name] = "folder";
        else
            all[name] = ReadBytes(entry.path());
    }
    return all;
}

std::string NotSaved(const fs::path& file, const std::string& reason)
{
    char text[1024];
    std::snprintf(text, sizeof text, Msg::ProjectNotSaved, file.c_str(), reason.c_str());
    return text;
}

std::string ErrorText(int error) { return CDisk::ErrorText(error); }

// A project TEST saved once in its own folder, then changed, so a second save would
// change every file but main.h.
class SaveFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadText(Golden("example/EXAMPLE.rpj"), m_program).Ok());
        ASSERT_TRUE(m_files.SaveProjectAs(m_program, m_dir.Path().string(), "TEST").Ok());
        WriteBytes(m_own / "makefile", "the pupil's own makefile");
        m_program.m_startChip->InsertChain(m_program.Adopt(CChipFactory::Create(Kind::Delay)), 0);
        m_program.m_modified = true;
    }

    // Saves, and checks that nothing changed on disk and the work is still unsaved.
    CProjectResult SaveChangingNothing()
    {
        auto before = Snapshot(m_dir.Path());
        CProjectResult r = m_files.SaveProject(m_program, "TEST");
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(Snapshot(m_dir.Path()), before);
        EXPECT_TRUE(m_program.m_modified);
        return r;
    }

    CScratchFolder m_dir;
    fs::path m_own = m_dir.Path() / "TEST";
    CProgram m_program;
    CProjectFiles m_files{m_dir.Path().string()};
};

struct DiskFault {
    const char* what;
    CFaultyDisk::Call call;
    const char* file;
    int error;
};

class DiskFaults : public SaveFaults, public ::testing::WithParamInterface<DiskFault> {};

TEST_P(DiskFaults, LeaveEveryOldFileAsItWas)
{
    CFaultyDisk disk(GetParam().call, GetParam().file, GetParam().error);
    m_files.m_disk = &disk;
    CProjectResult r = SaveChangingNothing();
    EXPECT_GT(disk.m_hits, 0);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], NotSaved(m_own / GetParam().file, ErrorText(GetParam().error)));

    // The same save on a sound disk goes through.
    m_files.m_disk = &CDisk::Real();
    ASSERT_TRUE(m_files.SaveProject(m_program, "TEST").Ok());
    EXPECT_NE(ReadBytes(m_own / "TEST.rpj").find("DELAY"), std::string::npos);
    EXPECT_EQ(Snapshot(m_own).size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, DiskFaults,
    ::testing::Values(DiskFault{"DiskFullAtMainH", CFaultyDisk::WriteCall, "main.h", ENOSPC},
                      DiskFault{"DiskFullAtMakefile", CFaultyDisk::WriteCall, "makefile", ENOSPC},
                      DiskFault{"DiskFullAtProjectFile", CFaultyDisk::WriteCall, "TEST.rpj", ENOSPC},
                      DiskFault{"DiskFullAtCFile", CFaultyDisk::WriteCall, "TEST.c", ENOSPC},
                      DiskFault{"SyncFailsAtCFile", CFaultyDisk::SyncCall, "TEST.c", EIO},
                      DiskFault{"QuotaAtClose", CFaultyDisk::CloseCall, "TEST.rpj", EDQUOT},
                      DiskFault{"FolderReadOnly", CFaultyDisk::CreateCall, "main.h", EACCES},
                      DiskFault{"FileSystemReadOnly", CFaultyDisk::CreateCall, "main.h", EROFS},
                      // Three files are in place already and go back.
                      DiskFault{"SwapFailsAtLastFile", CFaultyDisk::ExchangeCall, "TEST.c", EIO},
                      DiskFault{"SwapFailsAtMakefile", CFaultyDisk::ExchangeCall, "makefile", EBUSY}),
    [](const auto& info) { return std::string(info.param.what); });

struct InTheWay {
    const char* what;
    const char* file; // the place the save refuses
    std::function<void(const fs::path& own, const fs::path& other)> prepare;
    std::string reason;
};

class ThingsInTheWay : public SaveFaults, public ::testing::WithParamInterface<InTheWay> {};

// What stands in a file's place is never replaced nor written through; another project a
// link leads to keeps its files.
TEST_P(ThingsInTheWay, AreRefusedAndNothingChanges)
{
    fs::path other = m_dir.Path() / "OTHER";
    fs::create_directories(other);
    WriteBytes(other / "OTHER.rpj", "another pupil's project");
    WriteBytes(other / "OTHER.c", "another pupil's C");
    GetParam().prepare(m_own, other);
    CProjectResult r = SaveChangingNothing();
    ASSERT_EQ(r.messages.size(), 1u);
    fs::path refused = *GetParam().file != 0 ? m_own / GetParam().file : m_own;
    EXPECT_EQ(r.messages[0], NotSaved(refused, GetParam().reason));
    for (const auto& entry : fs::recursive_directory_iterator(m_dir.Path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

void FolderAt(const fs::path& path)
{
    fs::remove(path);
    fs::create_directories(path);
    WriteBytes(path / "inside", "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Saves, ThingsInTheWay,
    ::testing::Values(InTheWay{"FolderAtMainH", "main.h", [](auto& own, auto&) { FolderAt(own / "main.h"); },
                               ErrorText(EISDIR)},
                      InTheWay{"FolderAtMakefile", "makefile",
                               [](auto& own, auto&) { FolderAt(own / "makefile"); }, ErrorText(EISDIR)},
                      InTheWay{"FolderAtProjectFile", "TEST.rpj",
                               [](auto& own, auto&) { FolderAt(own / "TEST.rpj"); }, ErrorText(EISDIR)},
                      InTheWay{"FolderAtCFile", "TEST.c", [](auto& own, auto&) { FolderAt(own / "TEST.c"); },
                               ErrorText(EISDIR)},
                      InTheWay{"LinkAtCFile", "TEST.c",
                               [](auto& own, auto& other) {
                                   fs::remove(own / "TEST.c");
                                   fs::create_symlink(other / "OTHER.c", own / "TEST.c");
                               },
                               Msg::SaveReason::FileLink},
                      InTheWay{"LinkToAFolderAtProjectFile", "TEST.rpj",
                               [](auto& own, auto& other) {
                                   fs::remove(own / "TEST.rpj");
                                   fs::create_directory_symlink(other, own / "TEST.rpj");
                               },
                               Msg::SaveReason::FileLink},
                      InTheWay{"LinkAsTheProjectFolder", "",
                               [](auto& own, auto& other) {
                                   fs::rename(own, own.string() + ".real");
                                   fs::create_directory_symlink(other, own);
                               },
                               Msg::SaveReason::FolderLink}),
    [](const auto& info) { return std::string(info.param.what); });

// A Save As that makes the project's folder takes it away again when a file fails.
TEST_F(SaveFaults, NewFolderGoesAgainWhenAFileFails)
{
    CFaultyDisk disk(CFaultyDisk::WriteCall, "NEW.c", ENOSPC);
    m_files.m_disk = &disk;
    auto before = Snapshot(m_dir.Path());
    CProjectResult r = m_files.SaveProjectAs(m_program, m_dir.Path().string(), "NEW");
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.messages[0], NotSaved(m_dir.Path() / "NEW" / "NEW.c", ErrorText(ENOSPC)));
    EXPECT_EQ(Snapshot(m_dir.Path()), before);
    EXPECT_EQ(m_files.m_projectName, "TEST");
}

// A new folder on a read-only disk says so, for a save and for an export whose folder is
// missing too.
TEST_F(SaveFaults, NewFolderOnAReadOnlyDiskSaysReadOnly)
{
    CFaultyDisk disk(CFaultyDisk::MakeFolderCall, "NEW", EROFS);
    m_files.m_disk = &disk;
    CProjectResult r = m_files.SaveProjectAs(m_program, m_dir.Path().string(), "NEW");
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.messages[0], NotSaved(m_dir.Path() / "NEW", "Read-only file system"));

    CFaultyDisk stick(CFaultyDisk::MakeFolderCall, "stick", EROFS);
    m_files.m_disk = &stick;
    fs::path folder = m_dir.Path() / "stick" / "out";
    r = m_files.ExportProject(m_program, folder.string(), "NEW", {});
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.messages[0], NotSaved(m_dir.Path() / "stick", "Read-only file system"));
    EXPECT_FALSE(fs::exists(m_dir.Path() / "stick"));
}

} // namespace
} // namespace tovik::test
