#include "game/widgets/informer.h"

#include "platform/scene/find.h"
#include "platform/ui/animator.h"
#include "platform/ui/text.h"

namespace slipline {

// Shows short messages through one shared instance, which registers itself in OnStart and is then
// reached through Instance. Info writes the text and starts a timer that clears it.
KZ_UIInformer* KZ_UIInformer::Instance() { return InstanceSlot<KZ_UIInformer>(); }

void KZ_UIInformer::OnCreate() {
    if (!infoText) infoText = object.Get<Text>();
}

void KZ_UIInformer::OnStart() {
    Ref<KZ_UIInformer>& slot = InstanceSlot<KZ_UIInformer>();
    // A later copy, such as one from a scene loaded again, removes its whole root object and
    // leaves the first in place.
    if (slot && slot.Get() != this) {
        object.Root().Destroy();
        return;
    }
    slot = this;
    object.Root().MakePersistent();
}

void KZ_UIInformer::Info(const std::string& info) {
    if (infoText) infoText->text = info;
    if (animator) animator->Play("Info");
    // Earlier timers keep running: a message sent 1.5 s after another is cleared by the first
    // one's timer after 0.5 s.
    StartRoutine(ClearLater());
}

Routine KZ_UIInformer::ClearLater() {
    co_await Seconds(kShowSeconds);
    if (infoText) infoText->text.clear();
}

}  // namespace slipline
