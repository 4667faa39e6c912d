#pragma once

#include "recipes/recipe_import.h"

// What an import of cards reads beside the products and the dish names: the unit of each
// product's masses as its price gives it (the unit of its first price row, by the row's "ID",
// in the costing database; a product without a priced unit is not listed) and the names
// remembered from earlier imports. Engine errors are thrown as clsError.
Import_Memory Load_Import_Memory();
