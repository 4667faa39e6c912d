#pragma once

#include "price_lists/price_report.h"

class QDialog;
class QWidget;

// "Отчёт об изменении цен" as a window, not yet shown: the products whose price rose most
// (grdProducts: product, price before, after, change in percent) and the dishes that use them
// (grdDishes: base, dish, cost before, after, change), and "Закрыть". It deletes itself once
// closed.
QDialog* Make_Price_Report_Window(const Price_Report& report, QWidget* parent);
