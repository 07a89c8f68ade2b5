#pragma once

#include "data/OutputFile.h"
#include "data/Result.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QXmlStreamWriter>

// Writes a risk assessment exchange file element by element; nothing replaces the target until
// commit().
class ExchangeWriter
{
public:
    explicit ExchangeWriter(const QString &path);
    ~ExchangeWriter();
    ExchangeWriter(const ExchangeWriter &) = delete;
    ExchangeWriter &operator=(const ExchangeWriter &) = delete;

    // Refused with the reason when the file cannot be written.
    Result<> open(int recordCount);
    void beginAssessment(int n, const QVariantList &fields);
    void beginGroup(const QString &name, int recordCount);
    void beginRow(const QString &prefix, int m, const QStringList &columns, const QVariantList &values);
    void end();
    Result<> commit();

private:
    OutputFile m_file;
    QXmlStreamWriter m_xml;
};
