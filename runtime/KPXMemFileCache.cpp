/*
 * Keeps one counted object per key, so that equal keys share it; every take needs one matching
 * releaseMemFile, which forgets the key just before the count reaches zero.
 */
#include "runtime/KPXMemFileCache.h"

#include "runtime/KPXMemFileImpl.h"

KPXMemFileCache& KPXMemFileCache::getInstance() {
    static KPXMemFileCache cache;
    return cache;
}

KPXMemFileImpl* KPXMemFileCache::takeMemFile(const unsigned char* bytes, int length, const std::string& key) {
    auto it = files_.find(key);
    if (it != files_.end()) {
        it->second->retain();
        return it->second;
    }
    auto* file = new KPXMemFileImpl(bytes, length, key);
    files_[key] = file;
    return file;
}

void KPXMemFileCache::releaseMemFile(KPXMemFileImpl* file) {
    if (!file)
        return;
    if (file->getReferenceCount() == 1) {
        auto it = files_.find(file->getKey());
        // Erases only an entry that names this very object, since another file may carry an equal
        // key.
        if (it != files_.end() && it->second == file)
            files_.erase(it);
    }
    file->release();
}

KPXMemFileImpl* KPXMemFileCache::find(const std::string& key) const {
    auto it = files_.find(key);
    return it == files_.end() ? nullptr : it->second;
}
