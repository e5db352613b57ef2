#pragma once
// Users always get a trace. Only the benchmark turns tracing off for a while, to measure a run
// without it beside one with it; no switch, setting or variable reaches this.
class ScopedTracingOff {
public:
    ScopedTracingOff();
    ~ScopedTracingOff();
    ScopedTracingOff(const ScopedTracingOff&) = delete;
    ScopedTracingOff& operator=(const ScopedTracingOff&) = delete;

private:
    bool m_before;
};

// False while a ScopedTracingOff lives: runs then open their port unwrapped and trace nothing.
bool TracingOn();
