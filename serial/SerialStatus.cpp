/*
 * Maps a failure cause to a string literal, so the pointer stays valid for the whole run and
 * nobody frees it.
 */
#include "serial/SerialStatus.h"

const char* SerialFailureName(SerialFailure cause) {
    switch (cause) {
        case SerialFailure::None: return "none";
        case SerialFailure::Missing: return "missing";
        case SerialFailure::Permission: return "permission";
        case SerialFailure::Busy: return "busy";
        case SerialFailure::NotSerial: return "not a serial device";
        case SerialFailure::Other: return "other";
    }
    // Reached only with a value outside the enumeration, since each enumerator returns above.
    return "other";
}
