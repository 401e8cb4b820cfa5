#include "apppaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tovik {

namespace {

std::string& Stored()
{
    static std::string home;
    return home;
}

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string();
}

} // namespace

std::string CAppPaths::FromEnvironment()
{
    std::string home = Env("TOVIK_HOME");
    if (!home.empty())
        return home;
    // XDG base directories must be absolute; a relative value is ignored.
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') {
        std::string user = Env("HOME");
        config = (user.empty() ? std::string(".") : user) + "/.config";
    }
    return config + "/tovik";
}

void CAppPaths::Fix() { Stored() = FromEnvironment(); }

const std::string& CAppPaths::Home()
{
    if (Stored().empty())
        Fix();
    return Stored();
}

void CAppPaths::CreateFolders()
{
    std::error_code ec;
    std::filesystem::create_directories(Home(), ec);
    std::filesystem::create_directories(SaveFolder(), ec);
}

} // namespace tovik
