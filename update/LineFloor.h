#pragma once
// How fast a page transfer can go at all: the measure that the benchmark and the terminal's
// closing line hold a run against.

// The least time a page can take on a 38400 baud line: the two 20 ms waits between its writes,
// its frames out (header, three data frames, checksum, each with its 22 frame bytes) and the
// one-byte reply back.
double PageFloorMs();
