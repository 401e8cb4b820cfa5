#pragma once
// CViewUpdate: what the window has to do after a controller's command, besides what the
// command already told the user: the command answers with it and the view carries it out.

namespace tovik {

struct CViewUpdate {
    // A whole new program stands in the view: nothing is carried any more, the palette shows
    // the program's functions, every chip stands at the zoom in force, all is repainted.
    bool programReplaced = false;
    // Another state of the same program stands in the view (an undo, a redo, recovered
    // work): shown as a new program is, but its undo history goes on.
    bool programRestored = false;
    // The program changed in place: the canvas is repainted.
    bool repaint = false;
    // The link status (DOWN, RUN, STOP and the status picture) is shown again.
    bool linkStatus = false;
    // The window closes.
    bool close = false;

    CViewUpdate& operator|=(const CViewUpdate& o)
    {
        programReplaced |= o.programReplaced;
        programRestored |= o.programRestored;
        repaint |= o.repaint;
        linkStatus |= o.linkStatus;
        close |= o.close;
        return *this;
    }
};

} // namespace tovik
