#include "platform/SerialDescription.h"

#include <cctype>

namespace platform {

namespace {

// Descriptor strings come from the device: anything below a blank goes, and so do the blanks
// around the text.
std::string Cleaned(const std::string& text) {
    std::string kept;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) kept += c;
    const std::size_t first = kept.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return kept.substr(first, kept.find_last_not_of(' ') - first + 1);
}

// Four hex digits in lower case, as lsusb shows them; empty for anything else.
std::string HexId(const std::string& text) {
    std::string id = Cleaned(text);
    if (id.size() != 4) return std::string();
    for (char& c : id) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::string();
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return id;
}

void Append(std::string& text, const std::string& separator, const std::string& part) {
    if (part.empty()) return;
    text += (text.empty() ? std::string() : separator) + part;
}

}  // namespace

std::string DescribeUsbAdapter(const UsbAdapterFacts& facts) {
    std::string text = Cleaned(facts.product);
    Append(text, " by ", Cleaned(facts.maker));
    const std::string serial = Cleaned(facts.serial);
    if (!serial.empty()) Append(text, ", ", "serial " + serial);
    const std::string vendor = HexId(facts.vendorId), product = HexId(facts.productId);
    if (!vendor.empty() && !product.empty()) Append(text, ", ", vendor + ":" + product);
    return text;
}

}  // namespace platform
