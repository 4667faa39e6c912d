/*
 * Reads a zip archive from memory into a list of parts and writes such a list back to memory, both
 * through libzip. Most of the care goes into ownership: libzip takes over a source only when the
 * call it is passed to succeeds, so each failing branch frees its own, while clsZip discards the
 * archive whenever an exception leaves the function. The order of the parts is kept, which matters
 * to .ods packages, whose mimetype entry has to come first.
 */
#include "recipes/sheets/zip_parts.h"

#include <zip.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace {

[[noreturn]] void Fail(const std::string& reason) { throw std::runtime_error(reason); }

// Sole owner of an open archive. Unless released, it is discarded, which drops pending changes
// without writing them.
class clsZip
{
public:
    explicit clsZip(zip_t* zip) : m_Zip(zip) {}
    ~clsZip()
    {
        if (m_Zip)
            zip_discard(m_Zip);
    }
    clsZip(const clsZip&) = delete;
    clsZip& operator=(const clsZip&) = delete;
    zip_t* Get() const { return m_Zip; }
    zip_t* Release() { return std::exchange(m_Zip, nullptr); }

private:
    zip_t* m_Zip;
};

std::string Zip_Reason(zip_error_t* error)
{
    // Copied before zip_error_fini, which frees the text that zip_error_strerror returned.
    const std::string reason = zip_error_strerror(error);
    zip_error_fini(error);
    return reason;
}

}

std::vector<Sheets::Part> Sheets::Unpack(const QByteArray& bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer: it still belongs to bytes.
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source)
        Fail(Zip_Reason(&error));
    clsZip zip(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!zip.Get()) {
        zip_source_free(source);
        Fail(Zip_Reason(&error));
    }
    zip_error_fini(&error);
    std::vector<Part> parts;
    const zip_int64_t count = zip_get_num_entries(zip.Get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(zip.Get(), zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
            || !(stat.valid & ZIP_STAT_NAME))
            Fail(zip_strerror(zip.Get()));
        // A part larger than a sheet of the program's size could be is not taken for one.
        if (stat.size > zip_uint64_t(512) * 1024 * 1024)
            Fail("part too large");
        zip_file_t* file = zip_fopen_index(zip.Get(), zip_uint64_t(i), 0);
        if (!file)
            Fail(zip_strerror(zip.Get()));
        Part part;
        part.Name = QString::fromUtf8(stat.name);
        // Memory is taken only after the size test above, so at most 512 * 1024 * 1024 = 536870912
        // bytes for one part.
        part.Data.resize(qsizetype(stat.size));
        const zip_int64_t read = zip_fread(file, part.Data.data(), stat.size);
        zip_fclose(file);
        if (read < 0 || zip_uint64_t(read) != stat.size)
            Fail(zip_strerror(zip.Get()));
        parts.push_back(std::move(part));
    }
    return parts;
}

QByteArray Sheets::Pack(const std::vector<Part>& parts)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!out)
        Fail(Zip_Reason(&error));
    clsZip zip(zip_open_from_source(out, ZIP_TRUNCATE, &error));
    if (!zip.Get()) {
        zip_source_free(out);
        Fail(Zip_Reason(&error));
    }
    zip_error_fini(&error);
    // A second reference to the output: zip_close gives up the archive's own, and the written
    // bytes are read from this source afterwards.
    zip_source_keep(out);
    for (const Part& part : parts) {
        // The data is not copied; libzip reads it during zip_close, so parts must stay unchanged
        // until then.
        zip_source_t* data = zip_source_buffer(zip.Get(), part.Data.constData(), zip_uint64_t(part.Data.size()), 0);
        const zip_int64_t index = data ? zip_file_add(zip.Get(), part.Name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8)
                                       : -1;
        if (index < 0) {
            if (data)
                zip_source_free(data);
            zip_source_free(out);
            Fail(zip_strerror(zip.Get()));
        }
        // Stored, not deflated: the package is read once, at once.
        zip_set_file_compression(zip.Get(), zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(zip.Get()) != 0) {
        // A failed close leaves the archive open, so clsZip still discards it.
        const std::string reason = zip_strerror(zip.Get());
        zip_source_free(out);
        Fail(reason);
    }
    // A successful zip_close has freed the archive, so it must not be discarded as well.
    zip.Release();
    QByteArray packed;
    zip_stat_t stat;
    // Any failure in here leaves packed empty, which the one test below turns into an exception.
    if (zip_source_open(out) == 0) {
        if (zip_source_stat(out, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
            packed.resize(qsizetype(stat.size));
            if (zip_source_read(out, packed.data(), stat.size) != zip_int64_t(stat.size))
                packed.clear();
        }
        zip_source_close(out);
    }
    zip_source_free(out);
    if (packed.isEmpty())
        Fail("package not written");
    return packed;
}

// Compares names exactly, case included. The pointer leads into the vector and is valid only until
// parts are added or removed.
Sheets::Part* Sheets::Find(std::vector<Part>& parts, const QString& name)
{
    for (Part& part : parts)
        if (part.Name == name)
            return &part;
    return nullptr;
}
