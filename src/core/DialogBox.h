#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

#include <string>

namespace cd {

class Text;

// The level's intro dialog on "DialogBox": types the message authored in `messageText`
// into that label, one character per frame. It keeps typing through a pause.
class DialogBox : public Component {
public:
    std::string Message;
    Ref<Text> messageText;

    static void describe(ClassBuilder<DialogBox>& c);

protected:
    void start() override;

private:
    Routine typeMessage();
};

} // namespace cd
