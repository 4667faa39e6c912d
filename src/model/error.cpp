#include "model/error.h"

clsError::clsError(long number, QString description, QString source)
    : m_Number(number), m_Description(std::move(description)), m_Source(std::move(source)),
      m_What(QStringLiteral("%1 (%2)").arg(m_Description).arg(m_Number).toUtf8())
{
}
