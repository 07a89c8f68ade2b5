#pragma once

#include "ui/controls/FormTable.h"

#include <QMap>

class DBComboBox;
class DBText;
class QGridLayout;
class QToolButton;

// The top of the editors of records about one item of equipment (a test, a DSE assessment):
// "Equipment Id:" chosen from the equipment register with its create button, then the item's
// serial number and description and its sub-location, location and department, read through
// the record's equipment lookups. Rows the editor adds go below.
class EquipmentItemBox
{
public:
    EquipmentItemBox(QWidget *parent, Dataset *record, QToolButton *createEquipment,
                     const FormTable::Resolver &resolve);

    QWidget *widget() const { return m_widget; }
    DBComboBox *equipmentBox() const { return m_equipment; }
    // A further drop-down row under the item's details, its button beside it; returns the box.
    DBComboBox *addChoice(const FormField &row, QToolButton *button);
    // The five lookups ("LkupEqptSerial", ...).
    DBText *lookup(const QString &field) const { return m_lookups.value(field); }

private:
    QWidget *m_widget;
    QGridLayout *m_grid;
    Dataset *m_record;
    FormTable::Resolver m_resolve;
    DBComboBox *m_equipment = nullptr;
    QWidget *m_last = nullptr;
    QMap<QString, DBText *> m_lookups;
};
