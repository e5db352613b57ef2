/*
 * Gives each test a temporary folder and the steps to drive a simulator process through an update.
 * Text helpers turn raw bytes into something a failed comparison can print. The update helpers
 * build on each other: RunUpdate sends the Base commands and the unanswered polls, then ReachPages
 * sends the poll that brings the ready byte and asks for the version.
 */
#pragma once
// Starts the simulator for a test, with a folder of the test's own for its files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BaseTraffic.h"
#include "SimulatorProcess.h"

inline const std::string kVersionLine = "KX-ZQT-1.05\r!";
inline const std::string kReady = "\xD0";

inline std::string Quoted(const std::string& text) {
    std::ostringstream out;
    // The unsigned type keeps 0xD0 from turning negative. Codes are not padded, so a carriage
    // return prints as \xd.
    for (const unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F)
            out << c;
        else
            out << "\\x" << std::hex << static_cast<int>(c) << std::dec;
    }
    return out.str();
}

inline Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Log times can be held against these readings only while the simulator stamps its lines from the
// same steady clock.
inline std::uint64_t MonotonicMicroseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "zelt-sim-XXXXXX").string();
        // mkdtemp replaces the X's inside pattern itself, so the folder's name is known only after
        // the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string InFolder(const char* name) const { return (m_folder / name).string(); }

    std::unique_ptr<SimulatorProcess> Start(const std::vector<std::string>& args) {
        auto simulator = std::make_unique<SimulatorProcess>(args);
        // An ASSERT cannot be used in a function that returns a value, so the caller still gets
        // the process after a failed start.
        EXPECT_TRUE(simulator->Ready()) << "the simulator did not start";
        return simulator;
    }

    // Exactly the expected bytes, and nothing after them for a short while; silence when empty.
    static std::string Answer(SimulatorProcess& simulator, const std::string& expected) {
        if (expected.empty()) return ToText(simulator.ReceiveFor(150));
        // Extra bytes are appended to the answer, so a reply that is too long fails the caller's
        // comparison.
        const std::string answer = ToText(simulator.Receive(expected.size()));
        return answer + ToText(simulator.ReceiveFor(30));
    }

    // Poll once (the simulator runs with --ready-after 1), ask for the version.
    static void ReachPages(SimulatorProcess& simulator) {
        simulator.Send(PollFrame());
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_EQ(Quoted(ToText(simulator.Receive(1))), Quoted(kReady));
        simulator.Send(VersionRequest());
        ASSERT_EQ(Quoted(Answer(simulator, kVersionLine)), Quoted(kVersionLine));
    }

    // A whole update as the updater runs it: Base commands, polls, version, two pages, end.
    static void RunUpdate(SimulatorProcess& simulator, int polls) {
        simulator.Send(BaseCommands());
        // Sends polls - 1 polls that must stay unanswered, as ReachPages sends the last one. The
        // number has to match --ready-after: with 2, one poll is silent and the second brings the
        // ready byte.
        for (int poll = 1; poll < polls; ++poll) {
            simulator.Send(PollFrame());
            EXPECT_TRUE(simulator.ReceiveFor(60).empty()) << "poll " << poll;
        }
        ReachPages(simulator);
        for (int page = 0; page < 2; ++page) {
            simulator.Send(PageRecord(page));
            EXPECT_EQ(Answer(simulator, "!"), "!") << "page " << page;
        }
        simulator.Send(EndMarker());
        simulator.Send(ToBytes("<W"));
        simulator.HangUp();
    }

    std::filesystem::path m_folder;
};
