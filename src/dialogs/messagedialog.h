#pragma once
// CMessageDialog: the box CMessageBox shows: a card in the look of the other dialogs (the
// grey header band with the white caption "Tovik", the light panel) with a round sign for
// the kind of message, the text wrapped on the panel and skinned buttons: OK alone for a
// message, Yes (the default, Enter) and No (Escape) for a question, and Later after them
// for a question that can be put off (Escape is Later then: it changes nothing). A skinned
// dialog without a background picture: it paints its card at the size its text needs.

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include "skindialog.h"

class QLabel;

namespace tovik {

class CSkinButton;

class CMessageDialog : public CSkinDialog {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 280;
    static constexpr int kMaxWidth = 440;

    // What exec() gives for No when Later is offered (Later and Escape give Rejected).
    static constexpr int kNo = 2;

    // A question (Yes and No, and Later with `later`) or a message (OK) with `icon`'s sign.
    // `faces` names other buttons' art for Yes, No and Later, in that order.
    CMessageDialog(QWidget* parent, const QString& text, bool question, QMessageBox::Icon icon,
                   bool later = false, const QStringList& faces = {});

    // The text shown (CR LF line ends as LF).
    QString Text() const;
    QLabel* TextLabel() const { return m_text; }
    bool IsQuestion() const { return m_no != nullptr; }
    CSkinButton* YesButton() const { return m_yes; }
    CSkinButton* NoButton() const { return m_no; }
    CSkinButton* LaterButton() const { return m_later; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_plain; // the text as given, lines ending in LF
    QLabel* m_text;
    CSkinButton* m_yes; // OK for a message
    CSkinButton* m_no = nullptr;
    CSkinButton* m_later = nullptr;
    QMessageBox::Icon m_icon;
};

} // namespace tovik
