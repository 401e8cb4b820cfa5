#pragma once
// CProjectCommands: the file commands of the window: New, Open, Save, Save As and the save
// question asked before a program is replaced or left. It works on the program and the
// project files the view owns, shows the Open dialog ("Open Workspace...", project files
// only, starting in the folder of the last project) and the Save Project dialog, and tells
// every failure in a message box. It paints nothing; its owner is told when a new program
// is in place (IProjectHost::ProgramReplaced) so it can show it.

#include <QString>

#include <functional>

class QWidget;

namespace tovik {

class CProgram;
class CProjectFiles;
struct CProjectResult;

// What the commands need of their owner.
class IProjectHost {
public:
    virtual ~IProjectHost() = default;
    // Parent of the dialogs and message boxes.
    virtual QWidget* DialogParent() = 0;
    // A new program is in place (cleared or read): nothing carried, the palette shows its
    // functions, it is laid out and shown.
    virtual void ProgramReplaced() = 0;
};

class CProjectCommands {
public:
    // How the Open dialog is shown: it returns the chosen file, or nothing on Cancel.
    // The default shows the platform's file dialog; tests drive its widgets.
    using FileChooser = std::function<QString(QWidget* parent, const QString& folder)>;

    CProjectCommands(IProjectHost& host, CProgram& program, CProjectFiles& files);

    // The File menu's result codes (see CPopupMenu), all but Exit, which is the EXIT command.
    void OnFileMenu(int result);

    // Asks `question` when the program holds more than START and was changed; Yes saves.
    // Returns false when the save that Yes asked for did not happen (cancelled or failed).
    bool QuerySave(const QString& question);
    // New: an empty unnamed program; the folder stays.
    void NewProject();
    // Open: the Open dialog, then the chosen project read. True when a project was read.
    bool OpenProject();
    // Save: under the present name, or as Save As when there is none. True when saved.
    bool SaveProjectCommand();
    // Save As: the Save Project dialog, then the save. True when saved.
    bool SaveProjectAs();

    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    static QString ChooseProjectFile(QWidget* parent, const QString& folder);

private:
    // Shows a result's messages; true when it succeeded.
    bool Report(const CProjectResult& result);

    IProjectHost& m_host;
    CProgram& m_program;
    CProjectFiles& m_files;
    FileChooser m_chooser;
};

} // namespace tovik
