#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// Layout pieces the wizard windows share.
namespace WizardLayout {

void makeBold(QWidget *w);
// The fields a page will not pass empty: their captions are bold, as in the editors. Call once
// the captions exist; each field gets the property kRequired.
inline constexpr char kRequired[] = "crvRequired";
void markRequired(std::initializer_list<QWidget *> fields);
// A page's or frame's heading: bold and a little larger.
void makeHeading(QLabel *label);

// A labelled field in a form grid: the label at (row, column), the control right of it over
// span columns; a memo's label sits at its top.
void addField(QGridLayout *grid, const QString &label, QWidget *control, int row, int column, int span = 1);

// The row of buttons at the foot of a dialog, to the right; the first is the default button.
QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons);

// A list of rows kept sorted by their first column, which the user cannot re-sort.
void keepSortedByCaption(QTreeWidget *list);

// A sorted list of rows with check boxes under the column given, its button beside it, and
// below both a panel (named panelName) that shows the hint (its page 0) or the details of the
// current row while that row is ticked (page 1). select runs when the current row changes and
// when the current row's box is clicked; it says which page the panel shows.
QStackedWidget *tickedList(QVBoxLayout *page, QTreeWidget *list, const QString &column, QPushButton *button,
                           int listStretch, const QString &panelName, QLabel *hint, QWidget *details,
                           const std::function<void()> &select);
// The row holding the text in its first column, or null.
QTreeWidgetItem *findRow(QTreeWidget *list, const QString &text);
// A memo whose column holds a limited number of characters stops taking text there, so the
// save at the end cannot fail on it.
void limitLength(QPlainTextEdit *memo, int maxLength);

// A named drop-down list with its entries and the one selected (-1: none).
QComboBox *dropDown(const char *name, const QStringList &items, int selected, QWidget *parent);

// Centres a column of a list row or header.
void centreColumn(QTreeWidgetItem *item, int column);

} // namespace WizardLayout
