/*
 * A line edit that has its text judged by Check_Number: Check only returns the outcome, while Take
 * also reports a refusal to the user.
 */
#include "controls/number_edit.h"

clsNumber_Edit::clsNumber_Edit(Number_Kind kind, const QString& field, QWidget* parent)
    : QLineEdit(parent), m_Kind(kind), m_Field(field)
{
}

void clsNumber_Edit::Set_Kind(Number_Kind kind, const QString& field)
{
    m_Kind = kind;
    m_Field = field;
}

Number_Check clsNumber_Edit::Check() const
{
    if (m_Blank_Allowed && text().trimmed().isEmpty())
        return {};
    return Check_Number(text(), m_Kind, m_Field);
}

bool clsNumber_Edit::Take(std::optional<double>& value, const QString& title)
{
    const Number_Check check = Check();
    if (!check.Refusal.isEmpty()) {
        Msg_Box(check.Refusal, Msg_Buttons::OK, Msg_Icon::Exclamation, title);
        // Tested after the box, as a field that is not shown cannot take the focus. On refusal
        // value keeps what it held.
        if (isVisible())
            setFocus(Qt::OtherFocusReason);
        return false;
    }
    value = check.Value;
    return true;
}
