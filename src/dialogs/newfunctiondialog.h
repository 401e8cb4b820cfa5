#pragma once
// CNewFunctionDialog: asks for the name of a new user function when the palette's New
// button is picked. The name box starts as "New1", takes at most 6 characters and shows
// them in upper case. OK checks the name against the names of the existing functions and
// stays open with a message until it passes. The editor reads Name() after OK.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "skindialog.h"

class QLineEdit;

namespace tovik {

class CFunctionRecord;
class CSkinButton;

struct CFunctionNameCheck {
    QString name; // the typed text without its spaces
    QString message; // the refusal to show; empty when the name passes
    bool Passed() const { return message.isEmpty(); }
};

class CNewFunctionDialog : public CSkinDialog {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 6;

    CNewFunctionDialog(const QStringList& existingNames, QWidget* parent = nullptr);

    // The checks of OK, in their order: length 4 to 6, letters and digits only, a name no
    // function has yet (compared exactly). Spaces are removed first.
    static CFunctionNameCheck CheckName(const QString& typed, const QStringList& existingNames);
    static QStringList NamesOf(const std::vector<std::unique_ptr<CFunctionRecord>>& functions);

    // The accepted name, without spaces (valid after OK).
    QString Name() const { return m_name; }

    QLineEdit* NameBox() const { return m_nameBox; }
    CSkinButton* OkButton() const { return m_ok; }
    CSkinButton* CancelButton() const { return m_cancel; }

public slots:
    void accept() override;

private:
    QStringList m_existing;
    QString m_name;
    QLineEdit* m_nameBox = nullptr;
    CSkinButton* m_ok = nullptr;
    CSkinButton* m_cancel = nullptr;
};

} // namespace tovik
