#pragma once
// A store that lives only as long as the process: for tests, and the fallback
// when nothing persistent is bound.

#include "engine/prefs/PrefStore.h"

#include <map>
#include <string>

class MemoryPrefStore : public PrefStore {
public:
    /// Number of keys held.
    std::size_t Size() const { return values.size(); }

protected:
    const PrefValue* Find(std::string_view key) const override;
    void Put(std::string_view key, PrefValue value) override;
    void Erase(std::string_view key) override;
    void EraseAll() override { values.clear(); }

private:
    std::map<std::string, PrefValue, std::less<>> values;
};
