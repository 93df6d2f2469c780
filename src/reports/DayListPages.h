#pragma once

#include "print/PB.h"
#include "reports/PrintedList.h"

#include <QDate>
#include <QString>
#include <vector>

struct Context;

// The pages of the morning's lists (the delivery sheet, the loading list): lines 240 twips
// apart from line 7 (Y = 1680) to line 60, the rules above and below the column captions,
// and on each page the list's title, the page number, the print date, the delivery day with
// its weekday and, beside it, what the list adds (the staff member).
class DayListPages
{
public:
    static constexpr int FirstLine = 7;
    static constexpr int LastLine = 60;

    struct Caption
    {
        int x;
        QString text;
    };

    // `title` is printed as it stands ("配 達 表").
    DayListPages(Context &ctx, const ListOutput &output, QString title, std::vector<Caption> captions);

    int line() const { return m_line; }
    void setLine(int line) { m_line = line; }
    // True when the current line lies past the page's last line.
    bool full() const { return m_line > LastLine; }

    // The text at x on the current line; with maxBytes, cut to that many half-width characters
    // (CP932 bytes), never inside a character.
    void text(int x, const QString &text, int maxBytes = 0);

    // Ends the page with its heading: the delivery day and the heading's own text.
    void finishPage(const QDate &day, const QString &heading = QString());
    int pages() const { return m_pages.pages(); }

private:
    PB m_engine;
    FreeTextPages m_pages;
    QString m_title;
    std::vector<Caption> m_captions;
    int m_line = FirstLine;
};
