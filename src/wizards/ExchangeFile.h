#pragma once

#include "data/OutputFile.h"
#include "wizards/WizardTypes.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QXmlStreamWriter>

#include <memory>

// The risk assessment exchange file: reading a whole file into records (refusing a file
// without the exchange structure before anything is imported), and writing one as it goes.
//
// Dates are written in the user's short date format, which stored files rely on; reading also
// takes ISO dates (yyyy-mm-dd), so files can move between machines with other formats.
class ExchangeFile
{
public:
    struct Hazard
    {
        QString description;
        QStringList ratings; // the 24 rating values in the hazard table's column order
        QStringList pars, ppes;
    };
    struct Assessment
    {
        TRiskAssessment ra; // RA_NBR is the number in the source database, never reused
        QVector<Hazard> hazards;
        QStringList permits;
    };

    QVector<Assessment> assessments;

    // Reads and checks the whole file. False with one message naming the element and, where
    // known, the line.
    bool read(const QString &path, QString *error);

    // The element names of an assessment's 21 fields, in file order.
    static const QStringList &assessmentColumns();
    static QString dateText(const QDate &date);
    // A date in the user's short date format or ISO; an empty text is no date. False when the
    // text is neither.
    static bool parseDate(const QString &text, QDate *date);
    static QString valueText(const QVariant &value);

    // Writes a file element by element; nothing replaces the target until commit().
    class Writer
    {
    public:
        explicit Writer(const QString &path);
        ~Writer();
        // False with the reason when the file cannot be written.
        bool open(int recordCount, QString *error);
        void beginAssessment(int n, const QVariantList &fields);
        void beginGroup(const char *name, int recordCount);
        void beginRow(const char *prefix, int m, const QStringList &columns, const QVariantList &values);
        void end();
        bool commit(QString *error);

    private:
        OutputFile m_file;
        QXmlStreamWriter m_xml;
    };
};
