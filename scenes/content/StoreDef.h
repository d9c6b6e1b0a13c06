#pragma once
// The coin store's offers, as content/store.json describes them: offer k
// pays `coins` once `videos` rewarded videos were watched for it. Offers are
// in the order the store shows them (offer k keeps its progress in
// "GetWatchVideo" + k, so reordering the file moves players' progress).

#include <string>
#include <vector>

#include "scenes/content/ContentError.h"

struct StoreOfferDef {
    /// Videos needed, 1..50.
    int videos = 1;
    /// Coins paid, 1..1,000,000.
    int coins = 500;
};

struct StoreDef {
    std::vector<StoreOfferDef> offers;
};

/// Most offers the store panel has room for.
inline constexpr int kMaxStoreOffers = 6;

/// Reads store.json (or `relativeFile`); false with the problems added to `errors`.
bool LoadStore(StoreDef& out, ContentErrors& errors, const std::string& relativeFile = "store.json");
