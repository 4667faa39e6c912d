#include "controls/child_window.h"

#include "controls/guard.h"
#include "controls/twips.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMoveEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace {

const char* const Fit_Pending = "kolmirt_fit_pending";

void Fit_Column(QTreeWidget* tree)
{
    // QTreeView makes sizeHintForColumn protected while QAbstractItemView has it public, hence the
    // call through the base class.
    const QAbstractItemView* view = tree;
    // The wider of the two wins: rows needing 300 pixels in a viewport of 200 give 300, rows
    // needing 120 give 200.
    tree->header()->resizeSection(0, std::max(view->sizeHintForColumn(0), tree->viewport()->width()));
}

// Fits the column once the tree has laid out what changed; several requests before then fit once.
void Request_Fit(QTreeWidget* tree)
{
    if (tree->property(Fit_Pending).toBool())
        return;
    tree->setProperty(Fit_Pending, true);
    // A zero timer fires once control is back in the event loop. With the tree as its context, the
    // call is dropped if the tree is destroyed first.
    QTimer::singleShot(0, tree, [tree] {
        // Cleared before the fit, so that a change the fit itself causes can request another.
        tree->setProperty(Fit_Pending, false);
        Fit_Column(tree);
    });
}

// Fits the tree's column when its viewport changes size.
class clsColumn_Fitter : public QObject
{
public:
    // The tree is the parent and deletes the filter, so m_Tree needs no ownership of its own.
    explicit clsColumn_Fitter(QTreeWidget* tree) : QObject(tree), m_Tree(tree) { tree->viewport()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == m_Tree->viewport())
            Request_Fit(m_Tree);
        // The event is only observed; false lets the viewport handle it as usual.
        return false;
    }

private:
    QTreeWidget* m_Tree;
};

}

clsChild_Window::clsChild_Window(const QString& caption, const char* module, QSize design, QWidget* parent,
                                 const Window_Geometry_Defaults& defaults)
    : QMdiSubWindow(parent), m_Caption(caption), m_Module(module), m_Defaults(defaults)
{
    setObjectName(QString::fromLatin1(module));
    setWindowTitle(caption);
    m_Client = new QWidget(this);
    m_Client->setObjectName(QString::fromLatin1(module) + QStringLiteral("_Client"));
    setWidget(m_Client);
    resize(Twips_To_Pixels(design.width()), Twips_To_Pixels(design.height()));
}

clsChild_Window::~clsChild_Window() = default;

int clsChild_Window::L(const QWidget* w) { return Pixels_To_Twips(w->x()); }
int clsChild_Window::T(const QWidget* w) { return Pixels_To_Twips(w->y()); }
int clsChild_Window::W(const QWidget* w) { return Pixels_To_Twips(w->width()); }
int clsChild_Window::H(const QWidget* w) { return Pixels_To_Twips(w->height()); }

void clsChild_Window::Set_Left(QWidget* w, int twips) { w->move(Twips_To_Pixels(twips), w->y()); }
void clsChild_Window::Set_Top(QWidget* w, int twips) { w->move(w->x(), Twips_To_Pixels(twips)); }

void clsChild_Window::Set_Width(QWidget* w, int twips)
{
    if (twips >= 0)
        w->resize(Twips_To_Pixels(twips), w->height());
}

void clsChild_Window::Set_Height(QWidget* w, int twips)
{
    if (twips >= 0)
        w->resize(w->width(), Twips_To_Pixels(twips));
}

void clsChild_Window::Place(QWidget* w, int left, int top, int width, int height)
{
    // A negative width leaves the height unused too: the control is moved and keeps its size.
    if (width < 0)
        w->move(Twips_To_Pixels(left), Twips_To_Pixels(top));
    else
        w->setGeometry(Twips_To_Pixels(left), Twips_To_Pixels(top), Twips_To_Pixels(width), Twips_To_Pixels(height));
}

void clsChild_Window::Fit_Tree_Column(QTreeWidget* tree)
{
    // A stretched last section would take the viewport's width, and the width set by Fit_Column
    // would not hold.
    tree->header()->setStretchLastSection(false);
    // Precision 0 measures just the visible rows, which is why scrolling has to request a new fit.
    tree->header()->setResizeContentsPrecision(0);
    const auto fit = [tree] { Request_Fit(tree); };
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, fit);
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree, fit);
    QObject::connect(tree->verticalScrollBar(), &QScrollBar::valueChanged, tree, fit);
    new clsColumn_Fitter(tree);
}

int clsChild_Window::Window_Width() const { return Pixels_To_Twips(width()); }
int clsChild_Window::Window_Height() const { return Pixels_To_Twips(height()); }
int clsChild_Window::Client_Width() const { return Pixels_To_Twips(m_Client->width()); }
int clsChild_Window::Client_Height() const { return Pixels_To_Twips(m_Client->height()); }

void clsChild_Window::Lay_Out() { Run_Layout_Rules(true); }

void clsChild_Window::Lay_Out_After_Change() { Run_Layout_Rules(false); }

void clsChild_Window::Run_Layout_Rules(bool always)
{
    Guarded(m_Module.constData(), "Form_Resize", [this, always] {
        const clsLaid_Out now{size(), m_Client->size(),
                              windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)};
        if (always || m_Laid_Out != now) {
            // Set first: a rule that fails is not run again, with its box, at every activation.
            m_Laid_Out = now;
            Form_Resize();
        }
        // Until the first showing has put the window where it belongs, its geometry is still
        // being loaded.
        if (m_Geometry_Applied && m_Stores_Geometry)
            Store_Window_Geometry(this, m_Caption);
    });
}

void clsChild_Window::Restore_Geometry()
{
    // Lives until the function returns, so it covers the resize and move below.
    const clsWindow_Loading loading;
    m_Open_Maximised = Stored_Maximised(m_Caption);
    const QRect twips = Stored_Normal_Geometry(m_Caption, m_Defaults);
    // At least one pixel each way keeps the rectangle valid: a stored width of 0 becomes 1. The
    // first showing takes an invalid rectangle to mean that nothing was restored.
    const QRect normal(Twips_To_Pixels(twips.left()), Twips_To_Pixels(twips.top()), std::max(1, Twips_To_Pixels(twips.width())),
                       std::max(1, Twips_To_Pixels(twips.height())));
    // The size below belongs to the normal state; maximising waits in m_Open_Maximised for the
    // first showing.
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    resize(normal.size());
    move(normal.topLeft());
    m_Normal_Geometry = normal;
    m_Restored_Position = normal.topLeft();
}

QSize clsChild_Window::Current_Frame() const
{
    // The area gives the window its margins for the frame, whatever size it has.
    const QMargins frame = contentsMargins();
    return {Pixels_To_Twips(frame.left() + frame.right()), Pixels_To_Twips(frame.top() + frame.bottom())};
}

bool clsChild_Window::Normal_State() const
{
    // Tests these bits alone, because the state may also carry Qt::WindowActive.
    return !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

QRect clsChild_Window::Fitted(QRect geometry) const
{
    const QSize smallest = Smallest_Size();
    // Growth goes to the right and downwards, as setWidth and setHeight keep the top left corner.
    // The default Smallest_Size is an empty QSize, -1 by -1, and so sets no limit.
    geometry.setWidth(std::max(geometry.width(), Twips_To_Pixels(smallest.width())));
    geometry.setHeight(std::max(geometry.height(), Twips_To_Pixels(smallest.height())));
    return geometry;
}

void clsChild_Window::Add_Access_Key(const QString& caption, std::function<void()> action)
{
    // "&Имя" gives Alt+И; a caption without a marked letter gives an empty sequence and adds no
    // key.
    const QKeySequence key = QKeySequence::mnemonic(caption);
    if (!key.isEmpty())
        m_Access_Keys.insert(key[0].toCombined(), std::move(action));
}

void clsChild_Window::Collect_Access_Keys()
{
    for (QLabel* label : m_Client->findChildren<QLabel*>()) {
        // The stored action holds a bare pointer, so the buddy has to live as long as its key can
        // be pressed.
        if (QWidget* buddy = label->buddy())
            Add_Access_Key(label->text(), [buddy] { buddy->setFocus(Qt::ShortcutFocusReason); });
    }
    for (QAbstractButton* button : m_Client->findChildren<QAbstractButton*>())
        Add_Access_Key(button->text(), [button] { button->click(); });
    // Some letters are also those of the main window's menus ("&Базы", "&Действия"): inside
    // this window its own controls are meant.
    for (QWidget* control : m_Client->findChildren<QWidget*>())
        if (control->focusPolicy() != Qt::NoFocus)
            control->installEventFilter(this);
}

bool clsChild_Window::Access_Key(QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Alt has to be the sole modifier: Alt+Shift with the same letter passes through.
    if (key->modifiers() != Qt::AltModifier)
        return false;
    const auto found = m_Access_Keys.constFind(key->keyCombination().toCombined());
    if (found == m_Access_Keys.constEnd())
        return false;
    // The override comes first and runs the key; the press that follows is only taken.
    if (event->type() == QEvent::ShortcutOverride)
        found.value()();
    // Accepting the override keeps Qt from matching the key against shortcuts, so it arrives as an
    // ordinary key press.
    event->accept();
    return true;
}

bool clsChild_Window::eventFilter(QObject* watched, QEvent* event)
{
    if (Access_Key(event))
        return true;
    return QMdiSubWindow::eventFilter(watched, event);
}

void clsChild_Window::setVisible(bool visible)
{
    if (visible && m_Open_Maximised && !m_Geometry_Applied && !isVisible() && mdiArea() && parentWidget()) {
        const clsWindow_Loading loading;
        // The area maximises a window to its viewport's contents.
        resize(parentWidget()->contentsRect().size());
    }
    QMdiSubWindow::setVisible(visible);
}

void clsChild_Window::showEvent(QShowEvent* event)
{
    QMdiSubWindow::showEvent(event);
    // Maximising shows the window again: the icon is given once (until the main window's
    // changes), its children told once.
    if (mdiArea()) {
        const QIcon icon = mdiArea()->window()->windowIcon();
        if (!testAttribute(Qt::WA_SetWindowIcon) || icon.cacheKey() != windowIcon().cacheKey())
            setWindowIcon(icon);
    }
    if (m_Geometry_Applied)
        return;
    const clsWindow_Loading loading;
    // Shown in the area, the window has its frame; the area has placed it where it likes.
    if (Normal_State())
        m_Frame = Current_Frame();
    // Rules that work from the frame run again, now that it is known.
    m_Laid_Out.reset();
    // A window that restores no geometry keeps the size it was given, where the area put it.
    if (!m_Normal_Geometry.isValid())
        m_Normal_Geometry = geometry();
    if (m_Restored_Position) {
        m_Normal_Geometry.moveTopLeft(*m_Restored_Position);
        m_Restored_Position.reset();
    }
    if (Normal_State()) {
        m_Normal_Geometry = Fitted(m_Normal_Geometry);
        // Opening maximised, it keeps the area's size it was given to be shown at.
        if (!m_Open_Maximised)
            setGeometry(m_Normal_Geometry);
    }
    m_Geometry_Applied = true;
    if (m_Open_Maximised) {
        m_Open_Maximised = false;
        showMaximized();
    }
    Lay_Out_After_Change();
}

void clsChild_Window::changeEvent(QEvent* event)
{
    if (event->type() != QEvent::WindowStateChange) {
        QMdiSubWindow::changeEvent(event);
        return;
    }
    const Qt::WindowStates old_state = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    {
        // The area changes the state again inside a change (restoring goes through the normal
        // state): the geometry it passes through meanwhile is not the window's own.
        const QScopedValueRollback changing(m_State_Changing, true);
        QMdiSubWindow::changeEvent(event);
    }
    // Back from maximised or minimised: the geometry the window had, which the area may not
    // know when the window was maximised before it was first shown.
    if (m_Geometry_Applied && Normal_State() && (old_state & (Qt::WindowMinimized | Qt::WindowMaximized))
        && m_Normal_Geometry.isValid())
        setGeometry(Fitted(m_Normal_Geometry));
    Lay_Out_After_Change();
}

void clsChild_Window::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    if (m_Geometry_Applied && !m_State_Changing && Normal_State())
        m_Normal_Geometry = geometry();
    Lay_Out_After_Change();
}

void clsChild_Window::moveEvent(QMoveEvent* event)
{
    QMdiSubWindow::moveEvent(event);
    // A move calls for no new layout, so here the remembered geometry just follows the window.
    if (m_Geometry_Applied && !m_State_Changing && Normal_State())
        m_Normal_Geometry = geometry();
}
