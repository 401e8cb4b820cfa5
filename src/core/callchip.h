#pragma once
// CCallChip: a call of a user function. Its body is a private copy of the function's
// template, rebuilt whenever any copy of the function is edited. The function record is
// owned by the program; the chip only points at it (null once the function is gone).

#include "containerchip.h"

namespace tovik {

class CFunctionRecord;

class CCallChip : public CContainerChip {
public:
    CCallChip();

    int m_functionCode = 0;
    CFunctionRecord* m_function = nullptr;
};

} // namespace tovik
