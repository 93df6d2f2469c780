#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

// An exact money amount (also used for rates and unit prices): a signed count of
// ten-thousandths of a yen, as the fixed-point currency of the stored data.
// Every conversion that drops places says how it rounds; the default is a half to
// the even neighbour. No double ever carries a money value.
class Currency
{
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t tenThousandths) { Currency c; c.m_raw = tenThousandths; return c; }
    static constexpr Currency fromYen(int64_t yen) { return fromRaw(yen * Scale); }

    // Parses typed or stored text such as "1,234.5", "-12", " 128.25 ", "１２" is refused.
    // Commas and surrounding blanks are allowed; more than four places round half to even,
    // every place counting however many there are. Returns nothing for text that is not a
    // number or does not fit: an amount beyond -922337203685477.5807..922337203685477.5807
    // (after rounding) is refused, never wrapped or saturated, whatever the length of the
    // text and however many zeros follow the point. NumToCurrency is the saturating reader.
    static std::optional<Currency> parse(const QString &text);

    constexpr int64_t raw() const { return m_raw; }
    constexpr bool isZero() const { return m_raw == 0; }

    // Whole yen, a half going to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
    int64_t toWholeYen() const;
    // Whole yen towards zero (the fraction cut off).
    int64_t truncatedYen() const { return m_raw / Scale; }
    // This amount rounded to the given number of places (0..4), a half to even.
    Currency roundedToPlaces(int places) const;

    // The product of two amounts (price × quantity-like rate), rounded half to even at four places.
    Currency multipliedBy(Currency other) const;
    // The quotient, rounded half to even at four places. Division by zero gives 0.
    Currency dividedBy(Currency other) const;
    Currency operator*(int64_t n) const { return fromRaw(m_raw * n); }

    constexpr Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    Currency &operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    Currency &operator-=(Currency o) { m_raw -= o.m_raw; return *this; }
    constexpr auto operator<=>(const Currency &) const = default;

    // Plain text without grouping: "128.25", "-3", "0.0001". Trailing zero places are dropped.
    QString toString() const;

    // Largest whole-yen amount that fits (about 922 trillion yen).
    static constexpr int64_t MaxYen = INT64_MAX / Scale;

private:
    int64_t m_raw = 0;
};

// Divides a by b (b > 0 or < 0), rounding a half to the even neighbour.
int64_t divideHalfEven(__int128 a, __int128 b);
