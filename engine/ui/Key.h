#pragma once

namespace engine::ui {

// Keys the app reacts to. The window sends Esc as Back (the phone's back key); Backspace counts
// as Back too unless a field is being edited (EventSystem::KeyDown).
enum class Key {
    Back,
    Enter,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12
};

}  // namespace engine::ui
