/*
 * Runs the main window: its menus, the child windows they open, the status line and the shutdown.
 * Register_Window puts one factory per command into a shared map, and a command's menu item is
 * enabled only while that command has a factory. A click goes to Open_Window, which brings the
 * command's open child forward or has the factory make one. The about box and the guide are
 * separate windows outside the MDI area. closeEvent first gets the consent of the children, then
 * deletes what is left and quits.
 */
#include "shell/mdi_main.h"

#include "controls/guard.h"
#include "controls/image_lists.h"
#include "model/status_line.h"
#include "settings/helpers.h"
#include "settings/settings_store.h"
#include "shell/bases_copy.h"
#include "shell/bases_move.h"
#include "data/engine.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QIconEngine>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>

namespace {

// Twips of a pixel on a 96 dpi screen.
constexpr int Twips_Per_Pixel = 15;
constexpr int Bottom_Strip_Twips = 255;

// The map is made on first use, so a Register_Window call that runs before main, from another
// file's static initializer, already finds it built.
std::map<Main_Command, Window_Factory>& Factories()
{
    static std::map<Main_Command, Window_Factory> factories;
    return factories;
}

mdiMain* g_Main_Window = nullptr;

}

namespace {

// The program's picture, drawn at a size only when that size is first asked for (a window
// manager asks for the window's icon, the about box for its picture): a start-up that shows no
// icon draws none.
class clsProgram_Icon_Engine : public QIconEngine
{
public:
    QIconEngine* clone() const override { return new clsProgram_Icon_Engine(*this); }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}};
    }
    // Mode and state are ignored, so a disabled or selected icon looks like the normal one; that
    // is why pixmap can cache by size alone.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        QSvgRenderer(QStringLiteral(":/kolmirt/kolmirt.svg")).render(painter, QRectF(rect));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const auto drawn = m_Drawn.constFind(size);
        if (drawn != m_Drawn.constEnd())
            return drawn.value();
        QPixmap pixmap(size);
        // A new pixmap starts with undefined contents, which would show wherever the picture does
        // not cover it.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        painter.end();
        m_Drawn.insert(size, pixmap);
        return pixmap;
    }

private:
    QHash<QSize, QPixmap> m_Drawn;
};

}

// The QIcon owns the engine and deletes it. Each call makes a new engine with an empty cache, so
// drawn sizes are shared only among copies of the same icon.
QIcon Program_Icon()
{
    // The same picture as the icon of the desktop entry.
    return QIcon(new clsProgram_Icon_Engine);
}

// An empty factory takes the command out again. A registration made while the window exists
// refreshes the menu here; an earlier one is picked up by Update_Commands at the end of the
// constructor.
void Register_Window(Main_Command command, Window_Factory factory)
{
    if (factory)
        Factories()[command] = std::move(factory);
    else
        Factories().erase(command);
    if (g_Main_Window)
        g_Main_Window->Update_Commands();
}

mdiMain* Main_Window() { return g_Main_Window; }

mdiMain::mdiMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mdiMain"));
    setWindowTitle(QStringLiteral("Vorovededor"));
    setWindowIcon(Program_Icon());

    m_Area = new QMdiArea(this);
    m_Area->setObjectName(QStringLiteral("mdiArea"));
    m_Area->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_Area);

    auto* strip = new QDockWidget(this);
    strip->setObjectName(QStringLiteral("picBottom"));
    strip->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // An empty widget in place of the title bar hides it, leaving just the strip of 255 / 15 = 17
    // pixels.
    strip->setTitleBarWidget(new QWidget(strip));
    auto* strip_content = new QWidget(strip);
    strip_content->setFixedHeight(Bottom_Strip_Twips / Twips_Per_Pixel);
    m_lblStatus = new QLabel(strip_content);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    auto* strip_layout = new QHBoxLayout(strip_content);
    strip_layout->setContentsMargins(4, 0, 4, 0);
    strip_layout->addWidget(m_lblStatus);
    strip->setWidget(strip_content);
    // The sink is held outside this window, so it keeps the label in a QPointer: a text that
    // arrives after the label is gone is dropped.
    Set_Status_Line_Sink([label = QPointer<QLabel>(m_lblStatus)](const QString& text) {
        if (label)
            label->setText(text);
    });
    addDockWidget(Qt::BottomDockWidgetArea, strip);

    QMenu* bases = menuBar()->addMenu(QStringLiteral("&Базы"));
    bases->setObjectName(QStringLiteral("mnuBases"));
    Add_Command(bases, QStringLiteral("mnuProd"), QStringLiteral("&Продукты"), Main_Command::Products, Qt::Key_F2);
    Add_Hidden(bases, QStringLiteral("mnuClients"), QStringLiteral("&Клиенты"));
    Add_Hidden(bases, QStringLiteral("mnuNakl"), QStringLiteral("&Накладные"));
    Add_Command(bases, QStringLiteral("mnuPostav"), QStringLiteral("Постав&щики"), Main_Command::Suppliers, Qt::Key_F3);
    Add_Command(bases, QStringLiteral("mnuRecipes"), QStringLiteral("&Рецептуры"), Main_Command::Recipes, Qt::Key_F4);
    Add_Command(bases, QStringLiteral("mnuPriceList"), QStringLiteral("&Импорт прайс-листа…"), Main_Command::Price_List);
    bases->addSeparator();
    m_mnuBasesCopy = bases->addAction(QStringLiteral("Сохранить &копию баз…"));
    m_mnuBasesCopy->setObjectName(QStringLiteral("mnuBasesCopy"));
    connect(m_mnuBasesCopy, &QAction::triggered, this, [] { Guarded("mdiMain", "Save_Bases_Copy", Save_Bases_Copy); });
    // Bases on a server are copied by the server's own tools.
    m_mnuBasesCopy->setEnabled(!Engine::Server_In_Use());
    QAction* move = bases->addAction(QStringLiteral("Перенести базы на &сервер…"));
    move->setObjectName(QStringLiteral("mnuBasesMove"));
    connect(move, &QAction::triggered, this, [] { Guarded("mdiMain", "Move_Bases_To_Server", Move_Bases_To_Server); });

    bases->addSeparator();
    m_mnuExit = bases->addAction(QStringLiteral("В&ыход"));
    m_mnuExit->setObjectName(QStringLiteral("mnuExit"));
    m_mnuExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_mnuExit->setShortcutContext(Qt::ApplicationShortcut);
    connect(m_mnuExit, &QAction::triggered, this, &QWidget::close);

    QMenu* actions = menuBar()->addMenu(QStringLiteral("&Действия"));
    actions->setObjectName(QStringLiteral("mnuActions"));
    Add_Hidden(actions, QStringLiteral("mnuPostavka"), QStringLiteral("&Поставка"));
    Add_Command(actions, QStringLiteral("mnuMenu"), QStringLiteral("&Меню"), Main_Command::Menu, Qt::Key_F5);
    Add_Command(actions, QStringLiteral("mnuRequirement"), QStringLiteral("Экспорт &требования"), Main_Command::Requirement);

    QMenu* settings = menuBar()->addMenu(QStringLiteral("&Настройки"));
    settings->setObjectName(QStringLiteral("mnuSettings"));
    Add_Command(settings, QStringLiteral("mnuFeat"), QStringLiteral("&Настройки"), Main_Command::Settings, Qt::Key_F6);
    Add_Command(settings, QStringLiteral("mnuRenameMenu"), QStringLiteral("&Варианты меню"), Main_Command::Menu_Variants);
    Add_Command(settings, QStringLiteral("mnuReal"), QStringLiteral("&Точки реализации"), Main_Command::Sale_Points);
    Add_Command(settings, QStringLiteral("mnuNorms"), QStringLiteral("Нормы &питания"), Main_Command::Norms);

    QMenu* help = menuBar()->addMenu(QStringLiteral("С&правка"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    m_mnuGuide = help->addAction(QStringLiteral("&Руководство"));
    m_mnuGuide->setObjectName(QStringLiteral("mnuGuide"));
    m_mnuGuide->setShortcut(Qt::Key_F1);
    m_mnuGuide->setShortcutContext(Qt::ApplicationShortcut);
    connect(m_mnuGuide, &QAction::triggered, this,
            [this] { Guarded("mdiMain", "Show_Guide", [this] { Show_Guide(); }); });
    m_mnuAbout = help->addAction(QStringLiteral("&О программе"));
    m_mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
    connect(m_mnuAbout, &QAction::triggered, this, &mdiMain::Show_About);

    // Made reachable only after the menus are filled, so Register_Window cannot update a
    // half-built set of actions.
    g_Main_Window = this;
    Update_Commands();
}

mdiMain::~mdiMain()
{
    // The sink is emptied while the label still exists; the child widgets are deleted later, by
    // the base class.
    Set_Status_Line_Sink({});
    if (g_Main_Window == this)
        g_Main_Window = nullptr;
}

// The leading :: picks the global function; without it the method would call itself.
const QList<QIcon>& mdiMain::imlMainV() const { return ::imlMainV(); }

const QList<QIcon>& mdiMain::imlMain() const { return ::imlMain(); }

// The action is recorded under its command for Update_Commands and Command_Action. A command can
// have one item: a second call with the same command would replace the first in m_Actions, and
// that item would miss later updates.
QAction* mdiMain::Add_Command(QMenu* menu, const QString& name, const QString& text, Main_Command command,
                              const QKeySequence& shortcut)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        // The keys work from every window of the program, child windows included.
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    connect(action, &QAction::triggered, this, [this, command] { Open_Window(command); });
    m_Actions[command] = action;
    return action;
}

// The item can be found by its object name but is connected to nothing. It is not put in
// m_Actions, so Update_Commands never turns it on.
QAction* mdiMain::Add_Hidden(QMenu* menu, const QString& name, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    action->setVisible(false);
    action->setEnabled(false);
    return action;
}

QAction* mdiMain::Command_Action(Main_Command command) const
{
    const auto it = m_Actions.find(command);
    return it == m_Actions.end() ? nullptr : it->second;
}

void mdiMain::Update_Commands()
{
    for (const auto& [command, action] : m_Actions)
        action->setEnabled(Factories().count(command) != 0);
}

// Entries stay in m_Windows after their window is closed. WA_DeleteOnClose has the window deleted,
// and the stored pointer then reads as null, the same answer as for a command never opened.
QMdiSubWindow* mdiMain::Child_Window(Main_Command command) const
{
    const auto it = m_Windows.find(command);
    return it == m_Windows.end() ? nullptr : it->second.data();
}

// Keeps at most one open child per command. The result is null when the command has no factory or
// its factory makes nothing.
QMdiSubWindow* mdiMain::Open_Window(Main_Command command)
{
    if (QMdiSubWindow* open = Child_Window(command)) {
        if (open->isMinimized())
            open->showNormal();
        m_Area->setActiveSubWindow(open);
        open->raise();
        return open;
    }
    const auto factory = Factories().find(command);
    if (factory == Factories().end())
        return nullptr;
    QWidget* content = factory->second();
    if (!content)
        return nullptr;
    // A factory may return a finished subwindow, which is added as it is, or a plain widget, which
    // the area wraps in a subwindow of its own.
    auto* window = qobject_cast<QMdiSubWindow*>(content);
    if (window)
        m_Area->addSubWindow(window);
    else
        window = m_Area->addSubWindow(content);
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_Windows[command] = window;
    window->show();
    m_Area->setActiveSubWindow(window);
    return window;
}

void mdiMain::Show_About()
{
    if (!m_About) {
        m_About = new frmAbout2(this);
        m_About->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_About->show();
    m_About->raise();
    m_About->activateWindow();
}

void mdiMain::Show_Guide() { Show_Guide(Guide_Index(Program_Folder())); }

// The index is checked and used only when a guide window is made; while one is open it is just
// brought forward, whatever index says.
void mdiMain::Show_Guide(const QString& index)
{
    if (!m_Guide) {
        if (!QFileInfo(index).isFile()) {
            Show_Error(QStringLiteral("Руководство пользователя не найдено:\n") + index, QStringLiteral("mdiMain"),
                       QStringLiteral("Show_Guide"), 0);
            return;
        }
        m_Guide = new frmGuide(index, this);
        m_Guide->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_Guide->show();
    m_Guide->raise();
    m_Guide->activateWindow();
}

// The children are asked in turn and the first refusal keeps the program open. With three open and
// the second refusing, the first is already closed and the third is not asked.
void mdiMain::closeEvent(QCloseEvent* event)
{
    for (QMdiSubWindow* window : m_Area->subWindowList()) {
        if (!window->close()) {
            event->ignore();
            return;
        }
    }
    // close() with WA_DeleteOnClose only schedules the deletion for the event loop, so closed
    // children can still be in the list; they are deleted at once here, before the loop is told to
    // end.
    for (QMdiSubWindow* window : m_Area->subWindowList())
        delete window;
    delete m_About;
    delete m_Guide;
    event->accept();
    QCoreApplication::quit();
}
