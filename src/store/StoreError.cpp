/*
 * Builds the exception's message as "description (source)" and keeps the three parts for callers.
 */
#include "store/StoreError.h"

StoreError::StoreError(int number, QString source, QString description)
    : std::runtime_error((description + QStringLiteral(" (") + source + u')').toStdString())
    , m_number(number)
    , m_source(std::move(source))
    , m_description(std::move(description))
{
}
