#pragma once

// The paging of a lookup list window: 15 rows shown from record `top`, one of them
// highlighted. The limits are those the office is used to: scrolling stops when `top`
// reaches count - 14, so the last page shows the last 14 records and an empty row.
class ListPager
{
public:
    static constexpr int Rows = 15;

    // A freshly loaded list: top 0, row 0 highlighted.
    void reset(int recordCount);

    int recordCount() const { return m_count; }
    int top() const { return m_top; }
    int highlighted() const { return m_row; }
    // The record shown in a row, or -1 for an empty row.
    int recordAt(int row) const;
    int highlightedRecord() const { return recordAt(m_row); }

    // Each returns true when `top` moved (the rows must be filled again).
    bool down();      // highlight down; on the last row scroll one record
    bool up();        // highlight up; on the first row scroll back one record
    bool pageDown();  // top + 15, at most count - 14, at least 0
    bool pageUp();    // top - 15, at least 0

private:
    int m_count = 0;
    int m_top = 0;
    int m_row = 0;
};
