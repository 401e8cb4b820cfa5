#pragma once
// CPopupMenu: the small menus that drop from the words File, RS232, Mode and Help of the
// top bar. Each is a borderless popup under its word, a card of picture buttons named by
// their captions ("FILENEW" shows FILENEWU, and FILENEWD while pressed). The File menu
// grows downwards, 30 pixels every 10 ms; the others appear whole at the first tick. A
// button stores its result code and closes the menu. Once grown, the menu closes without
// a result when it or the main window moves, on a click anywhere else, and on Escape.
//
// The caller runs it with Run() and acts on the code; the menu itself changes nothing.

#include <QDialog>
#include <QRect>
#include <QTimer>

#include <vector>

namespace tovik {

class CSkinButton;

class CPopupMenu : public QDialog {
    Q_OBJECT
public:
    enum class Kind { File, Rs232, Mode, Help };
    // Result codes of each menu; 0 means the menu closed without a choice.
    enum FileResult { FileNone = 0, FileNew = 1, FileOpen = 2, FileSave = 3, FileSaveAs = 4, FileExit = 5 };
    enum Rs232Result { Rs232None = 0, Rs232Setting = 1, Rs232Open = 2, Rs232Close = 3 };
    enum ModeResult { ModeNone = 0, ModeTovik = 1, ModeRobot = 2, ModePanel = 3 };
    enum HelpResult { HelpNone = 0, HelpHelp = 1, HelpSupport = 2, HelpAbout = 3 };

    struct CEntry {
        int id; // control id
        const char* caption; // names the pictures
        int result;
        const char* label; // what the picture reads
        int width; // the picture's width; every entry is 23 high
    };
    static constexpr int kEntryHeight = 23;
    static constexpr int kMargin = 5; // around the entries
    static constexpr int kGap = 2; // between two entries
    static constexpr int kDropBelowWordTop = 25; // the menu's top, from the word's top
    // A ticked entry's pictures are named by its caption and this.
    static constexpr const char* kTickedSuffix = "_ON";

    static const std::vector<CEntry>& Entries(Kind kind);
    // The menu's full size, from its entries.
    static QSize FullSize(Kind kind);
    // Each growth tick adds this much height ("NT" systems grow in smaller steps).
    static int GrowthStep(const QString& systemFamily)
    {
        return systemFamily == QLatin1String("NT") ? 30 : 50;
    }

    // `wordScreenRect` is where the word that opens it lies on the screen.
    CPopupMenu(Kind kind, const QRect& wordScreenRect, const QString& systemFamily,
               QWidget* parent = nullptr);
    ~CPopupMenu() override;

    // Shows the menu modally; returns its result code (0: closed without a choice).
    int Run();
    int Result() const { return m_result; }
    Kind MenuKind() const { return m_kind; }
    // The menu has finished growing; from now on a move closes it.
    bool Grown() const { return m_grown; }
    int Counter() const { return m_counter; }
    CSkinButton* Button(int result) const;
    // The entry with `result` becomes a checkable one, ticked or not (a window it shows is
    // open). Called before Run.
    void SetTicked(int result, bool ticked);

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Tick();
    void Choose(int result);

    Kind m_kind;
    QPoint m_origin;
    QSize m_full;
    int m_step;
    int m_counter = 0;
    int m_result = 0;
    bool m_grown = false;
    QTimer m_timer;
    QWidget* m_watchedWindow = nullptr;
    std::vector<CSkinButton*> m_buttons;
};

} // namespace tovik
