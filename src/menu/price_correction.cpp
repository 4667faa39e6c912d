#include "menu/price_correction.h"

std::optional<QString> CorPrice(const QString&) { return std::nullopt; }
