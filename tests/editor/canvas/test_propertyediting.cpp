// Property dialogs from the editor: a click on a chip's property box opens its dialog;
// Cancel leaves every chip as it was and the program clean; an edit inside a CALL
// body reaches the function and every other call of it.

#include "editingfixture.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <set>

#include "core/callchip.h"
#include "core/delaychip.h"
#include "core/projectwriter.h"
#include "dialogs/delaydialog.h"
#include "dialogs/propertydialog.h"
#include "dialogs/propertydialogs.h"

namespace tovik {
namespace {

class PropertyEditing : public EditingFixture {
protected:
    bool RealDialogs() const override { return true; }

    QString Saved() { return QString::fromStdString(CProjectWriter().Write(Program()).project); }
    // Opens a project written from `text`.
    void OpenText(const char* text)
    {
        const QString path = m_dir.filePath(QStringLiteral("TWICE.rpj"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        ASSERT_TRUE(m_editor->OpenProjectFile(path));
    }
    std::vector<CChip*> ChipsOf(int kind)
    {
        std::vector<CChip*> chips;
        for (const auto& c : Program().m_chips)
            if (c->m_kind == kind)
                chips.push_back(c.get());
        return chips;
    }

    QTemporaryDir m_dir;
};

TEST_F(PropertyEditing, CancelAndEscapeChangeNoChipAndLeaveTheProgramClean)
{
    ASSERT_TRUE(m_editor->OpenProjectFile(QStringLiteral(TOVIK_GOLDEN_DIR "/allchips/ALLCHIPS.rpj")));
    const QString before = Saved();
    std::set<int> kinds;
    bool escape = false;
    for (const auto& owned : Program().m_chips) {
        CChip* chip = owned.get();
        if (!CPropertyDialogs::HasDialog(chip->m_kind))
            continue;
        kinds.insert(chip->m_kind);
        Program().m_modified = false;
        bool shown = false;
        // Every other dialog is left with Escape; each is touched first where it can be.
        WhenShown<CPropertyDialog>([&shown, escape](CPropertyDialog& d) {
            shown = true;
            for (QWidget* w : d.findChildren<QWidget*>())
                if (auto* list = qobject_cast<QComboBox*>(w);
                    list && list->isEnabled() && list->isVisible()) {
                    list->setFocus();
                    QTest::keyClick(list, Qt::Key_End);
                }
            if (escape)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                QTest::mouseClick(d.CancelButton(), Qt::LeftButton);
        });
        m_view->EditChipProperties(chip);
        EXPECT_TRUE(shown) << chip->m_kind;
        EXPECT_FALSE(Program().m_modified) << "nothing a save writes changed; kind " << chip->m_kind;
        EXPECT_EQ(Saved().toStdString(), before.toStdString()) << "kind " << chip->m_kind;
        escape = !escape;
    }
    // The example has a chip of every kind that has a dialog.
    EXPECT_EQ(kinds.size(), 16u);
}

TEST_F(PropertyEditing, AnEditInsideACallReachesEveryCallOfTheFunction)
{
    OpenText("TovikCode\r\n004\r\nFUNCTION    WAIT\r\n{\r\n    DELAY       0.5\r\n}\r\n"
             "MAIN\r\n{\r\n    CALL    WAIT\r\n    CALL    WAIT\r\n    DELAY       0.3\r\n}\r\n");
    std::vector<CChip*> calls = ChipsOf(Kind::Call);
    ASSERT_EQ(calls.size(), 2u);
    CChip* inFirst = calls[0]->Body()->m_next;
    ASSERT_EQ(inFirst->m_kind, Kind::Delay);
    // Open the first call, so its DELAY can be clicked.
    static_cast<CCallChip*>(calls[0])->m_expanded = 1;
    Program().RelayoutAll();
    bool shown = false;
    WhenShown<CDelayDialog>([&shown](CDelayDialog& d) {
        shown = true;
        d.SecondsBox()->selectAll();
        QTest::keyClicks(d.SecondsBox(), QStringLiteral("2"));
        QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    });
    Click(BoxOf(inFirst));
    ASSERT_TRUE(shown);
    EXPECT_EQ(static_cast<CDelayChip*>(inFirst)->m_tenths, 20);
    const auto& tmpl = Program().m_functions[0]->m_template;
    EXPECT_EQ(static_cast<const CDelayChip&>(*tmpl[0]).m_tenths, 20);
    CChip* inSecond = calls[1]->Body()->m_next;
    ASSERT_EQ(inSecond->m_kind, Kind::Delay);
    EXPECT_EQ(static_cast<CDelayChip*>(inSecond)->m_tenths, 20);

    // The DELAY after the calls belongs to no function.
    CChip* after = nullptr;
    for (CChip* d : ChipsOf(Kind::Delay))
        if (d->m_prev->m_kind == Kind::CallEnd)
            after = d;
    ASSERT_NE(after, nullptr);
    WhenShown<CDelayDialog>([](CDelayDialog& d) {
        d.SecondsBox()->selectAll();
        QTest::keyClicks(d.SecondsBox(), QStringLiteral("9"));
        QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    });
    m_view->EditChipProperties(after);
    EXPECT_EQ(static_cast<CDelayChip*>(after)->m_tenths, 90);
    EXPECT_EQ(static_cast<const CDelayChip&>(*Program().m_functions[0]->m_template[0]).m_tenths, 20);
}

TEST_F(PropertyEditing, ChipsWithoutADialogOnlyRedraw)
{
    Program().m_modified = false;
    m_view->EditChipProperties(nullptr);
    EXPECT_FALSE(Program().m_modified);
    for (int kind : {Kind::Start, Kind::Call, Kind::Break, Kind::LoopEnd, Kind::BranchHead})
        EXPECT_FALSE(CPropertyDialogs::HasDialog(kind)) << kind;
    EXPECT_FALSE(CPropertyDialogs::Edit(*Start(), Program(), m_view));
}

} // namespace
} // namespace tovik
