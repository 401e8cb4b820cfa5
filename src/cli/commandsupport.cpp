#include "commandsupport.h"

#include <ostream>

namespace tovik::cli {

bool CCommandSupport::Load(const std::string& path, CProjectFiles& files, CProgram& program, CCommandIo& io)
{
    CProjectResult result = files.OpenProjectFile(program, path);
    if (result.Ok())
        return true;
    PrintMessages(result.messages, io.err);
    return false;
}

void CCommandSupport::PrintMessages(const std::vector<std::string>& messages, std::ostream& to)
{
    for (const std::string& message : messages) {
        std::string text;
        for (size_t i = 0; i < message.size(); ++i) {
            if (message[i] == '\r' && i + 1 < message.size() && message[i + 1] == '\n')
                continue;
            text += message[i];
        }
        to << text << '\n';
    }
    to.flush();
}

} // namespace tovik::cli
