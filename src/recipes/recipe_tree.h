#pragma once

#include "recipes/recipe_edit_store.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <optional>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class clsDish_Panel;
class clsPopup_Menu;
class clsRecipe_Browser;

// The recipe bases and their dishes in the recipe editor: the tree "trvBl" in the menu
// window's browser, its pop-up menu "cPTree", and the commands on bases and dishes (the
// buttons "cmdAddBase", "cmdAddDish", "cmdCopy", "cmdDelete", and the tree's keys: Insert new
// dish, F2 rename base, Delete delete). Choosing a dish shows it in the dish panel, after the
// panel's question when the dish it shows was changed. Every text the user is shown has the
// title "Рецептуры".
class clsRecipe_Tree : public QObject
{
    Q_OBJECT
public:
    // The tree in a panel made in parent, the buttons in button_parent.
    clsRecipe_Tree(QWidget* parent, QWidget* button_parent, clsDish_Panel* dish);

    QWidget* Panel() const { return m_Panel; }
    QTreeWidget* Tree_Widget() const { return m_trvBl; }
    QList<QPushButton*> Buttons() const { return {m_cmdAddBase, m_cmdAddDish, m_cmdCopy, m_cmdDelete}; }

    // Reads the bases and fills the tree, no dish shown.
    void Load();
    // The base of the browser's selection (the base itself, or the base of a dish or product).
    std::optional<Recipe_Base> Selected_Base() const;
    // Reads the bases again and selects the dish (or, with an empty name, the base) of the base
    // with that row.
    void Refresh_Browser(qint64 base_row, const QString& dish_name = {});
    // Asks whether to store a changed dish; false when the user stays with it.
    bool Leave_Dish();
    // The selected base for a command on it, once a changed dish is left; nothing after the
    // refusal (no base selected) or when the user stays with the dish.
    std::optional<Recipe_Base> Base_To_Act_On(const QString& refusal);

    // Commands; each reports its own refusals and errors.
    void Add_Base_Command();
    void Rename_Base_Command();
    void Delete_Command();
    void New_Dish_Command();
    void Copy_Dish_Command();

    void Enable_Commands();

signals:
    // The pop-up menu's "Импорт рецептур..." and "Экспорт базы...".
    void Import_Requested();
    void Export_Requested();

private:
    void Build(QWidget* parent, QWidget* button_parent);
    void On_Selection_Changed(QTreeWidgetItem* node);
    // Shows the dish of a dish or product node, or none.
    void Show_Node(QTreeWidgetItem* node, const QString& key);
    // Refresh_Browser once the event in hand is over.
    void Refresh_Later(qint64 base_row, const QString& dish_name);
    void On_Tree_Key(int key, Qt::KeyboardModifiers shift, bool& handled);
    void Show_Tree_Menu(const QPoint& position);
    void Delete_Base_Node(const Recipe_Base& base);

    clsDish_Panel* m_Dish;
    QWidget* m_Panel = nullptr;
    QTreeWidget* m_trvBl = nullptr;
    QPushButton* m_cmdAddBase = nullptr;
    QPushButton* m_cmdAddDish = nullptr;
    QPushButton* m_cmdCopy = nullptr;
    QPushButton* m_cmdDelete = nullptr;
    clsRecipe_Browser* m_Browser = nullptr;
    clsPopup_Menu* m_Tree_Menu = nullptr;

    QList<Recipe_Base> m_Bases;
    // The browser's node before the selection moved, to go back to when the user stays.
    QString m_Shown_Key;
    bool m_Reselecting = false;
    // The dish was stored because the user left it; the browser must be read again.
    bool m_Stored_On_Leave = false;
};
