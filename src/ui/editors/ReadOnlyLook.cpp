/*
 * Gives read-only fields the window's background by copying the palette's Window colour into Base,
 * for one field or for every DBText under a root widget.
 */
#include "ui/editors/ReadOnlyLook.h"

#include "ui/controls/DBTextControls.h"

#include <QPalette>

void shadeReadOnly(QWidget *field)
{
    QPalette p = field->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    field->setPalette(p);
}

void shadeReadOnlyFields(QWidget *root)
{
    for (DBText *field : root->findChildren<DBText *>())
        shadeReadOnly(field);
}
