/*
 * Builds the program's error objects, pairing a number with its Russian description and a ready
 * text for what().
 */
#include "model/error.h"

clsError Program_Error(long number)
{
    switch (number) {
    case Err::Invalid_Argument: return clsError(number, QStringLiteral("Недопустимый вызов процедуры или аргумент"));
    case Err::Subscript_Out_Of_Range: return clsError(number, QStringLiteral("Индекс вне допустимого диапазона"));
    case Err::Type_Mismatch: return clsError(number, QStringLiteral("Несоответствие типов"));
    case Err::Key_Already_Used:
        return clsError(number, QStringLiteral("Этот ключ уже связан с элементом коллекции"));
    default: return clsError(number, QStringLiteral("Ошибка программы %1").arg(number));
    }
}

// m_What is declared last and so initialised last; it must read m_Description, since the parameter
// has been moved from. The bytes are stored because what() returns a pointer into them.
clsError::clsError(long number, QString description, QString source)
    : m_Number(number), m_Description(std::move(description)), m_Source(std::move(source)),
      m_What(QStringLiteral("%1 (%2)").arg(m_Description, QString::number(m_Number)).toUtf8())
{
}
