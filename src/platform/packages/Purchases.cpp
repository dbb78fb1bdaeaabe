/*
 * Sells coin packs in two steps, a choice and a confirmation, and hands the coins to the game's
 * listener. Buy remembers the pack and opens the sheet; ConfirmPurchase turns it into a stored
 * pending record, and grantPending pays that record out. The grant is tried both after a
 * confirmation and when a listener is set, so a purchase confirmed with no listener waits in the
 * store.
 */
#include "platform/packages/Purchases.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLookup.h"
#include "platform/engine/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"

namespace cd {

void registerPurchasesComponents() { ComponentRegistry::instance().add<Purchases>("Purchases"); }

void CoinPack::describe(FieldTableBuilder<CoinPack>& t)
{
    t.field("productId", &CoinPack::productId).field("coins", &CoinPack::coins).field("price", &CoinPack::price);
}

void Purchases::describe(ClassBuilder<Purchases>& c)
{
    c.field("packs", &Purchases::packs)
        .field("confirmationSheet", &Purchases::confirmationSheet)
        .field("sheetProduct", &Purchases::sheetProduct)
        .field("sheetPrice", &Purchases::sheetPrice)
        .operation("Buy", &Purchases::Buy)
        .operation("ConfirmPurchase", &Purchases::ConfirmPurchase)
        .operation("CancelPurchase", &Purchases::CancelPurchase);
}

Purchases* Purchases::of(const World& world) { return world.findComponent<Purchases>(); }

void Purchases::setGrantListener(std::function<void(int coins)> listener)
{
    listener_ = std::move(listener);
    grantPending();
}

void Purchases::showSheet(bool shown)
{
    if (confirmationSheet) confirmationSheet->setActive(shown);
}

void Purchases::Buy(int pack)
{
    if (pack < 0 || pack >= int(packs.size())) {
        reportSceneFault(*this, "no coin pack " + std::to_string(pack));
        return;
    }
    // The range check above is what lets ConfirmPurchase index packs with chosen_ unchecked, as
    // long as packs is not shortened while the sheet is open.
    chosen_ = pack;
    if (sheetProduct) sheetProduct->setText(std::to_string(packs[std::size_t(pack)].coins));
    if (sheetPrice) sheetPrice->setText(packs[std::size_t(pack)].price);
    showSheet(true);
}

void Purchases::CancelPurchase()
{
    chosen_ = -1;
    showSheet(false);
}

void Purchases::ConfirmPurchase()
{
    if (chosen_ < 0) return; // a second press of the same sheet
    const CoinPack& pack = packs[std::size_t(chosen_)];
    // Cleared before anything else can return, so a refused purchase also needs a new Buy. The
    // reference to the pack stays usable, as it points into packs.
    chosen_ = -1;
    showSheet(false);
    SettingsStore& store = world().store();
    // One record of a confirmed purchase at a time: a new one must not overwrite it.
    if (const int waiting = store.read(pendingIdKey); waiting > store.read(grantedIdKey)) {
        world().log().warning("purchase " + std::to_string(waiting) + " is not granted yet; \"" + pack.productId + "\" was not bought");
        return;
    }
    const int id = store.read(lastIdKey) + 1;
    {
        // The three values belong together: a new pending id beside the previous purchase's coins
        // would grant the wrong amount.
        WritesTogether together(store);
        store.write(lastIdKey, id);
        store.write(pendingIdKey, id);
        store.write(pendingCoinsKey, pack.coins);
    }
    world().log().info("purchase " + std::to_string(id) + " of \"" + pack.productId + "\" confirmed");
    grantPending();
}

void Purchases::grantPending()
{
    SettingsStore& store = world().store();
    const int pending = store.read(pendingIdKey);
    // Ids only grow, so comparing them tells whether a grant is due: pending 3 with granted 2 pays
    // out and stores 3, after which the same call returns here.
    if (!listener_ || pending <= store.read(grantedIdKey)) return;
    const int coins = store.read(pendingCoinsKey);
    {
        WritesTogether together(store);
        listener_(coins);
        store.write(grantedIdKey, pending);
    }
    world().log().info("purchase " + std::to_string(pending) + " granted: " + std::to_string(coins) + " coins");
}

} // namespace cd
