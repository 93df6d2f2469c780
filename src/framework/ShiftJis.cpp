#include "framework/ShiftJis.h"

#include <QList>
#include <QStringEncoder>

int ShiftJisWidth(char32_t codePoint)
{
    // ASCII and the half-width katakana block are single bytes in CP932.
    if (codePoint < 0x80 || (codePoint >= 0xFF61 && codePoint <= 0xFF9F))
        return 1;
    if (codePoint > 0xFFFF)
        return 2; // outside the code page; counts as a full-width character
    // Everything else CP932 has is a double-byte character, and what it lacks counts as two.
    // A lone 0x80..0xFF byte exists only for characters CP932 maps to one byte; ask the
    // encoder for those few.
    if (codePoint <= 0xFF) {
        QStringEncoder encoder("CP932");
        const QChar ch(static_cast<char16_t>(codePoint));
        const QByteArray bytes = encoder.encode(QStringView(&ch, 1));
        return (!encoder.hasError() && bytes.size() == 1) ? 1 : 2;
    }
    return 2;
}

int ShiftJisLength(const QString &text)
{
    int total = 0;
    for (char32_t cp : text.toUcs4())
        total += ShiftJisWidth(cp);
    return total;
}

QString CutToMaxLength(const QString &text, int maxBytes)
{
    int used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype step = 1;
        char32_t cp = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            step = 2;
        }
        const int width = ShiftJisWidth(cp);
        if (used + width > maxBytes)
            break;
        used += width;
        i += step;
    }
    return text.left(i);
}
