#pragma once

#include "shell/frm_about2.h"
#include "shell/guide_window.h"

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>

class QMdiArea;
class QMdiSubWindow;
class QAction;
class QLabel;

// The commands of the main menu that open a child window.
// Price_List opens a dialog of its own: its factory returns no window.
enum class Main_Command { Products, Suppliers, Menu, Settings, Menu_Variants, Sale_Points, Recipes, Price_List, Requirement, Norms };

// Builds the content of a command's child window; the main window puts it into a child
// window of its own. A window that is a QMdiSubWindow already is used as it is.
using Window_Factory = std::function<QWidget*()>;

// The window modules register here what their command opens; an empty factory removes it.
// Commands without a factory are shown disabled.
void Register_Window(Main_Command command, Window_Factory factory);

// The frame window: hosts every other window as a child window and ends the program when
// it is closed.
class mdiMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit mdiMain(QWidget* parent = nullptr);
    ~mdiMain() override;

    QMdiArea* Mdi_Area() const { return m_Area; }

    // Node images of the menu window's trees (29 images) and the product window's pop-up
    // images: the program's image lists, drawn when a window first borrows them.
    const QList<QIcon>& imlMainV() const;
    const QList<QIcon>& imlMain() const;

    QAction* Command_Action(Main_Command command) const;
    QAction* About_Action() const { return m_mnuAbout; }
    // "В&ыход" (Ctrl+Q): closes the program as the main window's close button does.
    QAction* Exit_Action() const { return m_mnuExit; }
    // The status line in the strip at the bottom (model/status_line.h says into it).
    QLabel* Status_Label() const { return m_lblStatus; }
    QAction* Guide_Action() const { return m_mnuGuide; }
    QAction* Bases_Copy_Action() const { return m_mnuBasesCopy; }

    // Opens the command's window, or brings the open one to the front; nullptr when the
    // command has no window.
    QMdiSubWindow* Open_Window(Main_Command command);
    // The command's open window, if any.
    QMdiSubWindow* Child_Window(Main_Command command) const;

    void Show_About();
    frmAbout2* About_Box() const { return m_About; }
    // "&Руководство" (F1): the user guide in its window, opened once and brought to the front
    // afterwards; a guide that is not there is reported in the standard error box. Without a
    // page, the guide shipped with the program.
    void Show_Guide();
    void Show_Guide(const QString& index_path);
    frmGuide* Guide_Window() const { return m_Guide; }

    // Enables the commands that have a window.
    void Update_Commands();

protected:
    // Each child window is asked to close first, as its own close button would: one that
    // refuses (an unsaved menu the user keeps) keeps the program running.
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* Add_Command(QMenu* menu, const QString& name, const QString& text, Main_Command command,
                         const QKeySequence& shortcut = {});
    QAction* Add_Hidden(QMenu* menu, const QString& name, const QString& text);

    QMdiArea* m_Area = nullptr;
    std::map<Main_Command, QAction*> m_Actions;
    std::map<Main_Command, QPointer<QMdiSubWindow>> m_Windows;
    QAction* m_mnuAbout = nullptr;
    QAction* m_mnuExit = nullptr;
    QLabel* m_lblStatus = nullptr;
    QAction* m_mnuGuide = nullptr;
    QAction* m_mnuBasesCopy = nullptr;
    QPointer<frmAbout2> m_About;
    QPointer<frmGuide> m_Guide;
};

// The main window of the run, once the start-up has created it; nullptr before and after.
mdiMain* Main_Window();

// The program's icon.
QIcon Program_Icon();
