#pragma once
// CPropertyDialogs: which dialog sets which chip, and the run of one: the dialog is made
// for the chip's kind, filled from the chip, run modally, and on OK its results go into
// the chip. The dialogs that offer variables (VAR, CALCULATE, WHILE, IF) get the program's
// variable list, rebuilt from the VAR chips right before. The editor's view marks the
// program modified and keeps user functions in step after every run, OK or Cancel.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "core/variable.h"

class QWidget;

namespace tovik {

class CChip;
class CProgram;
class CPropertyDialog;

class CPropertyDialogs {
public:
    // Whether the kind has a property dialog.
    static bool HasDialog(int kind);
    // Whether the kind's dialog offers the program's variables.
    static bool UsesVariables(int kind);
    // The dialog for the chip's kind, filled from the chip; null for kinds without one.
    static std::unique_ptr<CPropertyDialog> Open(const CChip& chip, const std::vector<CVariable>& variables,
                                                 QWidget* parent);
    // Runs the chip's dialog; true when it closed with OK and the chip took its results.
    static bool Edit(CChip& chip, CProgram& program, QWidget* parent);

    // The short names of the dialogs (for pictures of them), with the kind each shows.
    struct CNamed {
        const char* name;
        int kind;
    };
    static const std::vector<CNamed>& Names();
    // The kind a name (or a kind number) stands for; -1 when none.
    static int KindOf(const QString& name);
};

} // namespace tovik
