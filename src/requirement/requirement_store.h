#pragma once

#include "requirement/requirement_figures.h"

#include <QDate>

#include <map>
#include <vector>

// What a requirement is made of: the product lines of dishes with portions, from the menus
// stored in the costing base (connection 1) or from the menu being composed, and the units
// their products are issued in. Reads only; engine errors are thrown as clsError.

// The longest period one requirement takes, in days.
inline constexpr int Longest_Requirement_Period = 366;

struct clsRequirement_Request
{
    QDate From;
    QDate To;
    // The sale point's code; 0: every sale point.
    qlonglong Sale_Point = 0;
};

// Every stored line of a dish with portions of the menus of the days From to To (both
// included; at most Longest_Requirement_Period of them, From not after To) for the sale
// point, in stored order: the variant's name, the product's code and full name, the gross
// mass and the cost stored, the portions. A line stored at a cost of 0 for a gross mass that is
// not 0 had no price. Menus stored without portions give nothing. One read of the base.
std::vector<clsRequirement_Line> Stored_Requirement_Lines(const clsRequirement_Request& request);

// The same of the menu workspace as it is now, saved or not: its variants in order.
std::vector<clsRequirement_Line> Workspace_Requirement_Lines();

// The unit of issue of each product code of the lines: the unit of the delivery that prices it
// (Find_Price_Units). A product no delivery prices, or whose unit has no name, is left out: its
// quantity stays in the recipe's mass.
std::map<long long, clsIssue_Unit> Issue_Units(const std::vector<clsRequirement_Line>& lines);
