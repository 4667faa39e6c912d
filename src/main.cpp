#include "menu/frm_menu.h"
#include "products/frm_prod_new.h"
#include "export/exit_check.h"
#include "shell/application.h"
#include "shell/mdi_main.h"
#include "shell/start_up.h"

int main(int argc, char** argv)
{
    clsApplication app(argc, argv);
    Register_Window(Main_Command::Menu, [] { return new frmMenu; });
    Register_Window(Main_Command::Products, [] { return new frmProdNew; });
    const Start_UP::Start_Result started = Start_UP::Main(app.arguments().mid(1));
    if (!started.Window)
        return started.Exit_Code;
    Run_Exit_Check();
    return app.exec();
}
