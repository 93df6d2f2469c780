/*
 * Finds text items by exact coordinates, taking the first match in drawing order; a position off
 * by even one unit finds nothing.
 */
#include "support/PageText.h"

const RecordedItem *TextItemAt(const RecordedPage &page, int x, int y)
{
    for (const RecordedItem &i : page.items)
        if (i.kind == RecordedItem::Kind::Text && i.x == x && i.y == y)
            return &i;
    return nullptr;
}

QString TextAt(const RecordedPage &page, int x, int y)
{
    const RecordedItem *i = TextItemAt(page, x, y);
    return i ? i->text : u"<none>"_qs;
}
