#include "menu/menu_export.h"

#include "export/menu_sheet.h"

void Export_Menu(const std::function<void()>& button, clsProgress& progress)
{
    try {
        Preview_Menu(progress);
    } catch (...) {
        if (button)
            button();
        throw;
    }
    if (button)
        button();
}
