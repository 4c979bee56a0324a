/*
 * Wraps libzip to read a zip archive held entirely in memory. Opening a file loads its bytes and
 * passes them to openMemory(), which builds the Archive that the const queries then use. With no
 * archive open, those queries report nothing found rather than fail.
 */
#include "engine/core/ZipReader.h"

#include <zip.h>

#include "engine/core/ReadFile.h"

namespace engine {

struct ZipReader::Archive {
    zip_t* zip = nullptr;
    std::vector<unsigned char> bytes;  // the archive in memory, kept while it is open

    // Runs before the members are destroyed, so libzip lets go of the buffer while bytes still
    // exists.
    ~Archive() {
        if (zip)
            zip_discard(zip);
    }
};

ZipReader::ZipReader() = default;
ZipReader::~ZipReader() = default;

bool ZipReader::openFile(const std::string& path) {
    // Closing first means a failed open leaves the reader closed, not on its previous archive.
    close();
    // The archive is read whole, as every file is; a zero-length one is a broken download.
    std::vector<unsigned char> bytes;
    return readFile(path, bytes) && openMemory(std::move(bytes));
}

bool ZipReader::openMemory(std::vector<unsigned char> bytes) {
    close();
    if (bytes.empty())
        return false;  // not even an end-of-archive record
    auto archive = std::make_unique<Archive>();
    // The bytes must reach their final owner before the source is made: the 0 passed below tells
    // libzip not to free the buffer, and it reads from it in place.
    archive->bytes = std::move(bytes);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archive->bytes.data(), archive->bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return false;
    }
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    zip_error_fini(&error);
    if (!zip) {
        // A successful open takes over the source; after a failed one it still belongs to the
        // caller.
        zip_source_free(source);
        return false;
    }
    archive->zip = zip;
    archive_ = std::move(archive);
    return true;
}

bool ZipReader::isOpen() const {
    return archive_ != nullptr;
}

void ZipReader::close() {
    archive_.reset();
}

std::vector<std::string> ZipReader::entryNames() const {
    std::vector<std::string> names;
    if (!archive_)
        return names;
    zip_int64_t count = zip_get_num_entries(archive_->zip, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        const char* name = zip_get_name(archive_->zip, static_cast<zip_uint64_t>(index), 0);
        if (name)
            names.emplace_back(name);
    }
    return names;
}

bool ZipReader::hasEntry(const std::string& name) const {
    return archive_ && zip_name_locate(archive_->zip, name.c_str(), 0) >= 0;
}

bool ZipReader::readEntry(const std::string& name, std::vector<unsigned char>& out) const {
    out.clear();
    if (!archive_)
        return false;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive_->zip, name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return false;
    // Checked on the declared size before the buffer is allocated; an entry of exactly the limit
    // is accepted.
    if (stat.size > kMaxEntrySize)
        return false;
    zip_file_t* file = zip_fopen(archive_->zip, name.c_str(), 0);
    if (!file)
        return false;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(stat.size));
    zip_int64_t read = bytes.empty() ? 0 : zip_fread(file, bytes.data(), bytes.size());
    // One more read must find the end: that is where libzip checks the CRC.
    unsigned char extra = 0;
    zip_int64_t tail = zip_fread(file, &extra, 1);
    zip_fclose(file);
    // An entry declared as 10 bytes must yield 10 and then 0. A short read, an error (-1) or an
    // eleventh byte rejects it, and out stays empty.
    if (read != static_cast<zip_int64_t>(bytes.size()) || tail != 0)
        return false;
    out = std::move(bytes);
    return true;
}

bool ZipReader::readEntryFromFile(const std::string& archivePath, const std::string& name,
                                  std::vector<unsigned char>& out) {
    ZipReader reader;
    // Cleared here too, since readEntry() isn't reached when the archive fails to open.
    out.clear();
    return reader.openFile(archivePath) && reader.readEntry(name, out);
}

}  // namespace engine
