/*
 * Joins company and product under the XDG state base; the result ends in '/'.
 */
#include "platform/StateFolder.h"
#include "platform/posix/ConfigFolder.h"

namespace platform {

std::string ProductStateFolder(const std::string& company, const std::string& product) {
    return XdgBaseFolder("XDG_STATE_HOME", ".local/state") + company + "/" + product + "/";
}

}  // namespace platform
