#pragma once

#include "model/progress.h"
#include "pricing/menu_figures.h"

#include <functional>

// The menu window's command "Экспорт меню" / "Excel": the menu sheets of every variant
// that holds dishes (Preview_Menu), then button, the window's refresh of its sale-point
// lock, which runs whatever the export's outcome.
// heading: the menu's date and sale point for the sheets' heading lines.
void Export_Menu(const std::function<void()>& button, clsProgress& progress = No_Progress(),
                 const clsMenu_Heading& heading = {});
