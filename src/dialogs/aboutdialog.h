#pragma once
// CAboutDialog: the About box: the product's name, the program's version (its first three
// characters: "3.0.0" shows 3.0), the robot's version as the robot reported it (padded to
// three digits) or "Unknown", and the maker's web address when one is set. It has no
// buttons: a press anywhere in it, or Escape, closes it.

#include <QString>

#include "skindialog.h"

class QLabel;

namespace tovik {

class CAboutDialog : public CSkinDialog {
    Q_OBJECT
public:
    explicit CAboutDialog(QWidget* parent = nullptr);

    void SetVersions(const QString& program, const QString& robot);
    void SetWebAddress(const QString& address);

    QString ProgramVersionText() const;
    QString RobotVersionText() const;

    static void RegisterPictures();

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    QLabel* m_program = nullptr; // control 1017
    QLabel* m_robot = nullptr; // control 1022
    QLabel* m_address = nullptr;
};

} // namespace tovik
