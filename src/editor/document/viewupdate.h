#pragma once
// CViewUpdate: what the window has to do after a controller's command, besides what the
// command already told the user and what the document announced: the command answers with
// it and the window carries it out.

namespace tovik {

struct CViewUpdate {
    // The link status (DOWN, RUN, STOP and the status picture) is shown again.
    bool linkStatus = false;
    // The window closes.
    bool close = false;

    CViewUpdate& operator|=(const CViewUpdate& o)
    {
        linkStatus |= o.linkStatus;
        close |= o.close;
        return *this;
    }
};

} // namespace tovik
