#pragma once
// One-shot timers named by the method they run. A screen arms its own method:
//     app::armOnce<&CakeMakerView::changeSeqNo>(*this, 2.0);
// The timer's key is the method's name ("changeSeqNo"), so the key cannot drift from what it
// runs. The timer lives on the screen itself, so the back key's unscheduleAll cancels it. As
// every one-shot: arming a method that is already pending changes nothing (it still fires once,
// at the time first set).

#include <functional>
#include <string>
#include <string_view>

#include "app/type_name.h"

namespace app {

// "changeSeqNo" for &CakeMakerView::changeSeqNo.
template <auto Method>
constexpr std::string_view timerKey() {
    return memberName<Method>();
}

// Runs (screen.*Method)() once, `delay` seconds from now (step 4 of the frame it falls due in).
template <auto Method, class S>
void armOnce(S& screen, double delay) {
    screen.scheduleOnce(std::string(timerKey<Method>()), delay, [&screen] { (screen.*Method)(); });
}

template <auto Method, class S>
bool isArmed(const S& screen) {
    return screen.isScheduled(std::string(timerKey<Method>()));
}

template <auto Method, class S>
void disarm(S& screen) {
    screen.unschedule(std::string(timerKey<Method>()));
}

// A function that arms the method when called with a delay: how a piece that belongs to a
// screen (the paged panel) arms the screen's own method without knowing the screen's class.
using Arm = std::function<void(double delay)>;
template <auto Method, class S>
Arm armerOf(S& screen) {
    return [&screen](double delay) { armOnce<Method>(screen, delay); };
}

}  // namespace app
