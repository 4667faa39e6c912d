#pragma once

#include "products/product_figures.h"
#include "product_base/product_store.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPoint>
#include <QString>

#include <optional>
#include <utility>

class QTableWidget;
class clsCell_Editor;
class clsChild_Window;
class clsGrid_Adapter;
class clsNumber_Edit;
class clsPopup_Menu;
struct clsStored_Column;
enum class Number_Kind;

// The module the product window's error boxes name, its grids' included.
inline constexpr const char* Product_Module = "frmProdNew";

// What a menu item without a command says.
inline const QString No_Action_Text = QStringLiteral("Для данной функции нет ассоциаций");

// What the product window shares with its grids: the product on the card and the settings its
// figures are shown with.
struct clsProduct_Shown
{
    // The shown product as stored; nothing in new-product mode or without a product.
    std::optional<clsProduct_Card> Card;
    // The code of the product the card showed last (kept in new-product mode); -1 for none.
    qlonglong Code = -1;
    // Read at opening and whenever the window becomes active again.
    Loss_Mode Loss = Loss_Mode::Retention;
    double Global_Nac = 0;
    QLocale Locale;
};

// One grid of the product window with what belongs to it: the grid control placed on the
// window's client area, its adapter, the cell editor its cells are typed into and its pop-up
// menu. Each grid of its own file derives from it with its columns, its editors, its store
// calls and its menu's commands; the window places the grid and says what to show.
class clsProduct_Grid : public QObject
{
    Q_OBJECT
public:
    QTableWidget* Grid() const { return m_Grid; }
    clsGrid_Adapter* Adapter() const { return m_Adapter; }

    // The menu's items and look, read from the window's settings section.
    void Load_Menu();
    // The columns with the widths the user gave them, kept from now on.
    void Add_Columns();
    void Set_Enabled(bool enabled);
    void Cancel_Edit();
    // A cell being typed into is stored as Enter would store it, without the move.
    void Commit_Edit();
    // Shows the menu at a point of the grid, its items enabled as they apply; not over a
    // disabled grid nor without a product.
    void Show_Menu(const QPoint& grid_point);

protected:
    // What a grid is made with.
    struct clsDesign
    {
        // The object name of the grid ("sgrPrice"), its tooltip, and the title of its cells'
        // refusals.
        const char* Name;
        QString Tip;
        QString Title;
        // The settings keys of its column widths begin with it ("col").
        const char* Width_Prefix;
        // The captions and help texts of its menu's items, numbered from 1.
        QList<std::pair<QString, QString>> Menu;
    };
    // The grid is placed on the window's client area.
    clsProduct_Grid(clsChild_Window* window, clsProduct_Shown& shown, clsDesign design);

    // A hidden number editor of the grid's cells, given to the cell editor (as the window's other
    // editors are: Make_Editor, then m_Cells->Add_Editor).
    clsNumber_Edit* Number_Editor(const char* name, Number_Kind kind, const QString& field);

    virtual QList<clsStored_Column> Columns() const = 0;
    // Enables the menu's items for a grid with a selected row or none; false when the menu is
    // not shown at all.
    virtual bool Prepare_Menu(bool selected) = 0;
    // Runs the menu's item; false for a number that names no command.
    virtual bool Menu_Chosen(int item) = 0;
    // The grid asks for an edit of a cell: a handler that opens an editor clears cancel.
    virtual void Edit_Requested(int row, int column, int key, bool& cancel) = 0;
    virtual void Edit_Committed(int row, int column) = 0;
    // A key other than the menu key pressed over the grid.
    virtual void Key_Pressed(int key) { Q_UNUSED(key); }

    clsChild_Window* const m_Window;
    clsProduct_Shown& m_Shown;
    QTableWidget* m_Grid = nullptr;
    clsGrid_Adapter* m_Adapter = nullptr;
    clsCell_Editor* m_Cells = nullptr;
    clsPopup_Menu* m_Menu = nullptr;

private:
    clsDesign m_Design;
    // The handlers' names in error boxes: "sgrPrice_RequestEdit", "cPPrice_Click".
    QByteArray m_Request_Procedure;
    QByteArray m_Menu_Procedure;
};
