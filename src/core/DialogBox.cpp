#include "core/DialogBox.h"

#include "platform/engine/SceneLookup.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace cd {

void DialogBox::describe(ClassBuilder<DialogBox>& c)
{
    c.field("Message", &DialogBox::Message).field("messageText", &DialogBox::messageText);
}

void DialogBox::start()
{
    if (!messageText) {
        reportUnsetField(*this, "messageText");
        return;
    }
    Message = messageText->text;
    startRoutine(typeMessage());
}

Routine DialogBox::typeMessage()
{
    messageText->setText({});
    std::size_t at = 0;
    while (at < Message.size()) {
        Text* label = messageText.get();
        if (!label) co_return;
        // One whole UTF-8 character at a time, so the label never holds half of one.
        const std::size_t from = at;
        utf8::next(Message, at);
        label->text.append(Message, from, at - from);
        co_await NextFrame{}; // frames, not seconds: it types on through a pause
    }
}

} // namespace cd
