#include "settings.h"

#include "messages.h"
#include "version.h"

namespace tovik {

CSettings::CSettings(std::string path) : m_path(std::move(path)) {}

int CSettings::Load()
{
    m_reason.clear();
    m_file.Load(m_path, &m_reason);
    m_problem = m_reason.empty() ? std::string() : Msg::Fill(Msg::SettingsUnusable, {m_path, m_reason});
    const int port = m_file.GetInt("COMM", "PORT", -1);
    // Port numbers name COM1 upwards, 0 the virtual robot; anything else is a damaged entry,
    // which counts as no choice.
    m_portChosen = port >= kVirtualRobotPort && port <= 255;
    m_comPort = m_portChosen ? port : 1;
    return m_comPort;
}

int CSettings::Startup()
{
    Load();
    m_file.Set("VERSION", "VER", ProgramVersion());
    Save();
    return m_comPort;
}

int CSettings::AutosaveSeconds() const
{
    int seconds = m_file.GetInt("AUTOSAVE", "SECONDS", kDefaultAutosave);
    return seconds >= kMinAutosave && seconds <= kMaxAutosave ? seconds : kDefaultAutosave;
}

bool CSettings::SetComPort(int port)
{
    m_comPort = port;
    m_portChosen = true;
    m_file.Set("COMM", "PORT", std::to_string(port));
    return Save();
}

bool CSettings::Save()
{
    if (!m_problem.empty())
        return false;
    return !m_file.Changed() || m_file.Save(m_path);
}

} // namespace tovik
