#pragma once
// The set-up every test of a whole editor window shares: a per-user folder of its own (the
// settings file and the Save folder go there), message boxes answered by script (the
// answers queue; an empty queue says No) with every text recorded, and the editor (its
// window, view, document and controllers, whose headers come with it) started and shown
// at a size.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>
#include <vector>

#include "dialogs/messagebox.h"
#include "dialogs/progressdlg.h"
#include "editor/app/editor.h"
#include "editor/app/launcher.h"
#include "editor/app/mainframe.h"
#include "editor/canvas/canvasscroller.h"
#include "editor/canvas/mouseediting.h"
#include "editor/canvas/vkeview.h"
#include "editor/document/projectcontroller.h"
#include "editor/document/recoverycontroller.h"
#include "editor/document/undocontroller.h"
#include "editor/document/vkedoc.h"
#include "editor/robot/firmwarecontroller.h"
#include "editor/robot/linkwatcher.h"
#include "editor/robot/robotcontroller.h"
#include "editor/robot/virtualrobotcontroller.h"
#include "link/robotlink.h"

namespace tovik {

class ViewFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_oldHome = qgetenv("TOVIK_HOME");
        qputenv("TOVIK_HOME", Home().toUtf8());
        CMessageBox::SetResponder([this](CMessageBox::Kind kind, const QString& text) {
            m_asked.push_back(text);
            if (kind != CMessageBox::Kind::Question || m_answers.empty())
                return false;
            const bool yes = m_answers.front();
            m_answers.pop_front();
            return yes;
        });
    }
    void TearDown() override
    {
        m_editor.reset();
        CMessageBox::SetResponder({});
        // The folder goes with the test; later tests use the one they had before.
        qputenv("TOVIK_HOME", m_oldHome);
    }

    // The editor as it starts: the editor made, its start-up run; with a size the frame is
    // also shown at it (and waited for).
    CVKEView* StartEditor(QSize shownAt = {})
    {
        m_editor = std::make_unique<CEditor>();
        m_view = &m_editor->View();
        m_editor->Start();
        if (shownAt.isValid()) {
            m_frame->resize(shownAt);
            m_frame->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
        }
        return m_view;
    }

    // The per-user folder of the test: its own, unless a test names another.
    virtual QString Home() const { return m_home.path(); }
    QString HomePath(const char* name) const { return Home() + QLatin1Char('/') + QLatin1String(name); }
    QString IniPath() const { return HomePath("Tovik.ini"); }
    void WriteIni(const QByteArray& bytes)
    {
        QFile f(IniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray ReadIni() const
    {
        QFile f(IniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_home;
    QByteArray m_oldHome;
    // The editor's window; reset() ends the editor with it.
    struct CFrameHandle {
        std::unique_ptr<CEditor>& editor;
        CMainFrame* get() const { return editor ? &editor->Frame() : nullptr; }
        CMainFrame* operator->() const { return get(); }
        void reset() { editor.reset(); }
    };

    std::unique_ptr<CEditor> m_editor;
    CFrameHandle m_frame{m_editor};
    CVKEView* m_view = nullptr;
    std::vector<QString> m_asked;
    std::deque<bool> m_answers;
};

} // namespace tovik
