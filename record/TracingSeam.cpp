/*
 * Keeps a process-wide switch; each scope restores the value it found, so scopes nest.
 */
#include "record/TracingSeam.h"

namespace {
bool g_tracingOn = true;
}  // namespace

ScopedTracingOff::ScopedTracingOff() : m_before(g_tracingOn) { g_tracingOn = false; }

ScopedTracingOff::~ScopedTracingOff() { g_tracingOn = m_before; }

bool TracingOn() { return g_tracingOn; }
