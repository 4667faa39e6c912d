#pragma once

#include "lists/name_list_window.h"

#include <QStringList>

// The menu-variants window "Варианты меню": the names of the menu variants of the settings
// store in key order. Every change stores the whole list at once, numbered without gaps, and
// refreshes Menu_Names, which a menu window opened afterwards (or cleared) shows; it is told to
// the open windows (clsList_Changes::Menu_Names_Changed). Two variants may not have the same
// name, letter case aside: stored menus are told apart by the variant's name.
class frmRenameMenu : public clsName_List_Window
{
    Q_OBJECT
public:
    explicit frmRenameMenu(QWidget* parent = nullptr);

    static const QString Caption;

    QListWidget* lMenu() const { return List(); }
    // The names of the entries, in list order.
    QStringList Names() const;

    // Fills the list from the settings (with the three defaults when "Menu1" is empty) and
    // selects the first entry.
    void Load_List();

protected:
    void Rename_Entry(int entry) override;
    void Delete_Entry(int entry) override;
    void Add_Entry() override;

private:
    // Stores the list and tells the open windows; throws clsError when the store refuses it,
    // before the window's list is changed.
    void Save_Params(const QStringList& names);
};
