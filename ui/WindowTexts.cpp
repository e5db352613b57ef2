/*
 * Builds the wording of the update window and its About box, returning a new string on each call
 * and keeping no state. The product name, version and release date come from shared constants, the
 * rest is written out here. The instructions take in the indicator procedure by calling its
 * function, so an edit to those steps reaches both texts.
 */
#include "ui/WindowTexts.h"

#include "resources/Strings.h"

std::string UpdateWindowTitle() { return std::string(kProductName) + " Firmware Update"; }

// By the Windows menu convention a doubled ampersand shows as one, where a single one would mark
// the next character as a shortcut key.
std::string SystemMenuAboutText() { return std::string("About ") + kProductName + " Update && Contact Information..."; }

std::string UsageLineText() {
    return "Use for updating Veltaro TQ9.1 Radio Embedded in a ZQT Tamsel or Orvix Indicator via a wireless link.";
}

std::string LogoNoteText() {
    return "This update can only be used for ZQT Tamsel and Orvix Indicators that display this TQ9.1 logo on the "
           "product.";
}

std::string IndicatorProcedureText() {
    // The last step ends with a line break too: InstructionText appends one more to get a blank
    // line.
    return "  - Enter the Radio Menu on the ZQT Indicator.\n"
           "      -- Press and hold the \"IN mm\" button until uPd appears on the ZQT display (approx 4 seconds).\n"
           "      -- Release the \"IN mm\" button.\n"
           "      -- The firmware update should begin.\n"
           "      -- If you need to manually exit the uPd mode, press and release the OFF button.\n";
}

std::string InstructionText() {
    // Adjacent literals join before any + is applied, so this std::string holds the whole first
    // part.
    return std::string("Procedure for Updating the Veltaro TQ9.1 firmware in ZQT Tamsel and Orvix Indicators:\n"
           "  - Connect a Veltaro USB Base or RS-232 Base to a USB or serial port on your PC.\n"
           "  - If you connected the Base to a USB port, you may need to press the \"Refresh Serial Ports\" button.\n"
           "  - Select the appropriate serial port (only installed ports are displayed).\n"
           "  - Press the Begin Update button below.\n"
           "\n"
           "  - Refer to the \"Using ZQT Indicator with Veltaro\" Tech Note for the procedure to access the Radio "
           "Menu.\n"
           "  - This Tech Note can be accessed from the Brevo and Extended Setup Programs and the Product Resources "
           "DVD.\n"
           "\n") +
           IndicatorProcedureText() +
           "\n"
           "  - Monitor the Firmware Update Status information.\n"
           "  - A message box will indicate the success of the update.\n";
}

std::string RunButtonLabel(bool armed) { return armed ? "Cancel Update" : "Begin Update"; }

// The documents' text; where a port map could not be read, which file and why, after it.
std::string NoPortsMessage(const std::string& mapFile, const std::string& readProblem) {
    const std::string text = "There are no serial ports installed on this computer.     ";
    if (readProblem.empty()) return text;
    // The closing period is added here, so readProblem comes without one: "Permission denied" ends
    // the message as "Permission denied." on the line below the map file's name.
    return text + "\n\nThe port map cannot be read:\n" + mapFile + "\n" + readProblem + ".";
}

std::string AboutCaption() { return std::string("About ") + kProductName + " Update"; }

std::string AboutVersionText() { return std::string("Version ") + kAboutVersion; }

std::string AboutReleaseText() { return std::string("Released ") + kAboutReleaseDate; }

std::string AboutDescriptionText() {
    return "This utility can only be used to update a Veltaro\n"
           "TQ9.1 Radio Module in a ZQT Tamsel or Orvix Indicator.\n"
           "This update uses a wireless link from a Veltaro Base.";
}
