#pragma once
// CAppPaths: the per-user folder that stands for the program folder: the settings file
// Tovik.ini and the Save folder live there. It is $TOVIK_HOME when set, else
// $XDG_CONFIG_HOME/tovik, else ~/.config/tovik, decided once at start-up and kept for the
// whole run (a later change of the environment or of the working directory does not move it).

#include <string>

namespace tovik {

class CAppPaths {
public:
    // Decides the folder from the environment now (tests call it again after changing it).
    static void Fix();
    static const std::string& Home();
    static std::string SettingsFile() { return Home() + "/Tovik.ini"; }
    static std::string SaveFolder() { return Home() + "/Save"; }
    // Unsaved work kept for the next start after a crash (see the editor's recovery).
    static std::string RecoveryFolder() { return Home() + "/Recovery"; }
    // Creates the folder and its Save folder when missing; failures are ignored.
    static void CreateFolders();

    // The folder the environment names, without remembering it.
    static std::string FromEnvironment();
};

} // namespace tovik
