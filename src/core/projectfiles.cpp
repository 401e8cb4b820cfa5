#include "projectfiles.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "makefiletext.h"
#include "messages.h"
#include "projectreader.h"
#include "projectwriter.h"
#include "runtimeheader.h"
#include "textfile.h"

namespace tovik {

namespace fs = std::filesystem;

namespace {

std::string Format2(const char* format, const std::string& a, const std::string& b = {})
{
    int n = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str());
    std::string text(static_cast<size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, a.c_str(), b.c_str());
    return text;
}

bool IsPlainByte(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c >= 0x80;
}

} // namespace

CProjectFiles::CProjectFiles(std::string startFolder)
    : m_projectFolder(std::move(startFolder)), m_openFolder(m_projectFolder)
{}

bool CProjectFiles::IsFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
        name.find('\0') == std::string::npos;
}

bool CProjectFiles::IsMakeSafeName(const std::string& name)
{
    if (name.empty() || !(IsPlainByte(static_cast<unsigned char>(name[0])) || name[0] == '_'))
        return false;
    for (char c : name)
        if (!IsPlainByte(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
            return false;
    return true;
}

void CProjectFiles::NewProject(CProgram& program)
{
    CProjectReader::ClearAsNew(program);
    m_projectName.clear();
}

CProjectResult CProjectFiles::Refuse(CProgram& program, CProjectResult result)
{
    NewProject(program);
    result.outcome = CProjectResult::Failed;
    result.messages.push_back(Msg::FileLoading);
    return result;
}

CProjectResult CProjectFiles::LoadProject(CProgram& program, const std::string& name)
{
    std::string path = (fs::path(m_projectFolder) / (name + ".rpj")).string();
    std::string bytes;
    std::string reason;
    if (!CTextFile::Read(path, CProjectReader::kMaxFileSize, bytes, reason))
        return Refuse(program, CProjectResult::Fail(Format2(Msg::FileReading, path, reason)));
    CProjectReader reader;
    CProjectResult result = reader.Load(bytes, program);
    if (!result.Ok())
        return Refuse(program, std::move(result));
    m_projectName = name;
    return result;
}

CProjectResult CProjectFiles::OpenProject(CProgram& program, const std::string& path)
{
    fs::path p(path);
    if (p.extension() != ".rpj") {
        CProjectResult ignored;
        ignored.outcome = CProjectResult::Ignored;
        return ignored;
    }
    std::error_code ec;
    if (!fs::exists(p, ec))
        return CProjectResult::Fail(Format2(Msg::FileNotExisted, path));
    m_projectFolder = p.parent_path().string();
    if (!m_projectFolder.empty() && m_projectFolder.back() != fs::path::preferred_separator)
        m_projectFolder += fs::path::preferred_separator;
    m_projectName = p.stem().string();
    return LoadProject(program, m_projectName);
}

CProjectResult CProjectFiles::OpenProjectFile(CProgram& program, const std::string& path)
{
    std::string_view whole(path);
    size_t slash = whole.rfind('/');
    std::string_view file = slash == std::string_view::npos ? whole : whole.substr(slash + 1);
    std::string_view folder = slash == std::string_view::npos ? std::string_view{} : whole.substr(0, slash);
    if (slash == 0)
        folder = "/";
    size_t dot = file.rfind('.');
    m_projectFolder.assign(folder);
    m_projectName.assign(dot == std::string_view::npos ? file : file.substr(0, dot));
    return LoadProject(program, m_projectName);
}

CProjectResult CProjectFiles::SaveProjectAs(CProgram& program, const std::string& folder,
                                            const std::string& name)
{
    m_projectFolder = folder;
    m_projectName = name;
    return SaveProject(program, name);
}

CProjectResult CProjectFiles::SaveProject(CProgram& program, const std::string& name)
{
    if (!IsFileName(name))
        return CProjectResult::Fail(Format2(Msg::InvalidProjectName, name));
    fs::path folder(m_projectFolder);
    std::error_code ec;
    fs::path own = folder;
    bool makeFolder = !fs::exists(folder / (name + ".rpj"), ec);
    auto write = [](const fs::path& path, std::string_view bytes, CProjectResult& result) {
        std::string reason;
        if (CTextFile::WriteReplacing(path.string(), bytes, reason))
            return true;
        result = CProjectResult::Fail(Format2(Msg::FileSaving, path.string(), reason));
        return false;
    };
    CProjectResult result;
    if (makeFolder) {
        // The name goes into the makefile, where it must stay one plain word.
        if (!IsMakeSafeName(name))
            return CProjectResult::Fail(Format2(Msg::InvalidProjectName, name));
        own = folder / name;
        fs::create_directory(own, ec);
        if (ec)
            return CProjectResult::Fail(Format2(Msg::FileSaving, own.string(), ec.message()));
        if (!write(own / "main.h", CRuntimeHeader::Text(), result) ||
            !write(own / "makefile", CMakefileText::Text(name), result))
            return result;
    }
    CProjectWriter writer;
    CProjectTexts texts = writer.Write(program);
    if (!write(own / (name + ".rpj"), texts.project, result) ||
        !write(own / (name + ".c"), texts.cSource, result))
        return result;
    program.m_modified = false;
    m_openFolder = m_projectFolder;
    return result;
}

} // namespace tovik
