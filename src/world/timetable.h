#pragma once

#include <cstdint>

// The line's three stations in line order, with the times trains arrive at and leave them. Course
// c runs from station c - 1 to station c.
struct TimetableEntry {
  char16_t name[12];
  int32_t arrivalHour, arrivalMinute, arrivalSecond;
  int32_t departureHour, departureMinute, departureSecond;
};

constexpr int StationCount = 3;
extern const TimetableEntry Timetable[StationCount];
