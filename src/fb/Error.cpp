/*
 * Builds the exception with its text as what(), keeping codes and text.
 */
#include "fb/Error.h"

namespace fb {

Error::Error(QVector<long> codes, QString text)
    : std::runtime_error(text.toStdString()), m_codes(std::move(codes)), m_text(std::move(text))
{
}

} // namespace fb
