/*
 * Creates serial devices through a replaceable factory, held in a function-local static that is
 * built on first use.
 */
#include "serial/SerialDevice.h"

#include <utility>

namespace {
SerialDeviceFactory& Factory() {
    static SerialDeviceFactory factory;
    return factory;
}
}  // namespace

void SetSerialDeviceFactory(SerialDeviceFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<SerialDevice> CreateSerialDevice() {
    return Factory() ? Factory()() : CreateSystemSerialDevice();
}
