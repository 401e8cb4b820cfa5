#pragma once
// CApplication: the program's start-up: the command line, the single-instance lock, the
// settings folder, the main frame with its view, the project named on the command line,
// and the picture-rendering modes used for documentation and checks.
//
//   tovik [PROJECT.rpj]                       the editor
//   tovik --render-to FILE.png [PROJECT.rpj]  the first frame at 1024 x 768 into FILE.png
//   tovik --render-artwork FILE.png           every picture of the editor on one sheet
//   tovik --render-sample NAME FILE.png [WxH] a built-in program (example, everykind,
//                                             large) at the design size or in a window of
//                                             that size; TOVIK_SAMPLE_ZOOM=2 shows it at 50 %
//   tovik --render-panel FILE.png             the virtual robot's panel during a short drive

namespace tovik {

class CApplication {
public:
    static int Run(int argc, char** argv);
};

} // namespace tovik
