#pragma once

#include "TestEnv.h"
#include "TestSql.h"
// Tests that make and fill databases use these beside the copies.
#include "data/DatabaseCreator.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QFile>
#include <QString>
#include <QVariant>

// The tests' databases: one empty and one sample database are made per test program by the same
// code as "crvadmin create", and each test works on its own copy, which is much faster than
// making every one afresh.
namespace shelldb {

// Removed when the test program ends.
QString templatePath(bool demo);

// A copy only this account may open, as a new database is.
QString copy(bool demo, const QString &stem = QStringLiteral("shell"));

// A demo database the loopback server can open: it runs as another account.
QString serverCopy();

// A database as an older release made it: the schema up to version, no rows.
QString olderSchema(int version, const QString &stem = QStringLiteral("old"));

// Creates or resets a server user with one role; users outlive a run in the security database.
void serverUser(const QString &file, const QString &user, const QString &password, const QString &role);

} // namespace shelldb
