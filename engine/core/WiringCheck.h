#pragma once
// The check of a built scene's required references: every component of every
// object (inactive ones included) names its unset references (Component::Validate),
// and each becomes one line "scene: path/of/object: Type.field is unset".
//
// Tests and debug builds log every line as a warning, and the scene tests fail on
// any; release builds stay fail-soft and only tell, under --verbose, which fields
// were missing, once each.

#include <string>
#include <string_view>
#include <vector>

class GameObject;
class World;

/// How ReportWiring tells of what it found.
enum class WiringReport {
    /// Every line as a warning (tests, builds without NDEBUG).
    Warn,
    /// Each missing "Type.field" once per run, as an info line (release).
    Quiet,
};

/// The report style in force; Warn without NDEBUG, Quiet with it.
WiringReport WiringReportStyle();
void SetWiringReportStyle(WiringReport style);

/// "root/child/object" of `obj`.
std::string ObjectPath(const GameObject& obj);

/// One line per unset required reference in `world`, in object creation order.
std::vector<std::string> CheckWiring(const World& world, std::string_view scene);

/// Checks `world` and logs what it found in the style in force; returns the lines.
std::vector<std::string> ReportWiring(const World& world, std::string_view scene);
