/*
 * Stands between the export commands and the figures: it refuses input that can give no workbook,
 * says why in a box, and otherwise passes the lines through Issue_Units and Requirement_Figures to
 * Export_Requirement. The export of stored menus checks its period, reads the lines and then takes
 * the same path as lines handed in directly.
 */
#include "requirement/requirement_command.h"

#include "model/messages.h"
#include "requirement/requirement_book.h"
#include "settings/settings_store.h"

bool Export_Requirement_Lines(const std::vector<clsRequirement_Line>& lines, bool by_variant,
                              const QString& sale_point, const QString& period)
{
    bool any = false;
    // The same test by which the figures skip a line, so passing it means at least one product
    // row; without it the workbook would hold only a zero total.
    for (const clsRequirement_Line& line : lines)
        any = any || (line.Portions > 0 && line.Brutto != 0);
    if (!any) {
        Msg_Box(QStringLiteral("Нет блюд с порциями: укажите порции блюд меню и сохраните меню."), Msg_Buttons::OK,
                Msg_Icon::Information, Requirement_Caption);
        return false;
    }
    const clsRequirement requirement = Requirement_Figures(lines, Issue_Units(lines), by_variant);
    const clsRequirement_Heading heading{Reg_Get(Sections::User, QStringLiteral("Name_Org")), sale_point, period};
    return Export_Requirement(requirement, heading);
}

bool Export_Stored_Requirement(const clsRequirement_Request& request, const QString& sale_point, bool by_variant)
{
    // Stored_Requirement_Lines answers a bad period with an empty list, which would be told as a
    // lack of portions; checking here names the real cause.
    if (!request.From.isValid() || !request.To.isValid() || request.From > request.To) {
        Msg_Box(QStringLiteral("Начало периода позже его конца."), Msg_Buttons::OK, Msg_Icon::Exclamation,
                Requirement_Caption);
        return false;
    }
    // daysTo leaves out the first day: a period of 366 days, both ends counted, gives 365 and
    // passes, one of 367 gives 366 and is refused.
    if (request.From.daysTo(request.To) >= Longest_Requirement_Period) {
        Msg_Box(QStringLiteral("Период длиннее %1 дней.").arg(Longest_Requirement_Period), Msg_Buttons::OK,
                Msg_Icon::Exclamation, Requirement_Caption);
        return false;
    }
    return Export_Requirement_Lines(Stored_Requirement_Lines(request), by_variant, sale_point,
                                    Requirement_Period(request.From, request.To));
}
