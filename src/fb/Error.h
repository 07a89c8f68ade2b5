#pragma once

#include "crv_fb_export.h"

#include <QString>
#include <QVector>
#include <stdexcept>

namespace fb {

// A failure reported by the Firebird client or engine. code() is the primary GDS code of the
// status vector, which is what the error reporter maps to a message.
class CRV_FB_EXPORT Error : public std::runtime_error
{
public:
    Error(QVector<long> codes, QString text);
    Error(long code, QString text) : Error(QVector<long>{code}, std::move(text)) {}

    long code() const { return m_codes.isEmpty() ? 0 : m_codes.first(); }
    const QVector<long> &codes() const { return m_codes; }
    const QString &text() const { return m_text; }

private:
    QVector<long> m_codes;
    QString m_text;
};

// Codes the program looks at by name.
namespace codes {
constexpr long ioError = 335544344;
constexpr long lockConflict = 335544345;
constexpr long updateConflict = 335544336;
constexpr long notNull = 335544347;
constexpr long noPermission = 335544352;
constexpr long foreignKey = 335544466;
constexpr long loginFailed = 335544472;
constexpr long uniqueKey = 335544665;
constexpr long networkError = 335544721;
constexpr long serverUnavailable = 335544792;
constexpr long arithmetic = 335544321;
constexpr long conversion = 335544334;
} // namespace codes

} // namespace fb
