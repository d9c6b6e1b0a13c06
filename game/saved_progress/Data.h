#pragma once
// The one dispatcher of rewarded-video grants: callers store what a video is
// for in AdType, and RewardedAdWatched grants by that code when the ad layer
// reports the reward. Data owns no reward logic beyond the 1000 coins; every
// other code is routed to the component that owns the reward.
//
// Each code has one row in the grant table: the class and operation that
// grant it, and how the target is found (its static instance, or the first
// live one in the loaded scene). The owning class binds its operation to the
// row once, from its own source file:
//
//   static const bool bound = Data::BindGrant(9, &DogSelectionManager::CheckCharacterCountAfterVideo);
//
// A row nobody has bound yet, or whose target is missing, drops the reward.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Core.h"

class Data : public Component {
public:
    /// Code of the rewarded video most recently requested; kept after a grant.
    static inline int AdType = 0;

    /// Highest code of the grant table; codes without a row grant nothing.
    static constexpr int kMaxAdType = 17;

    /// How the target of a code is found.
    enum class GrantLookup {
        None,      ///< no target: the code grants nothing, or Data grants it itself (code 1)
        Instance,  ///< the class's static instance, when set and alive
        InScene,   ///< the first live component of the class in the loaded scenes
    };

    /// One row of the grant table.
    struct GrantRow {
        int code;
        const char* targetClass;  ///< "" for codes without a target
        const char* operation;
        GrantLookup lookup;
    };

    /// The row of `code`; a row with GrantLookup::None for codes outside the table.
    static GrantRow Row(int code);

    /// Survives scene loads from its first frame.
    void Start() override;

    /// The ad layer reports a watched video: grant by AdType.
    static void RewardedAdWatched();

    /// Button operation bound with a constant code: stores `Adtype`, then asks for a video.
    void RewardedAd(int Adtype);
    /// What every video button does: stores `code` in AdType, then asks the live
    /// rewarded-ads controller for a video (none: nothing is shown).
    static void RequestRewardedAd(int code);

    /// Level completed: logs `CurrentTime`, reports nothing else.
    static void SendCompleteEvent(int currentLevel, std::string_view CurrentTime, int currentPlayer);
    /// Level failed or timed out: no effect.
    static void SendFailEvent(int currentLevel, std::string_view levelFailReason);
    /// What the completion hook assembles: "LevelNo <n>" -> { "Time To Complete Level", "Player Index" }.
    static std::map<std::string, std::map<std::string, std::string>> CompleteEventParameters(
        int currentLevel, std::string_view CurrentTime, int currentPlayer);
    /// What the failure hook assembles: "Level <n>" -> reason.
    static std::map<std::string, std::string> FailEventParameters(int currentLevel, std::string_view levelFailReason);

    /// Binds `operation` of T to the row of `code`, found the way the row says
    /// (T needs a static Ref `instance` or `Instance` for GrantLookup::Instance).
    /// Returns false, binding nothing, for a code without a target row.
    template <class T>
    static bool BindGrant(int code, void (T::*operation)());
    /// Unbinds the row of `code` (tests put the table back with it).
    static void UnbindGrant(int code);
    /// True when some class has bound the row of `code`.
    static bool IsGrantBound(int code);

private:
    using Grant = std::function<void(World*)>;
    static bool Bind(int code, Grant grant);
};

template <class T>
bool Data::BindGrant(int code, void (T::*operation)()) {
    constexpr bool hasLower = requires { T::instance.get(); };
    constexpr bool hasUpper = requires { T::Instance.get(); };
    switch (Row(code).lookup) {
        case GrantLookup::Instance:
            if constexpr (hasLower || hasUpper) {
                return Bind(code, [operation](World*) {
                    T* target = nullptr;
                    if constexpr (hasLower)
                        target = T::instance.get();
                    else
                        target = T::Instance.get();
                    if (target) (target->*operation)();
                });
            } else {
                return false;  // a class without a static instance cannot own this row
            }
        case GrantLookup::InScene:
            return Bind(code, [operation](World* world) {
                if (!world) return;
                if (T* target = world->FindObjectOfType<T>()) (target->*operation)();
            });
        case GrantLookup::None:
            break;
    }
    return false;
}
