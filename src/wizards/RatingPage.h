#pragma once

#include "wizards/TRAHazardStruct.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// One rating page of a hazard: "Likelihood", "Severity", the computed "Level of Risk", a memo
// named after the area, "Control Measure" and "Level of Residual Risk". The optional areas'
// lists start with an empty entry.
class RatingPage : public QWidget
{
    Q_OBJECT
public:
    // suffix: the area's column suffix ("HTP"), naming the controls (cbLikelihoodHTP, ...).
    RatingPage(const QString &suffix, const QString &areaLabel, bool optional, QWidget *parent = nullptr);

    // Each list selects the entry equal to the text; an unknown text selects the empty entry of
    // an optional area and nothing otherwise.
    void load(const TRARating &r);
    TRARating rating() const;

    QComboBox *cbLikelihood, *cbSeverity, *cbResidual;
    QLineEdit *edRiskLevel;
    QPlainTextEdit *mmArea, *mmControlMeasure;

    static const QStringList &likelihoods();
    static const QStringList &severities();
    static const QStringList &riskLevels();

signals:
    // After any edit; a likelihood or severity change has already recomputed the level of risk.
    void changed();

private:
    void select(QComboBox *box, const QString &text);

    bool m_optional;
};
