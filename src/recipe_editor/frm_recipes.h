#pragma once

#include "controls/child_window.h"

#include <QString>

class QPushButton;
class QSplitter;
class clsDish_Panel;
class clsRecipe_Tree;

// The recipe editor "Рецептуры": on the left the recipe bases and their dishes in the menu
// window's browser with the commands on them (clsRecipe_Tree), on the right the dish selected
// there with its product lines (clsDish_Panel, clsRecipe_Lines). The window assembles the two
// parts and adds what spans them: Ctrl+S, the question on closing, and the import and export
// of a base as a spreadsheet. Every text the user is shown has the title "Рецептуры".
class frmRecipes : public clsChild_Window
{
    Q_OBJECT
public:
    explicit frmRecipes(QWidget* parent = nullptr);
    ~frmRecipes() override;

    // The window's caption, also the settings section of its geometry and grid.
    static const QString Caption;

protected:
    // Asks about a changed dish; the main window closes its child windows through here, so
    // closing the program asks once.
    void closeEvent(QCloseEvent* event) override;
    // Ctrl+S, and F2 kept from the main window in the tree; the rest goes to the window helper.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build_Controls();
    void Form_Load();
    void Enable_Commands();
    // "Импорт..." and "Экспорт..." of the selected base; each reports its own refusals and
    // errors.
    void Import_Command();
    void Export_Command();
    // "Импорт пищевой ценности...": the products' nutrients from a file, whatever is selected.
    void Nutrients_Command();

    QSplitter* m_Splitter = nullptr;
    QPushButton* m_cmdImport = nullptr;
    QPushButton* m_cmdExport = nullptr;
    QPushButton* m_cmdNutrients = nullptr;
    clsDish_Panel* m_Dish = nullptr;
    clsRecipe_Tree* m_Tree = nullptr;
};
