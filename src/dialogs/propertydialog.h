#pragma once
// CPropertyDialog: the base of the chip property dialogs. A dialog is built on the stack of
// the operation that edits a chip, given the chip's values by Load (with the translations
// between chip fields and what the dialog shows), run modally, and on OK writes its results
// back with Store; Cancel and Escape change nothing. Each dialog wears the colours of its
// chip family (a palette page) and has the skinned OK and Cancel buttons. Controls without
// words say what they do in tooltips: widgets by their own tooltip, places the dialog paints
// and tests itself (and pictures that let presses through) through TipAt.

#include <QRect>

#include <utility>
#include <vector>

#include "skindialog.h"

namespace tovik {

class CChip;
class CSkinButton;

class CPropertyDialog : public CSkinDialog {
    Q_OBJECT
public:
    CPropertyDialog(int background, int page, QWidget* parent);

    // The chip's values into the dialog (before the run).
    virtual void Load(const CChip& chip) = 0;
    // The dialog's results into the chip (after OK only); the chip is of the kind loaded.
    virtual void Store(CChip& chip) const = 0;

    int Page() const { return m_page; }
    CSkinButton* OkButton() const { return m_ok; }
    CSkinButton* CancelButton() const { return m_cancel; }

    // The tooltip the dialog shows itself at a point: a picture that lets presses through,
    // else a painted place; empty where a widget's own tooltip (or none) applies.
    QString TipAt(QPoint at) const;

protected:
    bool event(QEvent* e) override;
    // A painted place the dialog tests presses on itself; the first added wins.
    void AddTip(const QRect& area, const QString& text) { m_tips.emplace_back(area, text); }

    // OK and Cancel side by side, centred, their tops at `y` (by default near the bottom).
    void PlaceButtons(int y = -1);
    void PlaceButtonsAt(QPoint ok, QPoint cancel);

private:
    int m_page;
    CSkinButton* m_ok = nullptr;
    CSkinButton* m_cancel = nullptr;
    std::vector<std::pair<QRect, QString>> m_tips;
};

} // namespace tovik
