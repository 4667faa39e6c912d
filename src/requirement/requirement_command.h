#pragma once

#include "requirement/requirement_store.h"

#include <QString>
#include <vector>

// The export of a requirement as the commands run it: the lines worked out into products and
// written as a workbook. Nothing to write (no dish with portions) is said in a box, title
// "Требование на продукты"; so is a period that cannot be taken.

inline const QString Requirement_Caption = QStringLiteral("Требование на продукты");

// The requirement of these lines with the heading's sale point and period; true when a
// workbook was made.
bool Export_Requirement_Lines(const std::vector<clsRequirement_Line>& lines, bool by_variant,
                              const QString& sale_point, const QString& period);

// The menus stored for the period and the sale point (0: all; its name for the heading).
bool Export_Stored_Requirement(const clsRequirement_Request& request, const QString& sale_point, bool by_variant);
