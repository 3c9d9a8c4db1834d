/*
 * Holds the times as hour, minute, second: each run takes 60 seconds and each stop 20, such as
 * Dovrel 11:01:00 to 11:01:20.
 */
#include "world/timetable.h"

const TimetableEntry Timetable[StationCount] = {
    {u"Kestrin", 10, 59, 40, 11, 0, 0},
    {u"Dovrel", 11, 1, 0, 11, 1, 20},
    {u"Vantry", 11, 2, 20, 11, 2, 40},
};
