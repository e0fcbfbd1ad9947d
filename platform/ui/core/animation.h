#pragma once

#include <functional>

namespace ui {

// Options of a view animation (curves are exclusive; combine one with the flags).
enum AnimationOption : unsigned {
    AnimationOptionNone = 0,
    AnimationOptionAllowUserInteraction = 1u << 1,
    AnimationOptionBeginFromCurrentState = 1u << 2,
    AnimationOptionCurveEaseInOut = 0,
    AnimationOptionCurveEaseIn = 1u << 16,
    AnimationOptionCurveEaseOut = 2u << 16,
    AnimationOptionCurveLinear = 3u << 16,
};

// Runs `animations` at once, then moves every view whose frame or alpha it changed from the old value to
// the new over `duration` seconds after `delay`; constraint constants animate by changing the constant
// and laying out inside `animations`. `completion` gets true when the animation ran to its end.
void animate(double duration, const std::function<void()>& animations,
             std::function<void(bool finished)> completion = {});
void animate(double duration, double delay, unsigned options, const std::function<void()>& animations,
             std::function<void(bool finished)> completion = {});
// The same with a spring: damping ratio 1 settles without overshoot, smaller ones overshoot; the initial
// velocity is in distances per second.
void animateWithSpring(double duration, double delay, double dampingRatio, double initialVelocity,
                       unsigned options, const std::function<void()>& animations,
                       std::function<void(bool finished)> completion = {});

// Tests: animations then take no time; the completion runs before animate returns.
void setAnimationsFinishImmediately(bool immediately);
[[nodiscard]] bool animationsFinishImmediately();
// Moves every running animation to its end and runs its completion.
void finishRunningAnimations();
[[nodiscard]] bool hasRunningAnimations();

} // namespace ui
