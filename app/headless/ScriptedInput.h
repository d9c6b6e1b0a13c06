#pragma once
// Scripted input: a file of timed key, button, axis and screen-button events
// fed to the world as a player's hands would, for tests and demos.
//
// One event per line, blank lines and lines starting with '#' ignored:
//   <seconds> key <KeyName> down|up     a keyboard key ("W", "Space", "LeftShift", "F5")
//   <seconds> button <name> down|up     a virtual button ("Gas", "Brake", "Left", "Right",
//                                       "Handbrake", "Nitro", "Filling", "FillingPark")
//   <seconds> axis <name> <value>       holds an axis ("Horizontal", "Vertical",
//                                       "SteeringWheel", "Tilt") at -1..1 until changed
//   <seconds> press <object name>       clicks the first shown, pressable button of that name
// Seconds count real (unscaled) time from the start of the run, so a script
// also works on screens that stop game time; they must not go backwards.

#include <string>
#include <vector>

class World;

struct ScriptedEvent {
    enum class Kind { Key, Button, Axis, Press };
    /// Real seconds from the start of the run.
    double at = 0;
    Kind kind = Kind::Key;
    std::string name;
    /// Key and button: 1 down, 0 up; axis: -1..1.
    float value = 0;
    /// Line in the file (1-based), for messages.
    int line = 0;
};

class ScriptedInput {
public:
    /// Reads `path`; false with `error` naming the file, the line and the problem.
    bool Load(const std::string& path, std::string& error);
    /// Parses script text; `file` names it in messages.
    bool Parse(const std::string& text, const std::string& file, std::string& error);

    const std::vector<ScriptedEvent>& events() const { return events_; }
    /// Every event is fed.
    bool done() const { return next_ >= events_.size(); }

    /// Feeds the events due at `seconds` (real seconds from the start of the run) to
    /// `world`'s Input service. Returns one line per press that found no button to press.
    std::vector<std::string> Feed(World& world, double seconds);

private:
    std::vector<ScriptedEvent> events_;
    size_t next_ = 0;
};
