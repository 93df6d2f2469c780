/*
 * Turns integers, Currency values, doubles and texts into plain text, and fills number pictures. A
 * value becomes a Decimal of digit texts and is rounded to the picture's decimal places. The
 * parsed picture tokens are then filled right to left for the whole part and left to right for the
 * fraction. FormatRight finally fits that text to the picture's character count.
 */
#include "framework/NumberPictures.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace {

// A decimal number as digit texts, the form every picture is filled from.
struct Decimal
{
    bool negative = false;
    QString whole;    // without leading zeros; "" for a zero whole part
    QString fraction; // exact decimals, any length
};

QString stripZerosLeft(const QString &digits)
{
    qsizetype i = 0;
    while (i < digits.size() && digits[i] == u'0')
        ++i;
    return digits.mid(i);
}

// Negating in unsigned arithmetic gives the magnitude even for the smallest long long, whose
// negation does not fit in a signed value.
Decimal decimalOf(long long value)
{
    Decimal d;
    d.negative = value < 0;
    const unsigned long long magnitude = d.negative ? 0ULL - static_cast<unsigned long long>(value)
                                                    : static_cast<unsigned long long>(value);
    d.whole = stripZerosLeft(QString::number(magnitude));
    return d;
}

Decimal decimalOf(Currency value)
{
    Decimal d;
    const int64_t raw = value.raw();
    d.negative = raw < 0;
    const uint64_t magnitude = d.negative ? 0ULL - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    d.whole = stripZerosLeft(QString::number(magnitude / Currency::Scale));
    // The remainder is always padded to four digits. With a scale of 10000, raw -12345 gives
    // negative, whole "1" and fraction "2345".
    d.fraction = QStringLiteral("%1").arg(magnitude % Currency::Scale, 4, 10, QLatin1Char('0'));
    return d;
}

QString shortestFixed(double value)
{
    // Fixed notation of any finite double fits in this buffer. to_chars without a precision writes
    // the shortest digits that read back as the same value. A conversion error yields "0".
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (r.ec != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buf, r.ptr - buf);
}

// Rounds to the given number of decimals, a half away from zero.
void roundTo(Decimal &d, int places)
{
    // A fraction with no more digits than the places is only padded with zeros: fraction "5" to
    // two places becomes "50".
    if (d.fraction.size() <= places) {
        d.fraction = d.fraction.leftJustified(places, u'0');
        return;
    }
    const bool up = d.fraction[places] >= u'5';
    // Whole and fraction digits are joined so a carry can run from the fraction into the whole
    // part. For example, whole "9" and fraction "96" to one place: '6' rounds up, "99" becomes
    // "00", then a '1' is prepended, giving whole "10" and fraction "0".
    QString digits = d.whole + d.fraction.left(places);
    if (up) {
        qsizetype i = digits.size() - 1;
        while (i >= 0 && digits[i] == u'9') {
            digits[i] = u'0';
            --i;
        }
        if (i >= 0)
            digits[i] = QChar(digits[i].unicode() + 1);
        else
            digits.prepend(u'1');
    }
    // Stripping leading zeros again keeps a zero whole part as "", the form the rest of the file
    // expects.
    d.whole = stripZerosLeft(digits.left(digits.size() - places));
    d.fraction = digits.right(places);
}

// Used after rounding so that a value such as -0.004 at two places prints without a minus sign.
bool isZero(const Decimal &d)
{
    if (!d.whole.isEmpty())
        return false;
    for (QChar c : d.fraction) {
        if (c != u'0')
            return false;
    }
    return true;
}

struct PictureToken
{
    enum Kind { Forced, Optional, Comma, Literal } kind;
    QString text; // for literals
};

struct Picture
{
    std::vector<PictureToken> whole;
    std::vector<PictureToken> fraction;
    bool point = false;
    bool grouping = false;
    // The number of digit places from the first '0' of the whole part to its end. Those places
    // always get a digit: "#,#00" gives 2 and "0##" gives 3.
    int minWholeDigits = 0;
};

Picture parsePicture(const QString &picture)
{
    Picture p;
    std::vector<PictureToken> *part = &p.whole;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar c = picture[i];
        if (c == u'0') {
            part->push_back({PictureToken::Forced, {}});
        } else if (c == u'#') {
            part->push_back({PictureToken::Optional, {}});
        } else if (c == u'.' && !p.point) {
            p.point = true;
            part = &p.fraction;
        } else if (c == u',') {
            part->push_back({PictureToken::Comma, {}});
        } else if (c == u'\\' && i + 1 < picture.size()) {
            part->push_back({PictureToken::Literal, QString(picture[++i])});
        } else if (c == u'"') {
            const qsizetype end = picture.indexOf(u'"', i + 1);
            // A quote without a closing quote takes the rest of the picture as its text.
            const qsizetype stop = end < 0 ? picture.size() : end;
            part->push_back({PictureToken::Literal, picture.mid(i + 1, stop - i - 1)});
            i = stop;
        } else {
            part->push_back({PictureToken::Literal, QString(c)});
        }
    }
    // Grouping: a comma with a digit place on both sides in the whole part.
    bool placeSeen = false;
    bool commaAfterPlace = false;
    for (const PictureToken &t : p.whole) {
        if (t.kind == PictureToken::Forced || t.kind == PictureToken::Optional) {
            if (commaAfterPlace)
                p.grouping = true;
            placeSeen = true;
        } else if (t.kind == PictureToken::Comma && placeSeen) {
            commaAfterPlace = true;
        }
    }
    // Commas inside the fraction part are shown as they are.
    for (PictureToken &t : p.fraction) {
        if (t.kind == PictureToken::Comma)
            t = {PictureToken::Literal, QStringLiteral(",")};
    }
    bool forcedSeen = false;
    for (const PictureToken &t : p.whole) {
        if (t.kind == PictureToken::Forced)
            forcedSeen = true;
        if (forcedSeen && (t.kind == PictureToken::Forced || t.kind == PictureToken::Optional))
            ++p.minWholeDigits;
    }
    return p;
}

int fractionPlaces(const Picture &p)
{
    int n = 0;
    for (const PictureToken &t : p.fraction) {
        if (t.kind == PictureToken::Forced || t.kind == PictureToken::Optional)
            ++n;
    }
    return n;
}

QString reversedText(QString s)
{
    std::reverse(s.begin(), s.end());
    return s;
}

QString render(Decimal d, const QString &pictureText)
{
    const Picture p = parsePicture(pictureText);
    const int places = fractionPlaces(p);
    roundTo(d, places);
    const bool negative = d.negative && !isZero(d);

    QString digits = d.whole;
    // Padding to minWholeDigits makes every place from the first '0' onward receive a digit.
    if (digits.size() < p.minWholeDigits)
        digits = QString(p.minWholeDigits - digits.size(), u'0') + digits;

    // The whole part is filled from the right; the leftmost digit place takes every digit left.
    int leftmostPlace = -1;
    for (int i = 0; i < static_cast<int>(p.whole.size()); ++i) {
        const auto k = p.whole[i].kind;
        if (k == PictureToken::Forced || k == PictureToken::Optional) {
            leftmostPlace = i;
            break;
        }
    }
    QString reversed;
    qsizetype placed = 0;
    const qsizetype n = digits.size();
    auto placeDigit = [&] {
        // A comma goes in front of every third digit counted from the right, so 1234567 is built
        // reversed as "765,432,1" and reads "1,234,567".
        if (p.grouping && placed > 0 && placed % 3 == 0)
            reversed.append(u',');
        reversed.append(digits[n - 1 - placed]);
        ++placed;
    };
    for (int i = static_cast<int>(p.whole.size()) - 1; i >= 0; --i) {
        const PictureToken &t = p.whole[i];
        switch (t.kind) {
        case PictureToken::Literal:
            // Literal characters are appended backwards because the whole string is reversed at
            // the end.
            for (qsizetype j = t.text.size() - 1; j >= 0; --j)
                reversed.append(t.text[j]);
            break;
        case PictureToken::Comma:
            break;
        case PictureToken::Forced:
        case PictureToken::Optional:
            // The leftmost place takes every digit still left, which is how 1234 with "##" still
            // shows "1234".
            if (i == leftmostPlace) {
                while (placed < n)
                    placeDigit();
            } else if (placed < n) {
                placeDigit();
            }
            break;
        }
    }
    QString out = reversedText(reversed);
    // For a picture such as ".00", the whole digits follow any leading literals: 12.5 becomes
    // "12.50".
    if (leftmostPlace < 0) {
        // No digit place before the point: the whole digits stand right before it.
        reversed.clear();
        while (placed < n)
            placeDigit();
        out += reversedText(reversed);
    }

    if (p.point) {
        out.append(u'.');
        // Decimals up to the last forced place always show; optional ones only when not zero.
        int keep = 0;
        int index = 0;
        for (const PictureToken &t : p.fraction) {
            if (t.kind == PictureToken::Forced || t.kind == PictureToken::Optional) {
                if (t.kind == PictureToken::Forced || d.fraction[index] != u'0')
                    keep = index + 1;
                ++index;
            }
        }
        index = 0;
        for (const PictureToken &t : p.fraction) {
            if (t.kind == PictureToken::Literal) {
                out += t.text;
            } else {
                if (index < keep)
                    out.append(d.fraction[index]);
                ++index;
            }
        }
    }
    // The sign is tested on the rounded value, so a negative that rounds to zero prints without
    // "-".
    return negative ? u'-' + out : out;
}

QString alignRight(const QString &formatted, const QString &picture)
{
    // The width counts every character of the picture, including backslashes and quotes. For
    // example, 5 with "#,##0" formats to "5" and is padded to "    5".
    const qsizetype width = picture.size();
    if (formatted.size() >= width)
        return formatted.right(width);
    return QString(width - formatted.size(), u' ') + formatted;
}

} // namespace

QString TrimStr(int value)
{
    return QString::number(value);
}

QString TrimStr(long value)
{
    return QString::number(value);
}

QString TrimStr(long long value)
{
    return QString::number(value);
}

QString TrimStr(Currency value)
{
    return value.toString();
}

QString TrimStr(double value)
{
    // Infinity and NaN print as "0", and a negative zero's "-0" is printed as "0".
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const QString s = shortestFixed(value);
    return s == u"-0" ? QStringLiteral("0") : s;
}

QString TrimStr(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only U+0020 is removed from either end; tabs and other blank characters stay.
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString FormatPicture(long long value, const QString &picture)
{
    return render(decimalOf(value), picture);
}

QString FormatPicture(Currency value, const QString &picture)
{
    return render(decimalOf(value), picture);
}

QString FormatRight(int value, const QString &picture)
{
    return alignRight(FormatPicture(static_cast<long long>(value), picture), picture);
}

QString FormatRight(long value, const QString &picture)
{
    return alignRight(FormatPicture(static_cast<long long>(value), picture), picture);
}

QString FormatRight(long long value, const QString &picture)
{
    return alignRight(FormatPicture(value, picture), picture);
}

QString FormatRight(Currency value, const QString &picture)
{
    return alignRight(FormatPicture(value, picture), picture);
}

