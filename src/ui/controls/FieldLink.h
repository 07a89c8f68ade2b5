#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

#include "data/Dataset.h"

class QWidget;

// Ties one control to one field of a dataset: the control is reloaded whenever the current row,
// the row's values or the dataset's state change, and what the user types is written back
// (which starts editing a browsed record).
class FieldLink : public QObject
{
    Q_OBJECT
public:
    FieldLink(QWidget *control, std::function<void()> load);

    void bind(Dataset *dataset, const QString &field);
    Dataset *dataset() const { return m_dataset; }
    const QString &fieldName() const { return m_field; }
    const Field *field() const;

    QVariant value() const;
    QString text() const;
    // True while the control is being filled from the dataset: changes then are not the user's.
    bool loading() const { return m_loading; }
    // The dataset is open and the field may be written.
    bool writable() const;
    // Stores a value typed by the user; false when the dataset refused it (message already shown).
    bool write(const QVariant &value);

    void reload();

signals:
    // After every reload: lets a control follow the field's state (enabled, read-only).
    void reloaded();

private:
    QWidget *m_control;
    std::function<void()> m_load;
    QPointer<Dataset> m_dataset;
    QString m_field;
    bool m_loading = false;
};

// True when a dataset can change rows at all (it has an insert, update or delete statement).
bool isModifiable(const Dataset *ds);
