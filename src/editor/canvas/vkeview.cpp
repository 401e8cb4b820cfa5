#include "vkeview.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include "canvasscroller.h"
#include "core/apppaths.h"
#include "core/messages.h"
#include "core/settings.h"
#include "dialogs/popupmenu.h"
#include "dialogs/progressdlg.h"
#include "editor/app/launcher.h"
#include "editor/art/artstyle.h"
#include "editor/art/artwork.h"
#include "editor/art/viewart.h"
#include "editor/document/projectcontroller.h"
#include "editor/document/recoverycontroller.h"
#include "editor/document/recoveryfiles.h"
#include "editor/document/undocontroller.h"
#include "editor/document/userdialogs.h"
#include "editor/robot/firmwarecontroller.h"
#include "editor/robot/linkwatcher.h"
#include "editor/robot/robotcontroller.h"
#include "editor/robot/virtualrobotcontroller.h"
#include "imagebutton.h"
#include "keyfilter.h"
#include "link/linkevents.h"
#include "mouseediting.h"
#include "picturewidget.h"
#include "viewtips.h"

namespace tovik {

namespace {

struct CTopButton {
    CViewLayout::Button button;
    int id;
    int up;
    int down;
    const char* caption;
};

const CTopButton kButtons[] = {
    {CViewLayout::Blank, CVKEView::IdBlank, ViewBmp::BlankUp, ViewBmp::BlankDown, "BLANK"},
    {CViewLayout::Down, CVKEView::IdDown, ViewBmp::DownUp, ViewBmp::DownDown, "DOWN"},
    {CViewLayout::Run, CVKEView::IdRun, ViewBmp::RunUp, ViewBmp::RunDown, "RUN"},
    {CViewLayout::Stop, CVKEView::IdStop, ViewBmp::StopUp, ViewBmp::StopDown, "STOP"},
    {CViewLayout::Www, CVKEView::IdWww, ViewBmp::WwwUp, ViewBmp::WwwDown, "WWW"},
    {CViewLayout::Exit, CVKEView::IdExit, ViewBmp::ExitUp, ViewBmp::ExitDown, "EXIT"},
};

} // namespace

CVKEView::CVKEView(QWidget* parent) : QWidget(parent), m_composer(CArtwork::Instance())
{
    // The design surface covers every pixel; nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(CViewLayout::kWidth, CViewLayout::kHeight);
    m_keyFilter = new CKeyFilter([this] { ExitCommand(); }, this);
    CreateControls();
    CreateShortcuts();
    m_layout.SetClient(QSize(CViewLayout::kWidth, CViewLayout::kHeight));

    m_user = std::make_unique<CWindowDialogs>(this);
    m_editing = std::make_unique<CMouseEditing>(*this, m_state);
    m_scroller = std::make_unique<CCanvasScroller>(*this, m_state);
    m_project = std::make_unique<CProjectController>(m_doc, *m_user, [this] { return Busy(); });
    m_watcher = std::make_unique<CLinkWatcher>(m_link);
    connect(m_watcher.get(), &CLinkWatcher::changed, this, [this] { UpdateLinkStatus(); });
    // Made once, hidden; the robot controller shows it while a download or a search runs.
    m_progress = std::make_unique<CProgressDlg>(this);
    m_robot = std::make_unique<CRobotController>(m_link, *m_watcher, *m_user, m_doc.Program(), *m_progress);
    m_firmware = std::make_unique<CFirmwareController>(m_link);
    m_launcher = std::make_unique<CLauncher>();
    auto canEdit = [this] { return m_state.m_carryState == CCarry::Idle && m_state.m_zoom == 1 && !Busy(); };
    m_undo = std::make_unique<CUndoController>(m_doc, *m_user, canEdit);
    // A change may be committed by the autosave only while no dialog is half-way through one.
    m_recovery = std::make_unique<CRecoveryController>(
        m_doc, *m_user, [canEdit] { return canEdit() && !QApplication::activeModalWidget(); });
    connect(&m_doc, &CVKEDoc::changed, this, [this](const CDocChange& change) { DocumentChanged(change); });

    CLinkEvents events;
    m_watcher->Install(events);
    m_robot->InstallEvents(events);
    m_link.SetEvents(std::move(events));
    m_virtual = std::make_unique<CVirtualRobotController>(m_link, m_doc.Program());
    connect(m_virtual.get(), &CVirtualRobotController::litChipChanged, this, [this] { RepaintCanvas(); });
    connect(m_virtual.get(), &CVirtualRobotController::linkSwitched, this, [this] { m_watcher->Sync(); });
    m_robot->SetSearchDone([this](bool found, int portBefore) { m_virtual->AfterSearch(found, portBefore); });
    m_composer.SetLayer(CFrameComposer::Layer::Trace, [this](QPainter& p) { m_virtual->PaintTrace(p); });

    m_composer.SetLayer(CFrameComposer::Layer::Palette, [this](QPainter& p) { m_palette.Draw(p); });
    m_composer.SetLayer(CFrameComposer::Layer::ScrollBars, [this](QPainter& p) { m_bars.Draw(p); });
    m_composer.SetLayer(CFrameComposer::Layer::ZoomSwitch, [this](QPainter& p) { m_zoomSwitch.Draw(p); });
}

CVKEView::~CVKEView() = default;

bool CVKEView::Busy() const { return m_watcher->Downloading() || m_robot->Busy(); }

int CVKEView::RunPopup(int kind, CViewLayout::Word word)
{
    CPopupMenu popup(CPopupMenu::Kind(kind), WordScreenRect(word), QString::fromLatin1(kSystemFamily), this);
    return popup.Run();
}

void CVKEView::OnFilePopup()
{
    if (Busy())
        return;
    const int result = RunPopup(int(CPopupMenu::Kind::File), CViewLayout::File);
    Apply(m_project->OnFileMenu(result));
}

void CVKEView::OnRs232Popup()
{
    if (Busy())
        return;
    const int result = RunPopup(int(CPopupMenu::Kind::Rs232), CViewLayout::Rs232);
    Apply(m_robot->OnRs232Menu(result));
}

void CVKEView::OnHelpPopup()
{
    if (Busy())
        return;
    switch (RunPopup(int(CPopupMenu::Kind::Help), CViewLayout::Help)) {
    case CPopupMenu::HelpHelp: m_launcher->StartHelp(this); break;
    case CPopupMenu::HelpSupport: m_launcher->OpenWebSite(this, m_robot->WebAddress()); break;
    case CPopupMenu::HelpAbout: m_robot->ShowAbout(); break;
    default: break;
    }
    UpdateLinkStatus();
}

void CVKEView::OnHelpKey() { m_launcher->StartHelp(this); }

void CVKEView::OnWww()
{
    if (!Busy())
        m_launcher->OpenWebSite(this, m_robot->WebAddress());
}

void CVKEView::OnDown() { Apply(m_robot->OnDown()); }
void CVKEView::OnRun() { Apply(m_robot->OnRun()); }
void CVKEView::OnStop() { Apply(m_robot->OnStop()); }
void CVKEView::OnBlank() { m_robot->OnBlank(); }

void CVKEView::OnOpen()
{
    if (!Busy())
        Apply(m_project->OpenProject());
}

void CVKEView::OnSave()
{
    if (Busy())
        return;
    m_project->SaveProjectCommand();
    Apply({}); // a save is the saved state now
}

void CVKEView::OnModePopup()
{
    if (Busy())
        return;
    const int result = RunPopup(int(CPopupMenu::Kind::Mode), CViewLayout::Mode);
    if (result == CPopupMenu::ModePanel)
        m_virtual->ShowPanel();
    if (result != CPopupMenu::ModeRobot)
        return;
    // The virtual robot's firmware is the editor's own: nothing to update.
    const QString message =
        m_virtual->InUse() ? QString::fromUtf8(Msg::VirtualRobotFirmware) : m_firmware->RunUpdater(this);
    if (!message.isEmpty())
        m_user->Tell(message, QMessageBox::Warning);
    m_watcher->Sync();
}

void CVKEView::CreateControls()
{
    for (const CTopButton& entry : kButtons) {
        auto* b = new CImageButton(this);
        b->setObjectName(QString::fromLatin1(entry.caption));
        b->setText(QString::fromLatin1(entry.caption));
        b->m_stretch = 1;
        b->m_upBitmap = entry.up;
        b->m_downBitmap = entry.down;
        b->m_disabledBitmap = entry.up;
        b->m_dimColour = CArtStyle::TopBar();
        b->setToolTip(CViewTips::ForControl(entry.id));
        // The round faces look best without a focus frame; Tab still reaches them.
        b->setFocusPolicy(Qt::TabFocus);
        b->setGeometry(CViewLayout::ButtonRect(entry.button));
        b->setProperty("controlId", entry.id);
        b->installEventFilter(m_keyFilter);
        m_buttons[entry.button] = b;
    }
    connect(m_buttons[CViewLayout::Blank], &QAbstractButton::clicked, this, [this] { OnBlank(); });
    connect(m_buttons[CViewLayout::Down], &QAbstractButton::clicked, this, [this] { OnDown(); });
    connect(m_buttons[CViewLayout::Run], &QAbstractButton::clicked, this, [this] { OnRun(); });
    connect(m_buttons[CViewLayout::Stop], &QAbstractButton::clicked, this, [this] { OnStop(); });
    connect(m_buttons[CViewLayout::Www], &QAbstractButton::clicked, this, [this] { OnWww(); });
    connect(m_buttons[CViewLayout::Exit], &QAbstractButton::clicked, this, [this] { OnExit(); });

    for (bool redo : {false, true}) {
        auto* b = new CImageButton(this);
        b->setObjectName(redo ? QStringLiteral("REDO") : QStringLiteral("UNDO"));
        b->setToolTip(redo ? QStringLiteral("Redo (Ctrl+Y)") : QStringLiteral("Undo (Ctrl+Z)"));
        b->m_stretch = 1;
        b->m_upBitmap = redo ? ViewBmp::RedoUp : ViewBmp::UndoUp;
        b->m_downBitmap = redo ? ViewBmp::RedoDown : ViewBmp::UndoDown;
        b->m_disabledBitmap = redo ? ViewBmp::RedoOff : ViewBmp::UndoOff;
        b->setFocusPolicy(Qt::TabFocus);
        b->setGeometry(redo ? CViewLayout::kRedoButton : CViewLayout::kUndoButton);
        b->setEnabled(false);
        b->installEventFilter(m_keyFilter);
        (redo ? m_redoButton : m_undoButton) = b;
        connect(b, &QAbstractButton::clicked, this, [this, redo] { redo ? OnRedo() : OnUndo(); });
    }

    static const char* const words[] = {"File", "RS232", "Mode", "Help"};
    for (int w = 0; w < CViewLayout::WordCount; ++w) {
        // The words are part of the background; these only catch the clicks on them.
        auto* word = new CPictureWidget(0, this);
        word->setObjectName(QString::fromLatin1(words[w]));
        word->setProperty("controlId", IdFile + w);
        word->setCursor(Qt::PointingHandCursor);
        word->setToolTip(CViewTips::ForControl(IdFile + w));
        word->setGeometry(CViewLayout::WordRect(CViewLayout::Word(w)));
        word->installEventFilter(m_keyFilter);
        m_words[w] = word;
    }
    connect(m_words[CViewLayout::File], &CPictureWidget::clicked, this, [this] { OnFilePopup(); });
    connect(m_words[CViewLayout::Rs232], &CPictureWidget::clicked, this, [this] { OnRs232Popup(); });
    connect(m_words[CViewLayout::Mode], &CPictureWidget::clicked, this, [this] { OnModePopup(); });
    connect(m_words[CViewLayout::Help], &CPictureWidget::clicked, this, [this] { OnHelpPopup(); });

    m_linkUp = new CPictureWidget(ViewBmp::LinkUp, this);
    m_linkUp->setObjectName(QStringLiteral("LinkUp"));
    m_linkUp->setProperty("controlId", IdLinkUp);
    m_linkDown = new CPictureWidget(ViewBmp::LinkDown, this);
    m_linkDown->setObjectName(QStringLiteral("LinkDown"));
    m_linkDown->setProperty("controlId", IdLinkDown);
    for (CPictureWidget* pic : {m_linkUp, m_linkDown}) {
        pic->setToolTip(CViewTips::ForControl(pic->property("controlId").toInt()));
        pic->hide();
        pic->setGeometry(QRect());
        connect(pic, &CPictureWidget::clicked, this, [this] { OnLinkPicture(); });
    }
    installEventFilter(m_keyFilter);
}

void CVKEView::CreateShortcuts()
{
    auto add = [this](const QKeySequence& keys, std::function<void()> action) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, std::move(action));
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_D), [this] {
        if (m_state.m_carryState == CCarry::Idle)
            OnDown();
    });
    add(QKeySequence(Qt::Key_F1), [this] { OnHelpKey(); });
    add(QKeySequence(Qt::Key_F2), [this] { m_virtual->ShowPanel(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_C), [this] { OnCopy(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_O), [this] {
        if (m_state.m_carryState == CCarry::Idle)
            OnOpen();
    });
    add(QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
        if (m_state.m_carryState == CCarry::Idle)
            OnSave();
    });
    add(QKeySequence(Qt::CTRL | Qt::Key_V), [this] { OnPaste(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { OnUndo(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { OnRedo(); });
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { OnRedo(); });
    add(QKeySequence(Qt::Key_Escape), [this] { m_editing->LetGo(); });
}

void CVKEView::FilterKeysOf(QWidget* w) { w->installEventFilter(m_keyFilter); }

QTimer& CVKEView::TimerOf(Timer t)
{
    switch (t) {
    case TimerArrowDelay: return m_scroller->DelayTimer();
    case TimerArrowRepeat: return m_scroller->RepeatTimer();
    case TimerLink: break;
    }
    return m_watcher->Timer();
}

void CVKEView::InitialUpdate()
{
    if (m_initialised)
        return;
    m_project->Start(QDir::currentPath().toStdString());

    // The START chip stands at its start position with its pictures (made by the program).
    Program().RelayoutAll();

    m_linkUp->hide();
    m_linkDown->hide();
    Apply(m_robot->Start());
    // The virtual robot is port 0 of the link; it takes over when no robot is found.
    m_virtual->SetPanelParent(window(), [this] {
        return mapToGlobal(m_layout.ControlRect(QRect(0, 0, CViewLayout::kWidth, CViewLayout::kTopBarHeight))
                               .bottomLeft())
            .y();
    });
    m_virtual->Startup(m_robot->Settings()->PortChosen(), m_robot->Settings());

    m_editing->MakeCursors();
    m_state.m_zoom = 1;
    m_doc.Begin();
    m_initialised = true;
    RecomputeLayout();
}

void CVKEView::OnLinkPicture() { Apply(m_robot->OnLinkPicture()); }

bool CVKEView::OpenProjectFile(const QString& path)
{
    // Whatever is carried goes before the program does.
    m_editing->CancelCarry();
    bool opened = false;
    Apply(m_project->OpenProjectFile(path, opened));
    return opened;
}

void CVKEView::OpenHandedFile(const QString& path)
{
    if (Busy() || QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        QTimer::singleShot(kHandedRetryMs, this, [this, path] { OpenHandedFile(path); });
        return;
    }
    m_editing->CancelCarry();
    bool opened = false;
    Apply(m_project->OpenHandedFile(path, opened));
}

void CVKEView::Apply(const CViewUpdate& update)
{
    if (update.linkStatus)
        UpdateLinkStatus();
    if (update.close)
        emit closeRequested();
}

void CVKEView::DocumentChanged(const CDocChange& change)
{
    switch (change.what) {
    case CDocChange::Edited:
        // What an earlier save question settled is open again.
        if (change.stepped)
            m_project->WorkChanged();
        RepaintCanvas();
        break;
    case CDocChange::Replaced: ProgramReplaced(true); break;
    case CDocChange::Restored: ProgramReplaced(false); break;
    case CDocChange::Saved: break;
    case CDocChange::FunctionAdded: m_palette.AddNewFunction(change.function); break;
    case CDocChange::FunctionDeleted:
        m_palette.DeleteFunction(change.function);
        update();
        break;
    }
    if (change.what != CDocChange::Saved)
        m_virtual->ProgramChanged();
    // The copy for recovery goes as soon as nothing is left unsaved.
    m_recovery->Follow();
    UpdateUndoButtons();
}

void CVKEView::ProgramReplaced(bool whole)
{
    m_editing->CancelCarry();
    m_editing->SyncPaletteFunctions();
    // Another state of the same program (undo, redo) stands where the scroll put START:
    // the scroll place stays and only the ranges follow what the program reaches now.
    if (whole)
        m_scroller->PlaceNewProgram();
    else
        m_scroller->FollowContent();
    update();
}

void CVKEView::UpdateLinkStatus()
{
    const bool up = m_watcher->Up();
    for (auto b : {CViewLayout::Down, CViewLayout::Run, CViewLayout::Stop})
        m_buttons[b]->setEnabled(up);
    // Up on the virtual robot shows its own picture, so the pupil knows no robot is used.
    m_virtual->FollowLink();
    const bool virtualRobot = m_virtual->InUse();
    m_linkUp->SetPicture(virtualRobot ? ViewBmp::LinkVirtual : ViewBmp::LinkUp);
    m_linkUp->setToolTip(virtualRobot ? QStringLiteral("Virtual robot (F2 shows its panel)")
                                      : QStringLiteral("Robot connected"));
    CPictureWidget* shown = up ? m_linkUp : m_linkDown;
    CPictureWidget* hidden = up ? m_linkDown : m_linkUp;
    hidden->hide();
    hidden->setGeometry(QRect());
    shown->setGeometry(m_layout.ControlRect(CViewLayout::kLinkStatus));
    shown->show();
}

void CVKEView::RecomputeLayout()
{
    m_layout.SetClient(size());
    m_laidOutFor = size();
    for (const CTopButton& entry : kButtons)
        m_buttons[entry.button]->setGeometry(m_layout.ControlRect(CViewLayout::ButtonRect(entry.button)));
    for (int w = 0; w < CViewLayout::WordCount; ++w) {
        QRect r = m_layout.ControlRect(CViewLayout::WordRect(CViewLayout::Word(w)));
        m_words[w]->setGeometry(r);
    }
    m_undoButton->setGeometry(m_layout.ControlRect(CViewLayout::kUndoButton));
    m_redoButton->setGeometry(m_layout.ControlRect(CViewLayout::kRedoButton));
    m_palette.RePositionChip(m_layout.ScaleX(), m_layout.ScaleY());
    m_bars.RePositionScroll(m_layout.ScaleX(), m_layout.ScaleY());
    UpdateLinkStatus();
}

QRect CVKEView::WordScreenRect(CViewLayout::Word w) const
{
    // Taken when asked, so a frame moved by the window manager is always accounted for.
    const QRect r = m_words[w]->geometry();
    return QRect(mapToGlobal(r.topLeft()), r.size());
}

void CVKEView::RepaintArea(const QRect& design) { update(m_layout.AreaRect(design)); }

void CVKEView::RepaintCanvas()
{
    // The program may have grown or shrunk: the scroll range and the thumbs follow it.
    const QPoint thumbs(m_bars.m_hThumbX, m_bars.m_vThumbY);
    m_scroller->FollowContent();
    if (thumbs != QPoint(m_bars.m_hThumbX, m_bars.m_vThumbY))
        RepaintScrollBars();
    RepaintArea(CViewLayout::kCanvas);
}

void CVKEView::RepaintScrollBars()
{
    RepaintArea(CViewLayout::kVScrollArea);
    RepaintArea(CViewLayout::kHScrollArea);
}

void CVKEView::PaintDesign(QPainter& p)
{
    m_composer.Compose(p, Program(), m_state.m_carried, m_state.m_zoom, &m_state.m_preview);
}

void CVKEView::PaintControls(QPainter& p)
{
    CArtwork& art = CArtwork::Instance();
    for (const CTopButton& entry : kButtons) {
        int id = m_buttons[entry.button]->CurrentBitmap();
        art.Draw(p, id, CViewLayout::ButtonRect(entry.button));
        if (const QColor dim = m_buttons[entry.button]->DimOverlay(); dim.isValid())
            p.fillRect(CViewLayout::ButtonRect(entry.button), dim);
    }
    art.Draw(p, m_undoButton->CurrentBitmap(), CViewLayout::kUndoButton);
    art.Draw(p, m_redoButton->CurrentBitmap(), CViewLayout::kRedoButton);
    for (CPictureWidget* pic : {m_linkUp, m_linkDown})
        if (!pic->isHidden())
            art.Draw(p, pic->Picture(), CViewLayout::kLinkStatus);
}

QImage CVKEView::RenderDesignFrame()
{
    QImage img(CViewLayout::kWidth, CViewLayout::kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    PaintDesign(p);
    PaintControls(p);
    p.end();
    return img;
}

bool CVKEView::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        // The palette, the trash and the zoom switch are pictures on the surface.
        auto* help = static_cast<QHelpEvent*>(e);
        const QString tip = IsCarryingChip(m_state.m_carryState)
            ? QString()
            : CViewTips::At(m_palette, m_layout.ToSurface(help->pos()), ToDesign(help->pos()));
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(e);
}

void CVKEView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // A window of another shape than 4:3 shows background beside or below the surface.
    const QRect surface = m_layout.SurfaceRect();
    if (!surface.contains(rect()))
        CViewArt::PaintMargins(p, rect(), surface, 1 + m_layout.Scale());
    p.translate(m_layout.Origin());
    p.scale(1 + m_layout.Scale(), 1 + m_layout.Scale());
    PaintDesign(p);
    p.end();
    m_firstPaintDone = true;
    if (m_initialised && size() != m_laidOutFor)
        RecomputeLayout();
}

void CVKEView::showEvent(QShowEvent*)
{
    // The run starts when the window first shows (after a project named on the command
    // line is open): the START chip's home is where it stands then.
    if (!m_shown && Program().m_startChip != nullptr) {
        m_shown = true;
        Program().m_startChip->m_homeRect = Program().m_startChip->m_rect;
    }
}

void CVKEView::resizeEvent(QResizeEvent*)
{
    if (m_initialised)
        RecomputeLayout();
}

void CVKEView::moveEvent(QMoveEvent*)
{
    if (m_initialised)
        RecomputeLayout();
}

void CVKEView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton && m_editing->LetGo())
        return; // the right button lets go of a carried chip, and does nothing else
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    const QPoint w = e->position().toPoint();
    MouseLeftDown(m_layout.ToSurface(w), ToDesign(w));
}

void CVKEView::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    const QPoint w = e->position().toPoint();
    MouseLeftUp(m_layout.ToSurface(w), ToDesign(w));
}

void CVKEView::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && !m_watcher->Downloading() &&
        m_editing->DoubleClick(ToDesign(e->position().toPoint())))
        return;
    mousePressEvent(e); // otherwise it is one more press
}

void CVKEView::keyPressEvent(QKeyEvent* e)
{
    // Escape also reaches here when the window is not the active one (no shortcut fires).
    if (e->key() == Qt::Key_Escape && m_editing->LetGo())
        return;
    QWidget::keyPressEvent(e);
}

void CVKEView::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint w = e->position().toPoint();
    MouseMove(m_layout.ToSurface(w), ToDesign(w));
}

void CVKEView::wheelEvent(QWheelEvent* e)
{
    const QPoint w = e->position().toPoint();
    // Some platforms turn a Shift + wheel turn into a sideways one; either counts.
    const int delta = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
    MouseWheel(m_layout.ToSurface(w), ToDesign(w), delta, e->modifiers());
    e->accept();
}

// --- editing, scrolling and zoom ---

void CVKEView::MouseLeftDown(QPoint window, QPoint design)
{
    if (m_watcher->Downloading())
        return;
    if (m_state.m_carryState == CCarry::Idle && m_scroller->LeftDown(window))
        return;
    m_editing->LeftDown(window, design);
    if (m_state.m_carryState == CCarry::Idle) {
        const int zoom = CZoomSwitch::HitTest(design);
        if (zoom != 0 && zoom != m_state.m_zoom)
            ChangeZoom(zoom);
    }
    RepaintCanvas();
}

void CVKEView::MouseLeftUp(QPoint window, QPoint design)
{
    m_scroller->LeftUp();
    m_editing->LeftUp(window, design);
}

void CVKEView::MouseMove(QPoint window, QPoint design)
{
    switch (m_state.m_carryState) {
    case CCarry::Idle: m_editing->Hover(design); break;
    case CCarry::NewChip:
    case CCarry::MovedChip:
        if (!m_scroller->EdgeScroll(design))
            m_editing->MoveCarried(window, design);
        break;
    case CCarry::VThumb:
    case CCarry::HThumb: m_scroller->DragThumb(window); break;
    case CCarry::PaletteThumb:
        m_palette.OnMouseMove(0, design);
        RepaintCanvas();
        break;
    }
}

void CVKEView::MouseWheel(QPoint window, QPoint design, int delta, Qt::KeyboardModifiers modifiers)
{
    m_scroller->Wheel(window, design, delta, modifiers.testFlag(Qt::ShiftModifier));
}

void CVKEView::SetCarryPreview(bool on) { m_editing->SetPreview(on); }

void CVKEView::OnCopy() { m_editing->Copy(); }
void CVKEView::OnPaste() { m_editing->Paste(); }

QPoint CVKEView::PointerInWindow() const { return mapFromGlobal(QCursor::pos()); }

QPoint CVKEView::PointerOnSurface() const { return m_layout.ToSurface(PointerInWindow()); }

void CVKEView::PutPointer(QPoint design) { QCursor::setPos(mapToGlobal(m_layout.ToWindow(design))); }

void CVKEView::ChangeZoom(int zoom)
{
    m_scroller->ChangeZoom(zoom);

    const bool full = zoom == 1;
    for (CImageButton* b : m_buttons)
        b->setEnabled(full);
    for (auto w : {CViewLayout::File, CViewLayout::Rs232, CViewLayout::Mode})
        m_words[w]->setEnabled(full);
    // Back at 100 % the link buttons follow the link at once, not at the next tick.
    if (full)
        UpdateLinkStatus();

    m_state.m_zoom = zoom;
    m_zoomSwitch.m_state = zoom;
    UpdateUndoButtons();
    RepaintZoomSwitch();
    update();
}

void CVKEView::EditChipProperties(CChip* chip)
{
    if (chip == nullptr)
        return;
    m_doc.EditProperties(*chip, m_propertyEditor);
}

void CVKEView::UpdateUndoButtons()
{
    const bool full = m_state.m_zoom == 1;
    m_undoButton->setEnabled(full && m_undo->CanUndo());
    m_redoButton->setEnabled(full && m_undo->CanRedo());
}

void CVKEView::OnUndo() { m_undo->Undo(); }
void CVKEView::OnRedo() { m_undo->Redo(); }

bool CVKEView::StartRecovery()
{
    m_recovery->Start(QString::fromStdString(CAppPaths::RecoveryFolder()), CRecoveryFiles::Owner(),
                      m_robot->Settings()->AutosaveSeconds());
    return m_recovery->OfferRecovery();
}

void CVKEView::DesktopShutdown() { m_recovery->SaveNow(); }

void CVKEView::ExitCommand() { Apply(m_project->ExitCommand()); }

void CVKEView::Shutdown()
{
    m_virtual->SavePanelPlace();
    m_robot->Closing();
    // The copy goes only when the pupil saved the work or let it go at the question.
    m_recovery->Closing(m_project->Closing());
}

} // namespace tovik
