#pragma once
// CFaultyDisk: the real file system, except that one call fails for one file of a save
// with the error a test chooses (a full disk while the C file is written, a read-only
// folder when the first temporary file is made). A file's temporary copies count as the
// file.

#include <map>
#include <string>

#include "core/disk.h"
#include "core/textfile.h"

namespace tovik::test {

class CFaultyDisk : public CDisk {
public:
    enum Call { None, MakeFolderCall, CreateCall, WriteCall, SyncCall, CloseCall, ExchangeCall };

    CFaultyDisk(Call call = None, std::string file = {}, int error = 0)
        : m_call(call), m_file(std::move(file)), m_error(error)
    {}

    int MakeFolder(const std::string& path) override
    {
        return Hits(MakeFolderCall, path) ? m_error : CDisk::MakeFolder(path);
    }
    int Create(int folder, const std::string& name, int& fd) override
    {
        if (Hits(CreateCall, name))
            return m_error;
        int error = CDisk::Create(folder, name, fd);
        if (error == 0)
            m_names[fd] = name;
        return error;
    }
    int Write(int fd, std::string_view bytes) override
    {
        if (!Hits(WriteCall, m_names[fd]))
            return CDisk::Write(fd, bytes);
        // The disk fills up half way through the file.
        CDisk::Write(fd, bytes.substr(0, bytes.size() / 2));
        return m_error;
    }
    int Sync(int fd) override { return Hits(SyncCall, m_names[fd]) ? m_error : CDisk::Sync(fd); }
    int Close(int fd) override
    {
        bool hit = Hits(CloseCall, m_names[fd]);
        m_names.erase(fd);
        int error = CDisk::Close(fd);
        return hit ? m_error : error;
    }
    int Exchange(int folder, const std::string& a, const std::string& b) override
    {
        return Hits(ExchangeCall, b) ? m_error : CDisk::Exchange(folder, a, b);
    }

    int m_hits = 0;

private:
    bool Hits(Call call, const std::string& name)
    {
        bool hit = call == m_call &&
            (name == m_file || name.rfind(CTextFile::TemporaryPrefix(m_file), 0) == 0 ||
             (call == MakeFolderCall && name.size() >= m_file.size() &&
              name.compare(name.size() - m_file.size(), m_file.size(), m_file) == 0));
        m_hits += hit ? 1 : 0;
        return hit;
    }

    Call m_call;
    std::string m_file;
    int m_error;
    std::map<int, std::string> m_names;
};

} // namespace tovik::test
