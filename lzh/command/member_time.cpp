/*
 * Formats a member's time as text: the Unix time through localtime when the header has one,
 * otherwise the DOS fields, which already hold local time.
 */
#include <cstdio>
#include <ctime>

#include "lzh/command/file_ops.h"
#include "lzh/command/format_text.h"

namespace lzh_command {

std::string FormatMemberTime(const lzh::MemberHeader& h) {
    int year, month, day, hour, minute, second;
    if (h.hasUnixTime) {
        time_t t = static_cast<time_t>(h.unixTime);
        struct tm* local = std::localtime(&t);
        // When localtime cannot convert the value, an all-zero text is returned instead of a time.
        if (!local) return "0000-00-00 00:00:00";
        year = local->tm_year + 1900;
        month = local->tm_mon + 1;
        day = local->tm_mday;
        hour = local->tm_hour;
        minute = local->tm_min;
        second = local->tm_sec;
    } else {
        // DOS time: the local time as stored, date in the high word.
        unsigned date = h.dosTime >> 16, time = h.dosTime & 0xFFFF;
        year = 1980 + static_cast<int>(date >> 9);
        // The DOS fields are not checked, so a month field of 0 prints as "00".
        month = static_cast<int>((date >> 5) & 15);
        day = static_cast<int>(date & 31);
        hour = static_cast<int>(time >> 11);
        minute = static_cast<int>((time >> 5) & 63);
        second = static_cast<int>((time & 31) * 2);
    }
    char text[32];
    // Each modulo keeps a field to its printed width, so a year of 12345 prints as 2345.
    FormatText(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year % 10000, month % 100,
                  day % 100, hour % 100, minute % 100, second % 100);
    return text;
}

}  // namespace lzh_command
