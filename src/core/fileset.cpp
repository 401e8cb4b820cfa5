#include "fileset.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>

#include "messages.h"
#include "textfile.h"

namespace tovik {

namespace fs = std::filesystem;

namespace {

// The folder as the system should open it: a trailing slash would make even O_NOFOLLOW
// follow a link in the folder's place.
std::string Bare(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder.empty() ? std::string(".") : folder;
}

bool CannotSwap(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

} // namespace

CFileSet::CFileSet(std::string folder, CDisk& disk) : m_folder(std::move(folder)), m_disk(disk) {}

void CFileSet::Add(std::string name, std::string bytes)
{
    File file;
    file.name = std::move(name);
    file.bytes = std::move(bytes);
    m_files.push_back(std::move(file));
}

std::string CFileSet::PathOf(const std::string& name) const
{
    return name.empty() ? m_folder : (fs::path(m_folder) / name).string();
}

bool CFileSet::Fail(const std::string& name, std::string reason)
{
    if (m_failure.path.empty()) {
        m_failure.path = PathOf(name);
        m_failure.reason = std::move(reason);
    }
    return false;
}

bool CFileSet::Save()
{
    m_failure = {};
    const std::string bare = Bare(m_folder);
    bool made = false;
    if (m_makeFolder) {
        int error = m_disk.MakeFolder(bare);
        if (error != 0 && error != EEXIST)
            return Fail({}, CDisk::ErrorText(error));
        made = error == 0;
    }
    int folder = -1;
    if (int error = m_disk.OpenFolder(bare, m_refuseLinks, folder); error != 0) {
        CDiskEntry entry;
        bool link = m_refuseLinks && m_disk.Look(AT_FDCWD, bare, entry) == 0 && entry.link;
        return Fail({}, link ? Msg::SaveReason::FolderLink : CDisk::ErrorText(error));
    }
    for (const File& file : m_files)
        CTextFile::RemoveLeftovers(PathOf(file.name));
    // Another save of the same project may clear our temporary files away as its leftovers
    // just before they are put in place; the save is then done again.
    Outcome outcome = Outcome::Vanished;
    for (int attempt = 0; attempt < 3 && outcome == Outcome::Vanished; ++attempt) {
        m_failure = {};
        outcome = SaveOnce(folder);
    }
    if (outcome == Outcome::Saved)
        m_disk.Sync(folder); // the new names on the disk too; the files are in place already
    m_disk.Close(folder);
    if (outcome != Outcome::Saved && made)
        m_disk.RemoveFolder(bare);
    return outcome == Outcome::Saved;
}

CFileSet::Outcome CFileSet::SaveOnce(int folder)
{
    for (File& file : m_files) {
        file.temporary.clear();
        file.swapped = file.placed = false;
    }
    if (!LookAtTargets(folder))
        return Outcome::Failed;
    for (File& file : m_files) {
        if (!WriteTemporary(folder, file)) {
            for (File& written : m_files)
                if (!written.temporary.empty())
                    m_disk.Remove(folder, written.temporary);
            return Outcome::Failed;
        }
    }
    return Place(folder);
}

bool CFileSet::LookAtTargets(int folder)
{
    for (File& file : m_files) {
        CDiskEntry entry;
        if (int error = m_disk.Look(folder, file.name, entry); error != 0)
            return Fail(file.name, CDisk::ErrorText(error));
        if (entry.link && m_refuseLinks)
            return Fail(file.name, Msg::SaveReason::FileLink);
        if (entry.folder)
            return Fail(file.name, CDisk::ErrorText(EISDIR));
        if (entry.exists && !entry.regular && !entry.link)
            return Fail(file.name, Msg::LoadReason::NotRegular);
        file.existed = entry.exists;
        file.mode = entry.regular ? entry.mode : 0;
    }
    return true;
}

bool CFileSet::WriteTemporary(int folder, File& file)
{
    thread_local std::mt19937 rng{std::random_device{}()};
    int fd = -1;
    int error = EEXIST;
    std::string name;
    for (int attempt = 0; attempt < 16 && error == EEXIST; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x.tmp", static_cast<unsigned>(rng()));
        name = CTextFile::TemporaryPrefix(file.name) + suffix;
        error = m_disk.Create(folder, name, fd);
    }
    if (error != 0)
        return Fail(file.name, CDisk::ErrorText(error));
    file.temporary = name;
    // The new copy keeps the old one's permissions.
    if (file.mode != 0)
        error = m_disk.SetMode(fd, file.mode);
    if (error == 0)
        error = m_disk.Write(fd, file.bytes);
    if (error == 0)
        error = m_disk.Sync(fd);
    // Closing is where a full disk on a network share often shows itself.
    int closed = m_disk.Close(fd);
    if (error == 0)
        error = closed;
    return error == 0 || Fail(file.name, CDisk::ErrorText(error));
}

CFileSet::Outcome CFileSet::Place(int folder)
{
    for (File& file : m_files) {
        int error = EINVAL;
        if (file.existed) {
            error = m_disk.Exchange(folder, file.temporary, file.name);
            file.swapped = error == 0;
        }
        if (!file.swapped && (!file.existed || CannotSwap(error)))
            error = m_disk.Rename(folder, file.temporary, file.name);
        if (error != 0) {
            CDiskEntry temporary;
            bool vanished =
                error == ENOENT && m_disk.Look(folder, file.temporary, temporary) == 0 && !temporary.exists;
            Fail(file.name, CDisk::ErrorText(error));
            Undo(folder);
            return vanished ? Outcome::Vanished : Outcome::Failed;
        }
        file.placed = true;
    }
    for (File& file : m_files)
        if (file.swapped)
            m_disk.Remove(folder, file.temporary);
    return Outcome::Saved;
}

void CFileSet::Undo(int folder)
{
    for (auto it = m_files.rbegin(); it != m_files.rend(); ++it) {
        File& file = *it;
        if (!file.placed) {
            m_disk.Remove(folder, file.temporary);
        } else if (file.swapped) {
            // Back under its own name goes the old file; the new one leaves with the name it came in.
            if (m_disk.Exchange(folder, file.temporary, file.name) == 0)
                m_disk.Remove(folder, file.temporary);
            else
                m_failure.partly = true;
        } else if (!file.existed) {
            m_disk.Remove(folder, file.name);
        } else {
            m_failure.partly = true;
        }
    }
}

} // namespace tovik
