// The message boxes in the dialogs' look: every kind of text fits its card (short
// questions, long messages of several lines, a long path), the card is painted like the
// other dialogs, and the answers come from clicks and keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "dialogs/dialogart.h"
#include "dialogs/dialoglook.h"
#include "dialogs/messagebox.h"
#include "dialogs/messagedialog.h"
#include "dialogs/skinbutton.h"

namespace tovik {
namespace {

struct BoxCase {
    const char* name;
    QString text;
    bool question;
    bool later = false; // a question that can be put off
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

const BoxCase kBoxes[] = {
    {"DeleteChips", QStringLiteral("Delete Chips ?"), true},
    {"ExitProgram", QStringLiteral("Exit program ?"), true},
    {"SaveBeforeClosing", QStringLiteral("Save changes to program before closing ?"), true},
    {"TwoParagraphs",
     QStringLiteral("Connection Error !!!\r\n\r\nThe robot answered, but not with its version. Check the "
                    "cable and switch the robot off and on."),
     false},
    {"LongPath",
     QStringLiteral("Cannot write /home/pupil/Documents/Tovik/Save/A_RATHER_LONG_FOLDER_NAME/"
                    "ANOTHER_FOLDER/PROGRAM.rpj: permission denied"),
     false},
    {"RecoveryOffer",
     QStringLiteral("Tovik found work that was not saved when it last stopped:\r\n\r\nthe project ROBOT in "
                    "/home/pupil/Tovik/Save\r\nkept at 2026-12-15 10:41.\r\n\r\nRecover it now?\r\n\r\nYes "
                    "opens it. No deletes it. Later keeps it for the next start."),
     true, true},
};

class MessageDialogLayout : public testing::TestWithParam<BoxCase> {};

// The whole text is on the panel, above the buttons; the buttons are inside the card and
// apart; the card stays within its bounds.
TEST_P(MessageDialogLayout, TheTextAndTheButtonsFitTheCard)
{
    const BoxCase& c = GetParam();
    CMessageDialog box(nullptr, c.text, c.question, QMessageBox::Warning, c.later);
    EXPECT_EQ(box.IsQuestion(), c.question);
    EXPECT_EQ(box.LaterButton() != nullptr, c.later);
    EXPECT_EQ(box.Text(), QString(c.text).replace("\r\n", "\n"));
    EXPECT_GE(box.width(), CMessageDialog::kMinWidth);
    EXPECT_LE(box.width(), CMessageDialog::kMaxWidth);
    const QRect card = box.rect();
    const QRect text = box.TextLabel()->geometry();
    EXPECT_GE(text.top(), CDialogLook::kHeader);
    EXPECT_GE(text.height(), box.TextLabel()->heightForWidth(text.width()));
    std::vector<QRect> buttons;
    for (CSkinButton* b : {box.YesButton(), box.NoButton(), box.LaterButton()})
        if (b) {
            EXPECT_TRUE(CDialogArt::Instance().Size(b->FaceName()).isValid())
                << "a face for " << b->FaceName().toStdString();
            buttons.push_back(b->geometry());
        }
    for (size_t i = 0; i < buttons.size(); ++i) {
        const QRect& b = buttons[i];
        EXPECT_TRUE(card.adjusted(5, 0, -5, -2).contains(b)) << b.x() << "," << b.y();
        EXPECT_GT(b.top(), text.bottom());
        if (i > 0) {
            EXPECT_GT(b.left(), buttons[i - 1].right()) << "in order, apart";
        }
    }
    // The words of the text are all shown (a path breaks after its slashes, not off the card).
    const QFontMetrics fm(box.TextLabel()->font());
    const QRect wrapped =
        fm.boundingRect(QRect(0, 0, text.width(), 10000), Qt::TextWordWrap, box.TextLabel()->text());
    EXPECT_LE(wrapped.width(), text.width());
    EXPECT_LE(wrapped.height(), text.height());
}

INSTANTIATE_TEST_SUITE_P(Texts, MessageDialogLayout, testing::ValuesIn(kBoxes),
                         [](const auto& info) { return std::string(info.param.name); });

// Painted like the other dialogs: the header band in the neutral family colour, the light
// panel below it; no system frame.
TEST(MessageDialog, LooksLikeTheOtherDialogs)
{
    CMessageDialog box(nullptr, QStringLiteral("Delete Chips ?"), true, QMessageBox::Warning);
    EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(box.windowTitle(), CMessageBox::Caption());
    const QImage shot = box.grab().toImage();
    const CDialogLook::Colours grey = CDialogLook::Family(0);
    const QColor band = shot.pixelColor(box.width() - 12, CDialogLook::kHeader - 6);
    EXPECT_NEAR(band.red(), grey.base.red(), 12);
    EXPECT_NEAR(band.green(), grey.base.green(), 12);
    EXPECT_NEAR(band.blue(), grey.base.blue(), 12);
    const QColor panel = shot.pixelColor(box.width() - 20, CDialogLook::kHeader + 8);
    EXPECT_EQ(panel, CDialogLook::Panel(grey));
    EXPECT_EQ(box.YesButton()->FaceName(), QStringLiteral("YESU"));
    EXPECT_EQ(box.NoButton()->FaceName(), QStringLiteral("NOU"));
}

// The answers: a click on Yes or No, Enter for Yes, Escape for No; with Later too, Escape
// is Later; a message's OK.
TEST(MessageDialog, AnswersComeFromClicksAndKeys)
{
    CMessageBox::SetResponder({});
    struct Step {
        std::function<void(CMessageDialog&)> act;
        bool yes;
    };
    const Step steps[] = {
        {[](CMessageDialog& d) { QTest::mouseClick(d.YesButton(), Qt::LeftButton); }, true},
        {[](CMessageDialog& d) { QTest::mouseClick(d.NoButton(), Qt::LeftButton); }, false},
        {[](CMessageDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }, true},
        {[](CMessageDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
    };
    for (const Step& step : steps) {
        QString shown;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(QTest::qWaitFor(
                [] { return qobject_cast<CMessageDialog*>(QApplication::activeModalWidget()); }));
            auto* box = qobject_cast<CMessageDialog*>(QApplication::activeModalWidget());
            shown = box->Text();
            step.act(*box);
        });
        EXPECT_EQ(CMessageBox::Ask(nullptr, QStringLiteral("Delete Function ?")), step.yes);
        EXPECT_EQ(shown, QStringLiteral("Delete Function ?"));
    }
    // A question that can be put off: No is an answer of its own; Later and Escape change
    // nothing.
    using Choice = CMessageBox::Choice;
    const std::pair<std::function<void(CMessageDialog&)>, Choice> choices[] = {
        {[](CMessageDialog& d) { QTest::mouseClick(d.YesButton(), Qt::LeftButton); }, Choice::Yes},
        {[](CMessageDialog& d) { QTest::mouseClick(d.NoButton(), Qt::LeftButton); }, Choice::No},
        {[](CMessageDialog& d) { QTest::mouseClick(d.LaterButton(), Qt::LeftButton); }, Choice::Later},
        {[](CMessageDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }, Choice::Yes},
        {[](CMessageDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, Choice::Later},
    };
    for (const auto& [act, choice] : choices) {
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(QTest::qWaitFor(
                [] { return qobject_cast<CMessageDialog*>(QApplication::activeModalWidget()); }));
            act(*qobject_cast<CMessageDialog*>(QApplication::activeModalWidget()));
        });
        EXPECT_EQ(CMessageBox::AskOrLater(nullptr, QStringLiteral("Open it now?")), choice);
    }
    bool told = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(
            QTest::qWaitFor([] { return qobject_cast<CMessageDialog*>(QApplication::activeModalWidget()); }));
        auto* box = qobject_cast<CMessageDialog*>(QApplication::activeModalWidget());
        told = !box->IsQuestion() && box->YesButton()->Caption() == QStringLiteral("OK");
        QTest::mouseClick(box->YesButton(), Qt::LeftButton);
    });
    CMessageBox::Tell(nullptr, QStringLiteral("Download completed !"), QMessageBox::Information);
    EXPECT_TRUE(told);
}

} // namespace
} // namespace tovik
