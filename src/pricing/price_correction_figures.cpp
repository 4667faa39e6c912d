#include "pricing/price_correction_figures.h"

double Current_Price(double cost, double markup) { return (markup + 100) * cost / 100; }
double Markup_For_Price(double price, double cost) { return price / cost * 100 - 100; }
std::optional<double> Read_Price_Answer(const QString&) { return std::nullopt; }
QString Price_Text(double) { return {}; }
