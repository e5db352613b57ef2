#pragma once
// The system's texts are single-byte strings in the system's code page; Qt holds Unicode.
#include <QString>
#include <string>
#include <string_view>

namespace platform::qt {

inline QString ToQString(std::string_view text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToStdString(const QString& text) { return text.toLocal8Bit().toStdString(); }

}  // namespace platform::qt
