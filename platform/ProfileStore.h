#pragma once
// One program's per-user integer settings, kept under its maker's and its own name.
#include <string>
#include <utility>

#include "platform/Profile.h"

namespace platform {

class ProfileStore {
public:
    ProfileStore(std::string company, std::string app) : m_company(std::move(company)), m_app(std::move(app)) {}

    bool WriteInt(const std::string& section, const std::string& entry, int value) const {
        return WriteProfileInt(m_company, m_app, section, entry, value);
    }
    // The file that holds the settings; empty where the system keeps them elsewhere.
    std::string FilePath() const { return ProfileFilePath(m_company, m_app); }

private:
    std::string m_company;
    std::string m_app;
};

}  // namespace platform
