/*
 * Converts between doubles and text. toInt clamps and truncates; Val reads the longest numeric
 * prefix and gives 0 when there are no digits; Str prints whole numbers in fixed form and other
 * values as the shortest round-tripping text; Format lays a value out by a #/0 pattern. textEquals
 * compares without regard to case.
 */
#include "platform/text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace platform {

std::int32_t toInt(double value) {
    if (std::isnan(value))
        return 0;
    // Out-of-range values saturate instead of overflowing the cast: 3e9 gives 2147483647, while
    // -2.7 in range truncates to -2.
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(value); // truncates toward zero
}

// Skips leading spaces and tabs, takes one optional sign, then digits with at most one decimal
// point and an optional exponent; anything after that is ignored. For example, " -12.5kg" reads as
// -12.5, and "abc" or "." read as 0.
double Val(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    auto isDigit = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };
    std::string number;
    qsizetype digits = 0;
    while (isDigit(i)) {
        number += char(text[i++].unicode());
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        number += '.';
        ++i;
        while (isDigit(i)) {
            number += char(text[i++].unicode());
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    // An exponent counts only when digits follow it ("2e" reads as 2).
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype k = i + 1;
        std::string exponent = "e";
        if (k < n && (text[k] == u'+' || text[k] == u'-'))
            exponent += char(text[k++].unicode());
        if (isDigit(k)) {
            while (isDigit(k))
                exponent += char(text[k++].unicode());
            number += exponent;
        }
    }
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone: decide between overflow and underflow by the exponent.
        const auto e = number.find('e');
        // The exponent always has digits here, so e + 1 is in range: "1e-400" gives 0 and "1e400"
        // gives infinity, and the sign is applied afterwards.
        const bool tiny = e != std::string::npos && number[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

QString Str(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0.0)
        return QStringLiteral("0"); // also for -0
    char buffer[64];
    // Whole numbers below 1e16 print without a point or exponent, for example 1e15 as
    // 1000000000000000; the others take the shortest form below.
    if (value == std::trunc(value) && std::abs(value) < 1e16) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
        return QString::fromLatin1(buffer, result.ptr - buffer);
    }
    // Shortest text that reads back as the same double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// Before the first '.' of the pattern are the integer places, after it the fraction places. '0'
// forces a digit, '#' shows one only when needed, and a ',' anywhere in the integer part groups by
// thousands. For example, 1234.5 with "#,##0.00" scales to 123450 and splits into "1234" and "50",
// which gives "1,234.50".
QString Format(double value, const QString& pattern) {
    if (!std::isfinite(value))
        return Str(value);
    const qsizetype point = pattern.indexOf(u'.');
    const QString integerPattern = point < 0 ? pattern : pattern.left(point);
    const QString fractionPattern = point < 0 ? QString() : pattern.mid(point + 1);
    auto isPlace = [](QChar c) { return c == u'#' || c == u'0'; };

    int decimals = 0, requiredDecimals = 0;
    for (qsizetype k = 0; k < fractionPattern.size(); ++k) {
        if (isPlace(fractionPattern[k])) {
            ++decimals;
            if (fractionPattern[k] == u'0')
                requiredDecimals = decimals;
        }
    }
    int requiredIntegerDigits = 0;
    bool group = false;
    qsizetype firstPlace = -1, lastPlace = -1;
    for (qsizetype k = 0; k < integerPattern.size(); ++k) {
        if (integerPattern[k] == u'0')
            ++requiredIntegerDigits;
        if (integerPattern[k] == u',')
            group = true;
        if (isPlace(integerPattern[k])) {
            if (firstPlace < 0)
                firstPlace = k;
            lastPlace = k;
        }
    }

    // Round half away from zero at the pattern's decimals, then split into digit strings.
    const double scale = std::pow(10.0, decimals);
    const double magnitude = std::abs(value);
    double scaled = std::round(magnitude * scale);
    // Magnitudes whose scaled value overflows fall back to Str.
    if (!std::isfinite(scaled))
        return Str(value);
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, scaled, std::chars_format::fixed, 0);
    std::string digits(buffer, result.ptr);
    // Padding guarantees at least one integer digit: 5 at two decimals becomes "005", split into
    // "0" and "05".
    if (qsizetype(digits.size()) <= decimals)
        digits.insert(0, size_t(decimals + 1) - digits.size(), '0');
    std::string integerDigits = digits.substr(0, digits.size() - size_t(decimals));
    std::string fractionDigits = digits.substr(digits.size() - size_t(decimals));
    while (fractionDigits.size() > size_t(requiredDecimals) && fractionDigits.back() == '0')
        fractionDigits.pop_back();
    // All leading zeros go, possibly leaving nothing, so only '0' places bring zeros back: "#.##"
    // formats 0.5 as ".5".
    integerDigits.erase(0, std::min(integerDigits.find_first_not_of('0'), integerDigits.size()));
    if (integerDigits.size() < size_t(requiredIntegerDigits))
        integerDigits.insert(0, size_t(requiredIntegerDigits) - integerDigits.size(), '0');
    if (group) {
        // A comma goes in every three digits counted from the right, so "1234567" becomes
        // "1,234,567".
        for (qsizetype k = qsizetype(integerDigits.size()) - 3; k > 0; k -= 3)
            integerDigits.insert(size_t(k), 1, ',');
    }

    QString number = QString::fromLatin1(integerDigits.data(), qsizetype(integerDigits.size()));
    if (point >= 0)
        number += u'.' + QString::fromLatin1(fractionDigits.data(), qsizetype(fractionDigits.size()));
    // The minus appears only when the rounded digits are nonzero, so -0.001 at two decimals prints
    // without a sign.
    const bool isZero = scaled == 0.0;
    if (value < 0 && !isZero)
        number.prepend(u'-');
    // Characters of the pattern before the first and after the last digit place are copied.
    QString prefix = firstPlace < 0 ? integerPattern : integerPattern.left(firstPlace);
    QString suffix;
    if (point >= 0) {
        qsizetype lastFraction = -1;
        for (qsizetype k = 0; k < fractionPattern.size(); ++k)
            if (isPlace(fractionPattern[k]))
                lastFraction = k;
        suffix = fractionPattern.mid(lastFraction + 1);
    } else if (lastPlace >= 0) {
        suffix = integerPattern.mid(lastPlace + 1);
    }
    // A pattern with neither a '.' nor a digit place, such as "abc", comes back unchanged.
    if (firstPlace < 0 && point < 0)
        return prefix; // no digit places at all
    return prefix.remove(u',') + number + suffix;
}

bool textEquals(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace platform
