/*
 * Wraps a Firebird IBlob opened inside a transaction. One constructor creates a blob to write and
 * fills m_id, and the other opens a stored one by id to read. write and read move data in segments
 * of at most 65535 bytes, and read remembers when the engine reports no more data. close ends the
 * blob and returns its id, while the destructor cancels a blob still being written and closes one
 * being read.
 */
#include "fb/Blob.h"

#include "fb/Client.h"
#include "fb/Error.h"

namespace fb {

namespace {
constexpr unsigned kSegment = 65535; // the most one segment takes
}

Blob::Blob(Transaction &tx) : m_writing(true)
{
    tx.ensureStarted();
    Status st;
    // createBlob writes the new blob's id into m_id.
    m_blob = tx.attachment().raw()->createBlob(st.get(), tx.raw(), &m_id.id, 0, nullptr);
    st.check();
}

Blob::Blob(Transaction &tx, const BlobId &id) : m_id(id)
{
    tx.ensureStarted();
    Status st;
    // A copy is passed, so openBlob cannot change m_id.
    ISC_QUAD quad = id.id;
    m_blob = tx.attachment().raw()->openBlob(st.get(), tx.raw(), &quad, 0, nullptr);
    st.check();
}

Blob::~Blob()
{
    if (!m_blob) return;
    Status st;
    if (m_writing)
        m_blob->cancel(st.get());
    else
        m_blob->close(st.get());
    // A failed cancel or close leaves the interface to be freed here.
    if (st.get()->getState() & Firebird::IStatus::STATE_ERRORS) m_blob->release();
}

void Blob::write(const char *data, qint64 size)
{
    if (!m_blob || !m_writing) throw Error(0, QStringLiteral("the blob is not open for writing"));
    Status st;
    while (size > 0) {
        // Long data goes in several putSegment calls, e.g. 150000 bytes as 65535, 65535 and 18930.
        const unsigned len = unsigned(qMin<qint64>(kSegment, size));
        m_blob->putSegment(st.get(), len, data);
        st.check();
        data += len;
        size -= len;
    }
}

qint64 Blob::read(char *data, qint64 max)
{
    if (!m_blob || m_writing) throw Error(0, QStringLiteral("the blob is not open for reading"));
    qint64 total = 0;
    Status st;
    while (!m_atEnd && total < max) {
        unsigned got = 0;
        const unsigned want = unsigned(qMin<qint64>(kSegment, max - total));
        // A call may return fewer bytes than asked, so the loop asks again until max is reached or
        // no data remains.
        const int rc = m_blob->getSegment(st.get(), want, data + total, &got);
        if (rc == Firebird::IStatus::RESULT_ERROR) st.check();
        // Once set, later calls return 0 without asking the engine.
        if (rc == Firebird::IStatus::RESULT_NO_DATA) m_atEnd = true;
        total += got;
    }
    return total;
}

BlobId Blob::close()
{
    if (m_blob) {
        Status st;
        m_blob->close(st.get());
        // On failure the interface is released and cleared before throwing, so the destructor
        // leaves it alone.
        if (st.get()->getState() & Firebird::IStatus::STATE_ERRORS) {
            m_blob->release();
            m_blob = nullptr;
            st.check();
        }
        // A successful close frees the interface, so only the pointer is cleared; later calls just
        // return the id.
        m_blob = nullptr;
    }
    return m_id;
}

} // namespace fb
