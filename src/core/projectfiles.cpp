/*
 * Keeps track of where the open project lives on disk and carries out New, Open, Load, Save, Save
 * As and Export through the project reader and writer. The project folder and name decide where
 * SaveTarget puts the next save. After every successful load or save, Remember records the file's
 * absolute path and a hash of its bytes. ChangedOnDisk compares the file now on disk against that
 * record, so it means something only after a load or save. Loads go through LoadFile, which reads
 * the bytes once and tries them on a separate program first. Saves go through WriteProject, which
 * writes the .rpj file and the generated C file as one set, plus the build files when a new folder
 * is made.
 */
#include "projectfiles.h"

#include <cerrno>
#include <cstdio>
#include <functional>
#include <system_error>

#include "fileset.h"
#include "makefiletext.h"
#include "messages.h"
#include "projectreader.h"
#include "projectwriter.h"
#include "runtimeheader.h"
#include "textfile.h"

namespace tovik {

namespace fs = std::filesystem;

namespace {

// Formats in two passes: the first call, with no buffer, returns the length needed, and the second
// writes into a string of exactly that size. The size + 1 leaves room for the terminator that
// snprintf always writes. A negative length (an encoding error) gives an empty string.
std::string Format2(const char* format, const std::string& a, const std::string& b = {})
{
    int n = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str());
    std::string text(static_cast<size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, a.c_str(), b.c_str());
    return text;
}

// When the absolute path cannot be worked out, the path as given is used, normalised the same way.
// Paths compared with each other are then built alike.
std::string AbsolutePath(const std::string& path)
{
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    return (ec ? fs::path(path) : absolute).lexically_normal().string();
}

// ASCII letters and digits, plus every byte of 0x80 and above, so names in UTF-8 pass byte by
// byte.
bool IsPlainByte(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c >= 0x80;
}

} // namespace

CProjectFiles::CProjectFiles(std::string startFolder)
    : m_projectFolder(std::move(startFolder)), m_openFolder(m_projectFolder)
{}

// Accepts a single path component: no '/', no NUL, and neither "." nor "..".
bool CProjectFiles::IsFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
        name.find('\0') == std::string::npos;
}

// The first byte must be plain or '_'. Later bytes may also be '-' or '.'. For example, "robo-1.x"
// passes, while "-robo" and "my robo" (a space) fail.
bool CProjectFiles::IsMakeSafeName(const std::string& name)
{
    if (name.empty() || !(IsPlainByte(static_cast<unsigned char>(name[0])) || name[0] == '_'))
        return false;
    for (char c : name)
        if (!IsPlainByte(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
            return false;
    return true;
}

// With no known file left, any existing target file counts as changed for ChangedOnDisk.
void CProjectFiles::NewProject(CProgram& program)
{
    CProjectReader::ClearAsNew(program);
    m_projectName.clear();
    m_knownFile.clear();
}

void CProjectFiles::Remember(const std::string& path, std::string_view bytes)
{
    m_knownFile = AbsolutePath(path);
    m_knownHash = std::hash<std::string_view>{}(bytes);
}

// An existing NAME.rpj directly in the project folder is saved in place. Otherwise the target is
// NAME/NAME.rpj inside that folder, and *makeFolder reports that the folder and its build files
// are to be made. For example, with folder "proj" and name "robo", the result is "proj/robo.rpj"
// if that file exists, else "proj/robo/robo.rpj". An error while testing counts as the file not
// being there.
std::string CProjectFiles::SaveTarget(const std::string& name, bool* makeFolder) const
{
    fs::path folder(m_projectFolder);
    std::error_code ec;
    fs::path beside = folder / (name + ".rpj");
    const bool there = fs::exists(beside, ec);
    if (makeFolder != nullptr)
        *makeFolder = !there;
    return (there ? beside : folder / name / (name + ".rpj")).string();
}

bool CProjectFiles::ChangedOnDisk(const std::string& name) const
{
    const std::string target = SaveTarget(name);
    std::error_code ec;
    std::string bytes, reason;
    // A file that cannot be read is the save's to report.
    if (!fs::exists(target, ec) || !CTextFile::Read(target, CProjectReader::kMaxFileSize, bytes, reason))
        return false;
    // The file counts as changed when it is not the remembered one or when its bytes no longer
    // hash alike.
    return AbsolutePath(target) != m_knownFile || std::hash<std::string_view>{}(bytes) != m_knownHash;
}

// Every refusal gets the general loading line first, then the specific reason below it after a
// blank line.
CProjectResult CProjectFiles::Refuse(CProjectResult result)
{
    result.outcome = CProjectResult::Failed;
    std::string text = Msg::FileLoading;
    if (!result.reason.empty())
        text += "\r\n\r\n" + result.reason;
    result.messages.push_back(text);
    return result;
}

CProjectResult CProjectFiles::LoadProject(CProgram& program, const std::string& name)
{
    // Looks only directly in the project folder, never in a NAME subfolder. The name changes only
    // when the load succeeds.
    std::string path = (fs::path(m_projectFolder) / (name + ".rpj")).string();
    CProjectResult result = LoadFile(program, path);
    if (result.Ok())
        m_projectName = name;
    return result;
}

CProjectResult CProjectFiles::LoadFile(CProgram& program, const std::string& path)
{
    std::string bytes;
    std::string reason;
    if (!CTextFile::Read(path, CProjectReader::kMaxFileSize, bytes, reason))
        return Refuse(CProjectResult::Fail(Format2(Msg::FileReading, path, reason)));
    // The file is tried on a program of its own first: a file that does not load leaves the
    // program a pupil sees as it was. The same bytes then load the same way into theirs.
    {
        CProgram trial;
        // This trial result is dropped on success; only a failure is reported from it, through
        // Refuse.
        CProjectResult result = CProjectReader().Load(bytes, trial);
        if (!result.Ok())
            return Refuse(std::move(result));
    }
    CProjectResult result = CProjectReader().Load(bytes, program);
    if (result.Ok())
        Remember(path, bytes);
    return result;
}

CProjectResult CProjectFiles::OpenProject(CProgram& program, const std::string& path)
{
    fs::path p(path);
    // A file that is not .rpj is passed over with an Ignored outcome and no message, not a
    // failure.
    if (p.extension() != ".rpj") {
        CProjectResult ignored;
        ignored.outcome = CProjectResult::Ignored;
        return ignored;
    }
    std::error_code ec;
    if (!fs::exists(p, ec))
        return CProjectResult::Fail(Format2(Msg::FileNotExisted, path));
    std::string folder = p.parent_path().string();
    // The folder kept here ends in a separator.
    if (!folder.empty() && folder.back() != fs::path::preferred_separator)
        folder += fs::path::preferred_separator;
    CProjectResult result = LoadFile(program, path);
    if (result.Ok()) {
        m_projectFolder = folder;
        m_projectName = p.stem().string();
    }
    return result;
}

// Takes the part after the last '/' and cuts off its last extension. A leading dot is not treated
// as an extension start. For example, "a/robo.v1.rpj" gives "robo.v1", and "a/.rpj" stays ".rpj".
std::string CProjectFiles::NameOfFile(const std::string& path)
{
    std::string_view whole(path);
    size_t slash = whole.rfind('/');
    std::string_view file = slash == std::string_view::npos ? whole : whole.substr(slash + 1);
    size_t dot = file.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
}

CProjectResult CProjectFiles::OpenProjectFile(CProgram& program, const std::string& path)
{
    std::string_view whole(path);
    size_t slash = whole.rfind('/');
    std::string_view folder = slash == std::string_view::npos ? std::string_view{} : whole.substr(0, slash);
    // A file at the root keeps "/" as its folder rather than an empty one. A path without any '/'
    // leaves the folder empty.
    if (slash == 0)
        folder = "/";
    CProjectResult result = LoadFile(program, path);
    if (!result.Ok())
        return result;
    m_projectFolder.assign(folder);
    // Only NAME.rpj is the project NAME that a save rewrites; any other file opens as a
    // program without a name, so saving it asks where and never replaces a neighbour.
    m_projectName = fs::path(path).extension() == ".rpj" ? NameOfFile(path) : std::string();
    return result;
}

CProjectResult CProjectFiles::SaveProjectAs(CProgram& program, const std::string& folder,
                                            const std::string& name)
{
    // A Save As that fails leaves the program under its old name and folder: the next save
    // must not go to a place that was never written.
    const std::string oldFolder = m_projectFolder, oldName = m_projectName;
    // These are set before the save because SaveTarget reads the project folder to choose where to
    // write.
    m_projectFolder = folder;
    m_projectName = name;
    CProjectResult result = SaveProject(program, name);
    if (!result.Ok()) {
        m_projectFolder = oldFolder;
        m_projectName = oldName;
    }
    return result;
}

// Compares in ASCII lower case, so "Makefile" and "GNUmakefile" are refused as well.
bool CProjectFiles::IsMakefileName(const std::string& name)
{
    std::string lower;
    for (char c : name)
        lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return lower == "makefile" || lower == "gnumakefile";
}

CProjectResult CProjectFiles::CheckFolderName(const std::string& name)
{
    // The name goes into the makefile, where it must stay one plain word, and must not be
    // the makefile's own: make would build the program over it.
    if (!IsMakeSafeName(name))
        return CProjectResult::Fail(Format2(Msg::InvalidProjectName, name));
    if (IsMakefileName(name))
        return CProjectResult::Fail(Format2(Msg::MakefileProjectName, name));
    return {};
}

CProjectResult CProjectFiles::WriteProject(CProgram& program, const fs::path& own, const std::string& name,
                                           bool withBuildFiles, std::string* projectText)
{
    CProjectWriter writer;
    // Builds both texts in memory before anything touches the disk.
    CProjectTexts texts = writer.Write(program);
    // Never a file the reader would refuse: the old one stays instead.
    if (texts.project.size() > CProjectReader::kMaxFileSize) {
        // A message longer than the buffer is cut short by snprintf, never overrun.
        char text[256];
        std::snprintf(text, sizeof text, Msg::TooBigToSave, static_cast<int>(texts.project.size()),
                      static_cast<int>(CProjectReader::kMaxFileSize));
        return CProjectResult::Fail(text);
    }
    // The files are gathered into one set written through m_disk. When asked, the set also makes
    // its folder.
    CFileSet set(own.string(), *m_disk);
    set.m_makeFolder = withBuildFiles;
    if (withBuildFiles) {
        set.Add("main.h", CRuntimeHeader::Text());
        set.Add("makefile", CMakefileText::Text(name));
    }
    set.Add(name + ".rpj", texts.project);
    set.Add(name + ".c", std::move(texts.cSource));
    // The failure tells apart a set that was written in part from one that was not written at all,
    // with the path and reason that failed.
    if (!set.Save())
        return CProjectResult::Fail(
            Format2(set.m_failure.partly ? Msg::ProjectPartlySaved : Msg::ProjectNotSaved, set.m_failure.path,
                    set.m_failure.reason));
    // The program is marked unmodified only after every file has been written.
    program.m_modified = false;
    if (projectText != nullptr)
        *projectText = std::move(texts.project);
    return {};
}

CProjectResult CProjectFiles::SaveProject(CProgram& program, const std::string& name)
{
    if (!IsFileName(name))
        return CProjectResult::Fail(Format2(Msg::InvalidProjectName, name));
    bool makeFolder = false;
    const fs::path target = SaveTarget(name, &makeFolder);
    // Only a save into a new NAME folder writes a makefile, so only then must the name also suit
    // make.
    if (makeFolder)
        if (CProjectResult refused = CheckFolderName(name); !refused.Ok())
            return refused;
    std::string written;
    // The folder for the set is either the project folder or the new NAME folder inside it,
    // matching SaveTarget's choice.
    CProjectResult result = WriteProject(program, target.parent_path(), name, makeFolder, &written);
    if (result.Ok()) {
        m_openFolder = m_projectFolder;
        // Remembers the exact text written, so the next save finds no outside change unless the
        // file is rewritten in the meantime.
        Remember(target.string(), written);
    }
    return result;
}

CProjectResult CProjectFiles::ExportProject(CProgram& program, const std::string& folder,
                                            const std::string& name, const std::string& source)
{
    if (!IsFileName(name))
        return CProjectResult::Fail(Format2(Msg::InvalidProjectName, name));
    if (CProjectResult refused = CheckFolderName(name); !refused.Ok())
        return refused;
    fs::path own = fs::path(folder) / name;
    std::error_code ec;
    // Refuses an export whose .rpj or .c would be the very file the program came from; a failed
    // equivalence test does not refuse.
    for (const char* file : {".rpj", ".c"}) {
        fs::path target = own / (name + file);
        if (!source.empty() && fs::exists(target, ec) && fs::equivalent(target, source, ec))
            return CProjectResult::Fail(Format2(Msg::ExportOverSource, target.string()));
    }
    // The export's folder is made when missing (a read-only disk says so here, not later as
    // a missing folder).
    fs::path made;
    // Walks the folder one component at a time and makes each level that is not yet a directory.
    // EEXIST is accepted, since another process may have made that level in the meantime.
    for (const fs::path& part : fs::path(folder)) {
        made /= part;
        if (fs::is_directory(made, ec))
            continue;
        if (int error = m_disk->MakeFolder(made.string()); error != 0 && error != EEXIST)
            return CProjectResult::Fail(
                Format2(Msg::ProjectNotSaved, made.string(), CDisk::ErrorText(error)));
    }
    // An export always writes a new NAME folder with build files, and leaves the project's folder,
    // name and remembered file as they are.
    return WriteProject(program, own, name, true);
}

} // namespace tovik
