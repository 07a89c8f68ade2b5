#pragma once

#include "crv_ui_controls_export.h"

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
class CRV_UI_CONTROLS_EXPORT FieldLink : public QObject
{
    Q_OBJECT
public:
    FieldLink(QWidget *control, std::function<void()> load);

    void bind(Dataset *dataset, const QString &field);
    Dataset *dataset() const { return m_dataset; }
    const QString &fieldName() const { return m_field; }
    const Field *field() const;

    // Both read nothing while the dataset is closed. A value that cannot be read (a blob whose
    // transaction has ended) reads as empty and leaves the control read-only until the next reload.
    QVariant value() const;
    QString text() const;
    // True while the control is being filled from the dataset: changes then are not the user's.
    bool loading() const { return m_loading; }
    // The dataset is open, the field may be written and its value could be read.
    bool writable() const;
    // Stores a value typed by the user; false when the dataset refused it (message already shown).
    bool write(const QVariant &value);

    // Refills the control. It runs inside the dataset's signals, so a failure is reported after them.
    void reload();

signals:
    // After every reload: lets a control follow the field's state (enabled, read-only).
    void reloaded();

private:
    template <typename F> bool read(F &&f) const;

    QWidget *m_control;
    std::function<void()> m_load;
    QPointer<Dataset> m_dataset;
    QString m_field;
    bool m_loading = false;
    mutable bool m_unreadable = false;
};

// True when a dataset can change rows at all (it has an insert, update or delete statement).
CRV_UI_CONTROLS_EXPORT bool isModifiable(const Dataset *ds);
