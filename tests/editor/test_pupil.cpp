// The example project EXAMPLE (tests/golden/example) built by hand, the way a pupil builds it: every chip picked
// from the palette and dropped with the mouse in a stretched window, the function named in
// its dialog, the CALL folded by its icon. Where a property dialog would ask for the
// chip's values, the click on the property box hands the chip to a stand-in that sets
// them. The program saved through the project writer must read like EXAMPLE.rpj,
// apart from where the floating chain stands.
//
// With TOVIK_SHOTS=<folder> the steps are also saved as pictures (on an X display, the
// screen too), for looking at them: for example under
//   xvfb-run -a -s '-screen 0 1280x1024x24' env QT_QPA_PLATFORM=xcb TOVIK_SHOTS=/tmp/shots
//       tovik_editor_tests --gtest_filter='Pupil*'
#include "editingfixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QScreen>

#include "core/calculatechip.h"
#include "core/callchip.h"
#include "core/delaychip.h"
#include "core/loopchip.h"
#include "core/motorchip.h"
#include "core/portchip.h"
#include "core/projectwriter.h"
#include "core/variablechip.h"

namespace tovik {
namespace {

class PupilTest : public EditingFixture {
protected:
    // A window larger than the design surface, so every click goes through the stretch.
    QSize WindowSize() const override { return {1280, 1024}; }

    void Shot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("TOVIK_SHOTS");
        if (dir.isEmpty())
            return;
        QTest::qWait(50);
        EXPECT_TRUE(m_view->grab().save(dir + "/" + name + ".png"));
        if (QGuiApplication::platformName() == QStringLiteral("xcb"))
            QGuiApplication::primaryScreen()->grabWindow(0).save(dir + "/" + name + "-screen.png");
    }
    static QPoint IconOf(const CChip* c)
    {
        const CRect r = static_cast<const CContainerChip*>(c)->m_iconRect;
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    static QString WithoutPosition(QString text)
    {
        return text.replace(QRegularExpression(QStringLiteral("POSITION -?\\d+ -?\\d+")),
                            QStringLiteral("POSITION x y"));
    }
};

TEST_F(PupilTest, BuildsTheExampleProjectByHandAndSavesIt)
{
    Shot(QStringLiteral("0-start"));
    // VAR CN = 0 under START.
    Pick(Kind::Var);
    Click(Centre(Start()));
    CChip* var = Start()->m_next;
    ASSERT_EQ(var->m_kind, Kind::Var);
    EditWith(BoxOf(var), [](CChip& c) {
        auto& v = static_cast<CVariableChip&>(c);
        v.m_name = "CN";
        v.m_value = 0;
    });

    // LOOP 3 under it.
    Pick(Kind::Loop);
    Click(DropOn(var));
    CChip* loop = var->m_next;
    ASSERT_EQ(loop->m_kind, Kind::Loop);
    EditWith(BoxOf(loop), [](CChip& c) { static_cast<CLoopChip&>(c).m_count = 3; });

    // A new function TURN, named in its dialog; its CALL goes into the loop.
    AnswerNewFunction(QStringLiteral("TURN"));
    Pick(1001);
    ASSERT_EQ(m_view->CarryState(), CCarry::NewChip);
    Click(DropOn(loop));
    CChip* call = loop->Body()->m_next;
    ASSERT_NE(call, nullptr);
    ASSERT_EQ(call->m_kind, Kind::Call);

    // The function's chips go into the CALL's body: motors 1 forward and 2 backward, 0.5 s.
    Pick(Kind::Direction);
    Click(DropOn(call));
    CChip* motor = call->Body()->m_next;
    ASSERT_NE(motor, nullptr);
    ASSERT_EQ(motor->m_kind, Kind::Direction);
    EditWith(BoxOf(motor), [](CChip& c) {
        auto& m = static_cast<CMotorChip&>(c);
        m.m_motorMask = 0x3;
        m.m_reverseMask = 0x2;
    });
    Pick(Kind::Delay);
    Click(DropOn(motor));
    CChip* wait = motor->m_next;
    ASSERT_NE(wait, nullptr);
    ASSERT_EQ(wait->m_kind, Kind::Delay);
    EditWith(BoxOf(wait), [](CChip& c) { static_cast<CDelayChip&>(c).m_tenths = 5; });
    Shot(QStringLiteral("1-function"));
    // The function's template follows its body.
    ASSERT_EQ(Program().m_functions.size(), 1u);
    const auto& tmpl = Program().m_functions[0]->m_template;
    ASSERT_EQ(tmpl.size(), 2u);
    EXPECT_EQ(static_cast<const CDelayChip&>(*tmpl[1]).m_tenths, 5);

    // Folded by its icon, the CALL takes the next chip after its closing marker.
    Click(IconOf(call));
    EXPECT_EQ(static_cast<CCallChip*>(call)->m_expanded, 0);
    Pick(Kind::Calculate);
    Click(DropOn(call));
    CChip* calc = call->m_next->m_next;
    ASSERT_NE(calc, nullptr);
    ASSERT_EQ(calc->m_kind, Kind::Calculate);
    EditWith(BoxOf(calc), [](CChip& c) {
        auto& k = static_cast<CCalculateChip&>(c);
        k.m_resultVar = "CN";
        k.m_operand1Kind = COperand::Variable;
        k.m_operand1Var = "CN";
        k.m_operator = CArith::Add;
        k.m_operand2Kind = COperand::Constant;
        k.m_operand2Value = 1;
    });

    // IF on input port 1 after the loop: ON in its yes half, OFF in its no half.
    CChip* loopEnd = loop->m_next;
    ASSERT_EQ(loopEnd->m_kind, Kind::LoopEnd);
    Pick(Kind::If);
    Click(DropOn(loopEnd));
    CChip* cond = loopEnd->m_next;
    ASSERT_NE(cond, nullptr);
    ASSERT_EQ(cond->m_kind, Kind::If);
    Pick(Kind::PortOn);
    Click(DropOn(cond, cond->m_rect.left + 15));
    CChip* on = cond->Body()->m_next;
    ASSERT_NE(on, nullptr);
    EditWith(BoxOf(on), [](CChip& c) { static_cast<CPortChip&>(c).m_portMask = 0x3; });
    Pick(Kind::PortOff);
    Click(DropOn(cond, cond->m_rect.right - 15));
    CChip* off = cond->ElseBody()->m_next;
    ASSERT_NE(off, nullptr);
    EditWith(BoxOf(off), [](CChip& c) { static_cast<CPortChip&>(c).m_portMask = 0x3; });

    // A DELAY of 1 s left floating beside the flow, after a look at it over the trash.
    Pick(Kind::Delay);
    MoveTo(Trash());
    Shot(QStringLiteral("2-carried-over-trash"));
    Click({700, 300});
    ASSERT_EQ(Program().ChainHeads().size(), 2u);
    CChip* parts = Program().ChainHeads().back();
    EditWith(BoxOf(parts), [](CChip& c) { static_cast<CDelayChip&>(c).m_tenths = 10; });
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
    EXPECT_TRUE(m_asked.empty()) << m_asked.front().toStdString();
    Shot(QStringLiteral("3-example"));

    CProjectWriter writer;
    const QString saved = QString::fromStdString(writer.Write(Program()).project);
    QFile golden(QStringLiteral(TOVIK_GOLDEN_DIR "/example/EXAMPLE.rpj"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(WithoutPosition(saved).toStdString(),
              WithoutPosition(QString::fromLatin1(golden.readAll())).toStdString());

    // Looked at in half size too, and back.
    Click(CZoomSwitch::kButton50.center());
    Shot(QStringLiteral("4-fifty"));
    Click(CZoomSwitch::kButton100.center());
    Shot(QStringLiteral("5-back"));
}

} // namespace
} // namespace tovik
