#pragma once

#include "crv_ui_controls_export.h"

#include "ui/controls/FieldLink.h"

#include <QLineEdit>
#include <QPlainTextEdit>

// Single-line text: the field's size is the length limit.
class CRV_UI_CONTROLS_EXPORT DBEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DBEdit(QWidget *parent = nullptr);
    void bind(Dataset *ds, const QString &field) { m_link.bind(ds, field); }
    FieldLink &link() { return m_link; }

private:
    void load();
    FieldLink m_link;
};

// Multi-line text of a text blob or long text column.
class CRV_UI_CONTROLS_EXPORT DBMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit DBMemo(QWidget *parent = nullptr);
    void bind(Dataset *ds, const QString &field) { m_link.bind(ds, field); }
    FieldLink &link() { return m_link; }

private:
    void load();
    FieldLink m_link;
};

// A field shown read-only in its display format (keys the database assigns, audit columns).
class CRV_UI_CONTROLS_EXPORT DBText : public QLineEdit
{
    Q_OBJECT
public:
    explicit DBText(QWidget *parent = nullptr);
    void bind(Dataset *ds, const QString &field) { m_link.bind(ds, field); }
    FieldLink &link() { return m_link; }

private:
    void load();
    FieldLink m_link;
};
