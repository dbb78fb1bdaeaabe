#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class Text;

// The coin display on "GameManager": shows the stored balance. Everything that changes
// the balance asks it to refresh.
class CoinController : public Component {
public:
    Ref<Text> coinText;

    void UpdateCoinText();

    static void describe(ClassBuilder<CoinController>& c);

protected:
    void start() override;
};

} // namespace cd
