#pragma once
// CRenderCommands: the picture modes of the program, for the documentation and for checks.
// Each one draws without a display and writes a PNG; none of them takes the single-instance
// lock or touches a running editor.
//
//   tovik --render-to FILE.png [PROJECT.rpj]  the first frame at 1024 x 768 into FILE.png
//   tovik --render-artwork FILE.png           every picture of the editor on one sheet
//   tovik --render-sample NAME FILE.png [WxH] a built-in program (example, everykind,
//                                             large, carry, refusal: DOWN refused, the
//                                             chip outlined, the message) at the design size or in a
//                                             window of that size; TOVIK_SAMPLE_ZOOM=2
//                                             shows it at 50 %
//   tovik --render-dialog NAME FILE.png [PROJECT.rpj], --render-dialog all FOLDER [PROJECT.rpj]
//   tovik --render-panel FILE.png             the virtual robot's panel during a short drive
//   tovik --render-icon SIZE FILE.png [app|project]  the program's or a project's icon

#include <QStringList>

namespace tovik {

class CRenderCommands {
public:
    // Whether the command line asks for a picture (its first word starts with --render-).
    static bool Wanted(int argc, char** argv);
    // Runs the picture mode `args` (the arguments after the program's name, beginning with
    // its --render- word) in the running application; the exit code.
    static int Run(const QStringList& args);
};

} // namespace tovik
