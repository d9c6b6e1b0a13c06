/*
 * Turns a text script into a time-ordered list of events and replays it into a world. Load reads
 * the file and hands its text to Parse, which checks each line and stores the events; Feed then
 * walks that list with the cursor `next_`, passing on what has come due. Names, values and order
 * are checked while parsing, so Feed relies on them without checking again. Parsing anew replaces
 * the list and rewinds the cursor.
 */
#include "app/headless/ScriptedInput.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiQuery.h"

namespace {

// The whole word must be a number: "1.5s" stops at the "s" and fails. from_chars also reads "inf"
// and "nan", which isfinite turns away; a NaN would slip through the callers' range comparisons.
// `out` may be written even when the result is false.
bool ParseNumber(const std::string& word, double& out) {
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

/// "down"/"up" (or 1/0) into 1/0; false for anything else.
bool ParseState(const std::string& word, float& out) {
    if (word == "down" || word == "1") return out = 1, true;
    if (word == "up" || word == "0") return out = 0, true;
    return false;
}

}  // namespace

bool ScriptedInput::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    // Binary mode leaves Windows line ends in the text; Parse strips the '\r'. When the file can't
    // be opened, Parse is not reached and the events loaded before stay.
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

bool ScriptedInput::Parse(const std::string& text, const std::string& file, std::string& error) {
    events_.clear();
    next_ = 0;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    double last = 0;
    // A bad line drops the events before it too, so a script is held whole or not at all.
    auto fail = [&](const std::string& problem) {
        error = file + ": line " + std::to_string(number) + ": " + problem;
        events_.clear();
        return false;
    };
    while (std::getline(lines, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream words(raw);
        std::string time, kind;
        // A '#' counts only at the start of the first word. After a key's value it is an
        // unexpected extra word, and after press it becomes part of the object name.
        if (!(words >> time) || time[0] == '#') continue;
        ScriptedEvent e;
        e.line = number;
        if (!ParseNumber(time, e.at) || e.at < 0) return fail("\"" + time + "\" is not a time in seconds (0 or more)");
        // Equal times pass and keep their file order. Feed needs this order, as it stops at the
        // first event not yet due.
        if (e.at < last)
            return fail("time " + time + " is earlier than the line before; events must be in time order");
        last = e.at;
        if (!(words >> kind)) return fail("an event kind (key, button, axis or press) must follow the time");
        if (kind != "key" && kind != "button" && kind != "axis" && kind != "press")
            return fail("\"" + kind + "\" is not an event kind (key, button, axis or press)");
        if (kind == "press") {
            // An object name may hold spaces: the rest of the line.
            std::getline(words >> std::ws, e.name);
            while (!e.name.empty() && (e.name.back() == ' ' || e.name.back() == '\t')) e.name.pop_back();
            if (e.name.empty()) return fail("press needs the name of the button's object");
            e.kind = ScriptedEvent::Kind::Press;
            events_.push_back(std::move(e));
            continue;
        }
        std::string value, extra;
        if (!(words >> e.name)) return fail(kind + " needs a name");
        if (!(words >> value)) return fail(kind + " " + e.name + " needs a value");
        if (words >> extra) return fail("unexpected \"" + extra + "\" after the value");
        if (kind == "key") {
            if (!KeyFromName(e.name)) return fail("\"" + e.name + "\" is not a key name (e.g. W, Space, LeftShift, F5)");
            if (!ParseState(value, e.value)) return fail("key " + e.name + ": \"" + value + "\" is not down or up");
            e.kind = ScriptedEvent::Kind::Key;
        } else if (kind == "button") {
            if (!ParseState(value, e.value)) return fail("button " + e.name + ": \"" + value + "\" is not down or up");
            e.kind = ScriptedEvent::Kind::Button;
        } else if (kind == "axis") {
            double v = 0;
            // The range is checked as a double, before narrowing to float.
            if (!ParseNumber(value, v) || v < -1 || v > 1)
                return fail("axis " + e.name + ": \"" + value + "\" is not a number from -1 to 1");
            e.value = static_cast<float>(v);
            e.kind = ScriptedEvent::Kind::Axis;
        }
        events_.push_back(std::move(e));
    }
    return true;
}

std::vector<std::string> ScriptedInput::Feed(World& world, double seconds) {
    std::vector<std::string> missed;
    Input& input = world.Service<Input>();
    // Catches up on everything due: with events at 0.5, 0.5 and 1.0, a call at 0.6 feeds the first
    // two and leaves `next_` at 2. Each event is fed once.
    for (; next_ < events_.size() && events_[next_].at <= seconds; ++next_) {
        const ScriptedEvent& e = events_[next_];
        switch (e.kind) {
            // Dereferenced unchecked because Parse refuses unknown key names.
            case ScriptedEvent::Kind::Key: input.SetKey(*KeyFromName(e.name), e.value > 0); break;
            case ScriptedEvent::Kind::Button: input.SetButton(e.name, e.value > 0); break;
            case ScriptedEvent::Kind::Axis: input.SetAxis(e.name, e.value); break;
            case ScriptedEvent::Kind::Press: {
                // A press that finds no button is reported and passed over, not tried again on the
                // next call.
                if (!UiQuery::Press(world, e.name)) missed.push_back("line " + std::to_string(e.line) + ": no button \"" + e.name +
                                               "\" could be pressed");
                break;
            }
        }
    }
    return missed;
}
