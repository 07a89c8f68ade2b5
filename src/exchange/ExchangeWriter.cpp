/*
 * Writes an exchange file through a QXmlStreamWriter onto an OutputFile. open() starts the root
 * with its RECORDCOUNT, and beginAssessment, beginGroup and beginRow each open an element that a
 * matching end() closes. beginRow writes its columns as text children straight after the start
 * tag, so groups begun after it come after them. commit() closes what is still open and replaces
 * the target.
 */
#include "exchange/ExchangeWriter.h"

#include "exchange/ExchangeFormat.h"

using namespace ExchangeFormat;

ExchangeWriter::ExchangeWriter(const QString &path) : m_file(path) {}

ExchangeWriter::~ExchangeWriter() = default;

Result<> ExchangeWriter::open(int recordCount)
{
    // A name made only of spaces is refused before opening is tried.
    if (m_file.fileName().trimmed().isEmpty()) return ResultError(QStringLiteral("no file name was given"));
    if (!m_file.open(QIODevice::WriteOnly))
        return ResultError(QStringLiteral("%1 cannot be written: %2").arg(m_file.fileName(), m_file.errorString()));
    m_xml.setDevice(&m_file);
    m_xml.setAutoFormatting(true);
    m_xml.setAutoFormattingIndent(2);
    m_xml.writeStartElement(kRoot);
    m_xml.writeAttribute(kRecordCount, QString::number(recordCount));
    return resultOk();
}

void ExchangeWriter::beginAssessment(int n, const QVariantList &fields)
{
    beginRow(kAssessment, n, assessmentColumns(), fields);
}

void ExchangeWriter::beginGroup(const QString &name, int recordCount)
{
    m_xml.writeStartElement(name);
    m_xml.writeAttribute(kRecordCount, QString::number(recordCount));
}

void ExchangeWriter::beginRow(const QString &prefix, int m, const QStringList &columns, const QVariantList &values)
{
    m_xml.writeStartElement(prefix + QString::number(m));
    // A value missing from values is written as valueText of a null QVariant.
    for (int i = 0; i < columns.size(); ++i)
        m_xml.writeTextElement(columns.at(i), valueText(values.value(i)));
}

void ExchangeWriter::end()
{
    m_xml.writeEndElement();
}

Result<> ExchangeWriter::commit()
{
    // writeEndDocument closes every element still open, including the root, so no end() is needed
    // for it.
    m_xml.writeEndDocument();
    // A writer error skips commit() through short-circuit, so the target is not replaced.
    if (m_xml.hasError() || !m_file.commit())
        return ResultError(QStringLiteral("%1 cannot be written: %2").arg(m_file.fileName(), m_file.errorString()));
    return resultOk();
}
