#include "SampleStore.h"

#include <cstdlib>
#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {
// The block, or null without memory.
double *allocateBlock(size_t bytes)
{
#ifdef Q_OS_LINUX
    // The windows creep into fresh memory sample by sample; in 2 MiB pages
    // that costs one page fault where 4 KiB pages cost 512.
    constexpr size_t hugePage = size_t(2) << 20;
    if (bytes % hugePage == 0) {
        if (void *block = std::aligned_alloc(hugePage, bytes)) {
            madvise(block, bytes, MADV_HUGEPAGE);
            return static_cast<double *>(block);
        }
    }
#endif
    return static_cast<double *>(std::malloc(bytes));
}
} // namespace

void SampleStore::FreeBlock::operator()(double *block) const
{
    std::free(block);
}

SampleStore::SampleStore(int segmentBits)
    : m_block(allocateBlock((size_t(10) << segmentBits) * sizeof(double)))
    , m_segment(quint64(1) << segmentBits)
{
    clear();
}

void SampleStore::clear()
{
    m_n = 0;
    m_m = 0;
    m_k = Channels;
    for (int w = 0; w <= Channels; ++w)
        m_window[w] = m_block ? m_block.get() + quint64(w) * m_segment : nullptr;
}

void SampleStore::append(const double *values, int count)
{
    if (!m_block)
        return;
    m_window[Channels][m_n] = nextX();
    for (int j = 0; j < Channels; ++j)
        m_window[j][m_n] = j < count ? values[j] : 0.0;
    advance();
}

void SampleStore::advance()
{
    if (m_n < capacity()) {
        ++m_n;
        return;
    }
    // Full: every window moves on; its newest value, written just past its
    // end, becomes its last one.
    for (double *&w : m_window)
        ++w;
    if (m_m == 0) {
        m_m = 1;
        return;
    }
    double *block = m_block.get();
    block[m_m - 1] = block[9 * m_segment + m_m - 1];
    if (m_m >= m_segment - 1) {
        m_window[m_k] = block;
        m_m = 0;
        m_k = m_k == 0 ? Channels : m_k - 1;
        return;
    }
    ++m_m;
}
