/*
 * Keeps the first shown record and the highlighted row of a 15-row list. Each move reports whether
 * the first record changed, so the window refills its rows only when that is true. reset must run
 * after every load, because the moves rely on the stored count.
 */
#include "framework/ListPager.h"

#include <algorithm>

void ListPager::reset(int recordCount)
{
    // A negative count is treated as an empty list, so recordAt returns -1 for every row.
    m_count = std::max(recordCount, 0);
    m_top = 0;
    m_row = 0;
}

int ListPager::recordAt(int row) const
{
    const int record = m_top + row;
    return row >= 0 && row < Rows && record < m_count ? record : -1;
}

bool ListPager::down()
{
    if (m_row < Rows - 1) {
        ++m_row;
        return false;
    }
    // Scrolling stops at count - 14. With 20 records, top stops at 6, and rows show records 6..19
    // followed by one empty row.
    if (m_top < m_count - (Rows - 1)) {
        ++m_top;
        return true;
    }
    return false;
}

bool ListPager::up()
{
    if (m_row > 0) {
        --m_row;
        return false;
    }
    if (m_top > 0) {
        --m_top;
        return true;
    }
    return false;
}

bool ListPager::pageDown()
{
    const int old = m_top;
    // The outer max keeps top at 0 for lists of fewer than 14 records, where count - 14 would be
    // negative.
    m_top = std::max(0, std::min(m_top + Rows, m_count - (Rows - 1)));
    return m_top != old;
}

bool ListPager::pageUp()
{
    const int old = m_top;
    m_top = std::max(0, m_top - Rows);
    return m_top != old;
}
