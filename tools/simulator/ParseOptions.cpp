/*
 * Turns the command line into an Options by looking each argument up in one table, whose entry
 * says which member to set or which handler to call. ParseOptions walks the arguments, ParseOne
 * separates name from value and Apply stores it; conflicts between options are checked once at the
 * end, so their order does not matter. The first failure stops the walk and leaves the options
 * read before it in place. Error must be empty on entry, because an empty text is what counts as
 * success in several places.
 */
#include "Options.h"

#include <charconv>
#include <string_view>
#include <utility>

namespace sim {

namespace {

using Handler = bool (*)(Options&, std::string_view, std::string&);

// An option sets a text as it stands, a flag, bytes given with escapes, or calls its handler.
struct OptionEntry {
    std::string_view name;
    std::string Options::*text = nullptr;
    bool Options::*flag = nullptr;
    Bytes Options::*bytes = nullptr;
    Handler handle = nullptr;

    // The other three kinds all consume a value, so a new flag-like entry must use the flag member
    // or ParseOne will take the next argument for it.
    bool TakesValue() const { return flag == nullptr; }
};

// Takes the text only if it is a number to its last character: "12x" stops early, "-1" parses but
// fails the sign test, and a number too large for int comes back as an error code. Out is written
// only on success.
bool ParseCount(std::string_view text, int& out, std::string& error) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, code] = std::from_chars(text.data(), end, value);
    if (text.empty() || code != std::errc() || stop != end || value < 0) {
        error = "'" + std::string(text) + "' is not a whole number";
        return false;
    }
    out = value;
    return true;
}

bool ParseStep(std::string_view text, StepRef& out, std::string& error) {
    if (text == "ready")
        out = {Step::Ready, -1};
    else if (text == "version")
        out = {Step::Version, -1};
    else if (text == "go-ahead")
        out = {Step::GoAhead, -1};
    else if (text == "page")
        out = {Step::Page, -1};
    else if (text.starts_with("page:")) {
        // Sets the step first and lets ParseCount fill in the page, so "page:3" gives page 3. A
        // negative number is refused there, which keeps -1 free to mean every page.
        out = {Step::Page, -1};
        return ParseCount(text.substr(5), out.page, error);
    } else {
        error = "unknown step '" + std::string(text) + "' (ready, version, go-ahead, page, page:N)";
        return false;
    }
    return true;
}

// "PAGE:REST", split at the first colon.
bool ParsePagePair(std::string_view text, int& page, std::string_view& rest, std::string& error) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        error = "expected PAGE:VALUE, got '" + std::string(text) + "'";
        return false;
    }
    // The rest is a view into the caller's text and may be empty, as in "5:"; judging it is left
    // to the caller.
    rest = text.substr(colon + 1);
    return ParseCount(text.substr(0, colon), page, error);
}

bool HandleAdapterLatency(Options& o, std::string_view value, std::string& error) {
    int ms = 0;
    if (!ParseCount(value, ms, error)) return false;
    o.adapterLatencyMs = static_cast<std::uint32_t>(ms);
    return true;
}

bool HandleQuietLimit(Options& o, std::string_view value, std::string& error) {
    int ms = 0;
    if (!ParseCount(value, ms, error)) return false;
    if (ms == 0) {
        error = "--quiet-limit needs at least 1 millisecond";
        return false;
    }
    o.quietLimitMs = static_cast<std::uint32_t>(ms);
    return true;
}

bool HandleReject(Options& o, std::string_view value, std::string& error) {
    int page = 0;
    int times = 0;
    std::string_view rest;
    // The order matters: rest is filled by the first call, and the second runs only if that
    // succeeded. "5:2" gives page 5 and 2 times.
    if (!ParsePagePair(value, page, rest, error) || !ParseCount(rest, times, error)) return false;
    // A later option for the same page replaces the earlier one, unlike delays, which are
    // collected in a list.
    o.rejects[page] = times;
    return true;
}

bool HandleReplyByte(Options& o, std::string_view value, std::string& error) {
    int page = 0;
    std::string_view rest;
    std::uint8_t byte = 0;
    if (!ParsePagePair(value, page, rest, error) || !DecodeByte(rest, byte, error)) return false;
    o.replyBytes[page] = byte;
    return true;
}

bool HandleSilentAt(Options& o, std::string_view value, std::string& error) {
    StepRef ref;
    if (!ParseStep(value, ref, error)) return false;
    o.silentAt.push_back(ref);
    return true;
}

// "STEP:MS", split at the last colon because a page step has one of its own.
bool HandleDelay(Options& o, std::string_view value, std::string& error) {
    // "page:3:50" becomes step "page:3" and 50 ms. "page:50" is therefore 50 ms for every page,
    // not page 50 without a delay.
    const std::size_t colon = value.rfind(':');
    StepRef ref;
    int ms = 0;
    if (colon == std::string_view::npos) {
        error = "expected STEP:MS, got '" + std::string(value) + "'";
        return false;
    }
    if (!ParseStep(value.substr(0, colon), ref, error)) return false;
    if (!ParseCount(value.substr(colon + 1), ms, error)) return false;
    o.delays.emplace_back(ref, ms);
    return true;
}

bool HandleReadyAfter(Options& o, std::string_view value, std::string& error) {
    if (!ParseCount(value, o.readyAfter, error)) return false;
    if (o.readyAfter >= 1) return true;
    error = "the ready byte answers a poll, so N is at least 1";
    return false;
}

bool HandleGoAhead(Options& o, std::string_view value, std::string& error) {
    return DecodeByte(value, o.goAhead, error);
}

bool HandleHangUpAtPage(Options& o, std::string_view value, std::string& error) {
    // There is one hang-up place, so the last such option wins. The -1 is only a placeholder until
    // ParseCount succeeds; here it does not stand for every page.
    o.hangUpAt = {HangUpStep::Page, -1};
    return ParseCount(value, o.hangUpAt.page, error);
}

bool HandleHangUpAt(Options& o, std::string_view value, std::string& error) {
    static constexpr std::pair<std::string_view, HangUpStep> kSteps[] = {
        {"preparation", HangUpStep::Preparation}, {"ready", HangUpStep::Ready},
        {"version", HangUpStep::Version},         {"go-ahead", HangUpStep::GoAhead},
        {"end-marker", HangUpStep::EndMarker}};
    // The page form is handled before the table because it carries a number; a bare "page" is in
    // neither and ends as an unknown step.
    if (value.starts_with("page:")) return HandleHangUpAtPage(o, value.substr(5), error);
    for (const auto& [name, step] : kSteps)
        if (value == name) {
            o.hangUpAt = {step, -1};
            return true;
        }
    error = "unknown step '" + std::string(value) +
            "' (preparation, ready, version, go-ahead, page:N, end-marker)";
    return false;
}

bool HandleReplaySpeed(Options& o, std::string_view value, std::string& error) {
    const char* end = value.data() + value.size();
    const auto [stop, code] = std::from_chars(value.data(), end, o.replaySpeed);
    // The range test also refuses "nan", which from_chars accepts as a double: every comparison
    // with it is false. Both limits, 0.01 and 1000, are allowed.
    if (!value.empty() && code == std::errc() && stop == end && o.replaySpeed >= 0.01 && o.replaySpeed <= 1000) return true;
    error = "'" + std::string(value) + "' is not a speed from 0.01 to 1000";
    return false;
}

// Each entry sets exactly one of the four members after its name; TakesValue and Apply rely on
// that. Names are compared whole, so the order is free. Two names may share a member, as
// --pty-link and --print-path do, and then the last one given wins.
const OptionEntry kEntries[] = {
    {.name = "--device", .text = &Options::device},
    {.name = "--pty-link", .text = &Options::pathFile},
    {.name = "--print-path", .text = &Options::pathFile},
    {.name = "--link", .text = &Options::link},
    {.name = "--image", .text = &Options::imageFile},
    {.name = "--log", .text = &Options::logFile},
    {.name = "--once", .flag = &Options::once},
    {.name = "--verbose", .flag = &Options::verbose},
    {.name = "--self-test", .flag = &Options::selfTest},
    {.name = "--help", .flag = &Options::help},
    {.name = "-h", .flag = &Options::help},
    {.name = "--ready-after", .handle = HandleReadyAfter},
    {.name = "--ready-on-key", .flag = &Options::readyOnKey},
    {.name = "--garbage-before-ready", .bytes = &Options::garbageBeforeReady},
    {.name = "--trailing-after-ready", .bytes = &Options::trailingAfterReady},
    {.name = "--version", .bytes = &Options::versionText},
    {.name = "--version-no-cr", .flag = &Options::versionNoCr},
    {.name = "--extra-after-cr", .bytes = &Options::extraAfterCr},
    {.name = "--go-ahead", .handle = HandleGoAhead},
    {.name = "--silent-at", .handle = HandleSilentAt},
    {.name = "--delay", .handle = HandleDelay},
    {.name = "--reject", .handle = HandleReject},
    {.name = "--reply-byte", .handle = HandleReplyByte},
    {.name = "--hangup-at-page", .handle = HandleHangUpAtPage},
    {.name = "--hangup-at", .handle = HandleHangUpAt},
    {.name = "--noise-while-armed", .flag = &Options::noiseWhileArmed},
    {.name = "--noise-during-pages", .flag = &Options::noiseDuringPages},
    {.name = "--line-speed", .flag = &Options::lineSpeed},
    {.name = "--adapter-latency", .handle = HandleAdapterLatency},
    {.name = "--quiet-limit", .handle = HandleQuietLimit},
    {.name = "--replay", .text = &Options::replayFile},
    {.name = "--replay-speed", .handle = HandleReplaySpeed},
};

bool Apply(const OptionEntry& entry, Options& options, std::string_view value, std::string& error) {
    if (entry.text != nullptr) options.*entry.text = value;
    if (entry.flag != nullptr) options.*entry.flag = true;
    // Escapes and handlers can refuse their value, so their result is passed on; storing a text or
    // a flag cannot fail.
    if (entry.bytes != nullptr) return DecodeEscapes(value, options.*entry.bytes, error);
    if (entry.handle != nullptr) return entry.handle(options, value, error);
    return true;
}

const OptionEntry* FindEntry(std::string_view name) {
    for (const OptionEntry& entry : kEntries)
        if (entry.name == name) return &entry;
    return nullptr;
}

// The result is read from the error text itself, so it must arrive empty. Only the first conflict
// found is reported.
bool CheckCombination(const Options& options, std::string& error) {
    if (options.selfTest && !options.device.empty())
        error = "--self-test makes its own pseudo-terminal; it takes no --device";
    else if (options.selfTest && !options.replayFile.empty())
        error = "--self-test runs its own client; it replays no trace";
    else if (!options.link.empty() && !options.device.empty())
        error = "--link points at the pseudo-terminal; with --device there is none";
    return error.empty();
}

// The option at argv[i] with its value, given as "--name=value" or as the next argument;
// moves i past what it used.
bool ParseOne(int argc, char** argv, int& i, Options& options, std::string& error) {
    std::string_view name = argv[i];
    std::string_view value;
    const std::size_t equals = name.find('=');
    // Only names with two dashes are split, so "-h=x" is looked up whole and is unknown. The split
    // is at the first equals sign: "--link=a=b" has the value "a=b".
    const bool inlineValue = name.starts_with("--") && equals != std::string_view::npos;
    if (inlineValue) {
        value = name.substr(equals + 1);
        name = name.substr(0, equals);
    }
    const OptionEntry* entry = FindEntry(name);
    if (entry == nullptr)
        error = "unknown option " + std::string(argv[i]);
    else if (entry->TakesValue() && !inlineValue && i + 1 >= argc)
        error = std::string(name) + " needs a value";
    else if (!entry->TakesValue() && inlineValue)
        error = std::string(name) + " takes no value";
    // Past this point the entry is known to exist, and a value that has to come from the next
    // argument is known to be there.
    if (!error.empty()) return false;
    // The next argument is taken whatever it looks like: "--log --once" logs to a file named
    // "--once". Moving i here keeps the caller's loop from reading the value as an option.
    if (entry->TakesValue() && !inlineValue) value = argv[++i];
    if (Apply(*entry, options, value, error)) return true;
    error = std::string(name) + ": " + error;
    return false;
}

}  // namespace

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    // Starts at 1 because argv[0] is the program's name; ParseOne may move i further.
    for (int i = 1; i < argc; ++i)
        if (!ParseOne(argc, argv, i, options, error)) return false;
    return CheckCombination(options, error);
}

}  // namespace sim
