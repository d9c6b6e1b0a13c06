/*
 * Turns the store's JSON into a StoreDef, gathering problems in `errors` instead of stopping at
 * the first bad offer. Offers keep the array's order. `out` is replaced only when the whole file
 * reads without a new error, so a failed load leaves the caller's earlier offers as they were.
 */
#include "scenes/content/StoreDef.h"

#include "scenes/content/ContentFolder.h"
#include "scenes/content/JsonReader.h"

using nlohmann::json;

bool LoadStore(StoreDef& out, ContentErrors& errors, const std::string& relativeFile) {
    JsonFile file(relativeFile, errors);
    const size_t before = errors.size();
    auto doc = ParseJsonFile(file, ContentPath(relativeFile));
    if (!doc) return false;
    ObjectReader root(file, *doc, "$");
    StoreDef store;
    if (const json* arr = root.Field("offers", true)) {
        if (!arr->is_array()) {
            file.Error("$.offers", "expected an array, got " + JsonTypeName(*arr));
        } else if (arr->empty() || arr->size() > size_t(kMaxStoreOffers)) {
            file.Error("$.offers", "holds " + std::to_string(arr->size()) + " offers, 1 to " +
                                       std::to_string(kMaxStoreOffers) + " are allowed");
        } else {
            for (size_t i = 0; i < arr->size(); ++i) {
                ObjectReader r(file, (*arr)[i], "$.offers[" + std::to_string(i) + "]");
                StoreOfferDef offer;
                r.Int("videos", offer.videos, true, 1, 50);
                r.Int("coins", offer.coins, true, 1, 1000000);
                r.Finish();
                store.offers.push_back(offer);
            }
        }
    }
    root.Finish();
    // Measured against the count at entry: `errors` may already hold problems from other files,
    // and those must not fail this one.
    if (errors.size() != before) return false;
    out = std::move(store);
    return true;
}
