/*
 * Connects one control to one field of a dataset. bind subscribes to the dataset's row, state and
 * reset signals and reloads at once. reload runs the control's load callback with errors held, and
 * write stores what the user typed through runCommand. value and text go through read, which marks
 * the link unreadable when a read fails, so writable reports false until the next reload clears
 * the mark. m_loading keeps the control's own change signals from being taken as user input while
 * it is being filled or written.
 */
#include "ui/controls/FieldLink.h"

#include "data/Dataset.h"
#include "data/ErrorHandler.h"

#include <QWidget>

bool isModifiable(const Dataset *ds)
{
    if (!ds)
        return false;
    const DatasetDef &d = ds->definition();
    // Any one of the three statements makes the dataset modifiable; a dataset with none leaves
    // every linked control read-only.
    return !d.insertSql.isEmpty() || !d.updateSql.isEmpty() || !d.deleteSql.isEmpty();
}

FieldLink::FieldLink(QWidget *control, std::function<void()> load)
    : QObject(control), m_control(control), m_load(std::move(load))
{
}

void FieldLink::bind(Dataset *dataset, const QString &field)
{
    // Only this link's connections to the old dataset are dropped, so rebinding never leaves two
    // datasets driving one control.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    m_field = field;
    if (dataset) {
        connect(dataset, &Dataset::currentChanged, this, &FieldLink::reload);
        connect(dataset, &Dataset::stateChanged, this, &FieldLink::reload);
        connect(dataset, &Dataset::rowsReset, this, &FieldLink::reload);
        // rowChanged for other rows is ignored; only a change to the shown row refills the
        // control.
        connect(dataset, &Dataset::rowChanged, this, [this](int row) {
            if (m_dataset && row == m_dataset->currentRow())
                reload();
        });
    }
    reload();
}

const Field *FieldLink::field() const { return m_dataset ? m_dataset->field(m_field) : nullptr; }

template <typename F> bool FieldLink::read(F &&f) const
{
    // Once a read has failed, later reads return false without touching the dataset until reload
    // resets m_unreadable.
    if (!m_dataset || !m_dataset->isOpen() || m_unreadable)
        return false;
    if (runHoldingErrors(std::forward<F>(f)))
        return true;
    m_unreadable = true;
    return false;
}

QVariant FieldLink::value() const
{
    QVariant v;
    read([&] { v = m_dataset->value(m_field); });
    return v;
}

QString FieldLink::text() const
{
    QString t;
    read([&] { t = m_dataset->text(m_field); });
    return t;
}

bool FieldLink::writable() const
{
    const Field *f = field();
    return m_dataset && m_dataset->isOpen() && f && !f->readOnly && f->kind != FieldKind::Lookup &&
           isModifiable(m_dataset) && !m_unreadable;
}

bool FieldLink::write(const QVariant &value)
{
    if (!writable())
        return false;
    QVariant stored;
    if (!read([&] { stored = m_dataset->value(m_field); })) {
        reload();
        return false;
    }
    // An equal value in browse mode still goes through setValue, which moves the record into
    // editing; only an equal value while already editing is skipped.
    if (stored == value && m_dataset->isEditing())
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
    // reloaded is emitted after a write too, so controls that follow the field's state update;
    // runCommand catches a failure in a connected slot.
    runCommand([this] { emit reloaded(); });
    // On failure the control is refilled from the dataset, replacing the refused text.
    if (!ok)
        reload();
    return ok;
}

void FieldLink::reload()
{
    // A reload raised by a dataset signal while the control is being filled or written is ignored.
    if (m_loading)
        return;
    // Errors raised while loading are held until this goes out of scope, after the dataset's
    // signal handlers have run.
    HeldErrors held;
    m_loading = true;
    m_unreadable = false;
    if (m_load && !runCommand(m_load))
        m_unreadable = true;
    m_loading = false;
    runCommand([this] { emit reloaded(); });
}
