#pragma once

#include "crv_data_export.h"

#include <QString>
#include <QStringList>
#include <QVector>

// Where each kind of record holds personal data: the columns that name or describe a person,
// the free-text columns where people are named in passing, and which of either are health data
// (special category), as the record kinds declare it. The retention list, the guide's table and a
// subject access search read it.
class CRV_DATA_EXPORT PersonalData
{
public:
    struct Kind
    {
        QString kind;    // lower-case name, as crvadmin takes it
        QString caption; // as the guide prints it
        QString table;
        QStringList personal;
        QStringList freeText;
        QStringList health; // among personal and freeText
        // Among personal: the columns that hold a person's full name, the person's key as stored
        // or a name typed in its place. A subject access search looks for the person there.
        QStringList names;
    };

    static const QVector<Kind> &map();
    // Null for an unknown name.
    static const Kind *kind(const QString &name);
    static bool isHealth(const Kind &k, const QString &column) { return k.health.contains(column); }
};
