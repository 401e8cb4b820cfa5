#include "userdialogs.h"

#include "dialogs/messagebox.h"

namespace tovik {

void CWindowDialogs::Tell(const QString& text, QMessageBox::Icon icon)
{
    CMessageBox::Tell(m_parent, text, icon);
}

bool CWindowDialogs::Ask(const QString& question) { return CMessageBox::Ask(m_parent, question); }

} // namespace tovik
