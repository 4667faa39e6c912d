#include "pricing/price_lookup.h"

double Get_Prod_Price(long long, long long, bool, long long, bool) { return 0; }
double Get_Prod_Price(long long, long long, bool, long long, bool, double) { return 0; }
double Get_EdI_Koef(long long) { return 1; }
std::optional<double> Read_EdI_Koef(long long) { return std::nullopt; }
double Get_Global_Nac() { return 0; }
double Bludo_Cost(int) { return 0; }
