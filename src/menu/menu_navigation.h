#pragma once

#include <QObject>
#include <QString>

class QComboBox;
class clsDate_Picker;
class clsMenu_Tree_View;

// The menu window's caption: the settings section of its geometry and pop-up look, and the
// title of its boxes.
inline const QString Menu_Caption = QStringLiteral("Меню");

// The top row of the menu window: the menu's date "dtpDate", its sale point "cboReal" and the
// stored menus "cboMenu", whose entries show each stored date with its sale point
// ("20.01.2027 — Кафе"). The sale-point list is filled anew when the sale points change, and
// is locked while any variant holds a dish, whose prices are those of the sale point chosen.
class clsMenu_Navigation : public QObject
{
    Q_OBJECT
public:
    clsMenu_Navigation(clsDate_Picker* dtpDate, QComboBox* cboReal, QComboBox* cboMenu, clsMenu_Tree_View* tree);

    // Fills the stored menus' list from the costing base; nothing when none is stored.
    void Fill_Menu_Dates();
    // The sale-point list is enabled exactly when no variant holds a dish.
    void Button();
    // Fills the list with the sale points in stored order and selects the first; with none,
    // the error box "Нет точек реализации" and an empty list.
    static void ShowSel(QComboBox* list);
    // The code of the sale point at a 1-based position of the list, or -1 with a message.
    static qlonglong ShowKodReal(int position);
    // The code of the chosen sale point, or -1 with a message.
    qlonglong Selected_Sale_Point() const;
    // Fills the sale-point list anew after the sale points changed, the chosen one kept.
    void Refill_Sale_Points();

    // The stored date of an entry of the stored menus' list.
    QString Menu_Entry_Date(int entry) const;
    // Whether the sale point of the list's entry is the selected one, after switching to it
    // when the workspace is empty; false after the box that says why not.
    bool Menu_Sale_Point_Chosen(int entry);

private:
    void Show_Date_From_Its_Start();

    clsDate_Picker* m_dtpDate;
    QComboBox* m_cboReal;
    QComboBox* m_cboMenu;
    clsMenu_Tree_View* m_Tree;
};
