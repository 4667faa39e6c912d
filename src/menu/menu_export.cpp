/*
 * Runs Preview_Menu and then calls button, if one is set, on both paths, rethrowing after a
 * failure.
 */
#include "menu/menu_export.h"

#include "export/menu_sheet.h"

void Export_Menu(const std::function<void()>& button, clsProgress& progress, const clsMenu_Heading& heading)
{
    try {
        Preview_Menu(heading, progress);
    } catch (...) {
        if (button)
            button();
        throw;
    }
    if (button)
        button();
}
