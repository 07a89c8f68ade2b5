#pragma once

#include "crv_fb_export.h"

#include "fb/Statement.h"

namespace fb {

// A blob read or written piece by piece, so that a large file is never held whole in memory.
// It lives within its transaction: use it and let it go before the transaction ends. A blob
// being written that is destroyed without close() is cancelled.
class CRV_FB_EXPORT Blob
{
public:
    // A new blob to write.
    explicit Blob(Transaction &tx);
    // A stored blob to read.
    Blob(Transaction &tx, const BlobId &id);
    ~Blob();
    Blob(const Blob &) = delete;
    Blob &operator=(const Blob &) = delete;

    void write(const char *data, qint64 size);
    // Up to max bytes; 0 at the end.
    qint64 read(char *data, qint64 max);
    // Ends writing (or reading); the id to store in a row.
    BlobId close();
    const BlobId &id() const { return m_id; }

private:
    Firebird::IBlob *m_blob = nullptr;
    BlobId m_id;
    bool m_writing = false;
    bool m_atEnd = false;
};

} // namespace fb
