#pragma once
// Inside the product-data cache: the count of running loads, which defers a clear requested
// during a load, and the wrapper every loading getter runs its load in.

#include "kivo/database/ClsQK97Cache.h"

// Counts the loads that run; the outermost one to return runs a clear requested meanwhile.
class cQK97Cache::LoadScope {
public:
    explicit LoadScope(cQK97Cache& cache) : m_cache(cache) { ++m_cache.m_loadDepth; }
    ~LoadScope()
    {
        if (--m_cache.m_loadDepth == 0 && m_cache.m_clearPending) {
            m_cache.m_clearPending = false;
            m_cache.freeAll();
        }
    }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

private:
    cQK97Cache& m_cache;
};

template <class F>
auto cQK97Cache::serve(F&& load) -> decltype(load())
{
    // A handler that clears during every load would keep this reading; a few rounds are enough
    // for a language change or a closed window.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const quint64 generation = m_generation;
        decltype(load()) result{};
        {
            LoadScope scope(*this);
            result = load();
        }
        if (generation == m_generation)
            return result;
    }
    return {};
}
