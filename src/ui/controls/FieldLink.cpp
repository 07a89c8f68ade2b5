#include "ui/controls/FieldLink.h"

#include "data/Dataset.h"
#include "data/ErrorHandler.h"

#include <QWidget>

bool isModifiable(const Dataset *ds)
{
    if (!ds)
        return false;
    const DatasetDef &d = ds->definition();
    return !d.insertSql.isEmpty() || !d.updateSql.isEmpty() || !d.deleteSql.isEmpty();
}

FieldLink::FieldLink(QWidget *control, std::function<void()> load)
    : QObject(control), m_control(control), m_load(std::move(load))
{
}

void FieldLink::bind(Dataset *dataset, const QString &field)
{
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    m_field = field;
    if (dataset) {
        connect(dataset, &Dataset::currentChanged, this, &FieldLink::reload);
        connect(dataset, &Dataset::stateChanged, this, &FieldLink::reload);
        connect(dataset, &Dataset::rowsReset, this, &FieldLink::reload);
        connect(dataset, &Dataset::rowChanged, this, [this](int row) {
            if (m_dataset && row == m_dataset->currentRow())
                reload();
        });
    }
    reload();
}

const Field *FieldLink::field() const { return m_dataset ? m_dataset->field(m_field) : nullptr; }

QVariant FieldLink::value() const
{
    return m_dataset && m_dataset->isOpen() ? m_dataset->value(m_field) : QVariant();
}

QString FieldLink::text() const { return m_dataset && m_dataset->isOpen() ? m_dataset->text(m_field) : QString(); }

bool FieldLink::writable() const
{
    const Field *f = field();
    return m_dataset && m_dataset->isOpen() && f && !f->readOnly && f->kind != FieldKind::Lookup &&
           isModifiable(m_dataset);
}

bool FieldLink::write(const QVariant &value)
{
    if (!writable())
        return false;
    if (m_dataset->value(m_field) == value && m_dataset->isEditing())
        return true;
    // The control already shows what the user typed; reloading it now would move the cursor.
    m_loading = true;
    const bool ok = runCommand([&] {
        // Typing into an empty list starts a new record, as editing one would need a row.
        if (m_dataset->state() == Dataset::State::Browse && m_dataset->rowCount() == 0)
            m_dataset->insert();
        m_dataset->setValue(m_field, value);
    });
    m_loading = false;
    emit reloaded();
    if (!ok)
        reload();
    return ok;
}

void FieldLink::reload()
{
    if (m_loading)
        return;
    m_loading = true;
    if (m_load)
        m_load();
    m_loading = false;
    emit reloaded();
}
