#pragma once

#include <QStringList>

// Re-costing the menu at today's prices: every dish of the workspace is built again from its
// recipe, as adding it would build it now, with today's prices and markups, the month of the
// menu's date for seasonal products, its own output and its corrected markup. A stored menu
// read back keeps the costs it was saved with until this is asked for.

// What a re-costing did.
struct clsRecost_Result
{
    int Dishes = 0;           // dishes built again
    int Changed = 0;          // of them, those whose sale price (to the kopeck) changed
    double Old_Total = 0;     // sale prices of every dish of the menu, before and after
    double New_Total = 0;
    // Dishes whose recipe is gone (its base, its table, its rows or a readable output), each
    // "<dish> (<base>)": kept as they were, with their old costs.
    QStringList Not_Recosted;
    // Dishes with products that have no price now, each "<dish>: <products>".
    QStringList No_Price;
};

// Builds every dish of every variant again from the recipe bases and puts its new lines into
// its own slot: slots, variants, outputs, markups (SV) and the order of the dishes stay. The
// recipe table of a dish is that of the base its lines name (the first row of the table of
// bases with that display name). A dish header gets Old_Price, the sale price it had, the
// first time it is re-costed since the menu was saved or read, and the recipe's code when the
// recipe has one. Nothing is shown: what could not be done is in the result. The reads are
// made a few per file for the whole menu, all in one state of each file; a failing read
// throws clsError and leaves the workspace as it was.
clsRecost_Result Recost_Menu(long long sale_point, int month);
