#include "common/db/page_cache.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <climits>
#include <mutex>
#include <new>

namespace {

sqlite3_pcache_methods2 below{};

// One cache of SQLite's, and what is known of the page numbers it holds.
// SQLite calls a cache from one connection at a time.
struct BoundedCache {
    sqlite3_pcache *inner = nullptr;
    unsigned bound = 0;  // no page fetched since the last truncation has a higher number
    // Numbers above `bound` that pages were moved to (a rebalance's
    // temporary number until it moves on); should more be needed than
    // there is room for, the bound is unknown until the next truncation.
    std::array<unsigned, 8> moved{};
    int movedCount = 0;
    bool overflowed = false;

    unsigned highest() const {
        if (overflowed) return UINT_MAX;
        unsigned top = bound;
        for (int i = 0; i < movedCount; ++i) top = std::max(top, moved[i]);
        return top;
    }
    void forgetMoved(unsigned key) {
        for (int i = 0; i < movedCount; ++i)
            if (moved[i] == key) {
                moved[i] = moved[--movedCount];
                return;
            }
    }
    void noteMoved(unsigned key) {
        if (key <= bound) return;
        if (movedCount < static_cast<int>(moved.size())) moved[movedCount++] = key;
        else overflowed = true;
    }
};

BoundedCache *bounded(sqlite3_pcache *cache) { return reinterpret_cast<BoundedCache *>(cache); }

int init(void *) { return below.xInit ? below.xInit(below.pArg) : SQLITE_OK; }

void shutdown(void *) {
    if (below.xShutdown) below.xShutdown(below.pArg);
}

sqlite3_pcache *create(int pageSize, int extraSize, int purgeable) {
    auto *cache = new (std::nothrow) BoundedCache;
    if (!cache) return nullptr;
    cache->inner = below.xCreate(pageSize, extraSize, purgeable);
    if (!cache->inner) {
        delete cache;
        return nullptr;
    }
    return reinterpret_cast<sqlite3_pcache *>(cache);
}

void cacheSize(sqlite3_pcache *cache, int pages) { below.xCachesize(bounded(cache)->inner, pages); }

int pageCount(sqlite3_pcache *cache) { return below.xPagecount(bounded(cache)->inner); }

sqlite3_pcache_page *fetch(sqlite3_pcache *cache, unsigned key, int createFlag) {
    BoundedCache &c = *bounded(cache);
    if (createFlag) c.bound = std::max(c.bound, key);  // a look-up alone adds no page
    return below.xFetch(c.inner, key, createFlag);
}

void unpin(sqlite3_pcache *cache, sqlite3_pcache_page *page, int discard) {
    below.xUnpin(bounded(cache)->inner, page, discard);
}

void rekey(sqlite3_pcache *cache, sqlite3_pcache_page *page, unsigned oldKey, unsigned newKey) {
    BoundedCache &c = *bounded(cache);
    below.xRekey(c.inner, page, oldKey, newKey);
    c.forgetMoved(oldKey);
    c.noteMoved(newKey);
}

// Drops every page numbered `limit` or above.
void truncate(sqlite3_pcache *cache, unsigned limit) {
    BoundedCache &c = *bounded(cache);
    const unsigned highest = c.highest();
    if (highest < limit) return;  // nothing that high: no walk over the cache
    below.xTruncate(c.inner, limit);
    // Whatever is left is numbered below the limit.
    c.bound = limit == 0 ? 0 : std::min(highest, limit - 1);
    c.movedCount = 0;
    c.overflowed = false;
}

void destroy(sqlite3_pcache *cache) {
    BoundedCache *c = bounded(cache);
    below.xDestroy(c->inner);
    delete c;
}

void shrink(sqlite3_pcache *cache) {
    if (below.xShrink) below.xShrink(bounded(cache)->inner);
}

}  // namespace

bool prepareSqlite() {
    static std::once_flag once;
    static bool inPlace = false;
    std::call_once(once, [] {
        // Refused, like what follows, once SQLite is in use.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_pcache_methods2 current{};
        if (sqlite3_config(SQLITE_CONFIG_GETPCACHE2, &current) != SQLITE_OK || !current.xCreate) return;
        below = current;
        static sqlite3_pcache_methods2 layer{};
        layer.iVersion = 1;
        layer.pArg = nullptr;
        layer.xInit = init;
        layer.xShutdown = shutdown;
        layer.xCreate = create;
        layer.xCachesize = cacheSize;
        layer.xPagecount = pageCount;
        layer.xFetch = fetch;
        layer.xUnpin = unpin;
        layer.xRekey = rekey;
        layer.xTruncate = truncate;
        layer.xDestroy = destroy;
        layer.xShrink = shrink;
        inPlace = sqlite3_config(SQLITE_CONFIG_PCACHE2, &layer) == SQLITE_OK;
    });
    return inPlace;
}
