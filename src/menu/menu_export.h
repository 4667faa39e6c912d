#pragma once

#include "model/progress.h"

#include <functional>

// The menu window's command "Экспорт меню" / "Excel": the menu sheets of every variant
// that holds dishes (Preview_Menu), then button, the window's refresh of its sale-point
// lock, which runs whatever the export's outcome.
void Export_Menu(const std::function<void()>& button, clsProgress& progress = No_Progress());
