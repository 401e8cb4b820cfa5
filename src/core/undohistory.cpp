#include "undohistory.h"

namespace tovik {

CUndoHistory::CUndoHistory(CProgram& program) : m_program(program) { Reset(true); }

void CUndoHistory::Reset(bool saved)
{
    m_states.clear();
    m_states.push_back(CProgramSnapshot::Take(m_program));
    m_present = 0;
    m_bytes = m_states.front().Bytes();
    m_hasSaved = saved;
    m_savedText = saved ? m_states.front().m_text : std::string();
    FollowModified();
}

bool CUndoHistory::Commit()
{
    CProgramSnapshot now = CProgramSnapshot::Take(m_program);
    // An edit marks the program modified even when it changed nothing a save writes (a
    // chip dropped where it was, a dialog cancelled); only undo, redo and saves clear it.
    if (now == Present()) {
        m_program.m_modified = m_program.m_modified || IsModified();
        return false;
    }
    while (CanRedo()) {
        m_bytes -= m_states.back().Bytes();
        m_states.pop_back();
    }
    m_bytes += now.Bytes();
    m_states.push_back(std::move(now));
    m_present = m_states.size() - 1;
    Trim();
    m_program.m_modified = m_program.m_modified || IsModified();
    return true;
}

void CUndoHistory::MarkSaved()
{
    m_hasSaved = true;
    m_savedText = Present().m_text;
    FollowModified();
}

CProjectResult CUndoHistory::Undo()
{
    if (!CanUndo())
        return {};
    return MoveTo(m_present - 1);
}

CProjectResult CUndoHistory::Redo()
{
    if (!CanRedo())
        return {};
    return MoveTo(m_present + 1);
}

CProjectResult CUndoHistory::MoveTo(size_t index)
{
    CProjectResult result = m_states[index].Restore(m_program);
    if (!result.Ok()) {
        Present().Restore(m_program);
        FollowModified();
        return result;
    }
    m_present = index;
    FollowModified();
    return result;
}

void CUndoHistory::Trim()
{
    while (m_present > 0 && (m_states.size() > kMaxSteps + 1 || m_bytes > kMaxBytes)) {
        m_bytes -= m_states.front().Bytes();
        m_states.pop_front();
        --m_present;
    }
}

} // namespace tovik
