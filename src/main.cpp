/*
 * Ties the main commands to functions that make their windows, runs start-up and then the event
 * loop. No window is built during registration: each lambda makes a new one when it is called.
 * Registration is complete before start-up runs, and start-up's result decides whether the event
 * loop is entered at all.
 */
#include "lists/f_norms.h"
#include "lists/f_real.h"
#include "lists/frm_feat.h"
#include "lists/frm_postavshiki.h"
#include "lists/frm_rename_menu.h"
#include "menu/frm_menu.h"
#include "price_lists/frm_price_list.h"
#include "products/price_grid.h"
#include "products/frm_prod_new.h"
#include "recipe_editor/frm_recipes.h"
#include "requirement/frm_requirement.h"
#include "export/exit_check.h"
#include "shell/application.h"
#include "shell/mdi_main.h"
#include "shell/start_up.h"

int main(int argc, char** argv)
{
    clsApplication app(argc, argv);
    Register_Window(Main_Command::Menu, [] { return new frmMenu; });
    Register_Window(Main_Command::Products, [] { return new frmProdNew; });
    Register_Window(Main_Command::Suppliers, [] { return new frmPostavshiki; });
    Register_Window(Main_Command::Settings, [] { return new frmFeat; });
    Register_Window(Main_Command::Menu_Variants, [] { return new frmRenameMenu; });
    Register_Window(Main_Command::Sale_Points, [] { return new fReal; });
    Register_Window(Main_Command::Norms, [] { return new fNorms; });
    Register_Window(Main_Command::Recipes, [] { return new frmRecipes; });
    Set_Price_List_Command([](QWidget* parent, qlonglong supplier) { return new frmPrice_List(supplier, parent); });
    // open() returns at once, so the dialog outlives this lambda and deletes itself on closing.
    // The null result hands the caller no window.
    Register_Window(Main_Command::Price_List, []() -> QWidget* {
        auto* dialog = new frmPrice_List(0, Main_Window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        return nullptr;
    });
    Register_Window(Main_Command::Requirement, [] { return new frmRequirement; });
    // mid(1) drops the program's own path, the first argument.
    const Start_UP::Start_Result started = Start_UP::Main(app.arguments().mid(1));
    if (!started.Window)
        return started.Exit_Code;
    Run_Exit_Check();
    return app.exec();
}
