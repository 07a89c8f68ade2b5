#pragma once

#include "ui/controls/FormTable.h"

class QGridLayout;
class QGroupBox;

// A titled group of form rows, as the organisation editors arrange their pages: captions on the
// left, controls beside them; form receives the controls. The group's grid takes further widgets
// (a copy button under the rows, a create button beside one).
QGroupBox *formGroup(const QString &title, Dataset *ds, const QVector<FormField> &rows, Form &form,
                     const FormTable::Resolver &resolve = {});
QGridLayout *groupGrid(QGroupBox *group);

// The six address rows, over the columns of the same names with an optional prefix ("NOK1_").
QVector<FormField> addressRows(const QString &columnPrefix = {});
// "Tel No. (1)", "Tel No. (2)" and "Fax No." of the organisation and its departments.
QVector<FormField> telephoneRows();
// Their web page: a group of the two e-mail addresses above a group with the web site.
QWidget *webAndEmailPage(Dataset *ds, const QString &emailTitle, const QString &webCaption,
                         const FormTable::Resolver &resolve);
