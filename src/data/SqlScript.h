#pragma once

#include <QString>
#include <QStringList>

// The schema files hold one statement after another, each ended by a line that holds only
// '^'. Trigger and procedure bodies keep their own semicolons, so no SET TERM is needed.
namespace SqlScript {

// The statements of a script in order; pieces that are empty or only comments are dropped.
QStringList statements(const QString &script);

} // namespace SqlScript
