#pragma once

#include "controls/window_geometry.h"

#include <QHash>
#include <QMdiSubWindow>
#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QTreeWidget;

// What every window of the program shares: a child window of the main window's area that
// remembers its geometry under its caption and places its controls in twips.
//
// A window derives from clsChild_Window and, in its constructor:
//   1. builds its controls as children of Client() and puts each at its design place with
//      Place(control, left, top, width, height) (twips; labels without a size keep theirs);
//   2. calls Collect_Access_Keys() once the controls are there: Alt with the letter marked by
//      "&" in a label's caption gives the label's buddy the focus, in a button's caption clicks
//      it; while a control of the window has the focus these keys are the window's, not the
//      main window's menus that share a letter. Add_Access_Key adds one of its own;
//   3. calls Restore_Geometry(): the size and position stored under the caption ("Height",
//      "Width", "Top", "Left" in twips, "WindowState"; Window_Geometry_Defaults when nothing is
//      stored, or when the window was left maximised or minimised), applied with Window_Loading
//      set, kept until the first showing, when the main window's area would otherwise put the
//      window where it likes. A stored "WindowState" other than "0" maximises the window at its
//      first showing, once it is in the area and its layout can follow the maximised size;
//      restoring it later brings back the normal geometry, never a size the window never had;
//   4. fills itself from its stores (each step in Guarded, so that one failing step costs one
//      message and the rest of the window still fills), and ends with Lay_Out().
// It overrides Form_Resize() with its layout rules, written with the twips accessors L, T, W, H
// and the setters Set_Left, Set_Top, Set_Width, Set_Height. Form_Resize runs at every change of
// size or of the window state, inside Guarded with the window's module name; after it the
// geometry is stored under the caption, unless Window_Loading is set or the window has not yet
// been shown. A size setter given a negative size skips that rule alone, as a very small window
// needs. A window whose rules need room overrides Smallest_Size(): a stored or default size
// below it is opened at it, and the window comes back to at least that size when restored.
//
// A tree of one column is kept as wide as its longest row in sight, or the tree, with
// Fit_Tree_Column(tree): long names are scrolled to, not cut short.
//
// Example, a window with a label, a text box and a button along its bottom edge:
//   frmSuppliers::frmSuppliers(QWidget* parent)
//       : clsChild_Window(QStringLiteral("Поставщики"), "frmSuppliers", {6000, 4500}, parent)
//   {
//       m_lblName = new QLabel(QStringLiteral("&Имя"), Client());
//       m_txtName = new QLineEdit(Client());
//       m_lblName->setBuddy(m_txtName);
//       Place(m_lblName, 120, 120);
//       Place(m_txtName, 120, 400, 3000, 285);
//       Collect_Access_Keys();
//       Restore_Geometry();
//       Guarded("frmSuppliers", "Form_Load", [this] { Load_Suppliers(); });
//       Lay_Out();
//   }
//   void frmSuppliers::Form_Resize()
//   {
//       Set_Top(m_txtName, Client_Height() - H(m_txtName) - 120);
//       Set_Width(m_txtName, Client_Width() - 2 * L(m_txtName));
//   }
class clsChild_Window : public QMdiSubWindow
{
    Q_OBJECT
public:
    // caption: the window's title and the settings section of its geometry; module: the name
    // its error boxes give (and its object name); design: its design size in twips, the size
    // it has until Restore_Geometry gives it the stored one.
    clsChild_Window(const QString& caption, const char* module, QSize design, QWidget* parent = nullptr,
                    const Window_Geometry_Defaults& defaults = {});
    ~clsChild_Window() override;

    const QString& Caption() const { return m_Caption; }
    // The widget the controls are placed on.
    QWidget* Client() const { return m_Client; }

    // Runs the layout rules and stores the geometry, as a change of size does.
    void Lay_Out();

    // Twips of a control's geometry in its parent, and setters of one value each.
    static int L(const QWidget* w);
    static int T(const QWidget* w);
    static int W(const QWidget* w);
    static int H(const QWidget* w);
    static void Set_Left(QWidget* w, int twips);
    static void Set_Top(QWidget* w, int twips);
    // A negative size is not given: the rule that asks for it is skipped.
    static void Set_Width(QWidget* w, int twips);
    static void Set_Height(QWidget* w, int twips);
    // The design place, and size unless width is negative.
    static void Place(QWidget* w, int left, int top, int width = -1, int height = -1);

    // Keeps the one column of the tree as wide as its longest row in sight, or the tree; the
    // column is fitted again after the tree lays out what changed (expanding, collapsing,
    // scrolling, resizing), several changes at once fitting it once.
    static void Fit_Tree_Column(QTreeWidget* tree);

protected:
    // The window's layout rules; nothing by default.
    virtual void Form_Resize() {}
    // The smallest outer size in twips, in the normal state, at which the layout rules place
    // every control whole and apart from the others; none by default. Asked from the first
    // showing on, when Normal_Frame() is known.
    virtual QSize Smallest_Size() const { return {}; }
    // What the frame (borders and title bar) of the window in its normal state adds to the
    // client area, in twips; measured at the first showing (nothing before it).
    QSize Normal_Frame() const { return m_Frame; }
    // The frame around the client area now, in twips: none while maximised in a main window
    // that shows the window's buttons in its menu bar.
    QSize Current_Frame() const;

    // The outer size of the window in twips, as the layout rules of a window are written.
    int Window_Width() const;
    int Window_Height() const;
    // The size of the client area in twips.
    int Client_Width() const;
    int Client_Height() const;

    void Restore_Geometry();
    // For a window that keeps no geometry of its own: nothing is stored under its caption.
    void Store_No_Geometry() { m_Stores_Geometry = false; }
    void Collect_Access_Keys();
    void Add_Access_Key(const QString& caption, std::function<void()> action);

    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // The first showing puts the window where its stored geometry says, and gives it the
    // program's icon, which the main window has.
    void showEvent(QShowEvent* event) override;
    // Maximising, minimising and restoring change the size as well.
    void changeEvent(QEvent* event) override;
    // The access keys; a derived window that filters events of its own passes the rest here.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A window to open maximised is given the area's size before it is first shown: its
    // controls are laid out once, at the size they are shown at, not at the normal size first.
    void setVisible(bool visible) override;

private:
    // What the layout rules work from: the outer and the client size and the window state.
    struct clsLaid_Out
    {
        QSize Outer;
        QSize Client;
        Qt::WindowStates State;
        bool operator==(const clsLaid_Out&) const = default;
    };
    // The layout rules after a change of size or state (unless what they work from is as they
    // last left it: activating a window changes its state and nothing else), and the geometry
    // stored as Lay_Out stores it.
    void Lay_Out_After_Change();
    void Run_Layout_Rules(bool always);

    bool Access_Key(QEvent* event);
    bool Normal_State() const;
    // The normal geometry grown to Smallest_Size where it is smaller.
    QRect Fitted(QRect geometry) const;

    QString m_Caption;
    QByteArray m_Module;
    Window_Geometry_Defaults m_Defaults;
    QWidget* m_Client = nullptr;
    std::optional<QPoint> m_Restored_Position;
    bool m_Geometry_Applied = false;
    bool m_Stores_Geometry = true;
    // Maximised at the first showing, as stored.
    bool m_Open_Maximised = false;
    // The geometry the window has in its normal state, kept while it is maximised or
    // minimised; not followed while a change of state moves the window.
    QRect m_Normal_Geometry;
    bool m_State_Changing = false;
    std::optional<clsLaid_Out> m_Laid_Out;
    QSize m_Frame;
    // Alt + letter, and what it does.
    QHash<int, std::function<void()>> m_Access_Keys;
};
