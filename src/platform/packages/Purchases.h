#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

#include <functional>
#include <string>
#include <vector>

namespace cd {

class Text;
class World;

// A coin pack for sale: scene data.
struct CoinPack {
    std::string productId; // the store's product name, for the log
    int coins = 0;
    std::string price;     // as the store shows it, "0.99 €"

    static void describe(FieldTableBuilder<CoinPack>& t);
};

// The purchases package with its house sandbox provider: as app stores' test modes do,
// a confirmation sheet stands in for the payment. Every confirmed purchase gets an id
// and is granted exactly once: its record is stored when it is confirmed, and the grant
// (the game's coins with the record of it) is written in one transaction, so a kill
// before the grant grants it at the next start and a purchase is never granted twice.
//
// Stored under its own keys: "Purchases.LastId" (ids are 1, 2, ...), "Purchases.PendingId"
// and "Purchases.PendingCoins" (the last confirmed one), "Purchases.GrantedId".
class Purchases : public Component {
public:
    std::vector<CoinPack> packs;
    Ref<GameObject> confirmationSheet;
    Ref<Text> sheetProduct; // shows the pack's coins
    Ref<Text> sheetPrice;

    // The game's receiver of granted coins. It runs inside the grant's transaction, and
    // at once for a purchase a kill left ungranted.
    void setGrantListener(std::function<void(int coins)> listener);

    // Bound to the pack buttons: shows the confirmation sheet for pack `pack`.
    void Buy(int pack);
    // The sheet's buttons: the sandbox's payment approved, or given up.
    void ConfirmPurchase();
    void CancelPurchase();

    static Purchases* of(const World& world);
    static void describe(ClassBuilder<Purchases>& c);

    static constexpr const char* lastIdKey = "Purchases.LastId";
    static constexpr const char* pendingIdKey = "Purchases.PendingId";
    static constexpr const char* pendingCoinsKey = "Purchases.PendingCoins";
    static constexpr const char* grantedIdKey = "Purchases.GrantedId";

private:
    void grantPending();
    void showSheet(bool shown);

    std::function<void(int)> listener_;
    int chosen_ = -1; // the pack on the sheet
};

void registerPurchasesComponents();

} // namespace cd
