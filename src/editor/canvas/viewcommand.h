#pragma once
// CViewCommand: the commands a pupil gives in the window, by a top-bar button, a menu word,
// the link picture or a key. The view only says which one; the editor (CEditor) carries
// them out with its controllers.

namespace tovik {

enum class CViewCommand {
    Down,
    Run,
    Stop,
    Blank,
    Www,
    Exit,
    FileMenu,
    Rs232Menu,
    ModeMenu,
    HelpMenu,
    LinkPicture,
    HelpKey, // F1
    PanelKey, // F2: the virtual robot's panel
    Open, // Ctrl+O
    Save, // Ctrl+S
    Undo,
    Redo,
};

} // namespace tovik
