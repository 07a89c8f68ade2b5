/*
 * Fixed value lists for grid columns that show one of a known set of values. Passed as
 * GridColumn::values, a list makes the grid size its column to the widest entry and keeps that
 * column from being narrowed to fit the grid. Each list is display text in the order given here.
 */
#pragma once

#include <QStringList>

// The lists whose values the list columns show: a column of them is sized to the longest.
namespace FixedLists {

// The functions are inline and return by value, so each call builds a new list, and the header can
// be included in several files without duplicate definitions.
inline QStringList yesNo()
{
    return {QStringLiteral("Yes"), QStringLiteral("No")};
}
inline QStringList actionStatuses()
{
    return {QStringLiteral("Not Started"), QStringLiteral("In Progress"), QStringLiteral("Complete"),
            QStringLiteral("On Hold")};
}
inline QStringList actionPriorities()
{
    return {QStringLiteral("High"), QStringLiteral("Medium"), QStringLiteral("Low"), QStringLiteral("None")};
}
inline QStringList recordTypes()
{
    // Short codes, so the widest code and the title set this column's width.
    return {QStringLiteral("LOC"), QStringLiteral("PER"), QStringLiteral("EQP"), QStringLiteral("RA"),
            QStringLiteral("RAH"), QStringLiteral("DSE"), QStringLiteral("ET"),  QStringLiteral("AR"),
            QStringLiteral("FA"),  QStringLiteral("COD")};
}
inline QStringList raStatuses()
{
    return {QStringLiteral("Draft"), QStringLiteral("Completed"), QStringLiteral("Under Review")};
}
inline QStringList raTypes()
{
    return {QStringLiteral("General"), QStringLiteral("Task"), QStringLiteral("Location"), QStringLiteral("Other")};
}
inline QStringList equipmentStatuses()
{
    // This column is sized to the longest of these six entries, however narrow the values in its
    // rows are.
    return {QStringLiteral("In Use"),       QStringLiteral("Withdrawn"), QStringLiteral("Temp. Withdrawn"),
            QStringLiteral("For Disposal"), QStringLiteral("Disposed"),  QStringLiteral("Failed Test")};
}
inline QStringList testResults()
{
    return {QStringLiteral("Pass"), QStringLiteral("Fail")};
}
inline QStringList dseRisks()
{
    return {QStringLiteral("Minimal"), QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High")};
}
inline QStringList genders()
{
    return {QStringLiteral("Male"), QStringLiteral("Female")};
}

} // namespace FixedLists
